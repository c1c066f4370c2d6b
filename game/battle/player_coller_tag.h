// On the player's top: the glide after the finger lifts, and what the top's own contacts do (the
// outside ground and walls lose the match, a power-up makes the top bigger).
#pragma once

#include "engine/core/object.h"

namespace game {

class PlayerCollerTag : public eng::Component {
public:
    bool gliding() const { return ismove; }
    float glideSpeed() const { return speed; }

    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    int updateOrder() const override;

private:
    void OnLose();
    void OnTakeBuff(eng::Obj buff);

    bool ismove = false;
    float speed = 0;  // units per second
};

}  // namespace game
