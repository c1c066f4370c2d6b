// Reads package JSON fields with defaults through the engine's field reader
// (engine/assets/json_reader.h), reporting every bad or unknown field as a problem of the
// package (only while the package is checked at load time). The colour, point and easing forms
// are the package format's own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "uikit/types.h"

namespace ui {
class UIPackage;
}

namespace ui::detail {

struct Reader {
    UIPackage* pkg = nullptr;
    bool report = false;
    std::string where;  // "Item/child/grandchild"

    // The engine's reader at `where`; it reports nothing unless this reader does.
    eng::JsonReader Json() const;

    void Problem(const std::string& text) const;
    // Keys of an object; anything else is the problem "must be an object".
    void CheckKeys(const nlohmann::json& j, std::initializer_list<std::string_view> a,
                   std::initializer_list<std::string_view> b = {}) const;
    float Float(const nlohmann::json& j, const char* key, float def) const;
    int Int(const nlohmann::json& j, const char* key, int def) const;
    bool Bool(const nlohmann::json& j, const char* key, bool def) const;
    std::string String(const nlohmann::json& j, const char* key, const std::string& def = {}) const;
    Color ColorOf(const nlohmann::json& j, const char* key, Color def) const;
    bool ColorValue(const nlohmann::json& v, const char* key, Color* out) const;
    Vec2 VecOf(const nlohmann::json& j, const char* key, Vec2 def) const;
    bool VecValue(const nlohmann::json& v, const char* key, Vec2* out) const;
    // Index of the value among names, or def (with a problem when present but unknown).
    int Enum(const nlohmann::json& j, const char* key,
             std::initializer_list<std::string_view> names, int def) const;
    Ease EaseOf(const nlohmann::json& j, const char* key) const;
    // The array at `key` of an object, or an empty one: absent, or of another kind (a problem).
    const nlohmann::json& List(const nlohmann::json& j, const char* key) const;
};

}  // namespace ui::detail
