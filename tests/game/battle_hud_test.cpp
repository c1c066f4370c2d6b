// What the battle HUD tells a player: markers on the edge for enemies out of view, the
// player's own ring, the first-drag hint, each skill's look and the active skill's badge, and
// counts that are this match's from the first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "engine/haptics/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "game/autoplay/autoplay.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/lang/strings.h"
#include "game/ui/battle_ui.h"
#include "game/ui/edge_markers.h"
#include "tests/game/flow_game.h"
#include "uikit/loader.h"

namespace {

using flowtest::FlowGame;
using flowtest::InBattle;
using game::DataInfos;
using game::GameMainUI;

// Clicks the home screen's game button and runs frames until InBattle holds or the limit of 30 is
// reached. The result is false when no battle came, so callers wrap it in ASSERT_TRUE before they
// touch the HUD or the enemies.
bool StartBattle(FlowGame& game) {
    game.Click(game.home(), "btn_game");
    return game.RunUntil(InBattle, 30);
}

// Reads the static pointer afresh at each call, so a test that makes a second FlowGame gets
// whichever HUD the pointer names at that moment. It must be set before the call, since it is
// dereferenced unchecked.
game::BattleUI& Hud() {
    return *GameMainUI::gcom_battleui;
}

// The expected spots lie where a ray from the view's centre meets the view shrunk by the margin of
// 50. For the point (-1000, 3000) the ray from (540, 960) is (-1540, 2040); the left side is 490
// away and the bottom 910, so the scale is the smaller of 490/1540 and 910/2040, about 0.318. That
// gives x = 50 and y = 960 + 649.09 = 1609.09.
TEST(EdgeMarkerPlacement, SitsOnTheSafeEdgeTowardsTheTopOrNowhere) {
    const game::ViewRect full{0, 0, 1080, 1920};
    const game::ViewRect notched{0, 66, 1080, 1800};  // a notch takes the top 66
    struct Case {
        const char* what;
        game::ViewRect view;
        eng::Vec2 point;
        // A point behind the camera projects mirrored through the centre: (640, 960) looks 100 to
        // the right, so its marker belongs on the left edge at x = 50, turned 180 degrees.
        bool behind;
        bool shown;
        eng::Vec2 at;
        // Zero points right and y grows downwards, so -90 is up and 90 is down.
        float degrees;
    };
    const Case cases[] = {
        {"in view", full, {500, 900}, false, false, {}, 0},
        {"far right", full, {3000, 960}, false, true, {1030, 960}, 0},
        {"above", full, {540, -500}, false, true, {540, 50}, -90},
        {"below left, nearer the side", full, {-1000, 3000}, false, true, {50, 1609.09f}, 127.05f},
        {"behind the camera: mirrored", full, {640, 960}, true, true, {50, 960}, 180},
        {"under the notch", notched, {540, 30}, false, true, {540, 116}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::EdgePlacement p = game::PlaceEdgeMarker(c.point, c.behind, c.view, 50);
        ASSERT_EQ(p.shown, c.shown);
        // A hidden marker's position and angle are not part of the contract, so they go unchecked.
        if (!c.shown) continue;
        EXPECT_NEAR(p.at.x, c.at.x, 0.5f);
        EXPECT_NEAR(p.at.y, c.at.y, 0.5f);
        // The remainder folds the difference into -180..180, so -180 and 180 count as the same
        // direction.
        float turn = std::remainder(p.degrees - c.degrees, 360.f);
        EXPECT_NEAR(turn, 0, 0.1f) << p.degrees;
    }
}

// Moves the two enemies around the player's first position and reads the marker count after each
// move, then takes one enemy out of the match and finally ends the battle.
TEST(EdgeMarkers, FollowEachEnemyOutOfViewAndGoWhenInViewOrOutOfTheMatch) {
    FlowGame game;
    ASSERT_TRUE(StartBattle(game));
    std::vector<eng::Obj>& enemies = game.main().enemy_list;
    ASSERT_EQ(enemies.size(), 2u);
    eng::Vec3 p = game.main().player->transform().position();
    // The extra frame lets the HUD place its markers anew; without it the checks would read the
    // layout from before the move.
    auto place = [&](size_t i, eng::Vec3 offset) {
        enemies[i]->transform().SetPosition(p + offset);
        game.Frames(1);
    };
    place(0, {0.4f, 0, 0.4f});
    place(1, {-0.4f, 0, 0.4f});
    EXPECT_EQ(Hud().edgeMarkersShown(), 0) << "both in view";

    place(0, {30, 0, 0});
    ASSERT_EQ(Hud().edgeMarkersShown(), 1);
    ui::GComponent* layer = game::FindCom(Hud().contentPane(), "markers");
    ui::GObject* marker = layer->GetChildAt(0);
    ASSERT_TRUE(marker->visible());
    EXPECT_NEAR(marker->rotation(), 0, 10) << "points right, at the enemy";
    // The rotation alone would pass for a marker drawn anywhere, so its place in the right fifth
    // of the layer is checked too.
    EXPECT_GT(marker->x(), layer->width() * 0.8f);

    place(1, {0, 0, -30});  // towards the camera: below the bottom edge
    ASSERT_EQ(Hud().edgeMarkersShown(), 2);
    EXPECT_NEAR(layer->GetChildAt(1)->rotation(), 90, 10) << "points down";

    enemies[0]->SetActive(false);  // out of the match
    game.Frames(1);
    EXPECT_EQ(Hud().edgeMarkersShown(), 1);
    // Either of the two marker objects may serve the enemy that is left, so the test asks only
    // that they are not both visible.
    EXPECT_FALSE(marker->visible() && layer->GetChildAt(1)->visible());

    // The second enemy is still active and out of view here, so only the end of the battle can
    // take its marker away.
    game::InputManager::GetInstance()->isBattle = false;  // the match is over
    game.Frames(1);
    EXPECT_EQ(Hud().edgeMarkersShown(), 0);
}

// An empty name stands for a player who never saved one: the key is then left out of the prefs
// altogether, and the ring must appear all the same.
TEST(PlayerRing, MarksThePlayersTopAloneInItsTrailColourNamedOrNot) {
    for (const char* name : {"", "陀螺王"}) {
        SCOPED_TRACE(name);
        FlowGame game(7, [&](eng::Prefs& p) {
            if (*name) p.SetString(DataInfos::Player_Name, name);
        });
        ASSERT_TRUE(StartBattle(game));
        // Searches only the top's direct children and gives null when none is called PlayerRing,
        // which is the answer expected for the enemies.
        auto ringOf = [](const eng::Obj& top) -> eng::MeshRenderer* {
            for (const eng::Obj& child : top->transform().children())
                if (child && child->name() == "PlayerRing")
                    return child->GetComponent<eng::MeshRenderer>();
            return nullptr;
        };
        eng::MeshRenderer* ring = ringOf(game.main().player);
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->gameObject().activeInHierarchy());
        EXPECT_EQ(ring->mesh, eng::Primitive::Torus);
        // Cyan as the player's trail: blue and green well over red.
        EXPECT_GT(ring->color.g, ring->color.r + 0.5f);
        EXPECT_GT(ring->color.b, ring->color.r + 0.5f);
        for (const eng::Obj& enemy : game.main().enemy_list) EXPECT_EQ(ringOf(enemy), nullptr);
    }
}

// The saved guide key, not the HUD, carries "never again" from one game to the next, so the key is
// checked beside the hint at each stage.
TEST(DragHint, ShowsInBattleUntilTheFirstDragAndNeverAgain) {
    FlowGame game;
    ASSERT_FALSE(game.prefs().HasKey(DataInfos::Guide_tuodong));
    ASSERT_TRUE(StartBattle(game));
    game.Frames(1);
    EXPECT_TRUE(Hud().dragHintShown());

    // Script events are queued by absolute frame number, so the current count is the base. The
    // pointer moves by (2, 1) pixels here, and five frames run past the release at f + 3.
    uint64_t f = game.engine.time().frameCount;
    game.engine.script().Press(f, {270, 480});
    game.engine.script().Release(f + 3, {272, 481});  // a tap is no drag
    game.Frames(5);
    EXPECT_TRUE(Hud().dragHintShown());
    EXPECT_FALSE(game.prefs().HasKey(DataInfos::Guide_tuodong));

    // The count is read again because frames have passed since the tap. This drag covers 120
    // pixels, and both the hint and the saved key must react to it.
    f = game.engine.time().frameCount;
    game.engine.script().Press(f, {270, 480});
    game.engine.script().Move(f + 2, {270, 600});
    game.engine.script().Release(f + 4, {270, 600});
    game.Frames(6);
    EXPECT_FALSE(Hud().dragHintShown());
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Guide_tuodong), 1);

    FlowGame later(7, [](eng::Prefs& p) { p.SetInt(DataInfos::Guide_tuodong, 1); });
    ASSERT_TRUE(StartBattle(later));
    // Half a second at 60 frames a second, so a hint that came up a little late would still be
    // caught.
    later.Frames(30);
    EXPECT_FALSE(Hud().dragHintShown());
}

// Draws offers until all three skills have been seen, compares their icons and lines, then starts
// a battle with one skill on to check its badge.
TEST(SkillLooks, EachOfferHasItsOwnIconAndLineAndTheBattleShowsTheActiveOnesBadge) {
    FlowGame game;
    ui::GComponent* offer = game.HomePanel("teshu_ui");
    std::set<std::string> icons, lines, names;
    // Which skill an offer shows varies from call to call, so the loop repeats until three names
    // are known; the cap of 300 turns a missing skill into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 300 && names.size() < 3; ++i) {
        // Hidden first, so that being visible afterwards proves this very call opened the offer. A
        // call may also leave it closed, and that round is skipped.
        offer->SetVisible(false);
        game.main().ShowTeShuUI();
        if (!offer->visible()) continue;
        std::string name = game::FindText(offer, "decs")->text();
        std::string line = game::FindText(offer, "skill_desc")->text();
        EXPECT_FALSE(line.empty()) << name;
        EXPECT_NE(line, name);
        // Icon and line are stored only when a name is new. With three names, a set of fewer than
        // three icons or lines means two skills share one.
        if (names.insert(name).second) {
            icons.insert(game::FindLoader(offer, "skill_icon")->url());
            lines.insert(line);
        }
    }
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(icons.size(), 3u) << "one icon per skill";
    EXPECT_EQ(lines.size(), 3u) << "one line per skill";
    offer->SetVisible(false);

    // The flag is set directly, so the battle starts with a known skill whatever the offers above
    // drew.
    game.main().isSkill_hzl = true;
    ASSERT_TRUE(StartBattle(game));
    ui::GComponent* badge = game::FindCom(Hud().contentPane(), "skill_badge");
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(game::FindLoader(badge, "icon")->url(), "ui://TuoLuo/sk2");
    EXPECT_EQ(game::FindText(badge, "title")->text(), "最小后坐力");

    // The badge is checked after a fresh Show, with the flag cleared while the HUD was hidden.
    Hud().Hide();
    game.main().isSkill_hzl = false;
    Hud().Show();
    EXPECT_FALSE(badge->visible()) << "no skill, no badge";
}

TEST(BattleHud, ShowsThisMatchsCountsFromItsFirstFrameAndNoStaleJoinLine) {
    FlowGame game;
    GameMainUI& main = game.main();
    // These counts of another match are shown once so that the HUD holds old texts, which the next
    // Show has to replace.
    main.enemy_total_number = 7;
    main.fire_enemy_number = 3;
    game::BattleUI* hud = GameMainUI::EnsureBattleUI();
    hud->Show();
    hud->Hide();
    main.enemy_total_number = 2;
    main.fire_enemy_number = 0;
    // No frame runs between this call and the checks, so Show itself must write the counts.
    hud->Show();  // drawn at the end of this frame, before any frame step
    EXPECT_EQ(hud->txt_duishou->text(), "敌人：2");
    EXPECT_EQ(hud->txt_jisha->text(), "击杀：0");
    hud->Hide();

    // The last match left its "fight" line on the matchmaking panel.
    ui::GComponent* panel = game.HomePanel("battle");
    game::FindText(panel, "txt_jiaru")->SetTextId("match.start");
    game.Click(game.home(), "btn_game");
    EXPECT_EQ(game::FindText(panel, "txt_pipei")->text(), "正在匹配0/2");
    EXPECT_EQ(game::FindText(panel, "txt_jiaru")->text(), "");
    // The line must be empty only at the start; after 0.6 seconds of matchmaking it has to carry
    // text again.
    game.Seconds(0.6);
    EXPECT_NE(game::FindText(panel, "txt_jiaru")->text(), "");
}

// Hits still write their diagnostics, but not the line of bare "=" signs that said nothing.
TEST(BattleLog, HitsLeaveNoEmptyMarkerLines) {
    FlowGame game(31);
    std::ostringstream out;
    game::Autoplay bot(game.engine, 1, out);
    // The haptics count serves as the measure of hits, taken as a difference from its value before
    // the bot plays.
    uint64_t hits = game.engine.haptics().count();
    // At most 3600 frames, a minute of play at 60 a second, so a bot that never hits anything ends
    // in the assertion below and not in a hang.
    for (int f = 0; f < 60 * 60 && game.engine.haptics().count() < hits + 3; ++f) {
        bot.Step();
        game.Frames(1);
    }
    // Without real hits the log scan would pass on lines that prove nothing.
    ASSERT_GE(game.engine.haptics().count(), hits + 3) << "three hits at least";
    for (const auto& line : game.log.lines())
        EXPECT_EQ(line.text.find("sss==="), std::string::npos);
}

}  // namespace
