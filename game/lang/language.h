// The languages the game speaks, and which one a run uses: the system's preferred locales
// pick one, the player's saved choice overrides them, and --lang overrides both for one run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Chinese is the reference: every text is written for it first.
enum class Language { zh, en };

inline constexpr Language kDefaultLanguage = Language::zh;

// "zh" / "en": the codes of the saved setting, the string tables and --lang.
const char* LanguageCode(Language language);
// A code as above; nullopt for anything else.
std::optional<Language> ParseLanguage(std::string_view code);

// A system locale ("zh-Hans-CN", "zh_TW", "en-GB", "fr"): zh for any Chinese one, en for any
// other.
Language LanguageOfLocale(std::string_view locale);

// The first of the system's preferred locales decides ("C" and "POSIX" name no language);
// none at all keeps the default.
Language SystemLanguage(const std::vector<std::string>& preferredLocales);

struct LanguageSources {
    std::vector<std::string> systemLocales;  // most preferred first
    std::optional<std::string> saved;        // the saved "Language", when present
    std::optional<std::string> commandLine;  // --lang for this run
};

// --lang, else the saved choice, else the system's; a saved value that names no language is
// ignored with one warning.
Language ChooseLanguage(const LanguageSources& sources);

}  // namespace game
