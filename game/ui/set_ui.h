// The settings window: sound and vibration switches.
#pragma once

#include "game/ui/game_window.h"

namespace game {

class SetUI : public GameWindow {
public:
    SetUI();

protected:
    void SetUp() override;
};

}  // namespace game
