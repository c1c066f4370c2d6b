#include "game/data/json_configs.h"

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/json_parse.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

namespace game {

namespace {

using nlohmann::json;

// Collision forces of the tops lie near 3; ten times the strongest leaves room for tuning.
constexpr float kMaxForce = 50.0f;

// One record's members through the engine's field reader. A missing member keeps the record's
// default; a mistyped one (null included) is an error for the whole element, worded
// "\"Gold\" is not an integer"; a member no record has is reported and the record kept.
struct Reader {
    const json& obj;
    eng::JsonReader fields;  // at "Table[i]"
    std::string problem;     // the first mistyped member

    template <class T, class Read>
    void Member(const char* key, T& out, Read read) {
        if (!obj.contains(key)) return;
        bool mistyped = false;
        eng::JsonReader quiet(fields.file(), fields.path(), [&](const eng::JsonProblem& p) {
            mistyped = true;
            if (problem.empty()) problem = eng::Str("\"", p.key, "\" is not ", p.want);
        });
        T value = read(quiet);
        if (!mistyped) out = value;
    }
    void Int(const char* key, int& out) {
        Member(key, out, [&](const eng::JsonReader& r) { return r.Int(obj, key, out); });
    }
    void Float(const char* key, float& out) {
        Member(key, out, [&](const eng::JsonReader& r) { return r.Float(obj, key, out); });
    }
    void Text(const char* key, std::string& out) {
        Member(key, out, [&](const eng::JsonReader& r) { return r.String(obj, key, out); });
    }
};

bool Read(Reader& r, NameBase& rec) {
    r.fields.CheckKeys(r.obj, {"ID", "Name_zh", "Name_en"});
    r.Int("ID", rec.ID);
    r.Text("Name_zh", rec.Name_zh);
    r.Text("Name_en", rec.Name_en);
    return r.problem.empty();
}

bool Read(Reader& r, TuoLuoBase& rec) {
    r.fields.CheckKeys(r.obj, {"ID", "Name", "Name_en", "Start", "Color", "Gold", "PlayerForce",
                               "EnemyForce", "Star1", "Star2"});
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
    // A force far outside what any top has flings every top off the arena at the first touch
    // (or, at 1e38, makes the physics meaningless): the record is refused.
    for (auto [key, force] :
         {std::pair{"PlayerForce", rec.PlayerForce}, std::pair{"EnemyForce", rec.EnemyForce}}) {
        if (r.problem.empty() && !(force >= 0 && force <= kMaxForce))
            r.problem = eng::Str("\"", key, "\" is ", force, ", outside 0 .. ", kMaxForce);
    }
    return r.problem.empty();
}

bool Read(Reader& r, SceneBase& rec) {
    r.fields.CheckKeys(r.obj, {"ID", "Name", "Icon", "Price"});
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
void ReadList(const json& root, const char* key, bool needed, const eng::JsonReader& file,
              std::vector<T>& out, bool& ok) {
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) {
        if (needed) {
            file.Problem(eng::Str("no \"", key, "\" array"));
            ok = false;
        }
        return;
    }
    if (!it->is_array()) {
        file.Problem(eng::Str("\"", key, "\" is not an array"));
        ok = false;
        return;
    }
    eng::JsonReader table = file.Member(key);
    for (size_t i = 0; i < it->size(); ++i) {
        const json& elem = (*it)[i];
        eng::JsonReader at = table.Element(i);
        if (!elem.is_object()) {
            file.Problem(eng::Str(at.path(), " is ", elem.is_null() ? "null" : "not an object",
                                  ", skipped"));
            ok = false;
            continue;
        }
        T rec;
        Reader r{elem, at, {}};
        if (!ReadRecord(r, rec)) {
            at.Problem(r.problem + ", skipped");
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
    eng::JsonReader reader(std::string(file), {}, [&ok](const eng::JsonProblem& p) {
        eng::Log::Error("JsonConfigs", p.Line());
        ok = false;
    });
    json root = eng::ParseJson(text).value;
    if (root.is_discarded()) {
        reader.Problem("not valid JSON");
    } else if (!root.is_object()) {
        reader.Problem("the root is not an object");
    } else {
        reader.CheckKeys(root, {"NameBase", "TuoLuoBase", "SceneBase"});
        ReadList(root, "NameBase", need == Need::NameBase, reader, out.NameBase, ok);
        ReadList(root, "TuoLuoBase", need == Need::TuoLuoBase, reader, out.TuoLuoBase, ok);
        ReadList(root, "SceneBase", need == Need::SceneBase, reader, out.SceneBase, ok);
    }
    if (okOut) *okOut = ok;
    return out;
}

}  // namespace game
