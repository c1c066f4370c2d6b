// The platform backend: window, event pump and clock. drivers/sdl and drivers/null implement it.
#pragma once

#include "engine/input/input_events.h"

namespace eng {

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
};

}  // namespace eng
