// Lets an object play its opening animation once, then spins it by a fixed step every frame.
#pragma once

#include "engine/core/object.h"

namespace game {

class RotateVector3 : public eng::Component {
public:
    // The object whose animation player plays the opening; without one the object never spins.
    eng::Obj animator;

    void OnStopAnimator();
    bool spinning() const { return isratate; }
    float openingLength() const { return ani_time; }

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Start() override;
    void Update() override;
    int updateOrder() const override;

private:
    eng::Vec3 vec{20, 0, 0};  // degrees per frame, not per second
    bool isratate = false;
    float ani_time = 0;
};

}  // namespace game
