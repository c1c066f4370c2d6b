/*
 * Edits two saved floats through the shared sheet. The prefs are the source of truth: buttons
 * write them and Refresh copies them into the texts, while typed text goes the other way when
 * OnApply parses it.
 */
#include "game/tuning/test_apply.h"

#include "engine/prefs/prefs.h"

namespace game {

namespace {
constexpr const char* kImpact = "player_enemy_li";
constexpr const char* kRecoil = "enemy_player_li";
constexpr float kStep = 0.01f;
}  // namespace

TestApply* TestApply::Instance = nullptr;

// Refresh reads both keys without a fallback of its own, so missing ones are filled here; values
// saved earlier stay.
void TestApply::Awake() {
    Instance = this;
    if (!prefs().HasKey(kImpact)) prefs().SetFloat(kImpact, 3.12f);
    if (!prefs().HasKey(kRecoil)) prefs().SetFloat(kRecoil, 2.1f);
}

void TestApply::OnDestroy() {
    // If a newer panel has taken over Instance, its pointer must survive the end of this one.
    if (Instance == this) Instance = nullptr;
    TuningSheet::OnDestroy();
}

void TestApply::Start() {
    peizhi_UI.SetActive(false);
    Refresh();
    btn_apply.AddClick([this] { OnApply(); });
    // Steps from the saved value, not from the typed text, and Refresh then overwrites unapplied
    // typing in both inputs. One plus on 3.12 shows "3.13".
    auto nudge = [this](const char* key, float by) {
        prefs().SetFloat(key, prefs().GetFloat(key) + by);
        Refresh();
    };
    btn_d_add.AddClick([=] { nudge(kImpact, kStep); });
    btn_d_jian.AddClick([=] { nudge(kImpact, -kStep); });
    btn_p_add.AddClick([=] { nudge(kRecoil, kStep); });
    btn_p_jian.AddClick([=] { nudge(kRecoil, -kStep); });
    btn_reset.AddClick([this] {
        prefs().SetFloat(kImpact, 3.12f);
        prefs().SetFloat(kRecoil, 2.1f);
        Refresh();
    });
    btn_peizhi.AddClick([this] { peizhi_UI.SetActive(true); });
    btn_close.AddClick([this] { peizhi_UI.SetActive(false); });
    ShowPanel();
}

void TestApply::Refresh() {
    txt_diren.text = DevFloatText(prefs().GetFloat(kImpact));
    txt_player.text = DevFloatText(prefs().GetFloat(kRecoil));
}

// The first value is saved before the second is parsed: with "3.2" and "abc" the 3.2 is stored,
// the second pref keeps its old value and the sheet stays open with the message.
void TestApply::OnApply() {
    float v = 0;
    if (!ParseDevFloat(txt_diren.text, &v)) {
        status_ = "could not read the first value: \"" + txt_diren.text + "\" is not a number";
        return;
    }
    prefs().SetFloat(kImpact, v);
    if (!ParseDevFloat(txt_player.text, &v)) {
        status_ = "could not read the second value: \"" + txt_player.text + "\" is not a number";
        return;
    }
    prefs().SetFloat(kRecoil, v);
    status_.clear();
    peizhi_UI.SetActive(false);
}

}  // namespace game
