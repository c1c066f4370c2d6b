/*
 * Parses a configuration text into typed record lists, keeping the sound records and logging the
 * rest. Parse checks the root and calls ReadList for each list; ReadRecord then demands an ID
 * before the Read overload for the record type fills the fields. Trouble is tracked at two levels:
 * Reader::problem rejects one element, while the shared ok flag speaks for the whole text and,
 * once false, stays false.
 */
#include "game/data/json_configs.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {

namespace {

using nlohmann::json;

// Reads one member into `out` when present and of the right kind. A missing member keeps the
// record's default; a mistyped one is an error for the whole element.
struct Reader {
    const json& obj;
    std::string problem;

    void Int(const char* key, int& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return;
        // A value written as 5.0 is a floating-point number to the library and fails here, while
        // Float accepts a plain 5.
        if (it->is_number_integer()) {
            // An unsigned value too big for the field becomes INT64_MAX so that the range test
            // below rejects it. Read straight into a signed type, 18446744073709551615 would turn
            // into -1 and pass.
            int64_t v = it->is_number_unsigned()
                            ? (it->get<uint64_t>() > INT32_MAX ? INT64_MAX : it->get<int64_t>())
                            : it->get<int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) {
                out = static_cast<int>(v);
                return;
            }
        }
        Fail(key, "an integer");
    }
    void Float(const char* key, float& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return;
        if (it->is_number()) {
            out = it->get<float>();
            return;
        }
        Fail(key, "a number");
    }
    void Text(const char* key, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return;
        if (it->is_string()) {
            out = it->get<std::string>();
            return;
        }
        Fail(key, "a string");
    }
    void Fail(const char* key, const char* want) {
        // Keeps the first problem only; the fields after it are still read, but their failures do
        // not replace it.
        if (problem.empty()) problem = eng::Str("\"", key, "\" is not ", want);
    }
};

bool Read(Reader& r, NameBase& rec) {
    r.Int("ID", rec.ID);
    r.Text("Name_zh", rec.Name_zh);
    r.Text("Name_en", rec.Name_en);
    return r.problem.empty();
}

bool Read(Reader& r, TuoLuoBase& rec) {
    r.Int("ID", rec.ID);
    r.Text("Name", rec.Name);
    r.Text("Name_en", rec.Name_en);
    r.Int("Start", rec.Start);
    r.Text("Color", rec.Color);
    r.Int("Gold", rec.Gold);
    r.Float("PlayerForce", rec.PlayerForce);
    r.Float("EnemyForce", rec.EnemyForce);
    r.Float("Star1", rec.Star1);
    r.Float("Star2", rec.Star2);
    return r.problem.empty();
}

bool Read(Reader& r, SceneBase& rec) {
    r.Int("ID", rec.ID);
    r.Text("Name", rec.Name);
    r.Text("Icon", rec.Icon);
    r.Int("Price", rec.Price);
    return r.problem.empty();
}

// A record without an ID could never be looked up.
template <class T>
bool ReadRecord(Reader& r, T& rec) {
    // A null ID is refused as well, because Int would skip it without a problem and the record
    // would keep its default ID.
    auto id = r.obj.find("ID");
    if (id == r.obj.end() || id->is_null()) {
        r.problem = "no \"ID\"";
        return false;
    }
    return Read(r, rec);
}

template <class T>
void ReadList(const json& root, const char* key, bool needed, std::string_view file,
              std::vector<T>& out, bool& ok) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) {
        if (needed) {
            eng::Log::Error("JsonConfigs", eng::Str(file, ": no \"", key, "\" array"));
            ok = false;
        }
        return;
    }
    if (!it->is_array()) {
        eng::Log::Error("JsonConfigs", eng::Str(file, ": \"", key, "\" is not an array"));
        ok = false;
        return;
    }
    // The index in the messages is the position in the source array, so it still points to the
    // right element after others were skipped.
    for (size_t i = 0; i < it->size(); ++i) {
        const json& elem = (*it)[i];
        if (!elem.is_object()) {
            eng::Log::Error("JsonConfigs",
                            eng::Str(file, ": ", key, "[", i, "] is ",
                                     elem.is_null() ? "null" : "not an object", ", skipped"));
            ok = false;
            continue;
        }
        T rec;
        // Each element gets its own Reader, so a problem in one does not reject the next.
        Reader r{elem, {}};
        if (!ReadRecord(r, rec)) {
            eng::Log::Error("JsonConfigs",
                            eng::Str(file, ": ", key, "[", i, "]: ", r.problem, ", skipped"));
            ok = false;
            continue;
        }
        out.push_back(std::move(rec));
    }
}

}  // namespace

JsonConfigs JsonConfigs::Parse(std::string_view text, std::string_view file, Need need,
                               bool* okOut) {
    JsonConfigs out;
    bool ok = true;
    // With exceptions off, broken text yields a discarded value instead of a throw, which is why
    // that is tested before the root's type.
    json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        eng::Log::Error("JsonConfigs", eng::Str(file, ": not valid JSON"));
        ok = false;
    } else if (!root.is_object()) {
        eng::Log::Error("JsonConfigs", eng::Str(file, ": the root is not an object"));
        ok = false;
    } else {
        // Each list is read if present, whatever the caller needs; the need only decides whose
        // absence counts as an error. A text parsed for NameBase may lack the other two and still
        // be ok.
        ReadList(root, "NameBase", need == Need::NameBase, file, out.NameBase, ok);
        ReadList(root, "TuoLuoBase", need == Need::TuoLuoBase, file, out.TuoLuoBase, ok);
        ReadList(root, "SceneBase", need == Need::SceneBase, file, out.SceneBase, ok);
    }
    // The returned lists can hold records even when this is false, since one bad element does not
    // discard the others.
    if (okOut) *okOut = ok;
    return out;
}

}  // namespace game
