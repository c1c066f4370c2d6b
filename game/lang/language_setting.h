// The language of a run: chosen at start-up, switched from the settings window.
#pragma once

#include "game/lang/language.h"

namespace eng {
class Engine;
}

namespace game {

// --lang (EngineConfig::language), else the saved "Language", else the system's locales.
Language StartLanguage(eng::Engine& engine);

// Speaks `language` from now on: the UI toolkit takes its texts from that table and every
// text shown by id changes at once. Nothing is saved.
void UseLanguage(eng::Engine& engine, Language language);

// The player's choice: saved as "Language", then used.
void ChooseLanguageSetting(eng::Engine& engine, Language language);

}  // namespace game
