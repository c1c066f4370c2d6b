// Flies the main camera between the home view and the battle view, and keeps it over the player's
// top during a battle. Arriving in battle view is what starts the battle.
#pragma once

#include "engine/core/object.h"

namespace game {

class CameraManage : public eng::Component {
public:
    static CameraManage* GetInstance() { return instance; }

    eng::Obj cameraMain;
    // Home view: a low look at the arena and the player's top.
    eng::Vec3 stateVec{0, 1.73f, -5.09f};
    eng::Vec3 stateRotate{13.2f, 0, 0};
    float stateFieldOfView = 34;
    // Battle view: a high look down onto the arena.
    eng::Vec3 endVec{0.07f, 10, -2};
    eng::Vec3 endRotate{60.808f, 0, 0};
    float endFieldOfView = 34;
    bool isFollowPlayer = false;

    // Into battle view over a second; the battle HUD opens at once.
    void OnMoveActionToGame();
    // Back to the home view over a second.
    void OnMoveGameToAction();
    eng::Vec3 followOffset() const { return act_pos; }

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int updateOrder() const override;

private:
    static CameraManage* instance;
    void OnArrivedInBattle();
    eng::Vec3 act_pos;
};

}  // namespace game
