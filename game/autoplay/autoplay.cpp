#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/battle/input_manager.h"
#include "game/battle/move_enemy.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/success_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/controller.h"
#include "uikit/root.h"

namespace game {

namespace {

// Frames to leave between taps, so that each tap's effect has landed before the next.
constexpr uint64_t kTapPause = 20;
// After a return home: the camera flight and the announcement's delay are over by then.
constexpr uint64_t kHomePause = 90;
// Drag length in pixels: any drag steers at full speed, this one is easy to see.
constexpr float kDragPixels = 200;
// A match that runs longer than this (game time) stops the run: something is stuck.
constexpr double kMatchCapSeconds = 600;
// Frames a rewarded video has to pay before the bot takes the other button (loading one that
// was not ready takes the network's latency, a second by default).
constexpr uint64_t kAdWait = 90;

bool Showing(ui::GObject* o) {
    return o && o->onStage();
}

// A top whose death is counted but whose hide a later stop-all cancelled stays active, falling
// without a collider; chasing it (it is right under the player's top) would stall the match.
bool OutOfPlay(const eng::GameObject& enemy) {
    const auto* rule = enemy.GetComponent<MoveEnemy>();
    const auto* sphere = enemy.GetComponent<eng::SphereCollider>();
    return (rule && rule->dead()) || !sphere || !sphere->enabled();
}

}  // namespace

std::string AutoplaySummary::ToJson() const {
    return eng::Str("{\"matches\":", matches, ",\"wins\":", wins, ",\"defeats\":", defeats,
                    ",\"kills\":", kills, ",\"gold\":", gold, ",\"level\":", level,
                    ",\"frames\":", frames, ",\"sim_seconds\":", sim_seconds,
                    ",\"wall_seconds\":", wall_seconds, "}");
}

Autoplay::Autoplay(eng::Engine& engine, int matches, AutoplayPolicy::Out out, AutoplayPolicy policy)
    : engine_(engine),
      matches_(matches),
      out_(std::move(out)),
      policy_(policy),
      wallStart_(std::chrono::steady_clock::now()) {}

eng::Vec2 Autoplay::ToPixels(eng::Vec2 rootPoint) const {
    float scale = ui::GRoot::inst()->contentScaleFactor();
    float height = static_cast<float>(engine_.platform().DrawableHeight());
    // Root coordinates run down the screen; pointer pixels run up.
    return {rootPoint.x * scale, height - rootPoint.y * scale};
}

void Autoplay::Tap(ui::GObject* target) {
    if (!target) return;
    ReleasePointer();
    uint64_t frame = engine_.time().frameCount;
    eng::Vec2 p =
        ToPixels(target->LocalToGlobal({target->width() * 0.5f, target->height() * 0.5f}));
    engine_.script().Press(frame, p);
    engine_.script().Release(frame + 1, p);
    busyUntil_ = frame + kTapPause;
}

void Autoplay::TapScreenCentre() {
    ReleasePointer();
    uint64_t frame = engine_.time().frameCount;
    // Somewhere no button is, so the tap only counts as "a tap anywhere".
    ui::GRoot* root = ui::GRoot::inst();
    eng::Vec2 spot{root->width() * 0.5f, root->height() * 0.5f};
    for (float fy : {0.5f, 0.3f, 0.7f, 0.1f, 0.9f}) {
        eng::Vec2 candidate{root->width() * 0.5f, root->height() * fy};
        ui::GObject* hit = root->ObjectAt(candidate);
        if (!hit || !hit->asButton()) {
            spot = candidate;
            break;
        }
    }
    eng::Vec2 p = ToPixels(spot);
    engine_.script().Press(frame, p);
    engine_.script().Release(frame + 1, p);
    busyUntil_ = frame + kTapPause;
}

void Autoplay::ReleasePointer() {
    if (!held_) return;
    engine_.script().Release(engine_.time().frameCount, pressAt_);
    held_ = false;
}

void Autoplay::Steer() {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main->player) return;
    eng::Vec3 p = main->player->transform().position();

    eng::Vec3 target = p;
    float best = std::numeric_limits<float>::max();
    for (const eng::Obj& e : main->enemy_list) {
        if (!e || !e->activeInHierarchy() || e->destroying() || OutOfPlay(*e)) continue;
        eng::Vec3 q = e->transform().position();
        float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (d < best) best = d, target = q;
    }
    float dx = target.x - p.x, dz = target.z - p.z;

    // The inner face of the wall: the nearest wall piece, less the pieces' half thickness.
    // Walls stand still through a battle, so they are looked up once per battle (a search of
    // every object each frame was most of the bot's cost).
    if (wallRadius_ < 0) {
        float wall = std::numeric_limits<float>::max();
        for (const eng::Obj& w : engine_.world().FindAllWithTag("weiqiang")) {
            eng::Vec3 q = w->transform().position();
            wall = std::min(wall, std::sqrt(q.x * q.x + q.z * q.z));
        }
        wallRadius_ = wall == std::numeric_limits<float>::max() ? 2.8f : wall;
    }
    float wall = wallRadius_;
    float r = std::sqrt(p.x * p.x + p.z * p.z);
    double battleTime = engine_.time().time - battleStart_;
    if (battleTime > kGiveUpSeconds) {
        // Stuck: end the match the quick way.
        dx = p.x, dz = p.z;
        if (r < 1e-3f) dx = 1;
    } else if (r > wall - 0.7f) {
        dx = -p.x, dz = -p.z;
    }
    float len = std::sqrt(dx * dx + dz * dz);
    if (len < 1e-5f) return;

    uint64_t frame = engine_.time().frameCount;
    if (!held_) {
        ui::GRoot* root = ui::GRoot::inst();
        pressAt_ = ToPixels({root->width() * 0.5f, root->height() * 0.5f});
        engine_.script().Press(frame, pressAt_);
        held_ = true;
        return;
    }
    engine_.script().Move(frame, pressAt_ + eng::Vec2{dx / len, dz / len} * kDragPixels);
}

void Autoplay::StartMatch() {
    GameMainUI* main = GameMainUI::GetInstance();
    using Skill = AutoplayPolicy::Skill;
    if (policy_.skill != Skill::AsOffered) {
        main->isSkill_zjl = policy_.skill == Skill::Impact;
        main->isSkill_hzl = policy_.skill == Skill::Recoil;
        main->isSkill_tj = policy_.skill == Skill::Volume;
    }
    skills_[0] = main->isSkill_zjl, skills_[1] = main->isSkill_hzl, skills_[2] = main->isSkill_tj;
    levelAtStart_ = main->playerDatas ? main->playerDatas->player_level : 0;
    top_ = engine_.prefs().GetInt(DataInfos::TuoLuoSelect);
    goldAtStart_ = MoneyDataChange::OnGetTotalGold(engine_.prefs());
    matchStartFrame_ = engine_.time().frameCount;
    battleStart_ = -1;
    Tap(main->btn_game.get());
    phase_ = Phase::Battle;
}

void Autoplay::EndMatch(bool won) {
    GameMainUI* main = GameMainUI::GetInstance();
    int gold = MoneyDataChange::OnGetTotalGold(engine_.prefs()) - goldAtStart_;
    int level = main->playerDatas ? main->playerDatas->player_level : 0;
    ++summary_.matches;
    (won ? summary_.wins : summary_.defeats) += 1;
    summary_.kills += kills_;
    summary_.gold += gold;
    summary_.level = level;
    out_(eng::Str("match ", summary_.matches, ": ", won ? "win" : "defeat", " enemies=", enemies_,
                  " kills=", kills_, " gold=", gold >= 0 ? "+" : "", gold, " level=", level,
                  " frames=", engine_.time().frameCount - matchStartFrame_, "\n"));
    if (policy_.matchJson) policy_.matchJson(MatchJson(won, gold, level) + "\n");
    revives_ = adsAsked_ = adsEarned_ = 0;
    battleSeconds_ = 0;
    std::fill(&exits_[0][0], &exits_[0][0] + 9, 0);
    busyUntil_ = engine_.time().frameCount + kHomePause;
}

void Autoplay::TakeStock() {
    GameMainUI* main = GameMainUI::GetInstance();
    kills_ = main->fire_enemy_number;
    enemies_ = static_cast<int>(main->enemy_list.size());
    if (battleStart_ >= 0) battleSeconds_ += engine_.time().time - battleStart_;
    battleStart_ = -1;
    std::fill(&exits_[0][0], &exits_[0][0] + 9, 0);
    for (const eng::Obj& e : main->enemy_list) {
        MoveEnemy* enemy = e ? e->GetComponent<MoveEnemy>() : nullptr;
        if (!enemy || enemy->exitWay() == MoveEnemy::ExitWay::InPlay) continue;
        int way = static_cast<int>(enemy->exitWay()) - 1;
        exits_[way][static_cast<int>(enemy->lastToucher())] += 1;
    }
}

std::string Autoplay::MatchJson(bool won, int gold, int level) const {
    static const char* const kWays[] = {"ground", "wall", "pad"};
    static const char* const kBy[] = {"nobody", "player", "enemy"};
    auto flag = [](bool on) { return on ? "true" : "false"; };
    std::string os = eng::Str(
        "{\"match\":", summary_.matches, ",\"seed\":", policy_.seed, ",\"result\":\"",
        won ? "win" : "defeat", "\",\"level\":", levelAtStart_, ",\"level_after\":", level,
        ",\"top\":", top_, ",\"skills\":{\"zjl\":", flag(skills_[0]), ",\"hzl\":", flag(skills_[1]),
        ",\"tj\":", flag(skills_[2]), "},\"enemies\":", enemies_, ",\"kills\":", kills_,
        ",\"gold\":", gold, ",\"frames\":", engine_.time().frameCount - matchStartFrame_,
        ",\"battle_seconds\":", battleSeconds_, ",\"revives\":", revives_,
        ",\"ads_asked\":", adsAsked_, ",\"ads_earned\":", adsEarned_, ",\"exits\":{");
    for (int w = 0; w < 3; ++w) {
        eng::AppendText(os, w ? "," : "");
        os += eng::Str("\"", kWays[w], "\":{");
        for (int b = 0; b < 3; ++b) os += eng::Str(b ? "," : "", "\"", kBy[b], "\":", exits_[w][b]);
        os += "}";
    }
    return os + "}}";
}

// The skill offer on the home screen; true while it needs the bot.
bool Autoplay::HandleOffer(ui::GComponent* offer) {
    if (!Showing(offer)) {
        if (offerAdPending_) ++adsEarned_;
        offerAdTried_ = offerAdPending_ = false;
        return false;
    }
    bool free = offer->GetController("c1")->selectedIndex() == 0;
    if (free) {
        Tap(FindButton(offer, "btn_use"));
    } else if (policy_.takeAds && !offerAdTried_) {
        offerAdTried_ = offerAdPending_ = true;
        ++adsAsked_;
        Tap(FindButton(offer, "btn_ads"));
        busyUntil_ = engine_.time().frameCount + kAdWait;
    } else {
        offerAdPending_ = false;
        Tap(FindButton(offer, "btn_not"));
    }
    return true;
}

bool Autoplay::Step() {
    if (done()) return false;
    GameMainUI* main = GameMainUI::GetInstance();
    ui::GComponent* home = GameMainUI::gcom_main_ui.get();
    if (!main || !home || !main->btn_game) return true;  // the game scene is still loading
    uint64_t frame = engine_.time().frameCount;

    // A battle held on its pause panel (the window was out of sight): carry on, as a player
    // back at the game would.
    if (main->isPaused() && GameMainUI::gcom_battleui) {
        if (frame >= busyUntil_)
            Tap(FindButton(GameMainUI::gcom_battleui->contentPane(), "btn_resume"));
        return true;
    }

    if (pendingReport_) {
        bool windowGone =
            !(GameMainUI::gcom_successui && GameMainUI::gcom_successui->isShowing()) &&
            !(GameMainUI::gcom_failedui && GameMainUI::gcom_failedui->isShowing());
        if (windowGone) {
            pendingReport_ = false;
            if (adPending_) ++adsEarned_;
            adPending_ = false;
            if (reviving_) {
                // Revived: the same match goes on.
                reviving_ = false;
                ++revives_;
                phase_ = Phase::Battle;
                battleStart_ = -1;
                return true;
            }
            EndMatch(lastWon_);
            phase_ = Phase::Home;
        } else if (adPending_ && frame >= adDeadline_) {
            // The video did not pay: the other way on.
            adPending_ = reviving_ = false;
            if (lastWon_)
                Tap(FindButton(GameMainUI::gcom_successui->contentPane(), "btn_jixu"));
            else
                Tap(FindButton(GameMainUI::gcom_failedui->contentPane(), "btn_exit"));
        }
        return !done();
    }

    bool won = GameMainUI::gcom_successui && GameMainUI::gcom_successui->isShowing();
    bool lost = GameMainUI::gcom_failedui && GameMainUI::gcom_failedui->isShowing();
    if (won || lost) {
        ReleasePointer();
        phase_ = Phase::Result;
        if (frame < busyUntil_) return true;
        TakeStock();
        lastWon_ = won;
        pendingReport_ = true;
        bool takeAd = policy_.takeAds && (won || revives_ == 0);
        if (takeAd) {
            ++adsAsked_;
            adPending_ = true;
            reviving_ = !won;
            adDeadline_ = frame + kAdWait;
        }
        ui::GComponent* window = won ? GameMainUI::gcom_successui->contentPane()
                                     : GameMainUI::gcom_failedui->contentPane();
        Tap(FindButton(window, takeAd ? "btn_ads" : won ? "btn_jixu" : "btn_exit"));
        return true;
    }

    if (phase_ == Phase::Battle) {
        InputManager* input = InputManager::GetInstance();
        if (input && input->isBattle) {
            if (battleStart_ < 0) battleStart_ = engine_.time().time, wallRadius_ = -1;
            Steer();
        }
        // The start tap did not take (it landed during a transition): try again.
        if (!held_ && Showing(main->btn_game.get()) && frame >= busyUntil_ + kHomePause)
            phase_ = Phase::Home;
        return true;
    }

    // Home screen.
    if (frame < busyUntil_) return true;
    if (Showing(FindCom(home, "max_up"))) {
        TapScreenCentre();
        return true;
    }
    if (HandleOffer(FindCom(home, "teshu_ui"))) return true;
    if (Showing(main->btn_game.get())) StartMatch();
    return true;
}

AutoplaySummary Autoplay::Run(uint64_t maxFrames) {
    wallStart_ = std::chrono::steady_clock::now();
    double simStart = engine_.time().time;
    uint64_t frames = 0;
    double matchStart = simStart;
    int matchesSeen = 0;
    while (!done() && !engine_.quitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        Step();
        engine_.Frame(engine_.config().fixedFrameTime);
        // In a window the bot plays at the game's own pace, so it can be watched.
        if (!engine_.config().headless) engine_.platform().PaceFrame(1.0 / 60.0);
        ++frames;
        if (summary_.matches != matchesSeen)
            matchesSeen = summary_.matches, matchStart = engine_.time().time;
        if (engine_.time().time - matchStart > kMatchCapSeconds) {
            eng::Log::Error("Autoplay", "a match did not end in time; stopping");
            summary_.gaveUp = true;
            break;
        }
    }
    summary_.frames = frames;
    summary_.sim_seconds = engine_.time().time - simStart;
    summary_.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    out_(summary_.ToJson() + "\n");
    return summary_;
}

}  // namespace game
