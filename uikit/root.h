// GRoot: the screen. Its size is the drawable size divided by the content scale, so children
// are laid out in design units.
#pragma once

#include "uikit/component.h"

namespace ui {

enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, MatchWidth, MatchHeight };

class GRoot : public GComponent {
public:
    // The root of the current Stage.
    static GRoot* inst();

    // Scale so that a design of designWidth x designHeight fits the screen: MatchWidthOrHeight
    // takes the smaller of the two ratios (the whole design is visible), MatchWidth the width
    // ratio, MatchHeight the height ratio. The root's size becomes screen / scale.
    void SetContentScaleFactor(int designWidth, int designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    float contentScaleFactor() const { return scale_; }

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
    // Re-reads the drawable size; called by the Stage every frame.
    void UpdateScreenSize(int pixelWidth, int pixelHeight);
    void SetPointer(Vec2 p) { pointer_ = p; }
    void SetTouchTarget(GObject* obj);

private:
    void ApplyScale();
    int designW_ = 0, designH_ = 0;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    int pixelW_ = 0, pixelH_ = 0;
    float scale_ = 1;
    Vec2 pointer_;
    Ref<GObject> touchTarget_;
};

}  // namespace ui
