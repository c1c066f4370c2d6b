// The one controller of the home screen and of a match: start-up, the player's top and the
// arena, matchmaking, skill offers, the level-up effects and the return home. Every screen and
// the battle reach it through GetInstance() and its static window fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/events/event_bus.h"
#include "engine/runtime/hook_handle.h"
#include "game/flow/match_flow.h"
#include "game/lang/language.h"
#include "uikit/object.h"
#include "uikit/tween.h"

namespace ui {
class Transition;
class WorldPanel;
}  // namespace ui

namespace game {

class PlayerData;
class BattleUI;
class SuccessUI;
class FailedUI;
class SelectUI;
class SetUI;
class MatchmakingRoutine;
class SaveNotice;

class GameMainUI : public eng::Component {
public:
    static GameMainUI* GetInstance() { return instance; }

    // ---- fields (scene-set, shared and private, in this order) ----
    eng::PrefabRef StenBuff;  // power-up template, "StenBuff" in the scene file (asset path)
    eng::Obj player;

    static ui::Ref<ui::GComponent> gcom_main_ui;
    // Windows are created on first use and kept for the whole run of the game scene.
    static ui::Ref<BattleUI> gcom_battleui;
    static ui::Ref<FailedUI> gcom_failedui;
    static ui::Ref<SelectUI> gcom_selectui;
    static ui::Ref<SetUI> gcom_setui;
    static ui::Ref<SuccessUI> gcom_successui;

private:
    ui::Ref<ui::GButton> btn_set;
    ui::Ref<ui::GButton> btn_select;

public:
    ui::Ref<ui::GButton> btn_game;

private:
    ui::Ref<ui::GTextField> txt_name;
    ui::Ref<ui::GTextField> txt_level;
    ui::Ref<ui::GTextField> txt_gold;
    ui::Ref<ui::GTextField> txt_dengji;

public:
    ui::Transition* t_main_game = nullptr;  // owned by the home screen
    std::vector<eng::Obj> enemy_list;

private:
    MatchFlow match_;  // the match's owner; the counters below are its own

public:
    int& enemy_total_number = match_.enemy_total_number;
    int& fire_enemy_number = match_.fire_enemy_number;
    std::shared_ptr<PlayerData> playerDatas;
    eng::Obj play_scene;
    ui::Ref<ui::GComponent> name_panel;
    ui::Ref<ui::GComponent> battle_panel;

private:
    eng::Ref<ui::WorldPanel> panelPlayerName;

public:
    float player_attack = 0.f;
    float player_houzuili = 0.f;

private:
    eng::Obj effect_shengli;
    eng::Obj buff;
    ui::Ref<ui::GComponent> teshu_ui;
    ui::Ref<ui::GComponent> max_up;

public:
    bool isSkill_zjl = false;
    bool isSkill_hzl = false;
    bool isSkill_tj = false;
    eng::Obj efffects;

    // ---- windows: create on first use, then reuse (callers show them) ----
    static BattleUI* EnsureBattleUI();
    static SuccessUI* EnsureSuccessUI();
    static FailedUI* EnsureFailedUI();

    // ---- home screen ----
    void OnRefreshData();
    void ChangeGold();
    void OnChangeName();
    void OnSelectTuoLuo();
    void OnSet();
    // The settings' language switch: saved, and every text on screen changes at once.
    void OnLanguage(Language language);

    // ---- player's top and arena ----
    void OnScene();
    void OnPlayer();
    void OnTuoLuoInfo(int level);  // `level` is a top number
    void OnResetData();

    // ---- match start ----
    void OnEnterGame();
    void OnGameReset();  // starts the matchmaking routine; its first step runs at once
    void OnShowMax();
    void OnPannelScale(ui::GComponent* com, bool isScale);

    // ---- skills and effects ----
    void ShowTeShuUI();
    void OnFinishZJL();
    void OnFinishhzl();
    void OnFinishtj();
    void OnPlayerEffect(bool isplayer);
    void OnBuffEffect(eng::Obj top);
    // The skill this match is played with (1 impact, 2 recoil, 3 volume), 0 for none.
    int ActiveSkill() const;

    // ---- pause ----
    // Game time stops and the battle HUD shows its pause panel; only while a battle is on.
    void OnPause();
    void OnResume();
    // The match ends as a defeat and goes home, as the defeat window's home button does.
    void OnGiveUp();
    bool isPaused() const;
    ui::WorldPanel* PlayerNamePlate() const { return panelPlayerName.get(); }

    // Adds this match's kills that the total reward has not had yet: a defeat window shown
    // again after a revive, and the victory after it, add only the kills made since.
    void CreditMatchKills();
    int creditedKills() const { return creditedKills_; }
    // A victory whose window was closed with the game (swiped away, killed) is paid at the
    // next start: its base gold, its kills and the level it won, once.
    void CollectUncollectedVictory();

    // ---- the match's owner: every move of a match goes through here ----
    const MatchFlow& match() const { return match_; }
    // Moves the match on and keeps the battle flag in step; false (one log line) when refused.
    bool ReportMatch(MatchEvent event);
    // The last enemy is out: the victory effect, then the victory window.
    void OnMatchWon();
    // The player's top is out: the defeat window.
    void OnMatchLost();

    // ---- return home and tips ----
    void OnSuccessBackHome();
    void OnFailBackHome();
    void OnSendTips(const std::string& msg);

    // ---- component hooks ----
    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    GameMainUI();
    ~GameMainUI() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int updateOrder() const override;

private:
    friend class MatchmakingRoutine;
    // The matchmaking routine of the match being played; it stops when the match ends.
    std::shared_ptr<MatchmakingRoutine> matchmaking_;
    void StopMatchmaking();
    // The announcement's delayed showing; a match that starts first cancels it.
    ui::Tweener maxUpDelay_;
    int creditedKills_ = 0;  // kills of this match already in "Player_total_reward"
    void OnConfirmName();
    // The home name label: the saved name, or the prompt to type one while there is none.
    std::string HomeNameText() const;
    void ShowHomeName();
    void OnBack();  // the back key: closes the top-most window or panel
    void FinishHomeSlideOnPress();
    // Matchmaking steps.
    void SetMatchProgress(int joined, int count);
    void SpawnEnemy(const std::vector<eng::Vec3>& spawns, int index, int count);
    void OnAllJoined();
    void PlayHomeExit();
    void OnBattleStart();
    void PlaceBuff(const std::vector<eng::Vec3>& spawns);
    // Shared by both ways home.
    void ClearEnemies();
    void RenewBanner();  // hide the battle banner, request the home one
    void RestoreHomeScreen();
    // True, with one error line naming `step`, once the home screen has been disposed (the
    // developer key K disposes the whole UI); the step then goes on without it.
    bool HomeScreenGone(const char* step) const;

    // The home screen's children the code cannot work without, found once at Start.
    struct HomeParts {
        ui::Ref<ui::GObject> main;  // the home layout, hidden during a match
        ui::Ref<ui::GButton> btn_name, name_back, name_sure;
        ui::Ref<ui::GTextField> name_input;
        ui::Ref<ui::GTextField> txt_pipei, txt_jiaru;  // the matchmaking panel's lines
        ui::Ref<ui::GTextField> max_up_text;
        ui::Ref<ui::GLoader> teshu_icon, teshu_skill_icon;
        ui::Ref<ui::GTextField> teshu_decs, teshu_skill_desc;
        ui::Ref<ui::GButton> teshu_use, teshu_ads, teshu_not;
    };
    HomeParts parts_;
    // False, the game stopping with exit code 1, when the package lacks any of them.
    bool FindHomeParts(ui::GComponent* home);

    std::unique_ptr<SaveNotice> save_notice;  // shown while progress cannot be saved
    std::vector<eng::EventBus::Subscription> subscriptions_;  // end with this component
    eng::HookHandle homeSlideHook_;                           // ends with this component too
    static GameMainUI* instance;
};

}  // namespace game
