// The settings window: the sound and vibration switches and the language. Each switch is a
// toggle button whose selected state means off; a click stores the new state in the saved
// settings. The language is a pair of radio buttons; a click changes every text at once.
#pragma once

#include "game/lang/language.h"
#include "game/ui/game_window.h"
#include "uikit/object.h"

namespace game {

class SetUI : public GameWindow {
public:
    SetUI();

protected:
    void SetUp() override;
    // The toggles show the saved switches, whatever the package or an earlier run left.
    void Showing() override;

private:
    void OnSoundSwitch(bool selected);
    void OnVibrationSwitch(bool selected);
    void OnLanguageButton(Language language);
    // The radio buttons show the language spoken.
    void ShowLanguage();
    ui::Ref<ui::GButton> btn_shengying, btn_zhengdong, btn_lang_zh, btn_lang_en;
};

}  // namespace game
