/*
 * Keeps a button's title, icon, pressed and selected state. Titles and icons are written both to
 * the named child and to a fallback string, so the getters also work without that child.
 * SetSelected, SetPressed, SetDownEffect and FireClick store their state first and then call
 * UpdateLook, which derives the scale and controller page from it.
 */
#include "uikit/button.h"

#include "uikit/internal/stage_impl.h"
#include "uikit/loader.h"
#include "uikit/package.h"
#include "uikit/text_field.h"

namespace ui {

GButton::GButton() = default;

GTextField* GButton::GetTextField() const {
    GObject* t = GetChild("title");
    return t ? t->asTextField() : nullptr;
}

std::string GButton::title() const {
    if (GObject* t = GetChild("title")) return t->text();
    return titleFallback_;
}

void GButton::SetTitle(std::string_view title) {
    titleFallback_ = std::string(title);
    if (GObject* t = GetChild("title")) t->SetText(title);
}

void GButton::SetTitleId(std::string id) {
    if (GTextField* t = GetTextField()) {
        t->SetTextId(std::move(id));
        titleFallback_ = t->text();
    } else {
        titleFallback_ = UIConfig::Text(id);
    }
}

std::string GButton::icon() const {
    if (GObject* i = GetChild("icon")) return i->icon();
    return iconFallback_;
}

void GButton::SetIcon(std::string_view url) {
    iconFallback_ = std::string(url);
    if (GObject* i = GetChild("icon")) i->SetIcon(url);
}

void GButton::SetSelected(bool selected) {
    // A Common button can't hold a selection, so a request to select it ends as false.
    if (mode_ == ButtonMode::Common) selected = false;
    selected_ = selected;
    UpdateLook();
}

void GButton::SetSound(std::string url) {
    // The flag, not the string, marks a sound of its own, so an empty url means silence instead of
    // the Stage's default.
    ownSound_ = true;
    sound_ = std::move(url);
}

std::string GButton::sound() const {
    if (ownSound_) return sound_;
    auto* s = detail::CurrentStageOrNull();
    return s ? s->buttonSound : std::string();
}

void GButton::SetDownEffect(bool on, float scale) {
    downEffect_ = on;
    downScale_ = scale;
    UpdateLook();
}

void GButton::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    UpdateLook();
}

void GButton::UpdateLook() {
    SetEffectScale(pressed_ && downEffect_ ? downScale_ : 1.0f);
    if (Controller* c = GetController("button")) {
        int down = c->GetPageIndex("down"), up = c->GetPageIndex("up");
        int want = (pressed_ || selected_) ? down : up;
        // A negative index, as for a missing page, leaves the controller where it is.
        if (want >= 0) c->SetSelectedIndex(want);
    }
}

void GButton::FireClick() {
    Ref<GButton> self(this);
    if (mode_ == ButtonMode::Check) {
        selected_ = !selected_;
        UpdateLook();
        onChanged.Call();
    } else if (mode_ == ButtonMode::Radio && !selected_) {
        selected_ = true;
        UpdateLook();
        onChanged.Call();
    }
    // A listener of onChanged may dispose of the button, so the handle is tested before going on.
    if (!self) return;
    if (auto* s = detail::CurrentStageOrNull()) s->PlayButtonSound(sound());
    onClick.Call();
}

GObject* GButton::HitTest(Vec2 local) {
    // The button is caught as a whole, whatever part of it is under the pointer.
    if (ContainsLocal(local)) return this;
    // Children that stick out past the button's own bounds still count as the button.
    return HitTestChildren(local) ? this : nullptr;
}

}  // namespace ui
