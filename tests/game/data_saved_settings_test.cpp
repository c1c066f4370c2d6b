// The saved-settings table is the one place a key or a default is spelled: the game and the
// tools name keys through DataInfos and PlayerDataInfo, and the table's rows hold together.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/saved_settings.h"

namespace fs = std::filesystem;

namespace {

using game::SavedSetting;

// The source with comments blanked, so a key quoted in a comment is not a use of it.
std::string WithoutComments(const std::string& src) {
    std::string out;
    // The output has the same length as the input, because blanked characters become spaces.
    out.reserve(src.size());
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (size_t i = 0; i < src.size(); ++i) {
        // The zero at the end of the text lets the two-character tests run on the last character
        // without reading past it.
        char c = src[i], next = i + 1 < src.size() ? src[i + 1] : '\0';
        switch (state) {
            case Code:
                // Quotes are tracked as well as comments, so that a "//" inside a string, as in a
                // web address, does not blank the rest of the line.
                if (c == '/' && next == '/')
                    state = Line;
                else if (c == '/' && next == '*')
                    state = Block;
                else if (c == '"')
                    state = Str;
                else if (c == '\'')
                    state = Chr;
                break;
            case Line:
                if (c == '\n') state = Code;
                break;
            case Block:
                // Both characters of the closing mark are replaced here and the slash is skipped;
                // otherwise it would be read as code and could open a new comment with the
                // character after it.
                if (c == '*' && next == '/') {
                    state = Code;
                    out += "  ";
                    ++i;
                    continue;
                }
                break;
            case Str:
            case Chr:
                // An escaped character is copied together with its backslash, so \" does not end
                // the string.
                if (c == '\\') {
                    out += c;
                    out += next;
                    ++i;
                    continue;
                }
                if ((state == Str && c == '"') || (state == Chr && c == '\'')) state = Code;
                break;
        }
        // Line breaks survive even inside comments, which keeps the line numbers in the findings
        // true to the source.
        out += (state == Line || state == Block) && c != '\n' ? ' ' : c;
    }
    return out;
}

struct Finding {
    std::string where;
    std::string what;
};

// Literal keys and literal arguments to the prefs calls in one source's text.
std::vector<Finding> LiteralKeys(const std::string& name, const std::string& source,
                                 const std::set<std::string>& keys) {
    // Matches one quoted text within a line, stepping over escapes, and captures what stands
    // between the quotes.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    // Requires the opening quote right after the bracket, so a call that names its key through
    // DataInfos does not match.
    static const std::regex prefsCall(
        R"re(\b(GetInt|GetFloat|GetString|SetInt|SetFloat|SetString|HasKey|Lookup)\(\s*")re");
    // Tried on the text before a literal and anchored at its end, so it excuses only the first
    // argument of a Log call. In Warning("x", "Language") the second literal follows a comma and
    // is still reported.
    static const std::regex logTag(R"re(Log::\w+\(\s*$)re");
    std::vector<Finding> found;
    std::string code = WithoutComments(source);
    std::istringstream lines(code);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string where = name + ":" + std::to_string(number);
        for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
            std::string text = (*m)[1];
            // A log line's tag may share a key's word ("Language").
            if (std::regex_search(line.substr(0, static_cast<size_t>(m->position())), logTag))
                continue;
            // Shop keys are a prefix plus a number, so a literal that merely starts with the
            // prefix counts too; the other keys must match in full.
            if (keys.count(text) || text.rfind(game::DataInfos::TuoLuoShopId_, 0) == 0)
                found.push_back({where, "the key \"" + text + "\""});
        }
        // Independent of the key check, so SetInt("Player_level", 2) gives two findings, while a
        // literal key that is not in the table gives one.
        if (std::regex_search(line, prefsCall))
            found.push_back({where, "a prefs call with a literal key"});
    }
    return found;
}

// Taken from the table itself, so a new row is covered by the scan without a change here.
std::set<std::string> TableKeys() {
    std::set<std::string> keys;
    for (const SavedSetting& s : game::DefaultSavedSettings()) keys.insert(s.key);
    return keys;
}

// Runs LiteralKeys over the .cpp and .h files under game and apps, and reports each finding as its
// own failure, so one run lists them all.
TEST(SavedSettingsTable, NoSourceSpellsAKeyOutsideTheKeyNames) {
    const fs::path root = TUOLUO_SOURCE_DIR;
    // Where the key names are written, once each.
    const std::set<fs::path> names = {root / "game/data/data_infos.h",
                                      root / "game/data/player_data_info.h"};
    std::set<std::string> keys = TableKeys();
    std::vector<Finding> found;
    // Counted because a scan that read no files would find nothing and pass; the check after the
    // loops asks for more than 100.
    int scanned = 0;
    for (const char* folder : {"game", "apps"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            fs::path ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            // Paths are compared as written, which works because the set and the walk both build
            // theirs from the same root.
            if (names.count(entry.path())) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            ++scanned;
            for (Finding& f : LiteralKeys(fs::relative(entry.path(), root).string(), text, keys))
                found.push_back(std::move(f));
        }
    }
    EXPECT_GT(scanned, 100) << "the scan found the sources";
    for (const Finding& f : found)
        ADD_FAILURE() << f.where << ": " << f.what << "; name it through DataInfos";
}

// Checks the scanner on small sources with known counts, so that an empty result of the scan above
// means something.
TEST(SavedSettingsTable, ScanCatchesLiteralKeysButNotCommentsOrOtherTexts) {
    std::set<std::string> keys = TableKeys();
    struct Case {
        const char* source;
        size_t findings;
    };
    const Case cases[] = {
        {"prefs.SetInt(\"Player_level\", 2);", 2},  // a key and a literal call
        {"auto k = \"scene_size\";", 1},
        {"std::string shop = \"TuoLuoShopId_\" + n;", 1},  // the family's prefix
        {"prefs.GetInt(\"some_other_tool_key\");", 1},
        {"prefs.SetInt(DataInfos::Player_level, 2);  // \"Player_level\"", 0},
        {"/* \"Player_level\" */ Log(\"saved Player_level is\");", 0},
        {"eng::Log::Warning(\"Language\", \"saved Language\");", 0},
        {"eng::Log::Warning(\"x\", \"Language\");", 1},
        {"char q = '\"'; auto s = \"Player_levels\";", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiteralKeys("x.cpp", c.source, keys).size(), c.findings) << c.source;
}

// Guards the table's own rules: unique keys, a named writer, integer defaults within their range
// and one row for each shop number.
TEST(SavedSettingsTable, RowsAreUniqueAndTheirDefaultsPassTheirOwnCheck) {
    std::set<std::string> seen;
    int shops = 0;
    for (const SavedSetting& s : game::DefaultSavedSettings()) {
        SCOPED_TRACE(s.key);
        // The insert reports false for a key already seen, which is how a duplicate row shows.
        EXPECT_TRUE(seen.insert(s.key).second) << "one row per key";
        EXPECT_FALSE(s.writer.empty());
        if (s.type == SavedSetting::Type::Int) {
            EXPECT_LE(s.min, s.intDefault);
            EXPECT_LE(s.intDefault, s.max);
        }
        if (s.key.rfind(game::DataInfos::TuoLuoShopId_, 0) == 0) ++shops;
    }
    // Shop numbers start at 1 and kShopKeyEnd is one past the last, so an end of 5 would mean the
    // 4 rows 1 to 4.
    EXPECT_EQ(shops, game::InitData::kShopKeyEnd - 1);
    for (const std::string& key : {game::DataInfos::Player_total_gold, game::DataInfos::Language,
                                   game::DataInfos::player_enemy_li, game::DataInfos::ShopKey(1)})
        EXPECT_NE(game::FindSavedSetting(key), nullptr) << key;
    EXPECT_EQ(game::FindSavedSetting("TuoLuoShopId_0"), nullptr) << "top numbers start at 1";
}

// Fills an in-memory store and compares it row by row with the table, both for what must be
// written and for what must stay absent.
TEST(SavedSettingsTable, FirstRunWritesItsRowsWithTheirTypesAndLeavesTheRest) {
    std::unique_ptr<eng::Prefs> prefs = eng::Prefs::InMemory();
    // Saved before the defaults are written, to show that an existing value is kept and not reset.
    prefs->SetInt(game::DataInfos::Player_total_gold, 77);
    game::WriteFirstRunDefaults(*prefs);
    for (const SavedSetting& s : game::DefaultSavedSettings()) {
        SCOPED_TRACE(s.key);
        const eng::Prefs::Entry* e = prefs->Lookup(s.key);
        // Rows with another writer must have no entry at all yet; a default written too early
        // would fail here.
        if (s.written != SavedSetting::Written::FirstRun) {
            EXPECT_EQ(e, nullptr) << "written by " << s.writer << " when needed";
            continue;
        }
        ASSERT_NE(e, nullptr);
        // The two enums are compared by number, so SavedSetting::Type and the type in Prefs::Entry
        // must list their values in the same order.
        EXPECT_EQ(static_cast<int>(e->type), static_cast<int>(s.type));
        if (s.key == game::DataInfos::Player_total_gold) {
            EXPECT_EQ(e->i, 77) << "kept";
        } else if (s.type == SavedSetting::Type::Int) {
            EXPECT_EQ(e->i, s.intDefault);
        } else if (s.type == SavedSetting::Type::Text) {
            EXPECT_EQ(e->s, s.textDefault);
        }
    }
    // Reads the shop rows by value as well: only the comparison with fixed numbers would notice a
    // wrong default in the table itself.
    EXPECT_EQ(prefs->GetInt(game::DataInfos::ShopKey(1)), 1) << "the first top is the player's";
    EXPECT_EQ(prefs->GetInt(game::DataInfos::ShopKey(2)), 0);
}

}  // namespace
