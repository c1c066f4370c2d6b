/*
 * Edits the saved enemy count and arena size in a sheet. Buttons change the prefs and Refresh
 * copies them back into the inputs; OnApply goes the other way, from inputs to prefs. isApply
 * starts false and turns true once both inputs have been stored.
 */
#include "game/tuning/test_apply_scene_player.h"

#include <algorithm>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"
#include "game/data/saved_settings.h"

namespace game {

namespace {
const std::string& kEnemies = DataInfos::enemy_number;
const std::string& kSize = DataInfos::scene_size;
constexpr float kSizeStep = 0.1f;
constexpr float kSizeFloor = 2;
}  // namespace

TestApplyScenePlayer* TestApplyScenePlayer::Instance = nullptr;

void TestApplyScenePlayer::Awake() {
    Instance = this;
}

void TestApplyScenePlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    TuningSheet::OnDestroy();
}

void TestApplyScenePlayer::Start() {
    isApply = false;
    peizhi_UI.SetActive(false);
    Refresh();
    btn_apply.AddClick([this] { OnApply(); });
    // Local to Start, so the click handlers below capture enemies and size by value.
    auto enemies = [this](int by) {
        prefs().SetInt(kEnemies, prefs().GetInt(kEnemies) + by);
        Refresh();
    };
    auto size = [this](float by) {
        // The floor stops the minus button at 2: from 2.05 a step would give 1.95, and 2 is
        // stored.
        prefs().SetFloat(kSize, std::max(prefs().GetFloat(kSize) + by, kSizeFloor));
        Refresh();
    };
    btn_d_add.AddClick([=] { enemies(1); });
    btn_d_jian.AddClick([=] { enemies(-1); });
    btn_p_add.AddClick([=] { size(kSizeStep); });
    btn_p_jian.AddClick([=] { size(-kSizeStep); });
    // The texts follow, so an apply right after keeps the reset values.
    btn_reset.AddClick([this] {
        WritePanelReset(prefs(), kEnemies);
        WritePanelReset(prefs(), kSize);
        Refresh();
    });
    btn_peizhi.AddClick([this] { peizhi_UI.SetActive(true); });
    btn_close.AddClick([this] { peizhi_UI.SetActive(false); });
    ShowPanel();
}

void TestApplyScenePlayer::Refresh() {
    txt_diren.text = std::to_string(prefs().GetInt(kEnemies));
    txt_player.text = DevFloatText(prefs().GetFloat(kSize));
}

void TestApplyScenePlayer::OnApply() {
    int n = 0;
    // A fraction such as "3.5" is refused, because the parse stops at the point and leaves text
    // over.
    if (!ParseDevInt(txt_diren.text, &n)) {
        status_ =
            "could not read the enemy number: \"" + txt_diren.text + "\" is not a whole number";
        return;
    }
    // Already saved if the size then fails to parse; isApply stays as it was in that case.
    prefs().SetInt(kEnemies, n);
    float v = 0;
    if (!ParseDevFloat(txt_player.text, &v)) {
        status_ = "could not read the arena size: \"" + txt_player.text + "\" is not a number";
        return;
    }
    prefs().SetFloat(kSize, v);
    isApply = true;
    status_.clear();
    peizhi_UI.SetActive(false);
}

}  // namespace game
