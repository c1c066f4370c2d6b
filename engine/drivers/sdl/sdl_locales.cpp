/*
 * Copies SDL's locale list, which ends at an entry without a language, into strings of its own,
 * since the list is freed before returning.
 */
#include "engine/drivers/sdl/sdl_locales.h"

#include <SDL.h>

namespace eng {

std::vector<std::string> SdlPreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (SDL_Locale* l = list; l->language; ++l) {
        std::string locale = l->language;
        if (l->country) locale += std::string("-") + l->country;
        out.push_back(std::move(locale));
    }
    SDL_free(list);
    return out;
}

}  // namespace eng
