// A short message in the middle of the screen: it plays its animation and then removes
// itself. Built by the toolkit for the package item "ui://TuoLuo/TipBoxUI".
#pragma once

#include "uikit/component.h"

namespace game {

class TipBoxUI : public ui::GComponent {
public:
    void OnConstruct() override;
};

}  // namespace game
