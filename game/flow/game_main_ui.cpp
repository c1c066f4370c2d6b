// GameMainUI: creation, start-up, the home labels, the rename panel, the shop and settings
// buttons and the per-frame checks. The match, the player's top, the skills and the way home
// live in the other game_main_ui_*.cpp files.
#include "game/flow/game_main_ui.h"
#include "engine/assets/json_reader.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/battle/update_order.h"
#include "game/data/data_evets.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/flow/player_name.h"
#include "game/flow/save_notice.h"
#include "game/lang/language_setting.h"
#include "game/lang/strings.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "game/ui/success_ui.h"
#include "game/ui/tip_box_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/loader.h"
#include "uikit/package.h"
#include "uikit/required_children.h"
#include "uikit/root.h"
#include "uikit/text_input.h"
#include "uikit/transition.h"

namespace game {

GameMainUI* GameMainUI::instance = nullptr;
ui::Ref<ui::GComponent> GameMainUI::gcom_main_ui;
ui::Ref<BattleUI> GameMainUI::gcom_battleui;
ui::Ref<FailedUI> GameMainUI::gcom_failedui;
ui::Ref<SelectUI> GameMainUI::gcom_selectui;
ui::Ref<SetUI> GameMainUI::gcom_setui;
ui::Ref<SuccessUI> GameMainUI::gcom_successui;

namespace {

template <class W>
W* Ensure(ui::Ref<W>& slot) {
    if (!slot) slot = ui::New<W>();
    return slot.get();
}

}  // namespace

BattleUI* GameMainUI::EnsureBattleUI() {
    return Ensure(gcom_battleui);
}

SuccessUI* GameMainUI::EnsureSuccessUI() {
    return Ensure(gcom_successui);
}

FailedUI* GameMainUI::EnsureFailedUI() {
    return Ensure(gcom_failedui);
}

GameMainUI::GameMainUI() = default;
GameMainUI::~GameMainUI() = default;

int GameMainUI::updateOrder() const {
    return update_order::kHomeTapCheck;
}

void GameMainUI::Load(const nlohmann::json& fields, const eng::LoadContext& ctx) {
    if (const nlohmann::json* it = ctx.fields().Value(fields, "StenBuff")) {
        if (it->is_string())
            StenBuff = engine().assets().LoadPrefab(it->get<std::string>());
        else
            ctx.fields().Mismatch("StenBuff", "a prefab path");
    }
}

void GameMainUI::Awake() {
    instance = this;
    InitData::OnInitData();
}

void GameMainUI::OnDestroy() {
    subscriptions_.clear();
    homeSlideHook_.Reset();
    if (instance != this) return;
    instance = nullptr;
    // A pause belongs to this scene's battle; the next scene starts with time running.
    engine().SetPaused(false);
    // The home screen belongs to this controller; a later game scene builds its own.
    if (gcom_main_ui) gcom_main_ui->Dispose();
}

void GameMainUI::Start() {
    eng::Prefs& prefs = engine().prefs();
    CollectUncollectedVictory();
    playerDatas = PlayerData::Load(engine());
    if (prefs.HasKey(DataInfos::Player_level))
        playerDatas->player_level = prefs.GetInt(DataInfos::Player_level);
    eng::Log::Info("GameMainUI", "name:" + playerDatas->name);

    ui::GRoot* root = ui::GRoot::inst();
    root->SetContentScaleFactor(1080, 1920, ui::ScreenMatchMode::MatchWidthOrHeight);
    root->SetTurnsForLandscape(true);  // every screen has a landscape arrangement
    // Before the package builds anything: its texts are looked up by id.
    UseLanguage(engine(), StartLanguage(engine()));
    ui::UIPackage::AddPackage("UI/TuoLuo");
    ui::UIConfig::SetButtonSound("ui://TuoLuo/Button");
    ui::UIObjectFactory::SetPackageItemExtension<TipBoxUI>("ui://TuoLuo/TipBoxUI");

    ui::GObject* made = ui::UIPackage::CreateObject("TuoLuo", "MainUI");
    ui::GComponent* home = made ? made->asCom() : nullptr;
    if (!home) {
        // Nothing can be shown or played without the home screen: stop with the reason.
        eng::Log::Error("GameMainUI", "UI/TuoLuo has no home screen \"MainUI\"; cannot start");
        if (made) made->Dispose();
        SetEnabled(false);
        engine().RequestQuit(1);
        return;
    }
    gcom_main_ui = home;
    root->AddChild(home);
    home->MakeFullScreen();
    home->AddRelation(root, ui::RelationType::Size);
    home->SetSortingOrder(0);

    t_main_game = home->GetTransition("t_game");
    home->SetPosition(0, 0, 0);

    if (!FindHomeParts(home)) {
        SetEnabled(false);
        return;
    }
    // The player types this name: it shows as typed, never as markup.
    txt_name->SetUBBEnabled(false);
    if (ui::GTextInput* input = parts_.name_input->asTextInput())
        input->SetMaxLength(kMaxPlayerNameLength);

    parts_.btn_name->onClick.Add([this] {
        eng::Log::Info("GameMainUI", "修改名字");
        // The current name to edit; the untouched placeholder leaves the field to its prompt.
        std::string name = engine().prefs().GetString(DataInfos::Player_Name);
        if (parts_.name_input)
            parts_.name_input->SetText(name == InitData::kDefaultPlayerName ? std::string() : name);
        name_panel->SetVisible(true);
    });
    parts_.name_back->onClick.Add([this] { name_panel->SetVisible(false); });
    subscriptions_.push_back(
        engine().events().AddListener(DataEvets::ads_change_name, [this] { OnChangeName(); }));
    parts_.name_sure->onClick.Add([this] { OnConfirmName(); });
    btn_game->onClick.Add([this] { OnEnterGame(); });
    btn_select->onClick.Add([this] { OnSelectTuoLuo(); });
    btn_set->onClick.Add([this] { OnSet(); });

    home->SetVisible(true);
    save_notice = std::make_unique<SaveNotice>(home);
    save_notice->Update(engine().prefs());

    OnRefreshData();
    OnScene();
    OnPlayer();

    // The ads tell the player through tips when a video is not ready or not watched to the end.
    if (AdsManager::Instance)
        AdsManager::Instance->onTip = [](const std::string& textId) {
            if (instance) instance->OnSendTips(Strings::Text(textId));
        };

    // A press on the way home lands on the home screen as it is about to be: the start button
    // still sliding back in would let a quick tap fall beside it. Before the UI routes it.
    homeSlideHook_ = engine().AddOwnedHook(
        eng::HookPhase::Input, [this] { FinishHomeSlideOnPress(); }, -1);

    eng::EventBus& bus = engine().events();
    subscriptions_.push_back(bus.AddListener(DataEvets::skill_hzl_get, [this] { OnFinishhzl(); }));
    subscriptions_.push_back(bus.AddListener(DataEvets::skill_zjl_get, [this] { OnFinishZJL(); }));
    subscriptions_.push_back(bus.AddListener(DataEvets::skill_tj_get, [this] { OnFinishtj(); }));
}

bool GameMainUI::FindHomeParts(ui::GComponent* home) {
    ui::RequiredChildren need(home, "MainUI");
    btn_set = need.Button("btn_set");
    btn_select = need.Button("btn_select");
    btn_game = need.Button("btn_game");
    txt_name = need.Text("txt_name");
    txt_level = need.Text("txt_level");
    txt_gold = need.Text("txt_gold");
    txt_dengji = need.Text("txt_dengji");
    name_panel = need.Com("name_panel");
    battle_panel = need.Com("battle");
    teshu_ui = need.Com("teshu_ui");
    max_up = need.Com("max_up");
    parts_.main = need.Object("main");
    parts_.btn_name = need.Button("btn_name");
    parts_.name_back = need.Button(name_panel.get(), "btn_back");
    parts_.name_sure = need.Button(name_panel.get(), "btn_sure");
    parts_.name_input = need.Text(name_panel.get(), "txt_name");
    parts_.txt_pipei = need.Text(battle_panel.get(), "txt_pipei");
    parts_.txt_jiaru = need.Text(battle_panel.get(), "txt_jiaru");
    parts_.max_up_text = need.Text(max_up.get(), "n2");
    parts_.teshu_icon = need.Loader(teshu_ui.get(), "icon");
    parts_.teshu_skill_icon = need.Loader(teshu_ui.get(), "skill_icon");
    parts_.teshu_decs = need.Text(teshu_ui.get(), "decs");
    parts_.teshu_skill_desc = need.Text(teshu_ui.get(), "skill_desc");
    parts_.teshu_use = need.Button(teshu_ui.get(), "btn_use");
    parts_.teshu_ads = need.Button(teshu_ui.get(), "btn_ads");
    parts_.teshu_not = need.Button(teshu_ui.get(), "btn_not");
    return RequireAll(need, engine());
}

bool GameMainUI::HomeScreenGone(const char* step) const {
    if (gcom_main_ui) return false;
    eng::Log::Error("GameMainUI", std::string(step) + ": the home screen has been disposed");
    return true;
}

void GameMainUI::OnRefreshData() {
    eng::Prefs& prefs = engine().prefs();
    if (!HomeScreenGone("OnRefreshData")) {
        txt_gold->SetText(std::to_string(MoneyDataChange::OnGetTotalGold()));
        txt_level->SetText(std::to_string(playerDatas->player_level - 1) + "s" +
                           std::to_string(prefs.GetInt(DataInfos::Player_Fail_number)) + "b");
        ShowHomeName();
        txt_dengji->SetTextId("home.level", {std::to_string(playerDatas->player_level)});
    }

    // A trial top lasts until the next refresh: back to top 1.
    std::string key =
        DataInfos::TuoLuoShopId_ + std::to_string(prefs.GetInt(DataInfos::TuoLuoSelect));
    if (prefs.GetInt(key) == 2) {
        prefs.SetInt(key, 0);
        prefs.SetInt(DataInfos::TuoLuoSelect, 1);
    }
}

std::string GameMainUI::HomeNameText() const {
    std::string name = engine().prefs().GetString(DataInfos::Player_Name);
    // The name the game starts with is a prompt to type one: say it in the player's language.
    return name == InitData::kDefaultPlayerName ? Strings::Text("home.name_placeholder") : name;
}

void GameMainUI::ShowHomeName() {
    if (txt_name) txt_name->SetText(HomeNameText());
}

void GameMainUI::OnLanguage(Language language) {
    ChooseLanguageSetting(engine(), language);
    // What is not shown by id: the name's prompt, and the shop's top name if it is open.
    ShowHomeName();
    if (gcom_selectui && gcom_selectui->isShowing()) gcom_selectui->OnSelect();
}

void GameMainUI::ChangeGold() {
    if (HomeScreenGone("ChangeGold")) return;
    txt_gold->SetText(std::to_string(MoneyDataChange::OnGetTotalGold()));
}

void GameMainUI::OnChangeName() {}

void GameMainUI::OnConfirmName() {
    eng::Prefs& prefs = engine().prefs();
    std::string name = LimitPlayerName(parts_.name_input->text());
    // A blank name is no rename: the panel stays for a real one, and the free rename is kept.
    if (IsBlankName(name)) return;
    if (!prefs.HasKey("dataChangeName")) prefs.SetInt("dataChangeName", 0);
    name_panel->SetVisible(false);
    if (!txt_name || name == prefs.GetString(DataInfos::Player_Name)) return;
    txt_name->SetText(name);
    prefs.SetString(DataInfos::Player_Name, name);
    OnPlayer();
    // The first change of name is free; the name is kept whatever the ad does.
    if (prefs.GetInt("dataChangeName") >= 2 && AdsManager::Instance)
        AdsManager::Instance->GameShowReward(DataEvets::ads_change_name);
    prefs.SetInt("dataChangeName", 2);
}

void GameMainUI::OnSelectTuoLuo() {
    Ensure(gcom_selectui)->Show();
}

void GameMainUI::OnSet() {
    Ensure(gcom_setui)->Show();
}

void GameMainUI::FinishHomeSlideOnPress() {
    // The transition goes with the home screen (the developer key K disposes it).
    if (!gcom_main_ui || !t_main_game || !t_main_game->playing() || !t_main_game->reversed())
        return;
    if (engine().input().GetPointerDown()) t_main_game->Stop(true, false);
}

void GameMainUI::Update() {
    if (save_notice) save_notice->Update(engine().prefs(), engine().time().time);
    eng::Input& input = engine().input();
    if (engine().config().developerMode && input.GetKeyDown("g")) {
        // Through the wallet, which stops at the int range instead of wrapping round.
        MoneyDataChange::OnGoldChange(5000);
        ChangeGold();
    }
    if (input.GetPointerDown() && max_up && max_up->visible()) max_up->SetVisible(false);
    if (input.GetKeyDown("escape")) OnBack();
}

}  // namespace game
