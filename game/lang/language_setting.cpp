/*
 * Connects the language choice to the engine: gathers the sources from its configuration and
 * preferences, and switches the string tables and the UI together.
 */
#include "game/lang/language_setting.h"

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/data_infos.h"
#include "game/lang/strings.h"
#include "uikit/package.h"

namespace game {

Language StartLanguage(eng::Engine& engine) {
    LanguageSources sources;
    sources.systemLocales = engine.config().preferredLocales;
    eng::Prefs& prefs = engine.prefs();
    if (prefs.HasKey(DataInfos::Language)) sources.saved = prefs.GetString(DataInfos::Language);
    // An empty configured language counts as not given, so it cannot hide the saved one.
    if (!engine.config().language.empty()) sources.commandLine = engine.config().language;
    return ChooseLanguage(sources);
}

void UseLanguage(eng::Engine& engine, Language language) {
    // The tables must be loaded and the language switched before RefreshTexts, which would
    // otherwise fetch texts in the previous language.
    Strings::Use(engine, language);
    ui::UIConfig::SetTextSource([](std::string_view id) { return Strings::Text(id); });
    ui::UIConfig::RefreshTexts();
}

void ChooseLanguageSetting(eng::Engine& engine, Language language) {
    // Stores the code that ParseLanguage reads back at the next start.
    engine.prefs().SetString(DataInfos::Language, LanguageCode(language));
    UseLanguage(engine, language);
}

}  // namespace game
