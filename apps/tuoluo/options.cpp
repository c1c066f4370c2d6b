#include "apps/tuoluo/options.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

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
    size_t eq = text.find('=', colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || eq == std::string_view::npos || colon == 0) {
        *error = "--prefs-set expects KEY:TYPE=VALUE, got \"" + std::string(text) + "\"";
        return false;
    }
    out->key = std::string(text.substr(0, colon));
    std::string_view type = text.substr(colon + 1, eq - colon - 1);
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
    return out->size() == count;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options* out, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view* v) {
            if (i + 1 >= argc) {
                *error = std::string(arg) + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        std::string_view v;
        uint64_t n = 0;
        if (arg == "--headless") {
            out->headless = true;
        } else if (arg == "--gles") {
            out->gles = true;
        } else if (arg == "--dev") {
            out->dev = true;
        } else if (arg == "--verbose") {
            out->verbose = true;
        } else if (arg == "--prefs-dump") {
            out->prefsDump = true;
        } else if (arg == "--help" || arg == "-h") {
            out->help = true;
        } else if (arg == "--frames" || arg == "--seed" || arg == "--autoplay") {
            if (!value(&v)) return false;
            if (!ParseUnsigned(v, &n)) {
                *error =
                    std::string(arg) + " expects a whole number, got \"" + std::string(v) + "\"";
                return false;
            }
            if (arg == "--frames" && n == 0) {
                *error = "--frames expects at least 1";
                return false;
            }
            // No matches would be a headless run of default length that plays nothing.
            if (arg == "--autoplay" && n == 0) {
                *error = "--autoplay expects at least 1 match";
                return false;
            }
            if (arg == "--autoplay" && n > INT_MAX) {
                *error = "--autoplay expects at most " + std::to_string(INT_MAX) + " matches";
                return false;
            }
            if (arg == "--frames") out->frames = n;
            if (arg == "--seed") out->seed = n, out->seedGiven = true;
            if (arg == "--autoplay") out->autoplay = static_cast<int>(n);
        } else if (arg == "--data-dir" || arg == "--screenshot" || arg == "--ui-gallery" ||
                   arg == "--prefab-gallery" || arg == "--font") {
            if (!value(&v)) return false;
            std::string s(v);
            if (arg == "--data-dir" && s.empty()) {
                *error = "--data-dir expects a directory, got \"\"";
                return false;
            }
            if (arg == "--data-dir") out->dataDir = s;
            if (arg == "--screenshot") out->screenshot = s;
            if (arg == "--ui-gallery") out->uiGallery = s;
            if (arg == "--prefab-gallery") out->prefabGallery = s;
            if (arg == "--font") out->fontPath = s;
        } else if (arg == "--size") {
            std::vector<int> wh;
            if (!value(&v)) return false;
            if (!ParseList(v, 'x', 2, 64, 16384, &wh)) {
                *error = "--size expects WIDTHxHEIGHT (64 to 16384 each), got \"" + std::string(v) +
                         "\"";
                return false;
            }
            out->width = wh[0], out->height = wh[1];
        } else if (arg == "--safe-area") {
            std::vector<int> trbl;
            if (!value(&v)) return false;
            if (!ParseList(v, ',', 4, 0, 16384, &trbl)) {
                *error = "--safe-area expects TOP,RIGHT,BOTTOM,LEFT in pixels, got \"" +
                         std::string(v) + "\"";
                return false;
            }
            out->safeArea = eng::EdgeInsets{trbl[0], trbl[1], trbl[2], trbl[3]};
        } else if (arg == "--record" || arg == "--replay" || arg == "--autoplay-json") {
            if (!value(&v)) return false;
            (arg == "--record"   ? out->record
             : arg == "--replay" ? out->replay
                                 : out->autoplayJson) = std::string(v);
        } else if (arg == "--autoplay-ads" || arg == "--autoplay-skill") {
            if (!value(&v)) return false;
            bool ads = arg == "--autoplay-ads";
            bool known =
                ads ? (v == "never" || v == "always")
                    : (v == "offer" || v == "none" || v == "zjl" || v == "hzl" || v == "tj");
            if (!known) {
                *error = std::string(arg) + " expects " +
                         (ads ? "never or always" : "offer, none, zjl, hzl or tj") + ", got \"" +
                         std::string(v) + "\"";
                return false;
            }
            (ads ? out->autoplayAds : out->autoplaySkill) = std::string(v);
        } else if (arg == "--lang") {
            if (!value(&v)) return false;
            if (v != "zh" && v != "en") {
                *error = "--lang expects zh or en, got \"" + std::string(v) + "\"";
                return false;
            }
            out->language = std::string(v);
        } else if (arg == "--locales") {
            if (!value(&v)) return false;
            std::vector<std::string> list;
            for (size_t start = 0; start <= v.size();) {
                size_t end = std::min(v.find(',', start), v.size());
                if (end > start) list.emplace_back(v.substr(start, end - start));
                start = end + 1;
            }
            out->locales = std::move(list);
        } else if (arg == "--prefs-set") {
            if (!value(&v)) return false;
            PrefsAssignment a;
            if (!ParseAssignment(v, &a, error)) return false;
            out->prefsSet.push_back(std::move(a));
        } else {
            *error = "unknown option \"" + std::string(arg) + "\" (see --help)";
            return false;
        }
    }
    if (!out->replay.empty() && (!out->record.empty() || out->autoplay > 0)) {
        *error = "--replay plays a recording on its own: not with --record or --autoplay";
        return false;
    }
    return true;
}

std::string UsageText() {
    return "usage: tuoluo [options]\n"
           "  --headless              no window, GPU or sound (tests, bots, benchmarks)\n"
           "  --gles                  OpenGL ES 3.0 instead of desktop OpenGL 3.3\n"
           "  --dev                   developer mode: tuning panels, debug keys (G, P, A, K)\n"
           "  --frames N              stop after N frames\n"
           "  --seed S                seed of the game's random source (default 1)\n"
           "  --data-dir DIR          where saved settings live\n"
           "  --screenshot FILE       write the last frame as PNG (with --frames)\n"
           "  --autoplay N            a bot plays N matches and prints a summary\n"
           "  --autoplay-json FILE    with --autoplay: one JSON line per match into FILE\n"
           "  --autoplay-ads POLICY   with --autoplay: never (default) or always take ads\n"
           "  --autoplay-skill S      with --autoplay: offer (default), none, zjl, hzl, tj\n"
           "  --record FILE           write a replay of this run (input, ad outcomes, checks)\n"
           "  --replay FILE           play a replay back and check it (--headless to check\n"
           "                          only); the saved settings are not touched\n"
           "  --prefs-dump            print every saved setting as JSON, then exit\n"
           "  --prefs-set KEY:TYPE=V  set a saved setting before start (TYPE int|float|text)\n"
           "  --ui-gallery NAME       show one UI component on its own (review)\n"
           "  --prefab-gallery PATH   show one prefab under the home camera (review)\n"
           "  --font FILE             draw text with this font file instead of the system's\n"
           "  --size WxH              window size in points (default 540x960; resizable)\n"
           "  --safe-area T,R,B,L     pretend a notched screen: safe-area insets in pixels\n"
           "  --lang zh|en            the game's language for this run (over the saved one)\n"
           "  --locales LIST          preferred locales instead of the system's (zh-CN,en)\n"
           "  --verbose               every log line on the terminal (all go to tuoluo.log)\n";
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tuoluo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tuoluo";
    return "tuoluo-data";
}

}  // namespace app
