// One bad value per key: each falls back on its own to its default or the nearest sound
// value, with one line naming the key and the value, and nothing else in the save changes.
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_test_env.h"
#include "game/data/data_infos.h"
#include "game/data/player_data_info.h"
#include "game/data/saved_settings_check.h"

namespace {

using Entry = eng::Prefs::Entry;
using Type = Entry::Type;

// Seeds a fresh store with one bad or sound value, runs InitData::OnInitData() on it, then checks
// the resulting entry, two neighbouring keys and the log. The helpers build entries, Set writes
// one into Prefs by its type, and a loop over the rows makes a new engine for each while assets
// and tables come from the fixture. Two shorter tests cover a top kept in use by its shop state,
// and addition at the ends of the int range.
Entry Int(int v) {
    return Entry{.key = {}, .type = Type::Int, .i = v, .f = 0, .s = {}};
}
Entry Float(float v) {
    return Entry{.key = {}, .type = Type::Float, .i = 0, .f = v, .s = {}};
}
Entry Text(std::string v) {
    return Entry{.key = {}, .type = Type::Text, .i = 0, .f = 0, .s = std::move(v)};
}

// One case: saved is written before OnInitData, and want is compared field by field with the entry
// found afterwards. The key inside both entries stays empty and is not compared. Fields the type
// does not use are 0 or empty, so Int(1) also demands f == 0 and an empty s.
struct Row {
    std::string key;
    Entry saved;
    Entry want;
    const char* shown;  // how the line names the value; nullptr when the value is sound
};

class SavedValuesTest : public datatest::DataTest {
protected:
    SavedValuesTest() {
        // Tops 1 to 5 have records; 4 has no prefab. Arenas 1 and 2 exist.
        Write("DataConfigs/TuoLuoBase.json",
              R"({"TuoLuoBase":[{"ID":1},{"ID":2},{"ID":3},{"ID":4},{"ID":5}]})");
        for (int n : {1, 2, 3, 5}) Write("Tuoluo_prefab/b" + std::to_string(n) + ".json", "{}");
        for (int n : {1, 2}) Write("Scene_prefab/Scene" + std::to_string(n) + ".json", "{}");
        // Without this file the loader would report a missing names table, and that extra line
        // would upset the count of log lines below.
        Write("DataConfigs/NameBase.json", R"({"NameBase":[{"ID":1,"Name_zh":"甲"}]})");
    }
};

void Set(eng::Prefs& prefs, const std::string& key, const Entry& e) {
    switch (e.type) {
        case Type::Int:
            prefs.SetInt(key, e.i);
            break;
        case Type::Float:
            prefs.SetFloat(key, e.f);
            break;
        case Type::Text:
            prefs.SetString(key, e.s);
            break;
    }
}

TEST_F(SavedValuesTest, EachKeyFallsBackAloneWithOneLine) {
    using game::DataInfos;
    using game::PlayerDataInfo;
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Row> rows = {
        // The top in use: known, with a prefab, and owned.
        {DataInfos::TuoLuoSelect, Int(0), Int(1), "0"},
        {DataInfos::TuoLuoSelect, Int(-1), Int(1), "-1"},
        {DataInfos::TuoLuoSelect, Int(11), Int(1), "11"},
        {DataInfos::TuoLuoSelect, Int(999), Int(1), "999"},
        {DataInfos::TuoLuoSelect, Int(3), Int(1), "3"},  // not owned
        {DataInfos::TuoLuoSelect, Int(4), Int(1), "4"},  // no prefab
        {DataInfos::TuoLuoSelect, Float(2.5f), Int(1), "2.5"},
        {DataInfos::TuoLuoSelect, Text("1"), Int(1), "\"1\""},
        // The arena: one that exists.
        {DataInfos::SceneSelect, Int(2), Int(2), nullptr},
        {DataInfos::SceneSelect, Int(7), Int(1), "7"},
        {DataInfos::SceneSelect, Int(0), Int(1), "0"},
        {DataInfos::SceneSelect, Text("arena"), Int(1), "\"arena\""},
        // Counters: the nearest sound value.
        {DataInfos::Player_total_gold, Int(-50), Int(0), "-50"},
        {DataInfos::Player_total_gold, Float(978.0f), Int(978), "978"},
        {DataInfos::Player_total_gold, Text("lots"), Int(0), "\"lots\""},
        {DataInfos::Player_total_gold, Int(INT_MAX), Int(INT_MAX), nullptr},
        {DataInfos::Player_total_reward, Int(-1), Int(0), "-1"},
        {DataInfos::Player_level, Int(0), Int(1), "0"},
        {DataInfos::Player_level, Int(INT_MIN), Int(1), "-2147483648"},
        {DataInfos::Player_level, Text("12"), Int(12), "\"12\""},
        {DataInfos::Player_level, Float(inf), Int(1), "inf"},
        {DataInfos::Player_Fail_number, Int(-3), Int(0), "-3"},
        {"dataChangeName", Int(-2), Int(0), "-2"},
        // Switches and marks: their default.
        {PlayerDataInfo::data_audio_state, Int(7), Int(1), "7"},
        {PlayerDataInfo::data_vibration_state, Int(-1), Int(1), "-1"},
        {DataInfos::Skill_tiji, Int(3), Int(0), "3"},
        {DataInfos::Guide_tuodong, Int(2), Int(0), "2"},
        {DataInfos::ShopKey(2), Int(5), Int(0), "5"},
        {DataInfos::ShopKey(1), Int(2), Int(2), nullptr},
        // Forces: finite numbers.
        {"player_enemy_li", Float(inf), Float(3.12f), "inf"},
        {"enemy_player_li", Float(std::nanf("")), Float(2.6f), "nan"},
        {"scene_size", Int(3), Float(3.0f), "3"},
        // The name: UTF-8, at most 12 characters, no line breaks.
        {DataInfos::Player_Name, Text("小明"), Text("小明"), nullptr},
        {DataInfos::Player_Name, Text("一二三四五六七八九十甲乙丙"),
         Text("一二三四五六七八九十甲乙"), "\"一二三四五六七八九十甲乙丙\""},
        {DataInfos::Player_Name, Text("ab\xff"), Text("ab"), "\"ab\\xff\""},
        {DataInfos::Player_Name, Text("\xc3"), Text("输入名字"), "\"\\xc3\""},
        {DataInfos::Player_Name, Text("a\nb"), Text("ab"), "\"a\\x0ab\""},
        {DataInfos::Player_Name, Int(5), Text("输入名字"), "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key + " = " + (row.shown ? row.shown : "sound"));
        // A new engine per row starts with empty in-memory settings, so no repair carries over to
        // the next row. It has to be bound, since OnInitData works on the bound engine.
        eng::Engine engine(datatest::ConfigFor(assets_), eng::MakeNullDrivers(false));
        game::BindDataEngine(&engine);
        std::vector<std::string> lines;
        // Takes every level but Info, where the fixture's own sink keeps only errors, so a warning
        // counts as a line too.
        eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view line) {
            if (level != eng::LogLevel::Info) lines.emplace_back(line);
        });
        eng::Prefs& prefs = engine.prefs();
        prefs.SetInt(DataInfos::Player_total_gold, 588);  // a neighbour that must be kept
        prefs.SetString(DataInfos::Player_Name, "老玩家");
        // Comes after the two neighbours so that a row about one of their keys overwrites the
        // seeded value: gold -50 replaces 588 and is then repaired to 0.
        Set(prefs, row.key, row.saved);
        game::InitData::OnInitData();

        const Entry* got = prefs.Lookup(row.key);
        ASSERT_NE(got, nullptr);
        // The type is part of the repair: gold saved as Float 978 must come back as Int 978 with f
        // at 0.
        EXPECT_EQ(got->type, row.want.type);
        EXPECT_EQ(got->i, row.want.i);
        // A NaN left in place would fail here, because NaN equals nothing.
        EXPECT_EQ(got->f, row.want.f);
        EXPECT_EQ(got->s, row.want.s);
        if (row.key != DataInfos::Player_total_gold) {
            EXPECT_EQ(prefs.GetInt(DataInfos::Player_total_gold), 588);
        }
        if (row.key != DataInfos::Player_Name) {
            EXPECT_EQ(prefs.GetString(DataInfos::Player_Name), "老玩家");
        }
        // The count is asserted first because lines[0] is read next; a sound value must produce no
        // line outside Info level.
        if (row.shown) {
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_NE(lines[0].find(row.key), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(row.shown), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        }
        // Both undo steps come before the end of the pass, where lines and the local engine are
        // destroyed: the sink refers to the first, the data layer to the second.
        eng::Log::SetSink(nullptr);
        game::BindDataEngine(&engine_);
    }
}

// Top 3 has a record and a prefab, so only its shop state decides: with the default 0 it falls
// back to 1, as in the rows above, while 1 and 2 both keep it selected.
TEST_F(SavedValuesTest, AnOwnedOrTrialTopStaysInUse) {
    for (int state : {1, 2}) {
        prefs().SetInt(game::DataInfos::ShopKey(3), state);
        prefs().SetInt(game::DataInfos::TuoLuoSelect, 3);
        game::InitData::OnInitData();
        EXPECT_EQ(prefs().GetInt(game::DataInfos::TuoLuoSelect), 3) << state;
    }
    EXPECT_TRUE(errors_.empty());
}

// INT_MAX + 1 in plain int arithmetic is undefined behaviour, so the sum has to be clamped.
TEST(SavedCounters, AddingSaturatesAtTheIntRange) {
    EXPECT_EQ(game::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(game::SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(game::SaturatingAdd(41, 1), 42);
}

}  // namespace
