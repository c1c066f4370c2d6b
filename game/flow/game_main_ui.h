// The one controller of the home screen and of a match: start-up, the player's top and the
// arena, matchmaking, skill offers, the level-up effects and the return home. Every screen and
// the battle reach it through GetInstance() and its static window fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/object.h"

namespace ui {
class GComponent;
class GButton;
class GTextField;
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

class GameMainUI : public eng::Component {
public:
    static GameMainUI* GetInstance() { return instance; }

    // ---- fields (scene-set, shared and private, in this order) ----
    eng::PrefabRef StenBuff;  // power-up template, "StenBuff" in the scene file (asset path)
    eng::Obj player;

    // UI objects belong to the UI tree; these are non-owning.
    static ui::GComponent* gcom_main_ui;
    // Windows are created on first use and kept for the whole run of the game scene.
    static std::unique_ptr<BattleUI> gcom_battleui;
    static std::unique_ptr<FailedUI> gcom_failedui;
    static std::unique_ptr<SelectUI> gcom_selectui;
    static std::unique_ptr<SetUI> gcom_setui;
    static std::unique_ptr<SuccessUI> gcom_successui;

private:
    ui::GButton* btn_set = nullptr;
    ui::GButton* btn_select = nullptr;

public:
    ui::GButton* btn_game = nullptr;

private:
    ui::GTextField* txt_name = nullptr;
    ui::GTextField* txt_level = nullptr;
    ui::GTextField* txt_gold = nullptr;
    ui::GTextField* txt_dengji = nullptr;

public:
    ui::Transition* t_main_game = nullptr;
    std::vector<eng::Obj> enemy_list;
    int enemy_total_number = 0;
    int fire_enemy_number = 0;
    std::shared_ptr<PlayerData> playerDatas;
    eng::Obj play_scene;
    ui::GComponent* name_panel = nullptr;
    ui::GComponent* battle_panel = nullptr;

private:
    ui::WorldPanel* panelPlayerName = nullptr;

public:
    float player_attack = 0.f;
    float player_houzuili = 0.f;

private:
    eng::Obj effect_shengli;
    eng::Obj buff;
    ui::GComponent* teshu_ui = nullptr;
    ui::GComponent* max_up = nullptr;

public:
    bool isSkill_zjl = false;
    bool isSkill_hzl = false;
    bool isSkill_tj = false;
    eng::Obj efffects;

    // ---- windows: create on first use, then reuse (callers show them) ----
    static BattleUI& EnsureBattleUI();
    static SuccessUI& EnsureSuccessUI();
    static FailedUI& EnsureFailedUI();

    // ---- home screen ----
    void OnRefreshData();
    void ChangeGold();
    void OnChangeName();
    void OnSelectTuoLuo();
    void OnSet();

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

    // ---- return home and tips ----
    void OnSuccessBackHome();
    void OnFailBackHome();
    void OnSendTips(const std::string& msg);

    // ---- component hooks ----
    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int updateOrder() const override;

private:
    static GameMainUI* instance;
};

}  // namespace game
