// GButton: a component that clicks. A click (release over the button after a press on it)
// first updates the selected state (check: flips, radio: selects), then plays the button's
// sound, then calls the click listeners. The child named "title" shows the title, the child
// named "icon" (a loader) the icon; a controller named "button" is put on its "down" page
// while the button is pressed or selected, and on "up" otherwise.
#pragma once

#include <string>
#include <string_view>

#include "uikit/component.h"

namespace ui {

enum class ButtonMode : uint8_t { Common, Check, Radio };

class GButton : public GComponent {
public:
    GButton();

    std::string title() const;
    void SetTitle(std::string_view title);
    // The title as UIConfig::Text(id), kept up to date (GTextField::SetTextId).
    void SetTitleId(std::string id);
    std::string text() const override { return title(); }
    void SetText(std::string_view text) override { SetTitle(text); }
    std::string icon() const override;
    void SetIcon(std::string_view url) override;

    // Setting it from code plays no sound and calls no listener.
    bool selected() const { return selected_; }
    void SetSelected(bool selected);
    ButtonMode mode() const { return mode_; }
    void SetMode(ButtonMode m) { mode_ = m; }

    // The click sound: a sound item URL; empty for none. By default the button plays the
    // Stage's default button sound (UIConfig::SetButtonSound).
    void SetSound(std::string url);
    void UseDefaultSound() { ownSound_ = false; }
    std::string sound() const;

    bool downEffect() const { return downEffect_; }
    void SetDownEffect(bool on, float scale = 0.94f);

    // A whole click as if the player had tapped the button: selection, sound, listeners.
    void FireClick();
    // After a click changed `selected`.
    EventListener onChanged;

    GTextField* GetTextField() const;

    // ---- used inside the toolkit ----
    void SetPressed(bool pressed);
    bool pressed() const { return pressed_; }
    GObject* HitTest(Vec2 local) override;

protected:
    bool catchesPointer() const override { return true; }

private:
    void UpdateLook();
    bool selected_ = false;
    bool pressed_ = false;
    ButtonMode mode_ = ButtonMode::Common;
    bool ownSound_ = false;
    std::string sound_;
    bool downEffect_ = true;
    float downScale_ = 0.94f;
    std::string titleFallback_;
    std::string iconFallback_;
};

}  // namespace ui
