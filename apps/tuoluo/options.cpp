/*
 * Turns argv into Options with one table, kOptions, whose rows hold an option's name, its value
 * placeholder, its help text and the function that checks and stores the value. ParseOptions looks
 * up each argument there, takes the next argument as the value when the row has a placeholder, and
 * runs the row's function; rules between options are checked after the last argument. UsageText
 * prints the same rows, so a new row is both parsed and listed. The small parsers above the table
 * do the checking and put a one-line message in *error for what they refuse.
 */
#include "apps/tuoluo/options.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace app {

namespace {

// Accepts plain decimal digits, so a sign, a space or an empty text is refused. The limit of 19
// digits rules out overflow: 9999999999999999999 is still below 2^64, while some 20-digit numbers
// are not. Leading zeros count towards the 19. *out is written on success alone.
bool ParseUnsigned(std::string_view text, uint64_t* out) {
    if (text.empty() || text.size() > 19) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    *out = v;
    return true;
}

// KEY:TYPE=VALUE, the key itself may not hold ':' or '='.
bool ParseAssignment(std::string_view text, PrefsAssignment* out, std::string* error) {
    size_t colon = text.find(':');
    // The search for '=' starts at the colon, so the value may hold both signs: "k:text=a=b:c"
    // gives key "k", type "text" and value "a=b:c". Without a colon the start does not matter, as
    // the next test refuses the text.
    size_t eq = text.find('=', colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || eq == std::string_view::npos || colon == 0) {
        *error = "--prefs-set expects KEY:TYPE=VALUE, got \"" + std::string(text) + "\"";
        return false;
    }
    out->key = std::string(text.substr(0, colon));
    std::string_view type = text.substr(colon + 1, eq - colon - 1);
    // The value is kept as text and not checked against its type here; main has ParsePrefs do that
    // before the store is opened. An empty value passes this point.
    out->value = std::string(text.substr(eq + 1));
    if (type == "int") {
        out->type = PrefsAssignment::Type::Int;
    } else if (type == "float") {
        out->type = PrefsAssignment::Type::Float;
    } else if (type == "text") {
        out->type = PrefsAssignment::Type::Text;
    } else {
        *error = "--prefs-set type must be int, float or text, got \"" + std::string(type) + "\"";
        return false;
    }
    return true;
}

// Numbers separated by `sep`, each within [lo, hi].
bool ParseList(std::string_view text, char sep, size_t count, int lo, int hi,
               std::vector<int>* out) {
    out->clear();
    // Runs once per separator and once more for the rest of the text, so "540x960" gives 540 and
    // 960. A trailing or doubled separator leaves an empty part, which ParseUnsigned refuses. lo
    // must not be negative: the cast to uint64_t would turn it into a huge bound.
    for (size_t start = 0;;) {
        size_t end = text.find(sep, start);
        uint64_t n = 0;
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!ParseUnsigned(part, &n) || n < static_cast<uint64_t>(lo) ||
            n > static_cast<uint64_t>(hi))
            return false;
        out->push_back(static_cast<int>(n));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The count is compared after the whole text is split, so too few and too many numbers both
    // fail here.
    return out->size() == count;
}

// A whole number for `option`, at least `least`.
bool WholeNumber(std::string_view option, std::string_view v, uint64_t least, uint64_t* n,
                 std::string* error) {
    if (!ParseUnsigned(v, n)) {
        *error = std::string(option) + " expects a whole number, got \"" + std::string(v) + "\"";
        return false;
    }
    // *n already holds the parsed number when this refuses it, so a caller with a lower bound
    // parses into a local and copies it on success.
    if (*n < least) {
        *error = std::string(option) + " expects at least " + std::to_string(least);
        return false;
    }
    return true;
}

// Matches v exactly, case included. `expected` is the wording for the message and must be kept in
// step with the `ok` list by hand.
bool OneOf(std::string_view option, std::string_view v, std::initializer_list<std::string_view> ok,
           const char* expected, std::string* error) {
    if (std::find(ok.begin(), ok.end(), v) != ok.end()) return true;
    *error = std::string(option) + " expects " + expected + ", got \"" + std::string(v) + "\"";
    return false;
}

// What an option does with its value (empty for a flag); false with *error when it refuses it.
using Apply = bool (*)(std::string_view v, Options* out, std::string* error);

struct OptionRow {
    const char* name;
    const char* value;  // the value's placeholder; null for a flag
    const char* help;   // --help's text; "\n" starts a continuation line
    // A plain function pointer, so the table's lambdas cannot capture anything and reach the
    // options through the parameter. A flag's lambda returns its own assignment, which is true,
    // and so reports success as it sets the field.
    Apply apply;
};

// Every option, in the order --help and the README list them.
const OptionRow kOptions[] = {
    {"--headless", nullptr, "no window, GPU or sound (tests, bots, benchmarks)",
     [](std::string_view, Options* o, std::string*) { return o->headless = true; }},
    {"--gles", nullptr, "OpenGL ES 3.0 instead of desktop OpenGL 3.3",
     [](std::string_view, Options* o, std::string*) { return o->gles = true; }},
    {"--dev", nullptr, "developer mode: tuning panels, debug keys (G, P, A, K)",
     [](std::string_view, Options* o, std::string*) { return o->dev = true; }},
    {"--frames", "N", "stop after N frames",
     [](std::string_view v, Options* o, std::string* e) {
         uint64_t n = 0;
         if (!WholeNumber("--frames", v, 1, &n, e)) return false;
         o->frames = n;
         return true;
     }},
    {"--seed", "S", "seed of the game's random source (default 1)",
     [](std::string_view v, Options* o, std::string* e) {
         // Zero is a valid seed. With a least value of 0 the lower bound cannot refuse, so parsing
         // straight into the field is fine: a failed parse leaves the old seed.
         if (!WholeNumber("--seed", v, 0, &o->seed, e)) return false;
         // Tells an explicit "--seed 1" from the default seed, which is also 1.
         return o->seedGiven = true;
     }},
    {"--data-dir", "DIR", "where saved settings live",
     [](std::string_view v, Options* o, std::string* e) {
         // main reads an empty dataDir as "not given" and fills in DefaultDataDir(), so an empty
         // value would quietly open the default store instead.
         if (v.empty()) {
             *e = "--data-dir expects a directory, got \"\"";
             return false;
         }
         o->dataDir = std::string(v);
         return true;
     }},
    {"--screenshot", "FILE", "write the last frame as PNG (with --frames)",
     [](std::string_view v, Options* o, std::string*) {
         o->screenshot = std::string(v);
         return true;
     }},
    {"--autoplay", "N", "a bot plays N matches and prints a summary",
     [](std::string_view v, Options* o, std::string* e) {
         uint64_t n = 0;
         // No matches would be a headless run of default length that plays nothing.
         if (!WholeNumber("--autoplay", v, 1, &n, e)) return false;
         // The field is an int, so the bound must be checked before the cast below, which would
         // otherwise change a larger number.
         if (n > INT_MAX) {
             *e = "--autoplay expects at most " + std::to_string(INT_MAX) + " matches";
             return false;
         }
         o->autoplay = static_cast<int>(n);
         return true;
     }},
    {"--autoplay-json", "FILE", "with --autoplay: one JSON line per match into FILE",
     [](std::string_view v, Options* o, std::string*) {
         o->autoplayJson = std::string(v);
         return true;
     }},
    {"--autoplay-ads", "never|always", "with --autoplay: never (default) or always take ads",
     [](std::string_view v, Options* o, std::string* e) {
         if (!OneOf("--autoplay-ads", v, {"never", "always"}, "never or always", e)) return false;
         o->autoplayAds = std::string(v);
         return true;
     }},
    {"--autoplay-skill", "offer|none|zjl|hzl|tj",
     "with --autoplay: skills as offered (default)\nor exactly this one every match",
     [](std::string_view v, Options* o, std::string* e) {
         if (!OneOf("--autoplay-skill", v, {"offer", "none", "zjl", "hzl", "tj"},
                    "offer, none, zjl, hzl or tj", e))
             return false;
         o->autoplaySkill = std::string(v);
         return true;
     }},
    {"--record", "FILE", "write a replay of this run (input, ad outcomes, checks)",
     [](std::string_view v, Options* o, std::string*) {
         o->record = std::string(v);
         return true;
     }},
    {"--replay", "FILE",
     "play a replay back and check it (--headless to check\nonly); the saved settings are not "
     "touched",
     [](std::string_view v, Options* o, std::string*) {
         o->replay = std::string(v);
         return true;
     }},
    {"--prefs-dump", nullptr, "print every saved setting as JSON, then exit",
     [](std::string_view, Options* o, std::string*) { return o->prefsDump = true; }},
    {"--prefs-set", "KEY:TYPE=VALUE",
     "set a saved setting before start (TYPE int|float|text;\nrepeatable)",
     [](std::string_view v, Options* o, std::string* e) {
         // Parsing goes into a local, so a refused assignment never joins the list. Repeated
         // options are appended in the order given, the same key included.
         PrefsAssignment a;
         if (!ParseAssignment(v, &a, e)) return false;
         o->prefsSet.push_back(std::move(a));
         return true;
     }},
    {"--ui-gallery", "NAME", "show one UI component on its own (review)",
     [](std::string_view v, Options* o, std::string*) {
         o->uiGallery = std::string(v);
         return true;
     }},
    {"--prefab-gallery", "PATH", "show one prefab under the home camera (review)",
     [](std::string_view v, Options* o, std::string*) {
         o->prefabGallery = std::string(v);
         return true;
     }},
    {"--font", "FILE", "draw text with this font file instead of the system's",
     [](std::string_view v, Options* o, std::string*) {
         o->fontPath = std::string(v);
         return true;
     }},
    {"--size", "WxH", "window size in points (default 540x960; resizable)",
     [](std::string_view v, Options* o, std::string* e) {
         std::vector<int> wh;
         if (!ParseList(v, 'x', 2, 64, 16384, &wh)) {
             *e = "--size expects WIDTHxHEIGHT (64 to 16384 each), got \"" + std::string(v) + "\"";
             return false;
         }
         o->width = wh[0], o->height = wh[1];
         return true;
     }},
    {"--safe-area", "T,R,B,L", "pretend a notched screen: safe-area insets in pixels",
     [](std::string_view v, Options* o, std::string* e) {
         std::vector<int> trbl;
         if (!ParseList(v, ',', 4, 0, 16384, &trbl)) {
             *e = "--safe-area expects TOP,RIGHT,BOTTOM,LEFT in pixels, got \"" + std::string(v) +
                  "\"";
             return false;
         }
         o->safeArea = eng::EdgeInsets{trbl[0], trbl[1], trbl[2], trbl[3]};
         return true;
     }},
    {"--lang", "zh|en", "the game's language for this run (over the saved one)",
     [](std::string_view v, Options* o, std::string* e) {
         if (!OneOf("--lang", v, {"zh", "en"}, "zh or en", e)) return false;
         o->language = std::string(v);
         return true;
     }},
    {"--locales", "LIST", "preferred locales instead of the system's (zh-CN,en)",
     [](std::string_view v, Options* o, std::string*) {
         std::vector<std::string> list;
         // Ends after the last piece: with no further comma, end becomes v.size() and start moves
         // one past it. Empty pieces are skipped, so "zh-CN,,en" gives two locales.
         for (size_t start = 0; start <= v.size();) {
             size_t end = std::min(v.find(',', start), v.size());
             if (end > start) list.emplace_back(v.substr(start, end - start));
             start = end + 1;
         }
         // An empty value still sets the optional, to an empty list, which differs from leaving
         // the option out. A later --locales replaces the whole list.
         o->locales = std::move(list);
         return true;
     }},
    {"--verbose", nullptr, "every log line on the terminal (all go to tuoluo.log)",
     [](std::string_view, Options* o, std::string*) { return o->verbose = true; }},
    {"--version", nullptr, "print the program's version, then exit",
     [](std::string_view, Options* o, std::string*) { return o->version = true; }},
    {"--help", nullptr, "this text (also -h)",
     [](std::string_view, Options* o, std::string*) { return o->help = true; }},
};

// Compares whole names, so neither abbreviations nor "--frames=5" are found. Null means that no
// row matches.
const OptionRow* FindOption(std::string_view arg) {
    if (arg == "-h") arg = "--help";
    for (const OptionRow& row : kOptions)
        if (arg == row.name) return &row;
    return nullptr;
}

}  // namespace

// Starts at 1 to skip the program's name. Options are applied as they are read, so a repeated one
// overwrites its earlier value, except --prefs-set, which collects. On failure *out keeps what was
// applied before the bad argument. A bad argument also wins over --help, since main looks at the
// help flag after parsing has succeeded.
bool ParseOptions(int argc, char** argv, Options* out, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const OptionRow* row = FindOption(arg);
        if (!row) {
            *error = "unknown option \"" + std::string(arg) + "\" (see --help)";
            return false;
        }
        std::string_view value;
        if (row->value) {
            if (i + 1 >= argc) {
                *error = std::string(arg) + " needs a value";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option. The value is
            // taken as it stands, even with leading dashes: "--record --dev" records to a file
            // named "--dev".
            value = argv[++i];
        }
        if (!row->apply(value, out, error)) return false;
    }
    // Checked after the loop because options may come in any order. An empty --replay value counts
    // as no replay, here as in main.
    if (!out->replay.empty() && (!out->record.empty() || out->autoplay > 0)) {
        *error = "--replay plays a recording on its own: not with --record or --autoplay";
        return false;
    }
    // The bot gives a fixed skill outside the game's input, which a replay cannot repeat.
    if (!out->record.empty() && out->autoplay > 0 && out->autoplaySkill != "offer") {
        *error = "--record cannot keep --autoplay-skill " + out->autoplaySkill +
                 " (the bot sets it outside the game's input): record with skills as offered";
        return false;
    }
    return true;
}

std::string UsageText() {
    constexpr size_t kColumn = 26;
    std::string text = "usage: tuoluo [options]\n";
    for (const OptionRow& row : kOptions) {
        std::string left = std::string("  ") + row.name;
        if (row.value) left += std::string(" ") + row.value;
        // A long placeholder puts the text on the next line, in the column.
        if (left.size() >= kColumn) text += left + "\n", left.clear();
        // Pads the name to the help column: "  --frames N" grows from 12 to 26 characters. If the
        // name went on a line of its own, as the 29 characters of "  --autoplay-ads never|always"
        // do, left is empty by now and becomes 26 spaces.
        left.resize(kColumn, ' ');
        std::string_view help = row.help;
        // Prints one line per '\n'-separated piece of the help text; the first follows the name
        // and the others are indented to the same column.
        for (size_t start = 0; start <= help.size();) {
            size_t end = std::min(help.find('\n', start), help.size());
            text += (start == 0 ? left : std::string(kColumn, ' '));
            text.append(help.substr(start, end - start));
            text += '\n';
            start = end + 1;
        }
    }
    return text;
}

// A variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give
// "/tuoluo" at the file system's root. The last fallback is relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tuoluo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tuoluo";
    return "tuoluo-data";
}

}  // namespace app
