#include "uikit/internal/reader.h"

#include "uikit/package.h"

namespace ui::detail {

using nlohmann::json;

void Reader::Problem(const std::string& text) const {
    if (report && pkg) pkg->Problem(where.empty() ? text : where + ": " + text);
}

void Reader::CheckKeys(const json& j, std::initializer_list<std::string_view> a,
                       std::initializer_list<std::string_view> b) const {
    if (!report || !j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto k : a) known = known || k == it.key();
        for (auto k : b) known = known || k == it.key();
        if (!known) Problem("unknown field \"" + it.key() + "\"");
    }
}

float Reader::Float(const json& j, const char* key, float def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) {
        Problem(std::string("\"") + key + "\" must be a number");
        return def;
    }
    return it->get<float>();
}

int Reader::Int(const json& j, const char* key, int def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number_integer()) {
        Problem(std::string("\"") + key + "\" must be a whole number");
        return def;
    }
    return it->get<int>();
}

bool Reader::Bool(const json& j, const char* key, bool def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_boolean()) {
        Problem(std::string("\"") + key + "\" must be true or false");
        return def;
    }
    return it->get<bool>();
}

std::string Reader::String(const json& j, const char* key, const std::string& def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_string()) {
        Problem(std::string("\"") + key + "\" must be text");
        return def;
    }
    return it->get<std::string>();
}

bool Reader::ColorValue(const json& v, const char* key, Color* out) const {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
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
    return ColorValue(*it, key, &c) ? c : def;
}

bool Reader::VecValue(const json& v, const char* key, Vec2* out) const {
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
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (it->is_string()) {
        std::string s = it->get<std::string>();
        int i = 0;
        for (auto n : names) {
            if (n == s) return i;
            ++i;
        }
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Problem(std::string("\"") + key + "\" must be one of " + list);
    return def;
}

Ease Reader::EaseOf(const json& j, const char* key) const {
    return static_cast<Ease>(
        Enum(j, key, {"Linear", "QuadOut", "QuadIn", "QuadInOut", "BackOut"}, 1));
}

}  // namespace ui::detail
