// Made-up SDL events fed through a platform as a device would send them, so the mapping from
// SDL to engine input can be driven without a person at the window (tests, demos). Callers
// need no SDL headers.
#pragma once

#include <string>

#include "engine/drivers/sdl/sdl_platform.h"

namespace eng {

struct SyntheticEvent {
    enum class Kind {
        MouseDown,  // left button, at (x, y) in window points
        MouseUp,
        MouseMove,
        TouchMouseDown,  // the mouse event SDL makes up from a touch
        FingerDown,      // finger `finger` at (x, y) as fractions of the window
        FingerMove,
        FingerUp,
        KeyDown,  // `key`: an SDL key code ('a', '\r', ...)
        KeyUp,
        Text,     // `text`
        Editing,  // `text`
        Close,
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        Hidden,  // a browser tab out of sight
        Shown,
        Background,  // a phone's app switcher
        Foreground,
    };
    SyntheticEvent(Kind k, float x_ = 0, float y_ = 0, long finger_ = 0, int key_ = 0,
                   std::string text_ = {})
        : kind(k), x(x_), y(y_), finger(finger_), key(key_), text(std::move(text_)) {}

    Kind kind;
    float x, y;
    long finger;
    int key;
    std::string text;
};

void FeedSynthetic(SdlPlatform& platform, const SyntheticEvent& event, InputEvents& out);

}  // namespace eng
