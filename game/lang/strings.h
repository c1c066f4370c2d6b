// The player-visible texts, one table per language ("Strings/zh", "Strings/en"), keyed by
// stable ids. Code and the UI package ask by id (ui::UIConfig's text source is Text); a text
// may hold markup, and what code puts into its {0}, {1} … is escaped first when it comes from
// the player or the tables.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/lang/language.h"

namespace eng {
class Engine;
class JsonReader;
}  // namespace eng

namespace game {

class Strings {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // Loads both tables from the engine's assets (once per process) and speaks `language`.
    static void Use(eng::Engine& engine, Language language);
    static Language current() { return current_; }

    // The text of `id` in the current language; the Chinese one when the table lacks it, and
    // the id itself (with one error line) when no table has it.
    static std::string Text(std::string_view id);

    // The loaded table of a language (empty before Use).
    static const Table& table(Language language);
    // Asset path of a language's table.
    static std::string AssetPath(Language language);
    // Parses a table file, an object of id -> text, into `out`: every text it can, each problem
    // to `reader`'s sink. True when the file had none.
    static bool Parse(std::string_view json, Table* out, const eng::JsonReader& reader);

private:
    static Language current_;
};

}  // namespace game
