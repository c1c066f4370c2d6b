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

namespace game {

SetUI::SetUI() : GameWindow("SetUI") {}

void SetUI::SetUp() {
    ui::GComponent* content = contentPane();
    FindButton(content, "btn_back")->onClick.Add([this] { Hide(); });
    // A click has already flipped the toggle when the listeners run.
    ui::Ref<ui::GButton> sound = FindButton(content, "btn_shengying");
    sound->onClick.Add([this, sound] { OnSoundSwitch(sound->selected()); });
    ui::Ref<ui::GButton> vibration = FindButton(content, "btn_zhengdong");
    vibration->onClick.Add([this, vibration] { OnVibrationSwitch(vibration->selected()); });
    FindButton(content, "btn_lang_zh")->onClick.Add([this] { OnLanguageButton(Language::zh); });
    FindButton(content, "btn_lang_en")->onClick.Add([this] { OnLanguageButton(Language::en); });
}

void SetUI::OnLanguageButton(Language language) {
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnLanguage(language);
    ShowLanguage();
}

void SetUI::ShowLanguage() {
    ui::GComponent* content = contentPane();
    FindButton(content, "btn_lang_zh")->SetSelected(Strings::current() == Language::zh);
    FindButton(content, "btn_lang_en")->SetSelected(Strings::current() == Language::en);
}

void SetUI::Showing() {
    ui::GComponent* content = contentPane();
    // Selected means off; only 1 is on.
    FindButton(content, "btn_shengying")
        ->SetSelected(engine().prefs().GetInt(PlayerDataInfo::data_audio_state) != 1);
    FindButton(content, "btn_zhengdong")
        ->SetSelected(engine().prefs().GetInt(PlayerDataInfo::data_vibration_state) != 1);
    ShowLanguage();
}

void SetUI::OnSoundSwitch(bool selected) {
    eng::Log::Info("SetUI", eng::Str("====", selected));
    VibrationManger* music = VibrationManger::GetInstance();
    if (selected) {
        eng::Log::Info("SetUI", "关闭声音：");
        if (music) music->OnAudioState(false);
        engine().prefs().SetInt(PlayerDataInfo::data_audio_state, 0);
    } else {
        eng::Log::Info("SetUI", "开启声音：");
        if (music) music->OnAudioState(true);
        engine().prefs().SetInt(PlayerDataInfo::data_audio_state, 1);
    }
}

void SetUI::OnVibrationSwitch(bool selected) {
    eng::Log::Info("SetUI", eng::Str("====", selected));
    if (selected) {
        eng::Log::Info("SetUI", "震动关闭");
        engine().prefs().SetInt(PlayerDataInfo::data_vibration_state, 0);
    } else {
        eng::Log::Info("SetUI", "震动开启");
        engine().prefs().SetInt(PlayerDataInfo::data_vibration_state, 1);
    }
}

}  // namespace game
