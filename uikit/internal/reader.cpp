/*
 * Turns package JSON values into typed settings, falling back to the caller's default when a field
 * is absent or malformed. Plain numbers, flags, strings and enum names go to a temporary engine
 * reader that Json() builds on each call, while colours, points and arrays are checked here.
 * Complaints from both routes end in the same callback, which passes them to the package.
 */
#include "uikit/internal/reader.h"

#include "uikit/package.h"

namespace ui::detail {

using nlohmann::json;

eng::JsonReader Reader::Json() const {
    if (!report || !pkg) return {};
    // The callback captures the package pointer, not this Reader, so the package must outlive its
    // use.
    UIPackage* p = pkg;
    return eng::JsonReader(p->source(), where, [p](const eng::JsonProblem& problem) {
        p->Problem(problem.path.empty() ? problem.text : problem.path + ": " + problem.text);
    });
}

void Reader::Problem(const std::string& text) const {
    Json().Problem(text);
}

void Reader::CheckKeys(const json& j, std::initializer_list<std::string_view> a,
                       std::initializer_list<std::string_view> b) const {
    if (!j.is_object()) return Problem("must be an object, not " + j.dump());
    Json().CheckKeys(j, a, b);
}

const json& Reader::List(const json& j, const char* key) const {
    // Static, so the empty result can be returned by reference; a found array is a reference into
    // `j`.
    static const json kNone = json::array();
    auto it = j.is_object() ? j.find(key) : j.end();
    if (it == j.end()) return kNone;
    if (it->is_array()) return *it;
    Problem(std::string("\"") + key + "\" must be an array");
    return kNone;
}

float Reader::Float(const json& j, const char* key, float def) const {
    return Json().Float(j, key, def);
}

int Reader::Int(const json& j, const char* key, int def) const {
    return Json().Int(j, key, def);
}

bool Reader::Bool(const json& j, const char* key, bool def) const {
    return Json().Bool(j, key, def);
}

std::string Reader::String(const json& j, const char* key, const std::string& def) const {
    return Json().String(j, key, def);
}

bool Reader::ColorValue(const json& v, const char* key, Color* out) const {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // The length test comes before parsing: "#FFF" has 4 characters and is refused.
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) && Color::Parse(s, out))
            return true;
    }
    Problem(std::string("\"") + key + "\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return false;
}

Color Reader::ColorOf(const json& j, const char* key, Color def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    Color c;
    // An explicit null counts as present, so it is reported and gives `def`.
    return ColorValue(*it, key, &c) ? c : def;
}

bool Reader::VecValue(const json& v, const char* key, Vec2* out) const {
    // [3, 4.5] passes; [1, 2, 3] is reported and leaves `*out` untouched.
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        *out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    Problem(std::string("\"") + key + "\" must be [x, y]");
    return false;
}

Vec2 Reader::VecOf(const json& j, const char* key, Vec2 def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    Vec2 v;
    return VecValue(*it, key, &v) ? v : def;
}

int Reader::Enum(const json& j, const char* key, std::initializer_list<std::string_view> names,
                 int def) const {
    return Json().Enum(j, key, names, def);
}

Ease Reader::EaseOf(const json& j, const char* key) const {
    // The index is cast directly, so the names must keep the order of Ease's values; 1, QuadOut,
    // is the default.
    return static_cast<Ease>(
        Enum(j, key, {"Linear", "QuadOut", "QuadIn", "QuadInOut", "BackOut"}, 1));
}

}  // namespace ui::detail
