// GRoot: the screen. Its size is the drawable size divided by the content scale, so children
// are laid out in design units. A full-screen window is the root's size: on a screen of
// another shape than the design it is wider or taller than the design, and its children
// follow their anchors (edge bars keep their edge, cards stay centred, dark layers stretch).
//
// The platform's safe-area insets become the root's safeInsets() (design units) and reach
// every full-screen window: the content scale fits the design into the safe part of the
// screen, so anchored children never end up under a notch or off the screen.
#pragma once

#include "engine/platform/platform.h"
#include "uikit/component.h"

namespace ui {

enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, MatchWidth, MatchHeight };

class GRoot : public GComponent {
public:
    // The root of the current Stage.
    static GRoot* inst();

    // Scale so that a design of designWidth x designHeight fits the safe area of the screen:
    // MatchWidthOrHeight takes the smaller of the two ratios (the whole design is visible),
    // MatchWidth the width ratio, MatchHeight the height ratio. The root's size becomes
    // screen / scale.
    void SetContentScaleFactor(int designWidth, int designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    float contentScaleFactor() const { return scale_; }
    // On a safe area wider than tall, fit the design turned a quarter (height x width): for
    // packages whose screens have a landscape layout. Off by default.
    void SetTurnsForLandscape(bool turns);
    // The design as it is fitted now (turned or not).
    int fittedDesignWidth() const;
    int fittedDesignHeight() const;

    void ShowWindow(Window* window);
    void HideWindow(Window* window);
    // Disposes every child; the root itself stays usable.
    void Dispose() override;

    // Pointer position in root coordinates, and the object the last press landed on (kept
    // until the next press; nullptr when it landed on no UI).
    Vec2 pointerPosition() const { return pointer_; }
    GObject* touchTarget() const;
    // The top-most object that catches the pointer at a root position, or nullptr.
    GObject* ObjectAt(Vec2 rootPosition);

    // ---- used inside the toolkit ----
    // Re-reads the drawable size and safe-area insets (pixels); called by the Stage every frame.
    void UpdateScreenSize(int pixelWidth, int pixelHeight, eng::EdgeInsets safeArea = {});
    void SetPointer(Vec2 p) { pointer_ = p; }
    void SetTouchTarget(GObject* obj);

private:
    void ApplyScale();
    bool Turned() const;
    int designW_ = 0, designH_ = 0;
    bool turnsForLandscape_ = false;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    int pixelW_ = 0, pixelH_ = 0;
    eng::EdgeInsets safePx_;
    float scale_ = 1;
    Vec2 pointer_;
    Ref<GObject> touchTarget_;
};

}  // namespace ui
