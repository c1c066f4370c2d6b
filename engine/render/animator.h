// A one-state animation player: the state lasts stateLength seconds and may key-frame its
// own object's local position, rotation (Euler degrees) and scale. Each channel is
// interpolated between the keys that set it. Switched off (SetEnabled(false)) it does nothing.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"

namespace eng {

struct AnimationKey {
    float t = 0;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation;  // Euler degrees
    std::optional<Vec3> scale;
};

class Animator : public Component {
public:
    float stateLength = 1;  // seconds
    bool loop = false;
    std::vector<AnimationKey> keys;  // sorted by t

    float CurrentStateLength() const { return stateLength; }
    float stateTime() const { return time_; }
    // Restarts the state.
    void Play() { time_ = 0; }
    // Applies the pose at time t of the state to the object.
    void Sample(float t);

    void Update() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;

private:
    float time_ = 0;
};

}  // namespace eng
