// JsonReader: reads the fields of JSON files into typed values, with one policy for every file
// the engine and the layers above read (prefabs and scenes, data tables, ad settings, UI
// packages):
//   - an absent field keeps its default, and that is no problem;
//   - a field of the wrong kind (null included) keeps its default, and is a problem;
//   - a key that is no field of the object is a problem ("unknown field \"key\"");
//   - each problem names the file and the place in it (a JSON path such as
//     "NameBase[2]", or the names the format itself uses, such as "Item/child");
//   - reading goes on after a problem: one bad field costs only itself.
// Problems go to the sink the reader was made with (the log, a list the caller returns, a
// package's problems); a reader without a sink reads the same and reports nothing.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace eng {

struct JsonProblem {
    std::string file;  // as its loader names it ("UI/TuoLuo", "/data/ads.json")
    std::string path;  // the place in the file; empty: the whole file
    std::string text;  // what is wrong ("\"fill\" must be a number")
    // For a field of the wrong kind: its key and what it must be ("an integer"), so a format
    // with messages of its own can word them.
    std::string key;
    std::string want;
    // "file: path: text", leaving out what is empty.
    std::string Line() const;
};
using JsonProblemSink = std::function<void(const JsonProblem&)>;

class JsonReader {
public:
    JsonReader() = default;
    JsonReader(std::string file, std::string path, JsonProblemSink sink);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    bool reports() const { return static_cast<bool>(sink_); }
    // The same file and sink at another place: `path` replaces this reader's.
    JsonReader At(std::string path) const;
    // A member or an element below this reader's place ("a.b", "a[2]").
    JsonReader Member(std::string_view key) const;
    JsonReader Element(size_t index) const;

    void Problem(std::string text) const;
    // Every key of `j` (an object) that is in neither list is a problem.
    void CheckKeys(const nlohmann::json& j, std::initializer_list<std::string_view> known,
                   std::initializer_list<std::string_view> more = {}) const;

    // Optional fields of `j` (an object): the value, or `def` when absent or of the wrong kind.
    float Float(const nlohmann::json& j, std::string_view key, float def) const;
    // A number from lo to hi.
    double Number(const nlohmann::json& j, std::string_view key, double lo, double hi,
                  double def) const;
    // A whole number within the int range.
    int Int(const nlohmann::json& j, std::string_view key, int def) const;
    bool Bool(const nlohmann::json& j, std::string_view key, bool def) const;
    std::string String(const nlohmann::json& j, std::string_view key,
                       const std::string& def = {}) const;
    // Index of the text among names, or def.
    int Enum(const nlohmann::json& j, std::string_view key,
             std::initializer_list<std::string_view> names, int def) const;
    // [x, y, z]: three numbers.
    Vec3 Vec3Of(const nlohmann::json& j, std::string_view key, Vec3 def) const;
    // "#RRGGBB", "RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with components 0..1.
    Color ColorOf(const nlohmann::json& j, std::string_view key, Color def) const;

    // A field of the wrong kind: the problem "\"key\" must be <want>".
    void Mismatch(std::string_view key, std::string_view want) const;

    // A field in a form of the caller's own (an array of records, a path): the value or null.
    const nlohmann::json* Value(const nlohmann::json& j, std::string_view key) const;

    // For objects whose fields code reads one by one (a component's fields in a prefab): the
    // reader remembers the keys asked for, and ReportUnread names every other key of `j` as
    // an unknown field. Readers made from this one (At, Member, Element) start afresh.
    void TrackReads() { tracking_ = true; }
    void ReportUnread(const nlohmann::json& j,
                      std::initializer_list<std::string_view> also = {}) const;

private:
    void Seen(std::string_view key) const;

    std::string file_;
    std::string path_;
    JsonProblemSink sink_;
    bool tracking_ = false;
    mutable std::vector<std::string> seen_;
};

}  // namespace eng
