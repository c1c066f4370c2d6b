/*
 * Holds the table that ties each clip's name to its output path and render function.
 */
#include "sfxgen/clips.h"

#include <array>

#include "sfxgen/effects.h"
#include "sfxgen/music.h"

namespace sfxgen {

std::span<const Clip> AllClips() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<Clip, 4> kClips{{
        {"music_home", "Audio/music_home.wav", [] { return RenderMusic(HomeSong()); }},
        {"music_battle", "Audio/music_battle.wav", [] { return RenderMusic(BattleSong()); }},
        {"battle", "Audio/battle.wav", HitClack},
        {"Button", "UI/Button.wav", ButtonPop},
    }};
    return kClips;
}

}  // namespace sfxgen
