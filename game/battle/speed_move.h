// Moves its object forward along its own z axis at one unit per second.
#pragma once

#include "engine/core/object.h"

namespace game {

class SpeedMove : public eng::Component {
public:
    void Update() override;
    int updateOrder() const override;
};

}  // namespace game
