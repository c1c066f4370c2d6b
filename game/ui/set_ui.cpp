/*
 * Ties the settings buttons to the saved switches and the language. Showing copies the saved state
 * into the buttons, and a click goes the other way: the toggle's new state is saved, and for sound
 * also passed to VibrationManger. The saved values are 1 for on and 0 for off, the opposite sense
 * of the buttons' selected state, so each crossing between the two has to invert.
 */
#include "game/ui/set_ui.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/vibration_manger.h"
#include "game/lang/strings.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/required_children.h"
#include "uikit/stage.h"

namespace game {

namespace {

eng::Prefs& Prefs() {
    return ui::Stage::current()->engine().prefs();
}

}  // namespace

SetUI::SetUI() : GameWindow("SetUI") {}

void SetUI::SetUp() {
    ui::GComponent* content = contentPane();
    ui::RequiredChildren need(content, "SetUI");
    ui::GButton* back = need.Button("btn_back");
    btn_shengying = need.Button("btn_shengying");
    btn_zhengdong = need.Button("btn_zhengdong");
    btn_lang_zh = need.Button("btn_lang_zh");
    btn_lang_en = need.Button("btn_lang_en");
    if (!Require(need)) return;
    back->onClick.Add([this] { Hide(); });
    // A click has already flipped the toggle when the listeners run.
    btn_shengying->onClick.Add([this] { OnSoundSwitch(btn_shengying->selected()); });
    btn_zhengdong->onClick.Add([this] { OnVibrationSwitch(btn_zhengdong->selected()); });
    btn_lang_zh->onClick.Add([this] { OnLanguageButton(Language::zh); });
    btn_lang_en->onClick.Add([this] { OnLanguageButton(Language::en); });
}

void SetUI::OnLanguageButton(Language language) {
    // The buttons are then set from the language in force, not from the argument: without a
    // GameMainUI nothing changes, and they go back to the old language.
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnLanguage(language);
    ShowLanguage();
}

void SetUI::ShowLanguage() {
    // Both buttons are compared with the one current language, so they can never both be selected.
    btn_lang_zh->SetSelected(Strings::current() == Language::zh);
    btn_lang_en->SetSelected(Strings::current() == Language::en);
}

void SetUI::Showing() {
    // Selected means off; only 1 is on.
    btn_shengying->SetSelected(Prefs().GetInt(PlayerDataInfo::data_audio_state) != 1);
    // A value that was never saved reads 0, and so shows as off.
    btn_zhengdong->SetSelected(Prefs().GetInt(PlayerDataInfo::data_vibration_state) != 1);
    ShowLanguage();
}

void SetUI::OnSoundSwitch(bool selected) {
    eng::Log::Info("SetUI", eng::Str("====", selected));
    VibrationManger* music = VibrationManger::GetInstance();
    if (selected) {
        eng::Log::Info("SetUI", "关闭声音：");
        // The sound changes at once when the manager exists; the setting is saved either way, so
        // the choice is kept without it.
        if (music) music->OnAudioState(false);
        Prefs().SetInt(PlayerDataInfo::data_audio_state, 0);
    } else {
        eng::Log::Info("SetUI", "开启声音：");
        if (music) music->OnAudioState(true);
        Prefs().SetInt(PlayerDataInfo::data_audio_state, 1);
    }
}

// Unlike the sound switch this tells no other object: the saved value is its whole effect, 0 when
// selected and 1 when not.
void SetUI::OnVibrationSwitch(bool selected) {
    eng::Log::Info("SetUI", eng::Str("====", selected));
    if (selected) {
        eng::Log::Info("SetUI", "震动关闭");
        Prefs().SetInt(PlayerDataInfo::data_vibration_state, 0);
    } else {
        eng::Log::Info("SetUI", "震动开启");
        Prefs().SetInt(PlayerDataInfo::data_vibration_state, 1);
    }
}

}  // namespace game
