#include "game/battle/move_enemy.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/battle/contact_rules.h"
#include "game/battle/input_manager.h"
#include "game/battle/test_size.h"
#include "game/battle/update_order.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/vibration_manger.h"

namespace game {

namespace {
constexpr float kFirstTimerDelay = 5;
constexpr float kCheckMovePeriod = 2;
constexpr float kRoamSpeed = 0.2f;  // units per second
constexpr float kArrivalDistance = 0.5f;
// Arrival retargets draw from the first 16 points of the list.
constexpr int kArrivalPoints = 16;
constexpr float kStunSeconds = 0.3f;
constexpr float kImpactSkillForce = 6;
constexpr float kEnemyBumpForce = 1.3f;
constexpr float kWallThrowForce = 3;
constexpr float kWallHideDelay = 0.1f;
constexpr float kTriggerLift = 1.2f;
constexpr float kTriggerThrowForce = 1.5f;
constexpr float kTriggerHideDelay = 0.5f;
// Far below the outside ground: a top down here has fallen out of the world.
constexpr float kFallenOutY = -20;

bool Battling() {
    InputManager* input = InputManager::GetInstance();
    return input && input->isBattle;
}

const std::vector<eng::Vec3>* SpawnPoints() {
    TestSize* holder = TestSize::GetInstance();
    return holder ? &holder->list_vec : nullptr;
}

void Vibrate() {
    if (VibrationManger* v = VibrationManger::GetInstance()) v->TriggerVibrate();
}

// The hit-sparks effect at a contact point, gone after a second.
void SpawnSparks(eng::Engine& engine, eng::Vec3 point) {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main || !main->playerDatas || !main->playerDatas->pengzhuang_huohua) return;
    eng::Obj sparks = eng::Instantiate(engine, main->playerDatas->pengzhuang_huohua);
    if (!sparks) return;
    sparks->transform().SetPosition(point);
    engine.world().Destroy(sparks, 1.0f);
}
}  // namespace

void MoveEnemy::Load(const nlohmann::json& fields, const eng::LoadContext& ctx) {
    speed = ctx.fields().Float(fields, "speed", speed);
    isMove = ctx.fields().Bool(fields, "isMove", isMove);
}

void MoveEnemy::Start() {
    isdie = false;
    enemy_or_player = 0;
    speed = 1;
    float period = engine().random().Range(2.0f, 4.0f);
    InvokeRepeating([this] { OnAddForce(); }, kFirstTimerDelay, period);
    InvokeRepeating([this] { OnCheckMove(); }, kFirstTimerDelay, kCheckMovePeriod);
}

void MoveEnemy::OnAddForce() {
    if (isdie) return;
    isMove = true;
    const std::vector<eng::Vec3>* points = SpawnPoints();
    if (!points || points->empty()) return;
    int n = static_cast<int>(points->size());
    // Range(0, 0) for a single point gives index 0, so one point is enough.
    SetTarget((*points)[static_cast<size_t>(engine().random().Range(0, n - 1))]);
}

void MoveEnemy::OnCheckMove() {
    if (!isMove && !isdie) isMove = true;
}

void MoveEnemy::SetTarget(eng::Vec3 point) {
    eng::Vec3 pos = transform().position();
    tar_vec = {point.x, pos.y, point.z};
    Direction = {point.x - pos.x, 0, point.z - pos.z};
}

void MoveEnemy::Update() {
    // A stop-all can cancel a dead top's hide; without a collider it then falls for ever.
    if (transform().position().y < kFallenOutY) {
        CountDeath(ExitWay::Ground);  // it left the arena downwards
        gameObject().SetActive(false);
        return;
    }
    // A dead top roams no more: the roaming move would hold it up in the arena, without a
    // collider, for the rest of the match.
    if (isMove && Battling() && !counted_) {
        eng::Tweens& tweens = engine().tweens();
        // One move at a time: a fresh one from where physics left the top.
        tweens.Kill(move_);
        move_ = tweens.MoveToAtSpeed(object(), tar_vec, kRoamSpeed);
        if (eng::Distance(tar_vec, transform().position()) <= kArrivalDistance) {
            const std::vector<eng::Vec3>* points = SpawnPoints();
            if (points && !points->empty()) {
                // Arenas are meant to carry at least 16 points; a shorter list is drawn from over
                // its own length so the pick never reads past its end.
                int n = std::min(kArrivalPoints, static_cast<int>(points->size()));
                SetTarget((*points)[static_cast<size_t>(engine().random().Range(0, n))]);
            }
        }
    }
    // Developer key: one level-up effect per enemy top on the field.
    if (engine().config().developerMode && engine().input().GetKeyDown("p"))
        if (GameMainUI* main = GameMainUI::GetInstance()) main->OnPlayerEffect(true);
}

void MoveEnemy::OnCollisionEnter(const eng::Collision& collision) {
    ContactRule rule = RuleForContact(ContactSide::EnemyTop, collision.tag(), Battling());
    if (rule == ContactRule::None) return;
    eng::Vec3 contact =
        collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    switch (rule) {
        case ContactRule::HitPlayer:
            OnHitPlayer(collision, contact);
            break;
        case ContactRule::HitEnemy:
            OnHitEnemy(contact);
            break;
        case ContactRule::FallOut:
            OnFallOut();
            break;
        case ContactRule::HitWall:
            OnHitWall();
            break;
        case ContactRule::TakeBuff:
            OnTakeBuff(collision.gameObject);
            break;
        default:
            break;
    }
}

void MoveEnemy::OnHitPlayer(const eng::Collision& collision, eng::Vec3 contact) {
    GameMainUI* main = GameMainUI::GetInstance();
    eng::Prefs& prefs = engine().prefs();
    enemy_or_player = 1;
    lastToucher_ = Toucher::Player;
    StopAll(engine());
    eng::Vec3 pos = transform().position();
    Direction = pos - contact;
    eng::Vec3 h = HorizontalPush(pos, contact);
    float a = main && main->isSkill_zjl
                  ? kImpactSkillForce
                  : prefs.GetFloat("player_enemy_li") + (main ? main->player_attack : 0);
    Push(h * a);
    // No lower limit: a large enough bonus turns the recoil into a pull towards the enemy.
    float c = main && main->isSkill_hzl
                  ? 0
                  : prefs.GetFloat("enemy_player_li") - (main ? main->player_houzuili : 0);
    eng::Rigidbody* playerBody = collision.rigidbody.get();
    if (!playerBody && collision.gameObject)
        playerBody = collision.gameObject->GetComponent<eng::Rigidbody>();
    if (playerBody) playerBody->AddForce(-h * c, eng::ForceMode::Impulse);
    isMove = false;
    ResumeAfter(kStunSeconds);
    SpawnSparks(engine(), contact);
    Vibrate();
}

void MoveEnemy::OnHitEnemy(eng::Vec3 contact) {
    enemy_or_player = 0;
    lastToucher_ = Toucher::Enemy;
    StopAll(engine());
    eng::Vec3 pos = transform().position();
    Direction = {pos.x - contact.x, 0, pos.z - contact.z};
    Push(Direction.Normalized() * kEnemyBumpForce);
    isMove = false;
    ResumeAfter(kStunSeconds);
    Vibrate();
    SpawnSparks(engine(), contact);
}

void MoveEnemy::OnFallOut() {
    isdie = true;
    CountDeath(ExitWay::Ground);
    gameObject().SetActive(false);
}

void MoveEnemy::OnHitWall() {
    isdie = true;
    CountDeath(ExitWay::Wall);
    DisableCollider();
    Push(Direction.Normalized() * kWallThrowForce + transform().up());
    HideAfter(kWallHideDelay);
}

void MoveEnemy::OnTakeBuff(eng::Obj buff) {
    GrowTop(object());
    world().Destroy(buff);
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnBuffEffect(object());
}

void MoveEnemy::OnTriggerEnter(eng::Collider&) {
    if (RuleForTrigger(ContactSide::EnemyTop, Battling()) != ContactRule::ThrownByPad) return;
    DisableCollider();
    StopAll(engine());
    eng::Vec3 pos = transform().position();
    // Thrown away from the world origin, wherever the trigger's centre is.
    Direction = {pos.x, 0, pos.z};
    Push((eng::Vec3::Up() * kTriggerLift + Direction.Normalized()) * kTriggerThrowForce);
    isMove = false;
    HideAfter(kTriggerHideDelay);
    CountDeath(ExitWay::Pad);
}

void MoveEnemy::CountDeath(ExitWay way) {
    // A top can meet a wall and the ground (or a trigger) in the same physics step; it still dies
    // only once.
    if (counted_) return;
    counted_ = true;
    // The name bar goes with the death, even if the top itself lingers a moment longer.
    for (const eng::Obj& child : transform().children())
        if (child && child->name() == "HeadBar") child->SetActive(false);
    exitWay_ = way;
    CheckEnemyNumber();
}

void MoveEnemy::CheckEnemyNumber() {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main) return;
    main->enemy_total_number -= 1;
    if (enemy_or_player == 1) {
        main->fire_enemy_number += 1;
        GrowPlayerTop(main->player);
        main->player_attack += kGrowthBonus;
        main->player_houzuili += kGrowthBonus;
        main->OnPlayerEffect(true);
    }
    if (main->enemy_total_number > 0) return;
    main->OnMatchWon();
}

void MoveEnemy::ResumeAfter(float seconds) {
    eng::Ref<MoveEnemy> self(this);
    engine().tweens().DelayedCall(seconds, [self] {
        if (self) self->isMove = true;
    });
}

void MoveEnemy::HideAfter(float seconds) {
    eng::Obj me = object();
    engine().tweens().DelayedCall(seconds, [me] {
        if (me) me->SetActive(false);
    });
}

void MoveEnemy::DisableCollider() {
    if (auto* sphere = gameObject().GetComponent<eng::SphereCollider>()) sphere->SetEnabled(false);
}

void MoveEnemy::Push(eng::Vec3 impulse) {
    if (auto* body = gameObject().GetComponent<eng::Rigidbody>())
        body->AddForce(impulse, eng::ForceMode::Impulse);
}

int MoveEnemy::updateOrder() const {
    return update_order::kEnemyTops;
}

}  // namespace game
