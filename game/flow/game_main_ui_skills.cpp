// GameMainUI: the skill offer after a match and the level-up effects.
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/data/data_evets.h"
#include "game/data/data_infos.h"
#include "game/flow/effect_replay.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/skill_looks.h"
#include "game/ui/battle_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/controller.h"
#include "uikit/loader.h"
#include "uikit/text_field.h"
#include "uikit/transition.h"

namespace game {

namespace {

// One row per skill. The pointer to member lets a single click handler set whichever GameMainUI
// flag the roll chose, instead of three handlers that differ in one name.
struct Skill {
    const char* textId;
    const char* freeMark;
    bool GameMainUI::*flag;
    // A reference, not a copy: the DataEvets string has to outlive the table, which lives until
    // the program ends.
    const std::string& rewardEvent;
};

// Rolls count from 1, so roll 3 reads skills[2]. The index is not checked: callers pass 1 to 3.
// The rows keep the order of ActiveSkill() and of the looks table, since one number picks from all
// of them. Being static, a row can be captured by reference in the click handlers.
const Skill& SkillOfRoll(int roll) {
    static const Skill skills[] = {
        {"skill.zjl", "Skill_zhuangjili", &GameMainUI::isSkill_zjl, DataEvets::skill_zjl_get},
        {"skill.hzl", "Skill_houzuoli", &GameMainUI::isSkill_hzl, DataEvets::skill_hzl_get},
        {"skill.tj", "Skill_tiji", &GameMainUI::isSkill_tj, DataEvets::skill_tj_get},
    };
    return skills[roll - 1];
}

}  // namespace

void GameMainUI::ShowTeShuUI() {
    // Cleared before the roll, so a skill from an earlier offer ends even when no new offer is
    // made.
    isSkill_zjl = isSkill_hzl = isSkill_tj = false;
    eng::Engine& eng = engine();
    // 32 of the 100 rolls make an offer.
    if (eng.random().RangeInclusive(1, 100) < 69) return;
    if (HomeScreenGone("ShowTeShuUI")) return;

    ui::GComponent* panel = teshu_ui.get();
    panel->SetVisible(true);
    parts_.teshu_icon->SetURL("ui://TuoLuo/tl" +
                              std::to_string(eng.prefs().GetInt(DataInfos::TuoLuoSelect)));
    // This one number picks the row, the icon and the description, so the three agree.
    int roll = eng.random().RangeInclusive(1, 3);
    const Skill& skill = SkillOfRoll(roll);
    parts_.teshu_decs->SetTextId(skill.textId);
    parts_.teshu_skill_icon->SetURL(SkillIconUrl(roll));
    parts_.teshu_skill_desc->SetTextId(SkillDescId(roll));

    ui::GButton* use = parts_.teshu_use.get();
    ui::GButton* ads = parts_.teshu_ads.get();
    ui::GButton* no = parts_.teshu_not.get();
    // The panel and its buttons are reused; without the clearing, handlers from earlier offers
    // would run too and could set another skill's flag.
    use->onClick.Clear();
    ads->onClick.Clear();
    no->onClick.Clear();

    // Each skill has its own mark, so using up the free try of one leaves the other two free.
    if (eng.prefs().GetInt(skill.freeMark) == 0) {
        panel->GetController("c1")->SetSelectedIndex(0);
        use->onClick.Add([this, &skill] {
            // Marked on the click, not when the panel opens: an offer shown but not taken stays
            // free.
            engine().prefs().SetInt(skill.freeMark, 1);
            teshu_ui->SetVisible(false);
            this->*skill.flag = true;
        });
    } else {
        panel->GetController("c1")->SetSelectedIndex(1);
        // This click neither sets a flag nor hides the panel; the OnFinish methods below do both.
        ads->onClick.Add([&skill] {
            if (AdsManager::Instance) AdsManager::Instance->GameShowReward(skill.rewardEvent);
        });
        no->onClick.Add([this] { teshu_ui->SetVisible(false); });
    }
}

// Uses the numbering of the roll, with 0 for no skill. If several flags are set the first wins:
// zjl and tj together give 1.
int GameMainUI::ActiveSkill() const {
    return isSkill_zjl ? 1 : isSkill_hzl ? 2 : isSkill_tj ? 3 : 0;
}

void GameMainUI::OnFinishZJL() {
    isSkill_zjl = true;
    if (teshu_ui) teshu_ui->SetVisible(false);
}

void GameMainUI::OnFinishhzl() {
    isSkill_hzl = true;
    if (teshu_ui) teshu_ui->SetVisible(false);
}

void GameMainUI::OnFinishtj() {
    isSkill_tj = true;
    if (teshu_ui) teshu_ui->SetVisible(false);
}

// The player's effect is built once and kept for later calls. A call with false only prepares it,
// hidden, so a later call with true just has to replay it.
void GameMainUI::OnPlayerEffect(bool isplayer) {
    if (!efffects) {
        if (!player) return;
        efffects = eng::Instantiate(engine(), engine().assets().LoadPrefab("Effect/shengji_li"));
        if (!efffects) return;
        efffects->transform().SetParent(player, true);
        efffects->transform().SetLocalPosition({0, 0, 0});
        efffects->SetActive(false);
    }
    if (!isplayer) return;
    if (!efffects->activeSelf()) efffects->SetActive(true);
    PlayFromStart(efffects);
    if (BattleUI::t0) BattleUI::t0->Play();
}

// Unlike the player's effect, each call makes its own instance, so several tops can show one at
// once; each is destroyed after 2 seconds.
void GameMainUI::OnBuffEffect(eng::Obj top) {
    if (!top) return;
    eng::Obj effect = eng::Instantiate(engine(), engine().assets().LoadPrefab("Effect/shengji_li"));
    if (!effect) return;
    effect->transform().SetParent(top, true);
    effect->transform().SetLocalPosition({0, 0, 0});
    effect->SetActive(false);
    effect->SetActive(true);
    PlayFromStart(effect);
    world().Destroy(effect, 2.0f);
}

}  // namespace game
