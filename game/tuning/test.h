// Development scene switcher: K tears down the whole game UI; OnOpen / OnBattle load the
// development scenes "AR" and "Battle". Nothing in the game calls it, and K works only in
// developer mode.
#pragma once

#include "engine/core/object.h"

namespace game {

class Test : public eng::Component {
public:
    void Update() override;
    int updateOrder() const override;
    void OnOpen();
    void OnBattle();
};

}  // namespace game
