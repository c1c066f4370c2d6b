/*
 * Maps an SDL key code to the engine's name for it: ranges of consecutive codes first, then single
 * keys, then SDL's own name made uniform. Left and right modifiers share a name, as do keypad
 * digits and the top row, so a caller cannot tell them apart.
 */
#include "engine/drivers/sdl/sdl_key_names.h"

#include <SDL.h>

#include <cctype>

namespace eng {

std::string SdlKeyName(int32_t code) {
    // Letter and digit key codes equal their ASCII values, so the cast gives the name.
    if (code >= SDLK_a && code <= SDLK_z) return std::string(1, static_cast<char>(code));
    if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, static_cast<char>(code));
    if (code >= SDLK_F1 && code <= SDLK_F12) return "f" + std::to_string(code - SDLK_F1 + 1);
    // The keypad's 0 comes after its 9 in SDL's codes and would give "10" here, so the switch
    // handles it.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return std::to_string(code - SDLK_KP_1 + 1);
    switch (code) {
        case SDLK_KP_0:
            return "0";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "escape";  // a phone's back button
        case SDLK_TAB:
            return "tab";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return "ctrl";
        case SDLK_LALT:
        case SDLK_RALT:
            return "alt";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(code);
    // "Left GUI" becomes "left_gui". The unsigned cast matters: tolower is undefined for negative
    // char values.
    for (char& c : name)
        c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace eng
