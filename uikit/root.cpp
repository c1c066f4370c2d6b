/*
 * Keeps the root's size and safe insets in design units as the screen or the design changes. The
 * setters and UpdateScreenSize store their inputs and then call ApplyScale, which derives the
 * scale, size and insets together.
 */
#include "uikit/root.h"

#include <algorithm>

#include "uikit/internal/stage_impl.h"
#include "uikit/window.h"

namespace ui {

GRoot* GRoot::inst() {
    return detail::CurrentStage().root.get();
}

void GRoot::SetContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode mode) {
    designW_ = designWidth;
    designH_ = designHeight;
    mode_ = mode;
    ApplyScale();
}

void GRoot::SetTurnsForLandscape(bool turns) {
    turnsForLandscape_ = turns;
    ApplyScale();
}

// Compares the safe area, not the full screen; a square one does not turn. A design that is
// already wide is left alone. A 720x1280 design on a 2400x1080 screen without insets is fitted as
// 1280x720.
bool GRoot::Turned() const {
    int safeW = pixelW_ - safePx_.left - safePx_.right;
    int safeH = pixelH_ - safePx_.top - safePx_.bottom;
    return turnsForLandscape_ && safeW > safeH && designW_ < designH_;
}

int GRoot::fittedDesignWidth() const {
    return Turned() ? designH_ : designW_;
}

int GRoot::fittedDesignHeight() const {
    return Turned() ? designW_ : designH_;
}

void GRoot::UpdateScreenSize(int pixelWidth, int pixelHeight, eng::EdgeInsets safeArea) {
    // This runs every frame, so unchanged values must not trigger a new layout.
    if (pixelWidth == pixelW_ && pixelHeight == pixelH_ && safeArea == safePx_) return;
    pixelW_ = pixelWidth;
    pixelH_ = pixelHeight;
    safePx_ = safeArea;
    ApplyScale();
}

// The scale comes from the safe area, but the size from the full screen. With a 720x1280 design on
// 1440x3200 pixels and a top inset of 160, the ratios are 2 and 2.375; the smaller gives a root of
// 720x1600 with a top inset of 80.
void GRoot::ApplyScale() {
    float safeW = static_cast<float>(std::max(1, pixelW_ - safePx_.left - safePx_.right));
    float safeH = static_cast<float>(std::max(1, pixelH_ - safePx_.top - safePx_.bottom));
    const int dw = fittedDesignWidth(), dh = fittedDesignHeight();
    float sw = dw > 0 ? safeW / static_cast<float>(dw) : 1;
    float sh = dh > 0 ? safeH / static_cast<float>(dh) : 1;
    switch (mode_) {
        case ScreenMatchMode::MatchWidthOrHeight:
            scale_ = std::min(sw, sh);
            break;
        case ScreenMatchMode::MatchWidth:
            scale_ = sw;
            break;
        case ScreenMatchMode::MatchHeight:
            scale_ = sh;
            break;
    }
    // Without a usable design size one unit is one pixel, which also keeps the divisions below
    // away from zero.
    if (designW_ <= 0 || designH_ <= 0 || scale_ <= 0) scale_ = 1;
    SetSize(static_cast<float>(pixelW_) / scale_, static_cast<float>(pixelH_) / scale_);
    Insets in;
    in.top = static_cast<float>(safePx_.top) / scale_;
    in.right = static_cast<float>(safePx_.right) / scale_;
    in.bottom = static_cast<float>(safePx_.bottom) / scale_;
    in.left = static_cast<float>(safePx_.left) / scale_;
    SetSafeInsets(in);
}

void GRoot::ShowWindow(Window* window) {
    if (window) window->Show();
}

void GRoot::HideWindow(Window* window) {
    if (window) window->Hide();
}

void GRoot::Dispose() {
    for (GObject* c : GetChildren()) c->Dispose();
}

GObject* GRoot::touchTarget() const {
    return touchTarget_.get();
}
void GRoot::SetTouchTarget(GObject* obj) {
    touchTarget_ = obj;
}

GObject* GRoot::ObjectAt(Vec2 p) {
    return HitTestChildren(p);
}

}  // namespace ui
