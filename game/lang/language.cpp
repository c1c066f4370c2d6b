/*
 * Settles which language a run uses, without touching the engine's settings itself. ChooseLanguage
 * tries the command line, then the saved code, both through ParseLanguage, and finally hands the
 * locales to SystemLanguage, which passes the first usable one to LanguageOfLocale.
 */
#include "game/lang/language.h"

#include <cctype>

#include "engine/core/log.h"

namespace game {

const char* LanguageCode(Language language) {
    return language == Language::en ? "en" : "zh";
}

std::optional<Language> ParseLanguage(std::string_view code) {
    // The match is exact, so "ZH" or "zh-CN" is not a code here.
    if (code == "zh") return Language::zh;
    if (code == "en") return Language::en;
    return std::nullopt;
}

Language LanguageOfLocale(std::string_view locale) {
    // The language subtag ends at '-' or '_' ("zh-Hant-TW", "zh_CN.UTF-8").
    size_t end = locale.find_first_of("-_.@");
    // Without a separator end is npos and substr takes the whole locale; "ZH_tw" is cut to "ZH"
    // and lowered to "zh".
    std::string lang(locale.substr(0, end));
    for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lang == "zh" ? Language::zh : Language::en;
}

Language SystemLanguage(const std::vector<std::string>& preferredLocales) {
    for (const std::string& locale : preferredLocales) {
        // "C" and "POSIX" are what a system says when nobody chose a language.
        std::string_view lang = std::string_view(locale).substr(0, locale.find_first_of("-_.@"));
        // "C.UTF-8" is cut to "C" and skipped too. With "C", "fr_FR", "zh_CN" the French entry
        // decides, and the result is en.
        if (lang.empty() || lang == "C" || lang == "POSIX") continue;
        return LanguageOfLocale(locale);
    }
    return kDefaultLanguage;
}

Language ChooseLanguage(const LanguageSources& sources) {
    // An unknown code here falls through to the saved choice without a log line.
    if (sources.commandLine)
        if (std::optional<Language> l = ParseLanguage(*sources.commandLine)) return *l;
    if (sources.saved) {
        if (std::optional<Language> l = ParseLanguage(*sources.saved)) return *l;
        eng::Log::Warning("Language", "saved Language is \"" + *sources.saved +
                                          "\", not zh or en; using the system's language");
    }
    return SystemLanguage(sources.systemLocales);
}

}  // namespace game
