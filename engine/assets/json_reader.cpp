/*
 * Turns members of a parsed JSON object into typed values, falling back to the caller's default
 * and telling one sink about problems. The getters share a shape: note the key, look it up, return
 * the default quietly when it is absent, check its kind, and report a mismatch before falling
 * back. Going deeper makes a new reader with the same file and sink but another path, so the
 * parent stays as it was. Unknown keys are found either against fixed lists, or by turning
 * tracking on, running the getters, and then comparing the object with the keys they noted.
 */
#include "engine/assets/json_reader.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/text.h"

namespace eng {

using nlohmann::json;

namespace {
std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}
}  // namespace

// The separator goes in only once something stands before it: file "a.json", no path and text
// "bad" give "a.json: bad", and an empty file leaves no leading colon.
std::string JsonProblem::Line() const {
    std::string line = file;
    for (const std::string* part : {&path, &text}) {
        if (part->empty()) continue;
        if (!line.empty()) line += ": ";
        line += *part;
    }
    return line;
}

JsonReader::JsonReader(std::string file, std::string path, JsonProblemSink sink)
    : file_(std::move(file)), path_(std::move(path)), sink_(std::move(sink)) {}

JsonReader JsonReader::At(std::string path) const {
    return JsonReader(file_, std::move(path), sink_);
}

// At the root the key stands alone, so "a" and then "b" give "a.b" rather than ".a.b".
JsonReader JsonReader::Member(std::string_view key) const {
    return At(path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

JsonReader JsonReader::Element(size_t index) const {
    return At(path_ + "[" + std::to_string(index) + "]");
}

// Leaves key and want empty; a sink can tell a wrong-kind problem by their being filled, as
// Mismatch does.
void JsonReader::Problem(std::string text) const {
    if (sink_) sink_({file_, path_, std::move(text), {}, {}});
}

void JsonReader::Mismatch(std::string_view key, std::string_view want) const {
    if (sink_)
        sink_({file_, path_, Quoted(key) + " must be " + std::string(want), std::string(key),
               std::string(want)});
}

void JsonReader::CheckKeys(const json& j, std::initializer_list<std::string_view> known,
                           std::initializer_list<std::string_view> more) const {
    if (!sink_ || !j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (auto k : known) found = found || k == it.key();
        for (auto k : more) found = found || k == it.key();
        if (!found) Problem("unknown field " + Quoted(it.key()));
    }
}

// The key counts as read even when absent or of a form the caller then rejects. On a value that is
// not an object, find gives end, so the result is null.
const json* JsonReader::Value(const json& j, std::string_view key) const {
    Seen(key);
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

void JsonReader::Seen(std::string_view key) const {
    if (tracking_) seen_.emplace_back(key);
}

// Call it after the last getter, since a key not yet asked for is reported as unknown. Without
// TrackReads nothing was noted, and every key outside `also` is reported. A field of the wrong
// kind was still noted, so it gets one problem, not two.
void JsonReader::ReportUnread(const json& j, std::initializer_list<std::string_view> also) const {
    if (!sink_ || !j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const std::string& k : seen_) found = found || k == it.key();
        for (auto k : also) found = found || k == it.key();
        if (!found) Problem("unknown field " + Quoted(it.key()));
    }
}

float JsonReader::Float(const json& j, std::string_view key, float def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) {
        Mismatch(key, "a number");
        return def;
    }
    return it->get<float>();
}

// Both bounds are allowed. A value outside them is not clamped: with lo 0 and hi 1, 1.5 gives def
// and a problem. The default itself is not checked against the range.
double JsonReader::Number(const json& j, std::string_view key, double lo, double hi,
                          double def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        Mismatch(key, Str("a number from ", lo, " to ", hi));
        return def;
    }
    return it->get<double>();
}

int JsonReader::Int(const json& j, std::string_view key, int def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    // Unsigned must be tested first, because is_number_integer is true for it too:
    // 18446744073709551615 read as int64_t would become -1 and pass. The range is checked before
    // the cast, so 3000000000 is a mismatch, and so is 3.0, which is stored as a float.
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() <= INT32_MAX) return static_cast<int>(it->get<uint64_t>());
    } else if (it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    Mismatch(key, "an integer");
    return def;
}

bool JsonReader::Bool(const json& j, std::string_view key, bool def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_boolean()) {
        Mismatch(key, "true or false");
        return def;
    }
    return it->get<bool>();
}

std::string JsonReader::String(const json& j, std::string_view key, const std::string& def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_string()) {
        Mismatch(key, "text");
        return def;
    }
    return it->get<std::string>();
}

// The match is exact, case included: with names "a", "b", the text "b" gives 1. Text not in the
// list and a value that is not text end in the same problem, which lists the names. The default is
// returned as given, so it may lie outside the list, such as -1.
int JsonReader::Enum(const json& j, std::string_view key,
                     std::initializer_list<std::string_view> names, int def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        int i = 0;
        for (auto n : names) {
            if (n == s) return i;
            ++i;
        }
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Mismatch(key, "one of " + list);
    return def;
}

Vec3 JsonReader::Vec3Of(const json& j, std::string_view key, Vec3 def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    const json& v = *it;
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    Mismatch(key, "[x, y, z]");
    return def;
}

Color JsonReader::ColorOf(const json& j, std::string_view key, Color def) const {
    Seen(key);
    auto it = j.find(key);
    if (it == j.end()) return def;
    const json& v = *it;
    Color c;
    // Text that does not parse falls through; it is no array either, so it ends at the mismatch
    // below. An array of three gets alpha 1.
    if (v.is_string() && Color::Parse(v.get<std::string>(), &c)) return c;
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        bool numbers = true;
        for (const json& e : v) numbers = numbers && e.is_number();
        if (numbers)
            return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                    v.size() > 3 ? v[3].get<float>() : 1.0f};
    }
    Mismatch(key, "a colour \"#RRGGBB\" or [r, g, b]");
    return def;
}

}  // namespace eng
