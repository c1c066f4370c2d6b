// What a player reads in battle, in a real 540 x 960 window, kept as screenshots
// (build/display_shots/battle_*.png): the first battle's drag hint and an edge marker, the
// player's ring among tops of its own colour, the skill offers and the active skill's badge,
// the name bars through matchmaking and the flight in, and the pause panel.
#include <functional>
#include <set>
#include <string>

#include "display_fixture.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "game/battle/input_manager.h"
#include "game/data/data_engine.h"
#include "game/data/data_infos.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/battle_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/loader.h"
#include "uikit/root.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"

namespace {

using game::DataInfos;
using game::GameMainUI;

// Px flips y with kH and the ring test projects with both, so the window must open at exactly this
// size or every pixel is sampled in the wrong place.
constexpr int kW = 540, kH = 960;

// False while no input manager exists yet, so RunUntil can poll it from before the battle is set
// up.
bool InBattle() {
    auto* input = game::InputManager::GetInstance();
    return input && input->isBattle;
}

// Call OpenGame first in each test: main(), home() and hud() dereference objects reached through
// GameMainUI, which OpenGame waits for. Frames then move the game on, Shoot gives the image, and
// Px turns layout positions into the pixels to sample.
class BattleScreensTest : public dt::DisplayTest {
protected:
    void OpenGame(const std::function<void(eng::Prefs&)>& before, const char* language = "") {
        eng::WindowOptions options;
        options.width = kW;
        options.height = kH;
        options.hidden = true;
        options.vsync = false;
        eng::Drivers drivers;
        std::string error;
        ASSERT_TRUE(eng::MakeWindowedDrivers(options, &drivers, &error)) << error;
        eng::EngineConfig config;
        config.headless = false;
        config.assetsDir = TUOLUO_ASSETS_DIR;
        config.seed = 7;
        config.language = language;
        engine_ = std::make_unique<eng::Engine>(config, std::move(drivers));
        engine_->renderDevice()->KeepFrames(true);
        stage_ = std::make_unique<ui::Stage>(*engine_);
        game::RegisterGame(*engine_);
        game::BindDataEngine(engine_.get());
        // Runs once the engine has its prefs but before the Start scene loads, so the scene finds
        // the saved values already in place. An empty function, as from OpenGame({}), is skipped.
        if (before) before(engine_->prefs());
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("Start"));
        ASSERT_TRUE(RunUntil([] { return GameMainUI::GetInstance() != nullptr; }, 1));
        Frames(2);
    }
    // The data engine is unbound while the engine it points to still exists, and the stage goes
    // before the engine it was built on. Running this twice does no harm to the pointers:
    // resetting an empty one does nothing.
    void TearDown() override {
        game::BindDataEngine(nullptr);
        stage_.reset();
        engine_.reset();
    }
    // Time is counted in frames, 60 to the second, not by the clock. The condition is checked
    // before each frame and once more after the last: 1 second gives up to 60 frames and 61
    // checks, and a condition that already holds costs no frame.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Allows up to 1800 frames for matchmaking and the flight in.
    bool StartBattle() {
        game::FindButton(home(), "btn_game")->FireClick();
        return RunUntil(InBattle, 30);
    }
    GameMainUI& main() { return *GameMainUI::GetInstance(); }
    ui::GComponent* home() { return GameMainUI::gcom_main_ui.get(); }
    ui::GComponent* hud() { return GameMainUI::gcom_battleui->contentPane(); }
    // Layout y runs down from the top, pixel y up from the bottom. At a scale of 0.5, design point
    // (540, 480) becomes pixel (270, 960 - 240) = (270, 720).
    static eng::Vec3 Px(ui::Vec2 design) {
        float s = ui::GRoot::inst()->contentScaleFactor();
        return {design.x * s, kH - design.y * s, 0};
    }
    // The middle of a child, as screen pixels.
    static eng::Vec3 Mid(ui::GObject* o) {
        return Px(o->LocalToGlobal({o->width() / 2, o->height() / 2}));
    }

    std::unique_ptr<ui::Stage> stage_;
};

TEST_F(BattleScreensTest, FirstBattleShowsTheDragHintAndAMarkerForAnEnemyOutOfView) {
    // No prefs are written, so Guide_tuodong stays unset; the tests that set it to 1 are not after
    // the drag hint.
    OpenGame({});
    ASSERT_TRUE(StartBattle());
    eng::Vec3 p = main().player->transform().position();
    main().enemy_list[0]->transform().SetPosition(p + eng::Vec3{3.5f, 0, 1.0f});
    Frames(40);
    ASSERT_TRUE(GameMainUI::gcom_battleui->dragHintShown());
    ASSERT_GE(GameMainUI::gcom_battleui->edgeMarkersShown(), 1);
    dt::Image img = Shoot("battle_first_hint");
    ui::GObject* marker = game::FindCom(hud(), "markers")->GetChildAt(0);
    dt::Rgb c = img.At(Px(marker->LocalToGlobal({36, 14})));  // the red ring, above the dot
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 140);
    ui::GObject* hand = game::FindChild(game::FindCom(hud(), "n5"), "hand");
    EXPECT_GT(hand->alpha(), 0.f);
}

TEST_F(BattleScreensTest, ThePlayersRingStandsOutAmongTopsOfItsOwnColour) {
    OpenGame([](eng::Prefs& p) {
        p.SetInt(DataInfos::Player_level, 9);
        p.SetInt(DataInfos::Guide_tuodong, 1);
        p.SetInt(DataInfos::ShopKey(3), 1);  // green, as two of this match's enemies
        p.SetInt(DataInfos::TuoLuoSelect, 3);
    });
    ASSERT_TRUE(StartBattle());
    // Enemies round the player, as close as a crowd gets.
    eng::Vec3 p = main().player->transform().position();
    const eng::Vec3 around[] = {
        {-0.8f, 0, -0.5f}, {0.8f, 0, -0.5f}, {-0.8f, 0, 0.6f}, {0.8f, 0, 0.6f}, {0, 0, 1.1f}};
    // The bound of 5 is the number of offsets in around; a match with fewer enemies places just
    // those.
    for (size_t i = 0; i < main().enemy_list.size() && i < 5; ++i)
        main().enemy_list[i]->transform().SetPosition(p + around[i]);
    Frames(40);  // the trails of the jump fade
    // Read again because the player may have moved during the 40 frames, and the ring is looked
    // for around where it stands now.
    p = main().player->transform().position();
    dt::Image img = Shoot("battle_player_ring");
    eng::Camera* cam = engine_->renderer().mainCamera();
    // On the ring, beside the player's top: cyan.
    eng::Vec3 ring = cam->WorldToScreenPoint(p + eng::Vec3{0.225f, 0.03f, 0}, kW, kH);
    // Tries 15 pixels along one row, from 14 left to 14 right of the projected point, since the
    // thin ring may land a little to either side. One cyan hit is enough.
    int cyan = 0;
    for (int dx = -14; dx <= 14; dx += 2) {
        dt::Rgb c = img.At(static_cast<int>(ring.x) + dx, static_cast<int>(ring.y));
        cyan += c.b > 200 && c.g > 180 && c.r < 120;
    }
    EXPECT_GT(cyan, 0);
}

TEST_F(BattleScreensTest, EachSkillOfferShowsItsOwnIconAndTheBattleItsBadge) {
    OpenGame({}, "zh");
    ui::GComponent* offer = game::FindCom(home(), "teshu_ui");
    std::set<std::string> shot;
    // Keeps asking for offers until three different icons have been seen, with 300 tries as the
    // limit. Hiding the panel first means that if it is visible afterwards, this very call showed
    // it; a call that shows nothing, or an icon already shot, just uses up a try.
    for (int i = 0; i < 300 && shot.size() < 3; ++i) {
        offer->SetVisible(false);
        main().ShowTeShuUI();
        if (!offer->visible()) continue;
        std::string url = game::FindChild(offer, "skill_icon")->asLoader()->url();
        if (!shot.insert(url).second) continue;
        Frames(2);
        // The last three characters of the url tell the shots apart, so a url needs at least
        // three.
        dt::Image img = Shoot("battle_skill_offer_" + url.substr(url.size() - 3));
        // The skill's icon is drawn, in its own colours, over the top's badge.
        ui::GObject* icon = game::FindChild(offer, "skill_icon");
        dt::Rgb c = img.At(Px(icon->LocalToGlobal({icon->width() * 0.2f, icon->height() / 2})));
        // The limit is 705 over the three channels, so a nearly white pixel, such as 240 in each,
        // fails.
        EXPECT_LT(c.Sum(), 3 * 235) << url;
    }
    ASSERT_EQ(shot.size(), 3u);
    offer->SetVisible(false);

    // Set directly in place of accepting an offer, and before the battle starts, so the badge is
    // there to check.
    main().isSkill_tj = true;
    ASSERT_TRUE(StartBattle());
    Frames(2);
    ui::GComponent* badge = game::FindCom(hud(), "skill_badge");
    ASSERT_TRUE(badge->visible());
    dt::Image img = Shoot("battle_skill_badge");
    dt::Rgb bg = img.At(Px(badge->LocalToGlobal({badge->width() - 12, badge->height() / 2})));
    EXPECT_TRUE(bg.b > bg.g + 60 && bg.r > bg.g) << "the badge's purple";
}

TEST_F(BattleScreensTest, NameBarsReadThroughMatchmakingAndTheFlightIn) {
    OpenGame([](eng::Prefs& p) {
        p.SetInt(DataInfos::Player_level, 6);
        p.SetString(DataInfos::Player_Name, "陀螺王");
    });
    game::FindButton(home(), "btn_game")->FireClick();
    Frames(60 * 2 + 10);  // four joined
    Shoot("battle_plates_matchmaking");
    // The home screen hiding marks the end of matchmaking. The shot 30 frames later must still
    // come before the battle begins, which the InBattle check confirms; the name bars themselves
    // are judged by eye from the two shots.
    ASSERT_TRUE(RunUntil([] { return !GameMainUI::gcom_main_ui->visible(); }, 10));
    Frames(30);  // half way down
    ASSERT_FALSE(InBattle());
    Shoot("battle_plates_flight");
    EXPECT_TRUE(RunUntil(InBattle, 5));
}

TEST_F(BattleScreensTest, ThePausePanelIsACardOverTheHeldBattle) {
    for (const char* language : {"zh", "en"}) {
        SCOPED_TRACE(language);
        OpenGame([](eng::Prefs& p) { p.SetInt(DataInfos::Guide_tuodong, 1); }, language);
        ASSERT_TRUE(StartBattle());
        game::FindButton(hud(), "btn_pause")->FireClick();
        Frames(3);
        ASSERT_TRUE(main().isPaused());
        dt::Image img = Shoot(std::string("battle_pause_") + language);
        ui::GComponent* panel = game::FindCom(hud(), "pause_panel");
        ui::GObject* card = game::FindChild(panel, "card");
        dt::Rgb inCard = img.At(Px(card->LocalToGlobal({30, card->height() - 30})));
        EXPECT_GE(std::min({inCard.r, inCard.g, inCard.b}), 235);
        dt::Rgb resume = img.At(Mid(game::FindChild(panel, "btn_resume")));
        EXPECT_TRUE(resume.r > 200 && resume.g > 170 && resume.b < 120) << "the yellow button";
        // Called by hand so the next language starts with nothing left over: otherwise OpenGame
        // would replace the engine while the old stage still refers to it. The test framework
        // calls it once more after the loop.
        TearDown();
    }
}

}  // namespace
