// Configuration tables, first-run defaults and the PlayerData record.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_test_env.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data.h"

namespace {

using game::InitData;

// Checks how InitData and PlayerData turn JSON files into records, using files written to a
// scratch folder as well as the project's real assets. The table cases call OnInitData, then read
// the static tables, the saved settings and the captured error lines. A table that already holds
// records is not loaded again, so a test that needs a changed file to be read has to call
// ClearTables first. PlayerData takes a separate path, through PlayerData::Load with an engine.
std::vector<int> NameIds() {
    std::vector<int> ids;
    for (const auto& [id, rec] : InitData::cfg_nameBase_list) ids.push_back(id);
    return ids;
}

class TablesTest : public datatest::DataTest {};

// Points the fixture at the real assets folder. Tests on it must only read, since Write would put
// files there; the fixture's destructor deletes only paths that contain "tuoluo_data_".
class ShippedTablesTest : public datatest::DataTest {
protected:
    ShippedTablesTest() : DataTest(TUOLUO_SOURCE_DIR "/assets") {}
};

TEST_F(ShippedTablesTest, NamesAreManyDistinctAndNumberedWithoutGaps) {
    InitData::OnInitData();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    const auto& names = InitData::cfg_nameBase_list;
    ASSERT_GE(names.size(), 40u);
    std::set<std::string> distinct;
    int expected = 1;
    // The table has to iterate in ascending ID order for this to hold; IDs 1, 2, 4 would fail at
    // the third record, where 3 is expected.
    for (const auto& [id, rec] : names) {
        EXPECT_EQ(id, expected++) << "IDs run from 1 without gaps";
        EXPECT_EQ(rec.ID, id);
        EXPECT_FALSE(rec.Name_zh.empty());
        distinct.insert(rec.Name_zh);
    }
    EXPECT_EQ(distinct.size(), names.size());
}

TEST_F(ShippedTablesTest, TopsOneToTenGetBetterAsTheyGetDearer) {
    InitData::OnInitData();
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    ASSERT_EQ(InitData::cfg_tuoluobase_list.size(), 10u);
    const game::TuoLuoBase* first = InitData::FindTuoLuo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Gold, 0) << "top 1 is owned from the start";
    EXPECT_FLOAT_EQ(first->PlayerForce, 3.12f);
    EXPECT_FLOAT_EQ(first->EnemyForce, 2.6f);

    const std::regex hex("[0-9A-Fa-f]{6}");
    std::set<std::string> colours;
    // Stays null for top 1, so the comparisons start with top 2 against top 1. Start may repeat
    // from one top to the next, but the other five values must strictly rise or fall.
    const game::TuoLuoBase* prev = nullptr;
    for (int id = 1; id <= 10; ++id) {
        const game::TuoLuoBase* t = InitData::FindTuoLuo(id);
        ASSERT_NE(t, nullptr) << id;
        SCOPED_TRACE(t->Name);
        EXPECT_FALSE(t->Name.empty());
        EXPECT_TRUE(std::regex_match(t->Color, hex)) << t->Color;
        colours.insert(t->Color);
        EXPECT_GE(t->Start, 1);
        EXPECT_LE(t->Start, 5);
        for (float rating : {t->Star1, t->Star2}) {
            EXPECT_GE(rating, 0.f);
            EXPECT_LE(rating, 5.f);
        }
        if (prev) {
            EXPECT_GT(t->Gold, prev->Gold);
            EXPECT_GE(t->Start, prev->Start);
            EXPECT_GT(t->PlayerForce, prev->PlayerForce) << "a better top hits harder";
            EXPECT_LT(t->EnemyForce, prev->EnemyForce) << "and is pushed back less";
            EXPECT_GT(t->Star1, prev->Star1) << "the impact rating follows the force dealt";
            EXPECT_GT(t->Star2, prev->Star2) << "the recoil rating follows the push-back resisted";
        }
        prev = t;
    }
    EXPECT_EQ(colours.size(), 10u);
    EXPECT_EQ(InitData::FindTuoLuo(11), nullptr);
}

// The scratch folder holds no tables here, so the defaults are shown not to depend on them.
TEST_F(TablesTest, FirstRunWritesExactlyTheListedDefaults) {
    InitData::OnInitData();
    // Eleven fixed keys plus TuoLuoShopId_1 to TuoLuoShopId_19 make 30 integer entries;
    // Player_Name is the one text entry and is checked apart, which gives 31 written keys in all.
    std::map<std::string, int> want = {
        {"TuoLuoSelect", 1},         {"SceneSelect", 1},      {"Player_total_gold", 0},
        {"Player_total_reward", 0},  {"Player_level", 1},     {"Player_Fail_number", 0},
        {"data_vibration_state", 1}, {"data_audio_state", 1}, {"Skill_zhuangjili", 0},
        {"Skill_houzuoli", 0},       {"Skill_tiji", 0},
    };
    for (int n = 1; n <= 19; ++n) want["TuoLuoShopId_" + std::to_string(n)] = n == 1 ? 1 : 0;

    std::set<std::string> written;
    for (const eng::Prefs::Entry& e : prefs().All()) {
        written.insert(e.key);
        if (e.key == "Player_Name") {
            EXPECT_EQ(e.type, eng::Prefs::Entry::Type::Text);
            EXPECT_EQ(e.s, "输入名字");
            continue;
        }
        // An entry outside want fails here, and the count after the loop catches a listed key that
        // was not written.
        auto it = want.find(e.key);
        ASSERT_NE(it, want.end()) << "unexpected key " << e.key;
        EXPECT_EQ(e.type, eng::Prefs::Entry::Type::Int) << e.key;
        EXPECT_EQ(e.i, it->second) << e.key;
    }
    EXPECT_EQ(written.size(), want.size() + 1) << "every listed key, and no more";
    EXPECT_FALSE(prefs().HasKey("TuoLuoShopId_20"));
    EXPECT_FALSE(prefs().HasKey("TuoLuoShopId_0"));
}

TEST_F(TablesTest, SavedValuesAndLoadedTablesSurviveASecondCall) {
    Write("DataConfigs/NameBase.json",
          R"({"NameBase":[{"ID":1,"Name_zh":"甲"},{"ID":2,"Name_zh":"乙"}]})");
    Write("DataConfigs/TuoLuoBase.json", R"({"TuoLuoBase":[{"ID":1,"Name":"一号"}]})");
    prefs().SetInt("TuoLuoShopId_1", 0);  // existing keys win even against the defaults
    prefs().SetString("Player_Name", "老玩家");
    InitData::OnInitData();
    prefs().SetInt("Player_total_gold", 250);
    prefs().SetInt("TuoLuoShopId_4", 2);

    // Replaces the names file with three other names, so a reload would be visible: the IDs would
    // become 1, 2, 3 and ID 1 would read 丙.
    Write(
        "DataConfigs/NameBase.json",
        R"({"NameBase":[{"ID":1,"Name_zh":"丙"},{"ID":2,"Name_zh":"丁"},{"ID":3,"Name_zh":"戊"}]})");
    InitData::OnInitData();

    EXPECT_EQ(NameIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(InitData::FindName(1)->Name_zh, "甲") << "a filled table is not reloaded";
    EXPECT_EQ(InitData::cfg_tuoluobase_list.size(), 1u);
    EXPECT_EQ(prefs().GetInt("TuoLuoShopId_1"), 0);
    EXPECT_EQ(prefs().GetString("Player_Name"), "老玩家");
    EXPECT_EQ(prefs().GetInt("Player_total_gold"), 250);
    EXPECT_EQ(prefs().GetInt("TuoLuoShopId_4"), 2);
    EXPECT_TRUE(errors_.empty());
}

// All three arrays sit in the top file, yet only TuoLuoBase may be read from it. Names stay empty
// although a valid NameBase record is present, because that table has its own file.
TEST_F(TablesTest, EachFileFeedsOnlyItsOwnTable) {
    // The names file is absent: empty, said once by name, and the top file's names are dropped.
    Write("DataConfigs/TuoLuoBase.json",
          R"({"NameBase":[{"ID":1,"Name_zh":"甲"}],
              "TuoLuoBase":[{"ID":3,"Name":"三","Start":2,"Color":"FF8A3D","Gold":900,
                             "PlayerForce":3.5,"EnemyForce":2.25,"Star1":2.5,"Star2":3.75}],
              "SceneBase":[{"ID":1,"Name":"场","Icon":"i","Price":5}]})");
    InitData::OnInitData();
    EXPECT_TRUE(InitData::cfg_nameBase_list.empty());
    EXPECT_TRUE(InitData::cfg_scenebase_list.empty());
    ASSERT_EQ(errors_.size(), 1u) << "an absent table is said once";
    EXPECT_NE(errors_[0].find("NameBase.json is missing"), std::string::npos) << errors_[0];
    EXPECT_TRUE(prefs().HasKey("Skill_tiji")) << "the defaults still follow";

    const game::TuoLuoBase* t = InitData::FindTuoLuo(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name, "三");
    EXPECT_EQ(t->Start, 2);
    EXPECT_EQ(t->Color, "FF8A3D");
    EXPECT_EQ(t->Gold, 900);
    EXPECT_FLOAT_EQ(t->PlayerForce, 3.5f);
    EXPECT_FLOAT_EQ(t->EnemyForce, 2.25f);
    EXPECT_FLOAT_EQ(t->Star1, 2.5f);
    EXPECT_FLOAT_EQ(t->Star2, 3.75f);
}

TEST_F(TablesTest, MalformedNameTablesAreReportedAndTheSoundRecordsKept) {
    struct Case {
        const char* what;
        const char* text;
        // IDs that must remain, in table order. The list is empty when the fault lies in the
        // file's structure; otherwise only the faulty records drop out, or none, as with an
        // unknown field.
        std::vector<int> ids;
        const char* error;
    };
    // In the last case, ID "2" is text and Name_zh 4 is a number, so both records go; {"ID":4}
    // merely lacks its name and stays, giving {4}.
    const Case cases[] = {
        {"not JSON", R"({"NameBase":[{"ID":1,)", {}, "not valid JSON"},
        {"root is a list", R"([{"ID":1,"Name_zh":"甲"}])", {}, "root is not an object"},
        {"array missing", R"({"TuoLuoBase":[]})", {}, R"(no "NameBase" array)"},
        {"not an array", R"({"NameBase":{"ID":1}})", {}, R"("NameBase" is not an array)"},
        {"null element",
         R"({"NameBase":[{"ID":1,"Name_zh":"甲"},null,{"ID":3,"Name_zh":"丙"}]})",
         {1, 3},
         "NameBase[1] is null"},
        {"duplicate ID",
         R"({"NameBase":[{"ID":1,"Name_zh":"甲"},{"ID":2,"Name_zh":"乙"},{"ID":1,"Name_zh":"丙"}]})",
         {1, 2},
         "duplicate ID 1"},
        {"no ID", R"({"NameBase":[{"Name_zh":"甲"},{"ID":2,"Name_zh":"乙"}]})", {2}, R"(no "ID")"},
        {"unknown member",
         R"({"NameBase":[{"ID":1,"Name_zh":"甲","Nmae":"x"}]})",
         {1},
         R"(NameBase[0]: unknown field "Nmae")"},
        // last: the check after the loop reads its table
        {"mistyped member",
         R"({"NameBase":[{"ID":"2","Name_zh":"乙"},{"ID":3,"Name_zh":4},{"ID":4}]})",
         {4},
         R"("ID" is not an integer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without these two resets, the {1, 3} left by the null-element case would stay in place
        // for the duplicate-ID case, and an error from an earlier case could satisfy the search
        // below.
        InitData::ClearTables();
        errors_.clear();
        Write("DataConfigs/NameBase.json", c.text);
        InitData::OnInitData();
        EXPECT_EQ(NameIds(), c.ids);
        // Both fragments must stand in one line, so an error about another table cannot pass for
        // this one.
        EXPECT_TRUE(AnyErrorWith("DataConfigs/NameBase", c.error))
            << (errors_.empty() ? "no error" : errors_[0]);
        EXPECT_EQ(prefs().GetString("Player_Name"), "输入名字") << "loading carries on";
    }
    ASSERT_NE(InitData::FindName(4), nullptr);
    EXPECT_EQ(InitData::FindName(4)->Name_zh, "") << "a missing member reads empty";
}

TEST_F(TablesTest, DuplicateTopKeepsTheFirstRecord) {
    Write(
        "DataConfigs/TuoLuoBase.json",
        R"({"TuoLuoBase":[{"ID":2,"Name":"先","Gold":10},{"ID":2,"Name":"后","Gold":20},{"ID":1,"Gold":1.5}]})");
    InitData::OnInitData();
    ASSERT_EQ(InitData::cfg_tuoluobase_list.size(), 1u);
    EXPECT_EQ(InitData::FindTuoLuo(2)->Name, "先");
    EXPECT_TRUE(AnyErrorWith("DataConfigs/TuoLuoBase", "duplicate ID 2"));
    EXPECT_TRUE(AnyErrorWith("DataConfigs/TuoLuoBase", R"("Gold" is not an integer)"));
}

class PlayerDataTest : public datatest::DataTest {
protected:
    void WriteEffects() {
        for (const char* name : {"trail_a", "trail_b", "sparks", "win"})
            Write(std::string("Effect/") + name + ".json",
                  std::string(R"({"name":")") + name + "\"}");
    }
};

// References carry no extension: "Effect/trail_a" is found in Effect/trail_a.json, and the loaded
// template keeps the reference as its path.
TEST_F(PlayerDataTest, LoadsLevelAndTheFourTemplates) {
    WriteEffects();
    Write("PlayerData.json",
          R"({"player_level":4,"difang_tuowei":"Effect/trail_a","wofang_tuowei":"Effect/trail_b",
                                "pengzhuang_huohua":"Effect/sparks","shengli":"Effect/win"})");
    auto data = game::PlayerData::Load(engine_);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "PlayerData");
    EXPECT_EQ(data->player_level, 4);
    ASSERT_TRUE(data->difang_tuowei && data->wofang_tuowei && data->pengzhuang_huohua &&
                data->shengli);
    EXPECT_EQ(data->difang_tuowei->path, "Effect/trail_a");
    EXPECT_EQ(data->wofang_tuowei->path, "Effect/trail_b");
    EXPECT_EQ(data->pengzhuang_huohua->path, "Effect/sparks");
    EXPECT_EQ(data->shengli->path, "Effect/win");
    EXPECT_TRUE(errors_.empty());
}

// Two stages: first no PlayerData.json at all, then one with four faults of different kinds: text
// for the level, a template file that does not exist, a field left out, and a number where a path
// belongs.
TEST_F(PlayerDataTest, ProblemsAreReportedAndLeaveDefaults) {
    auto missing = game::PlayerData::Load(engine_);
    ASSERT_NE(missing, nullptr) << "the caller always gets a record";
    EXPECT_EQ(missing->player_level, 1);
    EXPECT_FALSE(missing->shengli);
    EXPECT_TRUE(AnyErrorWith("PlayerData"));

    // Drops the missing-file error so that the four searches at the end can only match the second
    // load.
    errors_.clear();
    WriteEffects();
    Write("PlayerData.json",
          R"({"player_level":"2","difang_tuowei":"Effect/trail_a","wofang_tuowei":"Effect/nope",
                                "shengli":7})");
    auto partial = game::PlayerData::Load(engine_);
    EXPECT_EQ(partial->player_level, 1);
    EXPECT_TRUE(partial->difang_tuowei) << "the sound fields still load";
    EXPECT_FALSE(partial->wofang_tuowei);
    EXPECT_FALSE(partial->pengzhuang_huohua);
    EXPECT_FALSE(partial->shengli);
    EXPECT_TRUE(AnyErrorWith("player_level"));
    EXPECT_TRUE(AnyErrorWith("Effect/nope"));
    EXPECT_TRUE(AnyErrorWith("pengzhuang_huohua"));
    EXPECT_TRUE(AnyErrorWith("shengli"));
}

// A level of 1 is also what a failed load gives, so it is the templates and the empty error list
// that prove the file was read.
TEST_F(ShippedTablesTest, ShippedPlayerDataHasLevelOneAndEveryTemplate) {
    auto data = game::PlayerData::Load(engine_);
    EXPECT_EQ(data->player_level, 1);
    EXPECT_TRUE(data->difang_tuowei && data->wofang_tuowei && data->pengzhuang_huohua &&
                data->shengli);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
