// A scene designer's probe: an object carrying it jumps away from anything named "Cube" it hits.
#pragma once

#include "engine/core/object.h"

namespace game {

class PlayerCollision : public eng::Component {
public:
    void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace game
