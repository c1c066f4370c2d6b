/*
 * Edits two saved force values through one sheet. The prefs hold the values and the text inputs
 * are a view of them: the step and reset buttons write the prefs and then call Refresh, while
 * typed text reaches the prefs only through OnApply. Awake fills in missing values and Start
 * displays them.
 */
#include "game/tuning/test_apply.h"

#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"
#include "game/data/saved_settings.h"

namespace game {

namespace {
const std::string& kImpact = DataInfos::player_enemy_li;
const std::string& kRecoil = DataInfos::enemy_player_li;
constexpr float kStep = 0.01f;
}  // namespace

TestApply* TestApply::Instance = nullptr;

void TestApply::Awake() {
    Instance = this;
    if (!prefs().HasKey(kImpact)) WritePanelReset(prefs(), kImpact);
    if (!prefs().HasKey(kRecoil)) WritePanelReset(prefs(), kRecoil);
}

void TestApply::OnDestroy() {
    // A later panel may have taken Instance over; it must not be cleared then.
    if (Instance == this) Instance = nullptr;
    TuningSheet::OnDestroy();
}

void TestApply::Start() {
    peizhi_UI.SetActive(false);
    Refresh();
    btn_apply.AddClick([this] { OnApply(); });
    auto nudge = [this](const std::string& key, float by) {
        // Steps from the saved value, so text typed but not applied is replaced by the Refresh.
        prefs().SetFloat(key, prefs().GetFloat(key) + by);
        Refresh();
    };
    btn_d_add.AddClick([=] { nudge(kImpact, kStep); });
    btn_d_jian.AddClick([=] { nudge(kImpact, -kStep); });
    btn_p_add.AddClick([=] { nudge(kRecoil, kStep); });
    btn_p_jian.AddClick([=] { nudge(kRecoil, -kStep); });
    btn_reset.AddClick([this] {
        WritePanelReset(prefs(), kImpact);
        WritePanelReset(prefs(), kRecoil);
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

void TestApply::OnApply() {
    float v = 0;
    if (!ParseDevFloat(txt_diren.text, &v)) {
        status_ = "could not read the first value: \"" + txt_diren.text + "\" is not a number";
        return;
    }
    // Stored before the second input is read: with "0.5" and "abc" the first value is saved and
    // the second keeps its old one.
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
