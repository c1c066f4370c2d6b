// The home screen on the real scene: labels, rename, trial tops, the head bar, tips, windows.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/events/event_bus.h"
#include "game/ads/ads_manager.h"
#include "game/data/data_infos.h"
#include "game/data/player_data.h"
#include "game/flow/player_name.h"
#include "game/ui/set_ui.h"
#include "tests/game/flow_game.h"
#include "uikit/markup.h"
#include "uikit/root.h"
#include "uikit/text_field.h"
#include "uikit/text_input.h"
#include "uikit/transition.h"
#include "uikit/world_panel.h"

namespace {

using flowtest::FlowGame;
using game::DataInfos;
using game::GameMainUI;

// Looks the bar up afresh from the player's current top. A rename replaces that top, so call this
// again afterwards instead of keeping the returned component. Nothing is null-checked: the top
// must have a "HeadBar" child that carries a WorldPanel.
ui::GComponent* HeadBar(GameMainUI& main) {
    return main.player->transform().Find("HeadBar")->GetComponent<ui::WorldPanel>()->ui();
}

// Returns the title with its markup still in it. A named player's text sits inside a colour tag,
// so callers strip or parse it before comparing names; only the unnamed bar can be compared with
// "" directly.
std::string HeadBarText(GameMainUI& main) {
    return HeadBar(main)->GetChild("title")->text();
}

// Drives the panel through its own buttons. The click on btn_name refills the field with the
// current name, so SetText has to come after it or the new name would be overwritten. No frames
// run here: what callers check straight afterwards must be done within the clicks.
void Rename(FlowGame& game, const std::string& name) {
    ui::GComponent* panel = game.HomePanel("name_panel");
    game.Click(game.home(), "btn_name");
    game::FindChild(panel, "txt_name")->SetText(name);
    game.Click(panel, "btn_sure");
}

TEST(FlowHome, FreshInstallShowsTheFirstRunLabelsAndOneTopAtHome) {
    FlowGame game;
    ASSERT_TRUE(game.loaded);
    EXPECT_EQ(game.HomeText("txt_level"), "0s0b");
    EXPECT_EQ(game.HomeText("txt_dengji"), "Level：1");
    EXPECT_EQ(game.HomeText("txt_gold"), "0");
    EXPECT_EQ(game.HomeText("txt_name"), "输入名字");
    EXPECT_FALSE(game.HomePanel("teshu_ui")->visible());
    EXPECT_FALSE(game.HomePanel("max_up")->visible());

    game.Frames(2);
    auto players = game.engine.world().FindAllWithTag("Player");
    // One tagged top, and the same one the controller holds: a leftover second top would fail the
    // count, and a stale reference the comparison.
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], game.main().player);
    eng::Vec3 s = game.main().player->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, 3);
    EXPECT_TRUE(game.main().play_scene);
}

// The longest name a player can give: in the pill beside the pencil, not under it, and at a
// size that still reads.
TEST(FlowHome, ATwelveCharacterNameFitsThePillBesideThePencilAndReads) {
    // Twelve characters each, in two scripts: dense full-width Chinese glyphs and one of the
    // widest Latin letters, so the fit doesn't depend on one script's widths.
    for (const char* name : {"龘龘龘龘龘龘龘龘龘龘龘龘", "WWWWWWWWWWWW"}) {
        SCOPED_TRACE(name);
        FlowGame game(7, [&](eng::Prefs& p) { p.SetString(DataInfos::Player_Name, name); });
        ASSERT_TRUE(game.loaded);
        ui::GTextField* label = game::FindText(game.home(), "txt_name");
        ASSERT_EQ(label->text(), name);
        ui::GObject* pencil = game::FindChild(game.home(), "btn_name");
        ui::GObject* pill = game::FindChild(game.home(), "name_bg");
        // Edges are compared in global coordinates, which stay comparable even if the label,
        // pencil and pill have different parents.
        float labelRight = label->LocalToGlobal({label->width(), 0}).x;
        EXPECT_LE(labelRight, pencil->LocalToGlobal({0, 0}).x);
        EXPECT_GE(label->LocalToGlobal({0, 0}).x, pill->LocalToGlobal({0, 0}).x);
        ui::Vec2 text = label->textSize();
        // The tighter of the two fits decides the scale, and the cap at 1 keeps short text from
        // counting as enlarged. For instance, a size 40 font with text 300 wide in a label 270
        // wide gives 0.9, so 36, which passes.
        float shrink = std::min({1.f, label->width() / text.x, label->height() / text.y});
        EXPECT_GE(label->fontSize() * shrink, 34.f) << "design units";
    }
}

TEST(FlowHome, LabelsOfAReturningPlayer) {
    FlowGame game(7, [](eng::Prefs& p) {
        p.SetInt(DataInfos::Player_level, 3);
        p.SetInt(DataInfos::Player_Fail_number, 5);
        p.SetInt(DataInfos::Player_total_gold, 1234);
    });
    EXPECT_EQ(game.main().playerDatas->player_level, 3);
    // The first number is one less than the level and the second is the saved failure count: level
    // 3 and 5 failures give "2s5b", just as level 1 and none give the fresh install's "0s0b".
    EXPECT_EQ(game.HomeText("txt_level"), "2s5b");
    EXPECT_EQ(game.HomeText("txt_dengji"), "Level：3");
    EXPECT_EQ(game.HomeText("txt_gold"), "1234");
}

TEST(FlowHome, DeveloperKeyGAddsGoldInDeveloperModeOnly) {
    for (bool developer : {true, false}) {
        FlowGame game(7, {}, developer);
        // The key is only scripted here, at the current frame count; the game sees it once frames
        // run, so checking before the next line would find no gold in either mode.
        game.engine.script().Key(game.engine.time().frameCount, "g");
        game.Frames(2);
        int gold = developer ? 5000 : 0;
        EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_total_gold), gold) << developer;
        EXPECT_EQ(game.HomeText("txt_gold"), std::to_string(gold));
    }
}

TEST(FlowHome, ATrialTopEndsAtStartUpWithoutChangingTheLabels) {
    FlowGame game(7, [](eng::Prefs& p) {
        p.SetInt("TuoLuoShopId_4", 2);
        p.SetInt(DataInfos::TuoLuoSelect, 4);
        p.SetInt("TuoLuoShopId_6", 2);  // on trial but not selected: kept
    });
    // Only the selected top's trial ends: 4 drops from 2 to 0 and the selection falls back to 1,
    // which is why the player's top is "b1". Top 6 has the same mark but keeps it.
    EXPECT_EQ(game.prefs().GetInt("TuoLuoShopId_4"), 0);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::TuoLuoSelect), 1);
    EXPECT_EQ(game.prefs().GetInt("TuoLuoShopId_6"), 2);
    EXPECT_EQ(game.main().player->name(), "b1");
}

TEST(FlowHome, RenameIsFreeOnceThenAsksForAnAdAndSameNameSavesNothing) {
    FlowGame game;
    int rewards = 0;  // the facade broadcasts the rename's event once its video pays out
    auto counting = game.engine.events().AddListener("ads_change_name", [&] { ++rewards; });
    game.Seconds(2);  // a rewarded video has loaded
    // The current name: nothing saved, no mark beyond the absent-key 0.
    Rename(game, "输入名字");
    EXPECT_EQ(game.prefs().GetInt("dataChangeName"), 0);
    EXPECT_FALSE(game.HomePanel("name_panel")->visible());

    // Kept to show that the rename builds a new top. Anything taken from main.player before a
    // rename no longer belongs to the player's top.
    eng::Obj oldTop = game.main().player;
    Rename(game, "小明");
    EXPECT_EQ(game.prefs().GetString(DataInfos::Player_Name), "小明");
    EXPECT_EQ(game.HomeText("txt_name"), "小明");
    EXPECT_EQ(game.prefs().GetInt("dataChangeName"), 2);
    EXPECT_FALSE(game.main().player == oldTop);  // the head bar was rebuilt
    EXPECT_NE(ui::StripMarkup(HeadBarText(game.main())).find("小明"), std::string::npos);
    // Time for an ad to pay out, had one been asked for. The zero below means something only
    // because a video was already loaded; the same wait after the second rename is enough for its
    // reward to arrive.
    game.Seconds(0.5);
    EXPECT_EQ(rewards, 0);

    // The second rename is saved before the ad is asked for, whatever the ad does.
    Rename(game, "大明");
    EXPECT_EQ(game.prefs().GetString(DataInfos::Player_Name), "大明");
    EXPECT_EQ(game.prefs().GetInt("dataChangeName"), 2);
    game.Seconds(0.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(game.prefs().GetString(DataInfos::Player_Name), "大明");
}

TEST(FlowHome, TheHeadBarShowsNoPlaceholderAndTheSavedNameOnceThereIsOne) {
    {
        // The block destroys this game before the returning player's is built. The home screen and
        // the UI root are reached through statics, so two live games would get in each other's
        // way.
        FlowGame fresh;
        EXPECT_EQ(HeadBarText(fresh.main()), "") << "a fresh install has no name to show";
        EXPECT_FALSE(HeadBar(fresh.main())->visible()) << "nor an empty pill over the top";
        Rename(fresh, "小明");
        EXPECT_EQ(ui::StripMarkup(HeadBarText(fresh.main())), "小明");
        EXPECT_TRUE(HeadBar(fresh.main())->visible());
    }
    FlowGame returning(7, [](eng::Prefs& p) { p.SetString(DataInfos::Player_Name, "阿强"); });
    EXPECT_EQ(ui::StripMarkup(HeadBarText(returning.main())), "阿强");
    EXPECT_TRUE(HeadBar(returning.main())->visible());
}

// A confirm with nothing to call the top is no rename: the panel stays open, nothing is
// saved, and the free rename is still there for the real one.
TEST(FlowHome, ABlankNameIsIgnoredAndKeepsTheFreeRename) {
    // Empty, plain spaces, ideographic spaces, and a no-break space with a tab: a check for
    // emptiness or ASCII whitespace alone would let some of these through as names.
    const std::string blanks[] = {"", "   ", "\u3000\u3000", " \u00A0\t"};
    for (const std::string& blank : blanks) {
        SCOPED_TRACE("\"" + blank + "\"");
        FlowGame game;
        int rewards = 0;
        auto counting = game.engine.events().AddListener("ads_change_name", [&] { ++rewards; });
        game.Seconds(2);  // a video is ready: a counted rename would show it next time
        Rename(game, blank);
        EXPECT_TRUE(game.HomePanel("name_panel")->visible());
        EXPECT_EQ(game.prefs().GetString(DataInfos::Player_Name), "输入名字");
        // HasKey and not GetInt, because GetInt gives 0 for an absent key as well as for a stored
        // 0; only this shows that nothing was written.
        EXPECT_FALSE(game.prefs().HasKey("dataChangeName"));

        Rename(game, "小明");
        EXPECT_FALSE(game.HomePanel("name_panel")->visible());
        EXPECT_EQ(game.prefs().GetString(DataInfos::Player_Name), "小明");
        game.Seconds(0.5);
        EXPECT_EQ(rewards, 0) << "the first real rename is still the free one";
    }
}

TEST(FlowHome, TheRenamePanelOpensWithTheCurrentName) {
    FlowGame game;
    ui::GComponent* panel = game.HomePanel("name_panel");
    ui::GObject* input = game::FindChild(panel, "txt_name");
    // Planted so that the check proves opening the panel resets the field; a field that was empty
    // all along would pass without it.
    input->SetText("left over");
    game.Click(game.home(), "btn_name");
    EXPECT_EQ(input->text(), "") << "the placeholder name leaves the field to its prompt";
    Rename(game, "小明");
    input->SetText("left over");
    game.Click(game.home(), "btn_name");
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(input->text(), "小明");
}

TEST(FlowHome, RenamePanelLimitsTheLength) {
    FlowGame game;
    auto* input = game::FindChild(game.HomePanel("name_panel"), "txt_name")->asTextInput();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->maxLength(), game::kMaxPlayerNameLength);
    // The field's maximum and the saved result are checked separately: forty characters go in, and
    // exactly kMaxPlayerNameLength must reach the settings, whichever step cuts them.
    Rename(game, std::string(40, 'x'));
    EXPECT_EQ(game.prefs().GetString(DataInfos::Player_Name),
              std::string(game::kMaxPlayerNameLength, 'x'));
}

TEST(FlowHome, ANameWithTagsShowsAsTypedOnTheHomeScreenAndTheHeadBar) {
    // Within the name's 12 characters: an unclosed size tag that must not take effect.
    const std::string typed = "[size=99]红字";
    FlowGame game(7, [&](eng::Prefs& p) { p.SetString(DataInfos::Player_Name, typed); });
    std::string markup = HeadBarText(game.main());
    // 40 is the base size handed to the parser. Had the typed tag taken effect, the run would be
    // size 99 and its text would have lost "[size=99]".
    auto runs = ui::ParseMarkup(markup, eng::Color{1, 1, 1, 1}, 40);
    ASSERT_EQ(runs.size(), 1u);  // one run: the typed tags did not open a colour or a size
    EXPECT_EQ(runs[0].text, typed);
    EXPECT_FLOAT_EQ(runs[0].size, 40);

    auto label = game::FindText(game.home(), "txt_name")->runs();
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].text, typed);
    // Starting a match keeps the saved name as it was typed.
    game.Click(game.home(), "btn_game");
    EXPECT_EQ(game.prefs().GetString(DataInfos::Player_Name), typed);
}

TEST(FlowHome, PlayerNameLimitAndMarkup) {
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"小明", "小明"},
        {"abc\ndef\t", "abcdef"},
        {"一二三四五六七八九十一二三四", "一二三四五六七八九十一二"},
        {"ok\xE4\xB8", "ok"},  // cut inside a character
        {"", ""},
    };
    // The limit counts characters, not bytes: fourteen Chinese characters keep twelve, which is 36
    // bytes in UTF-8. Line breaks and tabs are dropped without a space in their place, and a
    // character missing its last byte goes entirely.
    for (const Case& c : cases) EXPECT_EQ(game::LimitPlayerName(c.typed), c.kept) << c.typed;

    for (const char* blank : {"", " ", "\t ", "\u3000", "\u00A0"})
        EXPECT_TRUE(game::IsBlankName(blank)) << blank;
    // One visible character is enough, whatever spaces surround it, and "0" is a name like any
    // other.
    for (const char* name : {"a", " a ", "\u3000明", "0"}) EXPECT_FALSE(game::IsBlankName(name));

    EXPECT_EQ(game::HeadBarMarkup("FF8800", "a"), "[color=#FF8800]a[/color]");
    // A colour that isn't plain hex falls back to white; copied in as it is, its bracket would
    // close the tag early. The line after checks the other half: a closing tag typed in a name
    // survives as text and does not end the colour.
    EXPECT_EQ(game::HeadBarMarkup("red]x", "a"), "[color=#FFFFFF]a[/color]");
    EXPECT_EQ(ui::StripMarkup(game::HeadBarMarkup("00FF00", "[/color]x")), "[/color]x");
}

TEST(Tips, StackAndRemoveThemselves) {
    FlowGame game;
    ui::GRoot* root = ui::GRoot::inst();
    // Tips are added to the same root that holds the home screen, so they are counted relative to
    // what is there already.
    int before = root->numChildren();
    game.main().OnSendTips("购买成功");
    game.main().OnSendTips("金币不足");
    ASSERT_EQ(root->numChildren(), before + 2);
    ui::GComponent* second = root->GetChildAt(root->numChildren() - 1)->asCom();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(game::FindChild(second, "title")->text(), "金币不足");
    EXPECT_EQ(second->sortingOrder(), 1);
    EXPECT_NEAR(second->x(), (root->width() - second->width()) * 0.5f, 0.5f);

    ui::Transition* life = second->GetTransition("t_noads");
    ASSERT_NE(life, nullptr);
    // The wait follows the transition's own length, plus a small margin, so retiming the animation
    // doesn't break the test. Both tips were sent together and both must be gone; `second` isn't
    // touched after the wait because the tip removes itself.
    float length = life->totalDuration();
    game.Seconds(length + 0.2);
    EXPECT_EQ(root->numChildren(), before);
}

TEST(FlowHome, ShopAndSettingsOpenTheSameWindowEachTime) {
    FlowGame game;
    game.Click(game.home(), "btn_set");
    game::SetUI* first = GameMainUI::gcom_setui.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isShowing());
    // Hidden in between, so the second click has to show the window again, and the unchanged
    // pointer shows that it was reused and not rebuilt.
    first->Hide();
    game.Click(game.home(), "btn_set");
    EXPECT_EQ(GameMainUI::gcom_setui.get(), first);
    EXPECT_TRUE(first->isShowing());
}

TEST(FlowHome, LoadingTheGameSceneAgainLeavesOneHomeScreen) {
    FlowGame game;
    ui::GComponent* first = game.home();
    game.engine.scenes().LoadScene(1);
    game.Frames(3);
    ASSERT_NE(GameMainUI::GetInstance(), nullptr);
    EXPECT_NE(game.home(), first);
    int homes = 0;
    // Each comparison adds 1 or 0. A disposed home screen still in the root's list doesn't count,
    // only live ones do.
    for (ui::GObject* child : ui::GRoot::inst()->GetChildren())
        homes += child->resourceURL() == "ui://TuoLuo/MainUI" && !child->isDisposed();
    EXPECT_EQ(homes, 1);
    game.Click(game.home(), "btn_game");  // the new controller answers
    EXPECT_FALSE(game.main().btn_game->visible());
}

}  // namespace
