// A line on the home screen for as long as the player's progress cannot be saved: saving off
// for the whole run, or writes failing and being retried; and for a moment once retried
// writes work again, so the player knows the progress is kept after all.
#pragma once

#include "engine/prefs/prefs.h"
#include "uikit/object.h"

namespace ui {
class GComponent;
class GTextField;
}  // namespace ui

namespace game {

class SaveNotice {
public:
    // Text ids.
    static constexpr const char* kOffText = "save.off";
    static constexpr const char* kRetryingText = "save.retrying";
    static constexpr const char* kAgainText = "save.again";
    static constexpr double kAgainSeconds = 3;

    // Adds the line, hidden, near the top of `home`.
    explicit SaveNotice(ui::GComponent* home);
    // Shows, changes or hides the line for the store's state; cheap when nothing changed.
    // `now`: game seconds, for how long "works again" stays.
    void Update(const eng::Prefs& prefs, double now = 0);
    bool visible() const;
    const ui::GTextField* text() const { return text_.get(); }

private:
    ui::Ref<ui::GComponent> panel_;
    ui::Ref<ui::GTextField> text_;
    eng::Prefs::Saving shown_ = eng::Prefs::Saving::On;
    double againUntil_ = -1;  // while "works again" shows: when it goes
};

}  // namespace game
