// Turns its object towards the player's top and chases it; a contact bounces it back two units and
// pauses the chase while the bounce plays.
#pragma once

#include "engine/core/object.h"

namespace game {

class Testlook : public eng::Component {
public:
    eng::Obj target;
    int moveSpeed = 0;    // units per second
    int rotateSpeed = 0;  // fraction of the remaining turn taken per second
    bool isCllision = false;

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    int updateOrder() const override;

private:
    eng::Obj mytransform;
};

}  // namespace game
