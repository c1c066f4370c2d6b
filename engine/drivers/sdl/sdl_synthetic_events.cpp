/*
 * Builds one SDL_Event by hand from a SyntheticEvent and hands it straight to the platform's
 * Translate, which writes the engine events to out. SDL's own queue is not involved, so nothing
 * waits for PumpEvents. No state is kept between calls here: a press and its release are two
 * calls, made in the order a device would send them.
 */
#include "engine/drivers/sdl/sdl_synthetic_events.h"

#include <SDL.h>

#include <cstring>

namespace eng {

void FeedSynthetic(SdlPlatform& platform, const SyntheticEvent& s, InputEvents& out) {
    using K = SyntheticEvent::Kind;
    SDL_Event e;
    // Each case sets just the fields it needs, so the rest of the union must read as zero rather
    // than stack leftovers.
    std::memset(&e, 0, sizeof(e));
    switch (s.kind) {
        case K::MouseDown:
        case K::MouseUp:
        case K::TouchMouseDown:
            e.type = s.kind == K::MouseUp ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            // SDL_TOUCH_MOUSEID is SDL's mark for a mouse event derived from a touch; id 0 stands
            // for an ordinary mouse.
            e.button.which = s.kind == K::TouchMouseDown ? SDL_TOUCH_MOUSEID : 0;
            // SDL2 mouse positions are whole numbers, so the cast drops the fraction: 10.9 becomes
            // 10. Finger positions below stay floats.
            e.button.x = static_cast<Sint32>(s.x);
            e.button.y = static_cast<Sint32>(s.y);
            break;
        case K::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = static_cast<Sint32>(s.x);
            e.motion.y = static_cast<Sint32>(s.y);
            break;
        case K::FingerDown:
        case K::FingerMove:
        case K::FingerUp:
            e.type = s.kind == K::FingerDown   ? SDL_FINGERDOWN
                     : s.kind == K::FingerMove ? SDL_FINGERMOTION
                                               : SDL_FINGERUP;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = s.finger;
            e.tfinger.x = s.x;
            e.tfinger.y = s.y;
            break;
        case K::KeyDown:
        case K::KeyUp:
            e.type = s.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = s.key;
            break;
        case K::Text:
            e.type = SDL_TEXTINPUT;
            // Copies at most one byte less than the array holds, so the zeroed last byte still
            // ends the string; longer text is cut by bytes, not characters.
            std::strncpy(e.text.text, s.text.c_str(), sizeof(e.text.text) - 1);
            break;
        case K::Editing:
            e.type = SDL_TEXTEDITING;
            std::strncpy(e.edit.text, s.text.c_str(), sizeof(e.edit.text) - 1);
            break;
        case K::Close:
        case K::FocusLost:
        case K::FocusGained:
        case K::Minimised:
        case K::Restored:
        case K::Hidden:
        case K::Shown:
            e.type = SDL_WINDOWEVENT;
            e.window.event = s.kind == K::Close         ? SDL_WINDOWEVENT_CLOSE
                             : s.kind == K::FocusLost   ? SDL_WINDOWEVENT_FOCUS_LOST
                             : s.kind == K::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                             : s.kind == K::Minimised   ? SDL_WINDOWEVENT_MINIMIZED
                             : s.kind == K::Restored    ? SDL_WINDOWEVENT_RESTORED
                             : s.kind == K::Hidden      ? SDL_WINDOWEVENT_HIDDEN
                                                        : SDL_WINDOWEVENT_SHOWN;
            break;
        case K::Background:
            e.type = SDL_APP_DIDENTERBACKGROUND;
            break;
        case K::Foreground:
            e.type = SDL_APP_DIDENTERFOREGROUND;
            break;
    }
    platform.Translate(e, out);
}

}  // namespace eng
