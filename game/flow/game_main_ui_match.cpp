// GameMainUI: match start, the enemy tops of the matchmaking, the home screen's exit into
// battle, and the bigger-match announcement.
#include <memory>
#include <set>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/battle/camera_manage.h"
#include "game/battle/move_enemy.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data.h"
#include "game/flow/content_check.h"
#include "game/flow/effect_replay.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/matchmaking.h"
#include "game/flow/player_name.h"
#include "game/flow/top_physics.h"
#include "game/flow/vibration_manger.h"
#include "game/lang/record_names.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/markup.h"
#include "uikit/text_field.h"
#include "uikit/transition.h"
#include "uikit/tween.h"
#include "uikit/world_panel.h"

namespace game {

namespace {

// Takes the player from the start button into the battle and, after a win, announces bigger
// matches. OnEnterGame clears what the last match left and starts the matchmaking routine, for
// which the private steps below are made: they add enemies, count them, play the home screen's
// exit and place the power-up. The steps share enemy_list, which is filled one enemy at a time and
// emptied on the way home. Enemies and the power-up go to random spawn points, or to the default
// point when there are none.
eng::Vec3 RandomPoint(eng::Engine& engine, const std::vector<eng::Vec3>& points) {
    if (points.empty()) return {};
    return points[static_cast<size_t>(engine.random().Range(0, static_cast<int>(points.size())))];
}

}  // namespace

void GameMainUI::OnEnterGame() {
    if (!ReportMatch(MatchEvent::Start)) return;
    eng::Prefs& prefs = engine().prefs();
    // Neither the last match's announcement nor its routine may reach into this match.
    maxUpDelay_.Kill();
    StopMatchmaking();
    max_up->SetVisible(false);
    if (effect_shengli) effect_shengli->SetActive(false);
    if (buff) world().Destroy(buff);

    OnResetData();
    if (VibrationManger* music = VibrationManger::GetInstance()) music->OnChangeBackMusic(1);
    // The label is saved only if it differs from the saved name or the prompt, so an untouched
    // prompt does not become a name. This comes before OnPlayer, which reads the saved name for
    // the head bar.
    if (txt_name->text() != HomeNameText())
        prefs.SetString(DataInfos::Player_Name, LimitPlayerName(txt_name->text()));
    OnPlayer();

    creditedKills_ = 0;
    btn_game->SetVisible(false);
    parts_.main->SetVisible(false);
    battle_panel->SetVisible(true);
    // The last match's "fight" line must not show before anyone has joined this one.
    parts_.txt_jiaru->SetText("");

    // Comes after the resets because the routine's first step runs at once; it would otherwise
    // meet the last match's panel and texts.
    OnGameReset();

    if (player) {
        // OnPlayer left the top at scale 3 and z -1.4 for the home screen; a match starts it at
        // the centre with scale 1.5, or 2.5 when isSkill_tj is set.
        float s = isSkill_tj ? 2.5f : 1.5f;
        player->transform().SetLocalPosition({0, 1, 0});
        player->transform().SetLocalScale({s, s, s});
    }
    OnPlayerEffect(false);
}

void GameMainUI::OnGameReset() {
    auto routine = std::make_shared<MatchmakingRoutine>(*this);
    matchmaking_ = routine;
    // The callback holds its own reference, so the routine outlives the reset of matchmaking_;
    // that is why StopMatchmaking calls Stop before letting go.
    StartRoutine([routine] { return routine->Step(); });
}

void GameMainUI::StopMatchmaking() {
    if (matchmaking_) matchmaking_->Stop();
    matchmaking_.reset();
}

void GameMainUI::SetMatchProgress(int joined, int count) {
    parts_.txt_pipei->SetTextId("match.progress", {std::to_string(joined), std::to_string(count)});
}

void GameMainUI::SpawnEnemy(const std::vector<eng::Vec3>& spawns, int index, int count) {
    eng::Engine& eng = engine();
    int model = eng.random().RangeInclusive(1, 5);
    std::string prefab = "Tuoluo_prefab/b" + std::to_string(model);
    eng::Obj enemy = eng::Instantiate(eng, eng.assets().LoadPrefab(prefab));
    // A top that cannot be loaded is left out. OnAllJoined counts the list and not `count`, so
    // with 5 asked for and 1 failed the total is 4.
    if (!enemy) return;
    // An enemy without a model or collider still plays (the game adds a body and a sphere),
    // but the player should hear of it once.
    if (std::string problem = TopProblem(*enemy); !problem.empty()) {
        static std::set<std::string> told;
        if (told.insert(prefab).second)
            eng::Log::Error(
                "GameMainUI",
                "the enemy top " + eng.assets().FullPath(prefab, ".json") + " " + problem);
    }
    eng::Transform& t = enemy->transform();
    t.SetPosition(RandomPoint(eng, spawns) + eng::Vec3{0, 1, 0});
    enemy->SetTag("enemy");
    enemy->AddComponent<MoveEnemy>();

    eng::Obj headBar = world().CreateObject("HeadBar");
    headBar->transform().SetParent(enemy, true);
    eng::Rigidbody* body = TopBody(*enemy);
    // Only the turn about the upright axis stays free: the top can spin but not tip over.
    body->SetFreezeRotation(true, false, true);
    eng::SphereCollider* sphere = TopSphere(*enemy);
    sphere->center = {0, 0.1f, 0};
    sphere->radius = 0.1f;
    if (eng::Obj trail = eng::Instantiate(eng, playerDatas->difang_tuowei)) {
        trail->transform().SetParent(enemy, true);
        trail->transform().SetLocalPosition({0, 0.047f, 0});
    }

    auto* panel = headBar->AddComponent<ui::WorldPanel>();
    panel->packageName = "TuoLuo";
    panel->componentName = "HeadBar";
    panel->displayScale = {0.0016f, 0.0016f};
    panel->pivot = kHeadBarPivot;
    panel->yawFixedInWorld = true;  // a hit that spins the top must not turn its name away
    panel->faceCamera = true;       // read flat on, at home, in flight and in battle alike
    headBar->transform().SetLocalEulerAngles({100, 0, 0});
    headBar->transform().SetLocalPosition({0, 0.15f, 0});
    ui::GComponent* bar = panel->ui();
    if (ui::GObject* title = bar ? bar->GetChild("title") : nullptr) {
        // The last two names of the table are never drawn.
        int records = static_cast<int>(InitData::cfg_nameBase_list.size());
        // With 100 records the key runs from 1 to 98; with two or fewer the range shrinks to 1
        // alone. A key without a record gives an empty name.
        int key = eng.random().RangeInclusive(1, std::max(1, records - 2));
        const NameBase* record = InitData::FindName(key);
        std::string name = record ? EnemyName(*record) : std::string();
        title->SetText(ui::EscapeMarkup(name));
        SetMatchProgress(index + 1, count);
        parts_.txt_jiaru->SetTextId("match.joined", {ui::EscapeMarkup(name)});
    }
    t.SetLocalScale(t.localScale() * 1.5f);
    enemy_list.push_back(enemy);
}

void GameMainUI::OnAllJoined() {
    enemy_total_number = static_cast<int>(enemy_list.size());
    ReportMatch(MatchEvent::AllJoined);
    parts_.txt_jiaru->SetTextId("match.start");
}

// Each path ends in OnBattleStart: at once without a home screen, otherwise after the transition,
// if there is one, and the 0.4 s shrink.
void GameMainUI::PlayHomeExit() {
    if (HomeScreenGone("PlayHomeExit")) {
        OnBattleStart();
        return;
    }
    ui::Ref<ui::GComponent> home = gcom_main_ui;
    auto shrink = [this, home] {
        ui::GTween::To(eng::Vec2{1, 1}, eng::Vec2{0, 0}, 0.4f)
            .SetTarget(home.get())
            .OnUpdate([home](const ui::TweenValue& v) {
                if (home) home->SetScale(v.x, v.y);
            })
            .OnComplete([this] { OnBattleStart(); });
    };
    if (t_main_game)
        t_main_game->Play(shrink);
    else
        shrink();
}

void GameMainUI::OnBattleStart() {
    bool home = !HomeScreenGone("OnBattleStart");
    if (home) gcom_main_ui->SetVisible(false);
    eng::Log::Info("GameMainUI", "开始游戏==");
    if (CameraManage* camera = CameraManage::GetInstance()) camera->OnMoveActionToGame();
    if (home) ShowHomeName();
    if (panelPlayerName) {
        eng::Transform& bar = panelPlayerName->transform();
        bar.SetLocalEulerAngles({90, 0, 0});
        // Adds to the present height, which does not pile up over matches because OnPlayer makes a
        // new name plate each time.
        bar.SetPosition(bar.position() + eng::Vec3{0, 0.15f, 0});
    }
    if (home) {
        // Switched back while the whole screen is hidden: RestoreHomeScreen shows the screen but
        // does not touch these two, so the return would otherwise open on the matchmaking panel.
        parts_.main->SetVisible(true);
        battle_panel->SetVisible(false);
    }
    if (AdsManager::Instance) {
        AdsManager::Instance->ShowBanner(AdPosition::Top);
        AdsManager::Instance->OnGameStarted(std::to_string(playerDatas->player_level));
    }
}

void GameMainUI::PlaceBuff(const std::vector<eng::Vec3>& spawns) {
    buff = eng::Instantiate(engine(), StenBuff);
    if (buff) buff->transform().SetPosition(RandomPoint(engine(), spawns) + eng::Vec3{0, 0.08f, 0});
}

void GameMainUI::OnShowMax() {
    if (HomeScreenGone("OnShowMax")) return;
    int level = playerDatas->player_level;
    // Levels 3, 6, 9 and so on bring the announcement; the first test also shuts out 0, which
    // divides by 3. Other levels go straight to the skill offer.
    if (level < 3 || level % 3 != 0) {
        max_up->SetVisible(false);
        ShowTeShuUI();
        return;
    }
    if (!effect_shengli) {
        effect_shengli = eng::Instantiate(engine(), playerDatas->shengli);
        if (effect_shengli) effect_shengli->transform().SetPosition({0, 0.18f, -1.88f});
    }
    if (effect_shengli) {
        effect_shengli->SetActive(true);
        if (auto* particles = effect_shengli->GetComponentInChildren<eng::ParticleSystem>())
            particles->loop = true;
        // A later announcement reuses the object: all of it plays again.
        PlayFromStart(effect_shengli);
    }
    // Level 3 gives 3, level 6 gives 4 and level 9 gives 5.
    parts_.max_up_text->SetTextId("bigger.text", {std::to_string(level / 3 + 2)});
    ui::Ref<ui::GComponent> panel = max_up;
    // The handle is kept so that OnEnterGame can cancel the showing; a match started within this
    // second would otherwise get the panel on top of it.
    maxUpDelay_ = ui::GTween::DelayedCall(1.0f).OnComplete([panel] {
        if (panel) panel->SetVisible(true);
    });
}

// Grows from 0 to 1 in a second, or shrinks from 1 to 0 in 0.3 s. Only the scale changes, so
// visibility stays with the caller.
void GameMainUI::OnPannelScale(ui::GComponent* com, bool isScale) {
    ui::Ref<ui::GComponent> target = com;
    eng::Vec2 from = isScale ? eng::Vec2{0, 0} : eng::Vec2{1, 1};
    eng::Vec2 to = isScale ? eng::Vec2{1, 1} : eng::Vec2{0, 0};
    ui::GTween::To(from, to, isScale ? 1.0f : 0.3f)
        .SetTarget(com)
        .OnUpdate([target](const ui::TweenValue& v) {
            if (target) target->SetScale(v.x, v.y);
        });
}

}  // namespace game
