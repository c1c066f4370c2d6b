// Reads the finger during a battle: a held drag slides the player's top along the drag, the release
// gives it a push. Owns the battle flag that every battle behaviour consults.
#pragma once

#include "engine/core/object.h"

namespace game {

class InputManager : public eng::Component {
public:
    static InputManager* GetInstance() { return instance; }

    float speed = 0;  // steering strength, 6 once started
    // Drag since the press, in screen pixels: x horizontal, y always 0, z vertical (up).
    eng::Vec3 Direction;
    bool isBattle = false;

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int updateOrder() const override;

private:
    static InputManager* instance;
    eng::Vec3 startPosition;
    float move_speed = 0;
};

}  // namespace game
