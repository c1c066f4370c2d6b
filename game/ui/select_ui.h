// The top shop window.
#pragma once

#include "game/ui/game_window.h"

namespace game {

class SelectUI : public GameWindow {
public:
    SelectUI();

protected:
    void SetUp() override;
};

}  // namespace game
