// An enemy top: roams between spawn points, is stunned by top-to-top hits, dies by the outside
// ground, a wall or a trigger volume, and counts its death (kill credit, victory).
#pragma once

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace game {

class MoveEnemy : public eng::Component {
public:
    // How the top left the battle and who touched it last, for match statistics.
    enum class ExitWay { InPlay, Ground, Wall, Pad };
    enum class Toucher { Nobody, Player, Enemy };

    float speed = 0;  // 1 once started; nothing reads it
    bool isMove = false;

    // Chooses a new target among the spawn points (the last point is never chosen here).
    void OnAddForce();
    // Restarts a top whose timed resume was cancelled by a stop-all.
    void OnCheckMove();
    // One enemy top has died: fewer left, kill credit, and victory at none.
    void CheckEnemyNumber();

    eng::Vec3 direction() const { return Direction; }
    eng::Vec3 target() const { return tar_vec; }
    bool touchedLastByPlayer() const { return enemy_or_player == 1; }
    bool dead() const { return isdie; }
    ExitWay exitWay() const { return exitWay_; }
    Toucher lastToucher() const { return lastToucher_; }

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;
    int updateOrder() const override;

private:
    void OnHitPlayer(const eng::Collision& collision, eng::Vec3 contact);
    void OnHitEnemy(eng::Vec3 contact);
    void OnFallOut();
    void OnHitWall();
    void OnTakeBuff(eng::Obj buff);
    void SetTarget(eng::Vec3 point);
    void ResumeAfter(float seconds);
    void HideAfter(float seconds);
    void DisableCollider();
    void Push(eng::Vec3 impulse);
    // Counts a death at most once, whichever rules fire for it.
    void CountDeath(ExitWay way);

    eng::Vec3 Direction;
    int enemy_or_player = 0;  // 1: the player's top touched this top last
    bool isdie = false;
    eng::Vec3 tar_vec;
    eng::TweenId move_ = 0;
    bool counted_ = false;
    ExitWay exitWay_ = ExitWay::InPlay;
    Toucher lastToucher_ = Toucher::Nobody;
};

}  // namespace game
