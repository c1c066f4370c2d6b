// The platform backend: window, event pump and clock. drivers/sdl and drivers/null implement it.
#pragma once

#include "engine/input/input_events.h"

namespace eng {

// Pixels along each edge of the drawable that something else covers: a notch, rounded
// corners, a home indicator, system bars. Content that must be seen and touched stays inside.
struct EdgeInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const EdgeInsets&) const = default;
};

class Platform {
public:
    virtual ~Platform() = default;
    // Appends the events that arrived since the last call.
    virtual void PumpEvents(InputEvents& out) = 0;
    // Drawable size in pixels (high-DPI aware), and the window's size in screen points.
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    // The UI turns text input on while a text field has focus (on phones: the soft keyboard).
    virtual void SetTextInputActive(bool active) = 0;
    // Seconds from an arbitrary start, monotonic.
    virtual double Now() const = 0;
    // Waits so that frames are at least this far apart (frame cap); no-op headless.
    virtual void PaceFrame(double targetFrameSeconds) = 0;

    // The safe area as insets of the drawable. The OS (or a web page, from CSS
    // env(safe-area-inset-*) times the device pixel ratio) reports it through the setter;
    // desktop windows have none unless a developer sets one. Negative values read as 0, and
    // insets never cover more than the whole drawable.
    void SetSafeAreaInsets(EdgeInsets insets) { safeArea_ = insets; }
    EdgeInsets safeAreaInsets() const;

private:
    EdgeInsets safeArea_;
};

}  // namespace eng
