/*
 * Runs the battle HUD. SetUp finds the parts and wires the pause, resume and give-up buttons to
 * GameMainUI, Showing resets what the last match left behind, and FrameStep then refreshes the
 * counts, drag hint, edge markers and player plate. Match state is read from GameMainUI and
 * InputManager as it is needed; the window itself remembers the hint, press and suspend state.
 * While the engine is paused, a frame updates the counts and listens for the back key.
 */
#include "game/ui/battle_ui.h"

#include <cmath>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/skill_looks.h"
#include "game/ui/edge_markers.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/loader.h"
#include "uikit/required_children.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"
#include "uikit/transition.h"
#include "uikit/world_panel.h"

namespace game {

ui::Transition* BattleUI::t0 = nullptr;

namespace {

// A finger that has moved this far (pixels) from where it pressed is dragging.
constexpr float kDragPixels = 24;
// The player's plate over an enemy's top lets the enemy show through.
constexpr float kPlateSeeThrough = 0.3f;

// False as well when no InputManager exists, so callers need no check of their own.
bool Battling() {
    InputManager* input = InputManager::GetInstance();
    return input && input->isBattle;
}

eng::Engine& Engine() {
    return ui::Stage::current()->engine();
}

}  // namespace

BattleUI::BattleUI() : GameWindow("BattleUI") {}

BattleUI::~BattleUI() {
    // t0 belongs to this window's content.
    t0 = nullptr;
}

void BattleUI::SetUp() {
    ui::GComponent* content = contentPane();
    ui::RequiredChildren need(content, "BattleUI");
    txt_jisha = need.Text("txt_jisha");
    txt_duishou = need.Text("txt_duishou");
    n5 = FindCom(content, "n5");  // optional: every use checks it
    pause_panel = need.Com("pause_panel");
    skill_badge = FindCom(content, "skill_badge");  // optional, its parts are not
    btn_pause = need.Button("btn_pause");
    ui::GComponent* markers = need.Com("markers");
    ui::GButton* resume = need.Button(pause_panel.get(), "btn_resume");
    ui::GButton* giveUp = need.Button(pause_panel.get(), "btn_giveup");
    // Once a badge exists its icon and title are required, which lets ShowSkillBadge use them
    // unchecked.
    if (skill_badge) {
        skill_icon = need.Loader(skill_badge.get(), "icon");
        skill_title = need.Text(skill_badge.get(), "title");
    }
    if (!Require(need)) return;
    markers_ = std::make_unique<EdgeMarkers>(markers);
    // Suspends from before this point are not counted, so they cannot pause the first battle.
    seenSuspends_ = Engine().suspendCount();
    // The handlers look GameMainUI up at each click rather than holding a pointer that could
    // outlive it.
    btn_pause->onClick.Add([] {
        if (GameMainUI* main = GameMainUI::GetInstance()) main->OnPause();
    });
    resume->onClick.Add([] {
        if (GameMainUI* main = GameMainUI::GetInstance()) main->OnResume();
    });
    giveUp->onClick.Add([] {
        if (GameMainUI* main = GameMainUI::GetInstance()) main->OnGiveUp();
    });
}

void BattleUI::Showing() {
    t0 = contentPane()->GetTransition("t0");
    if (n5) n5->SetVisible(false);
    hintShown_ = false;
    // A press left over from the last match must not count as the start of a drag.
    pressed_ = false;
    // Drawn this frame already: the last match's counts must not flash up.
    ShowCounts();
    ShowSkillBadge();
    markers_->Update({}, false);
}

void BattleUI::ShowCounts() {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main) return;
    if (txt_duishou)
        txt_duishou->SetTextId("battle.enemies", {std::to_string(main->enemy_total_number)});
    if (txt_jisha) txt_jisha->SetTextId("battle.kills", {std::to_string(main->fire_enemy_number)});
}

// Called from Showing and not from FrameStep, so the active skill has to be set before the window
// shows.
void BattleUI::ShowSkillBadge() {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!skill_badge || !main) return;
    int skill = main->ActiveSkill();
    skill_badge->SetVisible(skill != 0);
    if (skill == 0) return;
    skill_icon->SetURL(SkillIconUrl(skill));
    skill_title->SetTextId(SkillNameId(skill));
}

void BattleUI::ShowPausePanel(bool shown) {
    if (pause_panel) pause_panel->SetVisible(shown);
}

bool BattleUI::pausePanelShown() const {
    return pause_panel && pause_panel->visible();
}

int BattleUI::edgeMarkersShown() const {
    return markers_ ? markers_->shownCount() : 0;
}

bool BattleUI::dragHintShown() const {
    return n5 && n5->visible();
}

void BattleUI::FrameStep() {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main) return;
    eng::Engine& engine = Engine();
    ShowCounts();
    if (engine.paused()) {
        // The back key resumes, as the panel's own button does.
        if (engine.input().GetKeyDown("escape")) main->OnResume();
        return;
    }
    // Back from out of sight (a call, another app): the game waits on the pause panel.
    if (engine.suspendCount() != seenSuspends_) {
        // Noted even outside a battle, so an old suspend does not pause a battle that begins
        // later.
        seenSuspends_ = engine.suspendCount();
        if (Battling()) {
            main->OnPause();
            return;
        }
    }
    btn_pause->SetAlpha(Battling() ? 1.f : 0.5f);
    UpdateDragHint();
    markers_->Update(main->enemy_list, Battling());
    UpdatePlayerPlate();
}

void BattleUI::UpdateDragHint() {
    if (!n5) return;
    eng::Engine& engine = Engine();
    eng::Prefs& prefs = engine.prefs();
    bool done = prefs.GetInt(DataInfos::Guide_tuodong) == 1;
    // hintShown_ limits this to one start per showing, and a stored 1 keeps the hint away in later
    // matches.
    if (!hintShown_ && !done && Battling()) {
        hintShown_ = true;
        n5->SetVisible(true);
        if (ui::Transition* t = n5->GetTransition("t_hint")) t->Play(-1, 0);
    }
    if (!hintShown_ || !n5->visible()) return;
    const eng::Input& in = engine.input();
    if (in.GetPointerDown()) {
        pressed_ = true;
        pressAt_ = in.pointerPosition();
    } else if (pressed_ && in.GetPointer()) {
        eng::Vec2 d = in.pointerPosition() - pressAt_;
        // Straight-line distance from the press: (15, 20) gives 25 and counts, (10, 20) gives
        // about 22.4 and does not.
        if (std::sqrt(d.x * d.x + d.y * d.y) >= kDragPixels) {
            prefs.SetInt(DataInfos::Guide_tuodong, 1);
            if (ui::Transition* t = n5->GetTransition("t_hint")) t->Stop(false, false);
            n5->SetVisible(false);
        }
    } else if (!in.GetPointer()) {
        // Let go too early: the hint stays, and the next press measures from its own point.
        pressed_ = false;
    }
}

// FrameStep has already checked that GameMainUI exists, so main is used here without a test.
void BattleUI::UpdatePlayerPlate() {
    GameMainUI* main = GameMainUI::GetInstance();
    ui::WorldPanel* plate = main->PlayerNamePlate();
    ui::GComponent* bar = plate ? plate->ui() : nullptr;
    eng::Camera* camera = Engine().renderer().mainCamera();
    if (!bar || !camera) return;
    eng::Platform& platform = Engine().platform();
    auto pw = static_cast<float>(platform.DrawableWidth());
    auto ph = static_cast<float>(platform.DrawableHeight());
    // The plate's rectangle on the screen, from its corners.
    eng::Mat4 m = plate->PanelToWorld();
    // Inverted bounds, so the first corner replaces all four. Every corner is needed because a
    // turned plate does not project to an upright rectangle; this is the box around it.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (eng::Vec2 c : {eng::Vec2{0, 0}, eng::Vec2{bar->width(), 0}, eng::Vec2{0, bar->height()},
                        eng::Vec2{bar->width(), bar->height()}}) {
        eng::Vec3 s = camera->WorldToScreenPoint(m.MultiplyPoint({c.x, c.y, 0}), pw, ph);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    bool covers = false;
    for (const eng::Obj& enemy : main->enemy_list) {
        if (!enemy || !enemy->activeInHierarchy()) continue;
        eng::Vec3 s = camera->WorldToScreenPoint(enemy->transform().position(), pw, ph);
        // Tests the enemy's position alone, not its extent, in the same pixels as the box. One hit
        // is enough.
        if (s.x >= x0 && s.x <= x1 && s.y >= y0 && s.y <= y1) covers = true;
    }
    // Set on each call that gets this far, so the plate turns opaque again once the enemy has
    // left.
    bar->SetAlpha(covers ? kPlateSeeThrough : 1.f);
}

}  // namespace game
