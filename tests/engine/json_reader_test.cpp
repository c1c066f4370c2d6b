// The one field reader every file format goes through: defaults, problems that name the file
// and the place, unknown keys, and prefab fields read through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

using nlohmann::json;

// Checks how the field reader treats sound, absent and bad JSON values, first directly and then
// through prefab loading. Collected hands out readers whose sink appends to its `problems`, so a
// test compares that list, in call order, with what it expects. The sink holds the address of the
// Collected, which must therefore stay in place and outlive its readers. The prefab test collects
// the same kind of message from the log's error lines instead.
struct Collected {
    std::vector<eng::JsonProblem> problems;
    eng::JsonReader At(std::string path) {
        return eng::JsonReader("Data/File", std::move(path),
                               [this](const eng::JsonProblem& p) { problems.push_back(p); });
    }
};

TEST(JsonReader, BadFieldsKeepTheirDefaultAndAreNamedWithFileAndPlace) {
    // Several values are wrong by range or form and not by kind: 3000000000 is above the int limit
    // of 2147483647, 2.5 is no whole number, "bv" is one element short, and "num" is 2 where 0 to
    // 1 is allowed.
    const json j = json::parse(R"({"f": 1.5, "i": 7, "b": true, "s": "x", "e": "two",
        "v": [1, 2, 3], "c": "#FF0000", "bf": "many", "bi": 2.5, "big": 3000000000,
        "bb": 1, "bs": 3, "be": "five", "bv": [1, 2], "bc": "red", "n": null, "num": 2})");
    Collected c;
    eng::JsonReader r = c.At("Table[3]");
    EXPECT_EQ(r.Float(j, "f", 0), 1.5f);
    EXPECT_EQ(r.Int(j, "i", 0), 7);
    EXPECT_TRUE(r.Bool(j, "b", false));
    EXPECT_EQ(r.String(j, "s", ""), "x");
    // Enum returns the index in the given list, so "two" gives 1.
    EXPECT_EQ(r.Enum(j, "e", {"one", "two"}, 0), 1);
    EXPECT_EQ(r.Vec3Of(j, "v", {}), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(r.ColorOf(j, "c", {}), eng::Color(1, 0, 0));
    // An absent key gives the default silently. A key that is present but null, such as "n" below,
    // gives the default and a problem.
    EXPECT_EQ(r.Float(j, "absent", 4), 4.0f);
    EXPECT_TRUE(c.problems.empty()) << "sound and absent fields are no problem";

    struct Bad {
        const char* key;
        const char* text;
    };
    // The rows stand in the order of the reads below, since problem i is compared with row i. A
    // new case needs its row and its read at the same position.
    const Bad bad[] = {
        {"bf", "\"bf\" must be a number"},     {"bi", "\"bi\" must be an integer"},
        {"big", "\"big\" must be an integer"}, {"bb", "\"bb\" must be true or false"},
        {"bs", "\"bs\" must be text"},         {"be", "\"be\" must be one of one, two"},
        {"bv", "\"bv\" must be [x, y, z]"},    {"bc", "\"bc\" must be a colour"},
        {"n", "\"n\" must be a number"},       {"num", "\"num\" must be a number from 0 to 1"},
    };
    EXPECT_EQ(r.Float(j, "bf", 9), 9.0f);
    EXPECT_EQ(r.Int(j, "bi", 9), 9);
    EXPECT_EQ(r.Int(j, "big", 9), 9);
    EXPECT_TRUE(r.Bool(j, "bb", true));
    EXPECT_EQ(r.String(j, "bs", "d"), "d");
    EXPECT_EQ(r.Enum(j, "be", {"one", "two"}, 0), 0);
    EXPECT_EQ(r.Vec3Of(j, "bv", eng::Vec3::One()), eng::Vec3::One());
    EXPECT_EQ(r.ColorOf(j, "bc", eng::Color(0, 0, 1)), eng::Color(0, 0, 1));
    EXPECT_EQ(r.Float(j, "n", 9), 9.0f);
    EXPECT_EQ(r.Number(j, "num", 0, 1, 0.5), 0.5);
    // Has to stop the test on a mismatch, because the loop indexes `problems` by the rows of
    // `bad`.
    ASSERT_EQ(c.problems.size(), std::size(bad));
    for (size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(bad[i].key);
        const eng::JsonProblem& p = c.problems[i];
        EXPECT_EQ(p.key, bad[i].key);
        // A find result of 0 means the text starts with the expected words; more may follow them.
        EXPECT_EQ(p.text.find(bad[i].text), 0u) << p.text;
        EXPECT_EQ(p.Line(), "Data/File: Table[3]: " + p.text);
    }
}

TEST(JsonReader, UnknownKeysAreNamedAndPathsGrowFromTheirReader) {
    const json j = json::parse(R"({"name": "a", "colour": 1, "size": 2})");
    Collected c;
    eng::JsonReader r = c.At("");
    // "colour" is in neither list, so it is the one key reported.
    r.CheckKeys(j, {"name"}, {"size"});
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(c.problems[0].Line(), "Data/File: unknown field \"colour\"");
    // Starting from an empty path, Member puts no dot in front of the first name, while a name
    // after an element does get one.
    EXPECT_EQ(r.Member("rows").Element(2).Member("id").path(), "rows[2].id");

    // Made without a sink: "name" holds text, so Int falls back to 5, and the problem count stays
    // at 1.
    eng::JsonReader quiet;
    EXPECT_EQ(quiet.Int(j, "name", 5), 5) << "a reader without a sink reads the same";
    quiet.CheckKeys(j, {});
    EXPECT_EQ(c.problems.size(), 1u);

    eng::JsonReader tracked = c.At("Root [Thing]");
    // From here the reader remembers which keys were asked for. ReportUnread must come after the
    // last read, or keys still to be read would be named as unknown.
    tracked.TrackReads();
    tracked.Int(j, "size", 0);
    tracked.Value(j, "name");
    // "size" and "name" were read and "type" is passed as known, which leaves "colour".
    tracked.ReportUnread(j, {"type"});
    ASSERT_EQ(c.problems.size(), 2u);
    EXPECT_EQ(c.problems[1].Line(), "Data/File: Root [Thing]: unknown field \"colour\"");
}

class Tuned : public eng::Component {
public:
    float speed = 1;
    int count = 2;
    void Load(const json& f, const eng::LoadContext& ctx) override {
        // The member's present value is passed as the default, so a bad or absent field leaves it
        // as it was.
        speed = ctx.fields().Float(f, "speed", speed);
        count = ctx.fields().Int(f, "count", count);
    }
};

TEST(JsonReader, PrefabFieldsNameTheFileTheObjectAndTheFieldAndTheRestLoads) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    engine.registry().Register<Tuned>("Tuned");
    std::vector<std::string> errors;
    // The sink refers to the local `errors`, so it is taken out again right after the load, before
    // an assert can leave the test early.
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view line) {
        if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
    const json tree = json::parse(R"({"name": "Top", "colour": "red", "children": [
        {"name": "Body", "transform": {"position": [1, 2], "scael": [1, 1, 1]},
         "components": [{"type": "Tuned", "speed": "fast", "count": 5, "sped": 3}]}]})");
    eng::Obj top = eng::Instantiate(engine, tree, "Tuoluo_prefab/t1");
    eng::Log::SetSink(nullptr);
    ASSERT_TRUE(top);
    eng::Obj body = top->transform().Find("Body");
    ASSERT_TRUE(body);
    Tuned* tuned = body->GetComponent<Tuned>();
    ASSERT_NE(tuned, nullptr);
    EXPECT_EQ(tuned->speed, 1.0f) << "a bad value keeps the default";
    EXPECT_EQ(tuned->count, 5) << "the sound field beside it is read";
    // A position of two numbers is refused as a whole, not read as (1, 2, 0).
    EXPECT_EQ(body->transform().localPosition(), eng::Vec3{});
    // The order is part of the check. In the transform the unknown key comes before the bad
    // position, while for Tuned the bad "speed" comes first, because unread keys are known only
    // after Load has run.
    const std::vector<std::string> want = {
        "Tuoluo_prefab/t1: Top: unknown field \"colour\"",
        "Tuoluo_prefab/t1: Top/Body.transform: unknown field \"scael\"",
        "Tuoluo_prefab/t1: Top/Body.transform: \"position\" must be [x, y, z]",
        "Tuoluo_prefab/t1: Top/Body [Tuned]: \"speed\" must be a number",
        "Tuoluo_prefab/t1: Top/Body [Tuned]: unknown field \"sped\"",
    };
    EXPECT_EQ(errors, want);
}

}  // namespace
