/*
 * Loads the text tables of both languages and looks texts up by id. The first Use() reads both
 * files, and every call sets the current language; Text() searches that language's table, then the
 * reference one. Problems in a file are logged and cost only the texts concerned, so lookups still
 * work with a partly filled or empty table.
 */
#include "game/lang/strings.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/json_parse.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace game {

Language Strings::current_ = kDefaultLanguage;

namespace {

// Local statics are built on first use, so a lookup made before Use() finds empty tables rather
// than unbuilt ones.
Strings::Table& Mutable(Language language) {
    static Strings::Table zh, en;
    return language == Language::en ? en : zh;
}

bool loaded = false;

}  // namespace

std::string Strings::AssetPath(Language language) {
    return std::string("Strings/") + LanguageCode(language);
}

// False means that something was wrong, not that `out` is empty: texts read before and after a bad
// entry are kept.
bool Strings::Parse(std::string_view json, Table* out, const eng::JsonReader& reader) {
    eng::JsonParse parsed = eng::ParseJson(json);
    if (!parsed.ok()) {
        // Where it broke, as an editor counts: line and column of the byte the parser stopped at.
        size_t at = std::min(parsed.byte > 0 ? parsed.byte - 1 : 0, json.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (json[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(json[i]) & 0xc0) != 0x80) {
                // UTF-8 continuation bytes are skipped, so a Chinese character of three bytes
                // moves the column by one.
                ++column;
            }
        }
        reader.Problem(eng::Str("not valid JSON at line ", line, ", column ", column));
        return false;
    }
    const nlohmann::json& doc = parsed.value;
    if (!doc.is_object()) {
        reader.Problem(eng::Str("not a JSON object (the file holds ",
                                doc.is_array() ? "an array" : "a single value", ")"));
        return false;
    }
    bool clean = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // One bad text costs only itself: its id falls back to the reference table.
        std::string text = reader.String(doc, it.key(), {});
        if (!it.value().is_string()) {
            clean = false;
            continue;
        }
        (*out)[it.key()] = std::move(text);
    }
    return clean;
}

// Both tables are loaded whichever language is asked for, because the reference table has to be
// there for ids the other lacks. Later calls only switch current_ and read no files.
void Strings::Use(eng::Engine& engine, Language language) {
    if (!loaded) {
        // Set before the reading, so a missing or broken file is reported once and not tried again
        // at every language switch.
        loaded = true;
        for (Language l : {Language::zh, Language::en}) {
            std::string path = AssetPath(l);
            std::optional<std::string> text = engine.assets().LoadText(path);
            // Named as the file on disk, so the message says where to look.
            eng::JsonReader reader(
                engine.assets().FullPath(path, ".json"), "",
                [](const eng::JsonProblem& p) { eng::Log::Error("Strings", p.Line()); });
            Table table;
            if (!text)
                reader.Problem("missing");
            else
                Parse(*text, &table, reader);
            // Stored even when reading failed: an empty English table simply sends each lookup on
            // to the Chinese one.
            Mutable(l) = std::move(table);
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
    if (reported.insert(std::string(id)).second)
        eng::Log::Error("Strings", "no text for \"" + std::string(id) + "\"");
    // The id itself stands in for the text, so the gap shows on screen and the caller still gets a
    // string.
    return std::string(id);
}

}  // namespace game
