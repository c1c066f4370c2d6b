// The game's two languages: both string tables hold every id with the same markup, the UI
// package and the configuration tables name only texts that exist, the language of a run
// comes from the system, then the saved setting, then --lang, and the settings window
// switches every text on screen at once.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/autoplay/autoplay.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/flow/game_main_ui.h"
#include "game/lang/language.h"
#include "game/lang/strings.h"
#include "game/registry.h"
#include "game/ui/set_ui.h"
#include "game/ui/ui_lookup.h"
#include "tests/game/language_game.h"
#include "uikit/button.h"
#include "uikit/component.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"
#include "uikit/text_input.h"

namespace {

using game::Language;
using game::Strings;
using langtest::LanguageGame;

Strings::Table ReadTable(const char* code) {
    std::ifstream file(std::string(TUOLUO_ASSETS_DIR) + "/Strings/" + code + ".json");
    std::stringstream text;
    text << file.rdbuf();
    Strings::Table table;
    std::string problems;
    eng::JsonReader reader(code, "",
                           [&](const eng::JsonProblem& p) { problems += p.Line() + "\n"; });
    EXPECT_TRUE(Strings::Parse(text.str(), &table, reader)) << problems;
    return table;
}

// Markup tags and {n} places, in order: what a translation must keep.
std::vector<std::string> Tags(const std::string& text) {
    static const std::regex tag(R"(\[/?(color|size)(=[^\]]*)?\]|\{[0-9]\})");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag);
         it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

TEST(StringTables, EveryIdHasBothLanguagesWithTheSameMarkup) {
    Strings::Table zh = ReadTable("zh"), en = ReadTable("en");
    ASSERT_FALSE(zh.empty());
    for (const auto& [id, text] : zh) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(en.count(id)) << "no English";
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(en[id].empty());
        EXPECT_EQ(Tags(en[id]), Tags(text));
    }
    for (const auto& [id, text] : en) EXPECT_TRUE(zh.count(id)) << id << " has no Chinese";
    // The Chinese texts stay exactly as the game has always said them.
    EXPECT_EQ(zh["home.start"], "开始游戏");
    EXPECT_EQ(zh["home.level"], "Level：{0}");
    EXPECT_EQ(zh["match.joined"], "[color=#CCFF00]{0}[/color] 加入战斗");
    EXPECT_EQ(zh["bigger.text"],
              "根据你的实力，我们已经为您开启[size=80][color=#FF0000] {0} [/color][/size]人联机，"
              "请尽情享受战斗吧");
    EXPECT_EQ(zh["shop.try_needs_previous"], "购买前一个陀螺，才能试用");
}

// Every id the package shows and every id the game's code asks for is in the tables, and
// every name a table record shows has its English.
TEST(StringTables, ABadTextCostsOnlyItself) {
    std::vector<std::string> problems;
    eng::JsonReader reader("Strings/en", "",
                           [&](const eng::JsonProblem& p) { problems.push_back(p.Line()); });
    Strings::Table table;
    EXPECT_FALSE(Strings::Parse(R"({"a": "A", "b": 3, "c": "C"})", &table, reader));
    EXPECT_EQ(table, (Strings::Table{{"a", "A"}, {"c", "C"}}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Strings/en"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"b\""), std::string::npos) << problems[0];

    problems.clear();
    table.clear();
    EXPECT_FALSE(Strings::Parse("[1, 2]", &table, reader));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(problems.size(), 1u);
}

// A table that is not JSON at all is reported with its file and where it broke.
TEST(StringTables, AParseErrorSaysWhereItIs) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        // The parser stops at the end of the string that should have been a colon.
        {"{\n  \"a\": \"A\",\n  \"b\" \"B\"\n}", "line 3, column 9"},
        // A number past a double's range, at its last digit.
        {"{\"a\": \"A\",\n \"n\": 1e999}", "line 2, column 11"},
        // A byte that is not UTF-8, counted as one column.
        {"{\"a\": \"\xe5\xbc\xa0\xff\"}", "line 1, column 9"},
        {"{\"a\": \"A\"", "line 1, column 10"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        eng::JsonReader reader("/game/assets/Strings/en.json", "",
                               [&](const eng::JsonProblem& p) { problems.push_back(p.Line()); });
        Strings::Table table;
        EXPECT_FALSE(Strings::Parse(c.text, &table, reader)) << c.text;
        EXPECT_TRUE(table.empty()) << c.text;
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find("/game/assets/Strings/en.json: not valid JSON at "),
                  std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find(c.where), std::string::npos) << problems[0];
    }
}

TEST(StringTables, PackageCodeAndRecordsNameOnlyTextsThatExist) {
    Strings::Table zh = ReadTable("zh");
    std::ifstream file(std::string(TUOLUO_ASSETS_DIR) + "/UI/TuoLuo.json");
    nlohmann::json package = nlohmann::json::parse(file);
    int ids = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (const char* key : {"textId", "titleId", "promptId"})
                if (j.contains(key)) {
                    ++ids;
                    EXPECT_TRUE(zh.count(j[key].get<std::string>())) << j[key];
                }
            for (const auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    walk(package);
    EXPECT_GE(ids, 30);

    // Ids in code are string literals passed to the few calls that take one.
    static const std::regex call(
        R"((SetTextId|SetTitleId|SendTip|Strings::Text)\(\s*"([a-z_]+\.[a-z_]+)\")");
    static const std::regex constant(R"(k\w+ = "([a-z_]+\.[a-z_]+)\")");
    int inCode = 0;
    for (const char* source :
         {"game/flow/game_main_ui.cpp", "game/flow/game_main_ui_match.cpp",
          "game/flow/game_main_ui_skills.cpp", "game/ui/battle_ui.cpp", "game/ui/select_ui.cpp",
          "game/ads/ads_manager.h", "game/flow/save_notice.h"}) {
        std::ifstream in(std::string(TUOLUO_SOURCE_DIR) + "/" + source);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (const std::regex* re : {&call, &constant})
            for (auto it = std::sregex_iterator(s.begin(), s.end(), *re);
                 it != std::sregex_iterator(); ++it) {
                std::string id = (*it)[it->size() - 1].str();
                ++inCode;
                EXPECT_TRUE(zh.count(id)) << source << ": " << id;
            }
    }
    EXPECT_GE(inCode, 15);

    eng::EngineConfig config;
    config.assetsDir = TUOLUO_ASSETS_DIR;
    eng::Engine engine(config, eng::MakeNullDrivers(false));
    game::InitData::OnInitData(engine);
    ASSERT_FALSE(game::InitData::cfg_nameBase_list.empty());
    for (const auto& [id, name] : game::InitData::cfg_nameBase_list)
        EXPECT_FALSE(name.Name_en.empty()) << "NameBase " << id;
    for (const auto& [id, top] : game::InitData::cfg_tuoluobase_list)
        EXPECT_FALSE(top.Name_en.empty()) << "TuoLuoBase " << id;
}

TEST(LanguageChoice, SystemThenSavedThenCommandLine) {
    using S = game::LanguageSources;
    struct Case {
        const char* what;
        S sources;
        Language want;
    } cases[] = {
        {"nothing known", S{}, Language::zh},
        {"Chinese system", S{{"zh-CN", "en"}, {}, {}}, Language::zh},
        {"Taiwanese system", S{{"zh_TW.UTF-8"}, {}, {}}, Language::zh},
        {"Hans script", S{{"zh-Hans-SG"}, {}, {}}, Language::zh},
        {"English system", S{{"en-US", "zh-CN"}, {}, {}}, Language::en},
        {"French system", S{{"fr-FR"}, {}, {}}, Language::en},
        {"no language chosen (C locale)", S{{"C", "POSIX"}, {}, {}}, Language::zh},
        {"saved over system", S{{"en-US"}, "zh", {}}, Language::zh},
        {"saved English over a Chinese system", S{{"zh-CN"}, "en", {}}, Language::en},
        {"a saved value that is no language", S{{"en-GB"}, "klingon", {}}, Language::en},
        {"--lang over saved", S{{"zh-CN"}, "zh", "en"}, Language::en},
        {"--lang zh over all", S{{"en-US"}, "en", "zh"}, Language::zh},
    };
    for (const Case& c : cases) EXPECT_EQ(game::ChooseLanguage(c.sources), c.want) << c.what;
}

TEST(LanguageChoice, TheGameStartsInTheChosenLanguage) {
    struct Case {
        const char* what;
        std::vector<std::string> locales;
        const char* saved;  // nullptr: never chosen
        const char* lang;   // --lang, "" none
        const char* start;  // the start button's title
    } cases[] = {
        {"Chinese phone", {"zh-CN"}, nullptr, "", "开始游戏"},
        {"English phone", {"en-US"}, nullptr, "", "Play"},
        {"saved Chinese on an English phone", {"en-US"}, "zh", "", "开始游戏"},
        {"--lang en over saved Chinese", {"zh-CN"}, "zh", "en", "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LanguageGame game(c.locales, c.lang, [&](eng::Prefs& p) {
            if (c.saved) p.SetString(game::DataInfos::Language, c.saved);
        });
        ASSERT_NE(game.home(), nullptr);
        EXPECT_EQ(game.StartTitle(), c.start);
        // Choosing at start-up saves nothing: only the player's own choice is kept.
        EXPECT_EQ(game.engine.prefs().HasKey(game::DataInfos::Language), c.saved != nullptr);
    }
}

// Han characters (U+3000 to U+9FFF) or full-width punctuation, by their UTF-8 lead bytes.
bool HasChinese(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0xE3 && b <= 0xE9) return true;
        if (b == 0xEF && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xFE) == 0xBC)
            return true;
    }
    return false;
}

// Every text of the home screen and the settings, as shown.
std::map<std::string, std::string> ShownTexts(ui::GComponent* com, const std::string& path = "") {
    std::map<std::string, std::string> out;
    for (ui::GObject* child : com->GetChildren()) {
        std::string p = path + "/" + child->name();
        if (ui::GTextInput* in = child->asTextInput())
            out[p + "#prompt"] = in->promptText();
        else if (ui::GTextField* t = child->asTextField())
            out[p] = t->text();
        if (ui::GComponent* c = child->asCom()) out.merge(ShownTexts(c, p));
    }
    return out;
}

TEST(LanguageSwitch, SettingsChangeEveryTextAtOnceAndBackExactly) {
    LanguageGame game({"zh-CN"}, "");
    ASSERT_NE(game.home(), nullptr);
    game::GameMainUI& main = *game::GameMainUI::GetInstance();
    main.OnSet();
    ui::GComponent* settings = game::GameMainUI::gcom_setui->contentPane();
    game.Frames(1);
    EXPECT_TRUE(game::FindButton(settings, "btn_lang_zh")->selected());
    EXPECT_FALSE(game::FindButton(settings, "btn_lang_en")->selected());
    auto everything = [&] {
        auto texts = ShownTexts(game.home(), "home");
        texts.merge(ShownTexts(settings, "settings"));
        return texts;
    };
    const auto chinese = everything();

    game::FindButton(settings, "btn_lang_en")->FireClick();
    const auto english = everything();
    EXPECT_EQ(game.engine.prefs().GetString(game::DataInfos::Language), "en");
    EXPECT_TRUE(game::FindButton(settings, "btn_lang_en")->selected());
    EXPECT_FALSE(game::FindButton(settings, "btn_lang_zh")->selected());
    EXPECT_EQ(game.StartTitle(), "Play");
    EXPECT_EQ(english.at("home/main/txt_dengji"), "Level 1");
    EXPECT_EQ(english.at("home/main/txt_name"), "Your name");
    EXPECT_EQ(english.at("settings/caption"), "Settings");
    EXPECT_EQ(english.at("home/name_panel/txt_name#prompt"), "Your name");
    // Nothing Chinese is left on these screens but the name of the other language.
    for (const auto& [path, text] : english)
        if (text != "中文") {
            EXPECT_FALSE(HasChinese(text)) << path << ": " << text;
        }

    game::FindButton(settings, "btn_lang_zh")->FireClick();
    EXPECT_EQ(everything(), chinese);
    EXPECT_EQ(game.engine.prefs().GetString(game::DataInfos::Language), "zh");
}

// The bot's match lines and summary are the same whatever the language.
TEST(LanguageSwitch, AutoplayOutputDoesNotChangeWithTheLanguage) {
    auto play = [](const char* lang) {
        LanguageGame game({}, lang);
        std::ostringstream out;
        game::Autoplay(game.engine, 1, out).Run();
        // The wall clock is the one thing two runs never share.
        return std::regex_replace(out.str(), std::regex(R"("wall_seconds":[0-9.e-]+)"), "");
    };
    std::string zh = play("zh");
    EXPECT_FALSE(zh.empty());
    EXPECT_EQ(play("en"), zh);
}

}  // namespace
