/*
 * Holds the text tables for the whole process and answers lookups by id. The first call of Use
 * loads every language, and later calls only switch current_. Text reads that variable on each
 * call, so a switch takes effect at the next lookup, but strings already handed out are copies and
 * stay as they were.
 */
#include "game/lang/strings.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace game {

Language Strings::current_ = kDefaultLanguage;

namespace {

// Function-local tables are built on first use, so a lookup before Use finds them empty instead of
// unconstructed.
Strings::Table& Mutable(Language language) {
    static Strings::Table zh, en;
    return language == Language::en ? en : zh;
}

bool loaded = false;

}  // namespace

std::string Strings::AssetPath(Language language) {
    return std::string("Strings/") + LanguageCode(language);
}

bool Strings::Parse(std::string_view json, Table* out, std::string* problem) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        *problem = "not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            *problem = "\"" + it.key() + "\" is not a string";
            return false;
        }
        (*out)[it.key()] = it.value().get<std::string>();
    }
    return true;
}

void Strings::Use(eng::Engine& engine, Language language) {
    if (!loaded) {
        // Set before loading, so a table that failed is not tried again on the next switch.
        loaded = true;
        // Both are loaded whichever language is spoken, because Text falls back to the Chinese
        // one. A table that fails stays empty.
        for (Language l : {Language::zh, Language::en}) {
            std::string path = AssetPath(l);
            std::optional<std::string> text = engine.assets().LoadText(path);
            std::string problem = "missing";
            Table table;
            if (text && Parse(*text, &table, &problem))
                Mutable(l) = std::move(table);
            else
                eng::Log::Error("Strings", path + ": " + problem);
        }
    }
    current_ = language;
}

const Strings::Table& Strings::table(Language language) {
    return Mutable(language);
}

std::string Strings::Text(std::string_view id) {
    const Table& own = table(current_);
    if (auto it = own.find(id); it != own.end()) return it->second;
    const Table& reference = table(kDefaultLanguage);
    if (auto it = reference.find(id); it != reference.end()) return it->second;
    // Said once per id: a missing text would otherwise fill the log every frame.
    static std::set<std::string, std::less<>> reported;
    // insert reports true only for a new id. The set is kept across language switches, so an id is
    // not reported again after one.
    if (reported.insert(std::string(id)).second)
        eng::Log::Error("Strings", "no text for \"" + std::string(id) + "\"");
    return std::string(id);
}

}  // namespace game
