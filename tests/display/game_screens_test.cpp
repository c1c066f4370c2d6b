// The game's own screens in a real 540 x 960 window, played with a fixed frame time and kept
// as screenshots (build/display_shots/game_*.png) to look at: the bigger-match announcement,
// a battle of five after hits, the shop strip and the home screen's shrink into battle.
#include <cmath>
#include <functional>
#include <sstream>

#include "display_fixture.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/projection.h"
#include "engine/render/renderer.h"
#include "game/autoplay/autoplay.h"
#include "game/battle/input_manager.h"
#include "game/data/data_engine.h"
#include "game/data/data_infos.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "game/ui/success_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/controller.h"
#include "uikit/list.h"
#include "uikit/root.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"
#include "uikit/text_input.h"
#include "uikit/world_panel.h"

namespace {

using game::DataInfos;
using game::GameMainUI;

constexpr int kW = 540, kH = 960;  // design units are twice these pixels

class GameScreensTest : public dt::DisplayTest {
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
        if (before) before(engine_->prefs());
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("Start"));
        ASSERT_TRUE(RunUntil([] { return GameMainUI::GetInstance() != nullptr; }, 1));
        Frames(2);
    }
    void TearDown() override {
        game::BindDataEngine(nullptr);
        stage_.reset();
        engine_.reset();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    GameMainUI& main() { return *GameMainUI::GetInstance(); }
    ui::GComponent* home() { return GameMainUI::gcom_main_ui.get(); }
    // A design-unit point of the root as screen pixels (y from the bottom).
    static eng::Vec3 Px(ui::Vec2 design) {
        float s = ui::GRoot::inst()->contentScaleFactor();
        return {design.x * s, kH - design.y * s, 0};
    }

    std::unique_ptr<ui::Stage> stage_;
};

TEST_F(GameScreensTest, AnnouncementIsAnOpaqueCardWithTheSentenceInLines) {
    OpenGame([](eng::Prefs& p) { p.SetInt(DataInfos::Player_level, 3); });
    main().OnShowMax();
    Frames(90);  // shown after a second
    ui::GComponent* card = game::FindCom(home(), "max_up");
    ASSERT_TRUE(card->visible());
    dt::Image img = Shoot("game_announcement");
    // Inside the card, off the text: white, whatever the 3D view behind it shows.
    ui::GObject* bg = card->GetChild("card");
    dt::Rgb corner = img.At(Px(bg->LocalToGlobal({40, bg->height() - 30})));
    EXPECT_GE(std::min({corner.r, corner.g, corner.b}), 245);
    // The sentence in lines of body text: more than one line's worth of rows with ink, and
    // far from the whole field (a sentence falling apart into a column of single glyphs,
    // shrunk to fit, fills it all).
    ui::GObject* n2 = card->GetChild("n2");
    int inkRows = 0;
    for (float y = 0; y < n2->height(); y += 4) {
        int ink = 0;
        for (float x = 0; x < n2->width(); x += 4)
            ink += img.At(Px(n2->LocalToGlobal({x, y}))).Sum() < 300;
        inkRows += ink > 3;
    }
    EXPECT_GT(inkRows * 4, 1.5 * 56) << "rows of the field with ink, in design units";
    EXPECT_LT(inkRows * 4, n2->height() * 0.6f) << "rows of the field with ink, in design units";
}

// Whether an enemy top in the match stands where `panel` is drawn on the screen.
bool EnemyUnder(const eng::ScreenProjector& projector, ui::WorldPanel* panel) {
    ui::GComponent* bar = panel->ui();
    eng::Mat4 m = panel->PanelToWorld();
    eng::Vec3 a = projector.Project(m.MultiplyPoint({0, 0, 0}));
    eng::Vec3 b = projector.Project(m.MultiplyPoint({bar->width(), bar->height(), 0}));
    for (const eng::Obj& enemy : GameMainUI::GetInstance()->enemy_list) {
        if (!enemy || !enemy->activeInHierarchy()) continue;
        eng::Vec3 e = projector.Project(enemy->transform().position());
        if (e.x >= std::min(a.x, b.x) && e.x <= std::max(a.x, b.x) && e.y >= std::min(a.y, b.y) &&
            e.y <= std::max(a.y, b.y))
            return true;
    }
    return false;
}

TEST_F(GameScreensTest, BattleOfFiveAfterHitsShowsEveryNameBarFacingTheCamera) {
    OpenGame([](eng::Prefs& p) {
        p.SetInt(DataInfos::Player_level, 9);
        p.SetString(DataInfos::Player_Name, "Rex");  // an unnamed top has no bar
    });
    ASSERT_EQ(engine_->prefs().GetInt("data_vibration_state"), 1);  // hits are counted
    // The bot presses start and steers into the nearest enemy until several hits are in.
    std::ostringstream out;
    game::Autoplay bot(*engine_, 1, out);
    auto inBattle = [] {
        auto* input = game::InputManager::GetInstance();
        return input && input->isBattle;
    };
    for (int f = 0; f < 60 * 30 && !inBattle(); ++f) bot.Step(), Frames(1);
    ASSERT_TRUE(inBattle());
    ASSERT_EQ(main().enemy_list.size(), 5u);
    uint64_t hitsBefore = engine_->haptics().count();
    for (int f = 0; f < 60 * 30 && engine_->haptics().count() < hitsBefore + 3 && inBattle(); ++f)
        bot.Step(), Frames(1);
    EXPECT_GE(engine_->haptics().count(), hitsBefore + 3);
    // Hits spin the tops; give each a turn of its own on top of what physics did.
    float yaw = 37;
    for (const eng::Obj& enemy : main().enemy_list) {
        if (!enemy || !enemy->activeInHierarchy()) continue;
        enemy->transform().SetRotation(enemy->transform().rotation() * eng::Quat::Euler(0, yaw, 0));
        yaw += 71;
    }
    Frames(1);
    dt::Image img = Shoot("game_battle");
    eng::Camera* cam = engine_->renderer().mainCamera();
    ASSERT_NE(cam, nullptr);
    const eng::ScreenProjector projector(cam->view(), kW, kH);
    int bars = 0;
    for (ui::WorldPanel* panel : engine_->world().FindActive<ui::WorldPanel>()) {
        ui::GComponent* bar = panel->ui();
        // Near the left end of the dark pill, beside the name.
        eng::Vec3 at = projector.Project(
            panel->PanelToWorld().MultiplyPoint({bar->height() * 0.5f, bar->height() * 0.5f, 0}));
        if (at.x < 0 || at.x >= kW || at.y < 0 || at.y >= kH) continue;
        SCOPED_TRACE(panel->gameObject().transform().parent()->name());
        ++bars;
        if (bar->alpha() < 1) {
            // The player's own bar over an enemy lets that enemy show through instead.
            EXPECT_EQ(panel->gameObject().transform().parent(), main().player);
            EXPECT_TRUE(EnemyUnder(projector, panel));
            continue;
        }
        EXPECT_LT(img.At(at).Sum(), 3 * 110);
    }
    EXPECT_GE(bars, 2);  // the player and one enemy at least: the camera follows the player
}

TEST_F(GameScreensTest, ShopStripShowsLockedTopsAsSilhouettesOnTheirBadges) {
    OpenGame([](eng::Prefs& p) {
        p.SetInt(DataInfos::ShopKey(2), 1);
        p.SetInt(DataInfos::ShopKey(3), 2);
        p.SetInt(DataInfos::TuoLuoSelect, 2);
    });
    main().OnSelectTuoLuo();
    Frames(5);
    auto* list = game::FindChild(GameMainUI::gcom_selectui->contentPane(), "list_shop")->asList();
    dt::Image img = Shoot("game_shop");
    int locked = 0, owned = 0;
    for (ui::GObject* item : list->GetChildren()) {
        int index = list->ChildIndexToItemIndex(list->GetChildIndex(item));
        ui::GObject* icon = item->asCom()->GetChild("icon");
        ui::Vec2 c = icon->LocalToGlobal({icon->width() * 0.5f, icon->height() * 0.57f});
        if (c.x < 0 || c.x > 1080) continue;
        SCOPED_TRACE(index);
        dt::Rgb body = img.At(Px(c));
        // The badge between the figure and its coloured rim.
        dt::Rgb badge =
            img.At(Px(icon->LocalToGlobal({icon->width() * 0.5f, icon->height() * 0.1f})));
        EXPECT_GT(badge.Sum(), 3 * 190) << "the badge stays light";
        if (index >= 3) {
            EXPECT_LT(body.Sum(), 3 * 60) << "a locked top is a dark figure";
            ++locked;
        } else {
            EXPECT_GT(body.Sum(), 3 * 90) << "an owned top keeps its colours";
            ++owned;
        }
    }
    EXPECT_GE(locked, 2);
    EXPECT_EQ(owned, 3);
}

TEST_F(GameScreensTest, HomeScreenShrinksAboutTheMiddleOfTheScreen) {
    OpenGame({});
    game::FindButton(home(), "btn_game")->FireClick();
    ASSERT_TRUE(RunUntil([&] { return home()->scaleX() < 0.55f; }, 10));
    dt::Image img = Shoot("game_home_shrink");
    ui::GRoot* root = ui::GRoot::inst();
    ui::Vec2 mid = home()->LocalToGlobal({home()->width() * 0.5f, home()->height() * 0.5f});
    EXPECT_NEAR(mid.x, root->width() * 0.5f, 2);
    EXPECT_NEAR(mid.y, root->height() * 0.5f, 2);
    // The matchmaking text sits in the middle of the screen, not in a corner.
    ui::GObject* pipei = game::FindChild(home(), "txt_pipei");
    ui::Vec2 p = pipei->LocalToGlobal({pipei->width() * 0.5f, pipei->height() * 0.5f});
    EXPECT_NEAR(p.x, root->width() * 0.5f, 60);
    EXPECT_GT(img.width, 0);
}

TEST_F(GameScreensTest, RenameFieldTakesATapAndBlinksItsCaret) {
    OpenGame({});
    Frames(120);  // the top has landed
    game::FindButton(home(), "btn_name")->FireClick();
    Frames(2);
    ui::GComponent* panel = game::FindCom(home(), "name_panel");
    ui::GObject* field = game::FindChild(panel, "txt_name");
    ui::GObject* card = panel->GetChild("card");
    ui::Vec2 c = field->LocalToGlobal({field->width() * 0.5f, field->height() * 0.5f});
    eng::Vec3 px = Px(c);
    uint64_t f = engine_->time().frameCount;
    engine_->script().Press(f, {px.x, px.y});
    engine_->script().Release(f + 1, {px.x, px.y});
    Frames(3);
    ASSERT_TRUE(field->asTextInput()->focused());
    // Over a second the field's pixels change (the caret comes and goes); the rest of the
    // card stays as it is.
    auto count = [&](const dt::Image& a, const dt::Image& b, bool inside) {
        int n = 0;
        ui::Vec2 p0 = field->LocalToGlobal({0, 0}), p1 = field->LocalToGlobal(field->size());
        ui::Vec2 c0 = card->LocalToGlobal({0, 0}), c1 = card->LocalToGlobal(card->size());
        for (int y = 0; y < kH; y += 1)
            for (int x = 0; x < kW; x += 1) {
                float dx = static_cast<float>(x) * 2.f, dy = static_cast<float>(kH - 1 - y) * 2.f;
                bool in = dx >= p0.x && dx <= p1.x && dy >= p0.y && dy <= p1.y;
                bool onCard = dx >= c0.x && dx <= c1.x && dy >= c0.y && dy <= c1.y;
                if (in != inside || !onCard) continue;
                dt::Rgb u = a.At(x, y), v = b.At(x, y);
                n += std::abs(u.Sum() - v.Sum()) > 60;
            }
        return n;
    };
    dt::Image first = Shoot("game_rename_caret_a");
    Frames(36);  // 0.6 s later the blink is in its other half
    dt::Image second = Shoot("game_rename_caret_b");
    EXPECT_GT(count(first, second, true), 20);
    EXPECT_LT(count(first, second, false), 10) << "changed pixels on the card off the field";
}

// Every screen in English, kept as build/display_shots/en_*.png to look at: each draws its
// texts with the font (no glyph missing) and a label of each shows ink in its field.
TEST_F(GameScreensTest, EnglishScreensDrawTheirTextsWithTheFont) {
    OpenGame(
        [](eng::Prefs& p) {
            p.SetInt(DataInfos::Player_level, 3);
            p.SetInt(DataInfos::Player_total_gold, 12500);
        },
        "en");
    Frames(60);
    // Pixels of the field unlike its top-left corner: glyphs drawn there.
    auto ink = [&](const dt::Image& img, ui::GObject* field) {
        ui::Vec2 p0 = field->LocalToGlobal({0, 0}), p1 = field->LocalToGlobal(field->size());
        dt::Rgb corner = img.At(Px(p0 + ui::Vec2{2, 2}));
        int n = 0;
        for (float y = p0.y; y < p1.y; y += 2)
            for (float x = p0.x; x < p1.x; x += 2)
                n += std::abs(img.At(Px({x, y})).Sum() - corner.Sum()) > 150;
        return n;
    };
    auto shot = [&](const char* name, ui::GObject* label) {
        SCOPED_TRACE(name);
        Frames(2);
        dt::Image img = Shoot(std::string("en_") + name);
        EXPECT_FALSE(stage_->missedGlyphs());
        ASSERT_NE(label, nullptr);
        EXPECT_GT(ink(img, label), 10) << label->name() << " \"" << label->text() << "\"";
    };
    shot("home", game::FindButton(home(), "btn_game")->GetTextField());
    game::FindButton(home(), "btn_name")->FireClick();
    shot("rename", game::FindChild(home(), "caption"));
    game::FindCom(home(), "name_panel")->SetVisible(false);

    main().OnSet();
    shot("settings", game::FindChild(GameMainUI::gcom_setui->contentPane(), "lbl_language"));
    GameMainUI::gcom_setui->Hide();

    main().OnSelectTuoLuo();
    main().OnSendTips("Not enough gold");
    Frames(20);
    shot("shop_tip", game::FindChild(GameMainUI::gcom_selectui->contentPane(), "lbl_hzl"));
    GameMainUI::gcom_selectui->Hide();
    Frames(120);  // the tip has gone

    ui::GComponent* offer = game::FindCom(home(), "teshu_ui");
    game::FindText(offer, "decs")->SetTextId("skill.hzl");
    offer->GetController("c1")->SetSelectedIndex(1);
    offer->SetVisible(true);
    shot("skill_offer", game::FindChild(offer, "decs"));
    offer->SetVisible(false);

    main().OnShowMax();
    Frames(70);
    shot("announcement", game::FindChild(home(), "n2"));
    game::FindCom(home(), "max_up")->SetVisible(false);

    game::FindButton(home(), "btn_game")->FireClick();
    Frames(50);
    shot("matchmaking", game::FindChild(home(), "txt_jiaru"));
    auto inBattle = [] {
        auto* input = game::InputManager::GetInstance();
        return input && input->isBattle;
    };
    ASSERT_TRUE(RunUntil(inBattle, 20));
    Frames(30);
    shot("battle", game::FindChild(GameMainUI::gcom_battleui->contentPane(), "txt_duishou"));

    main().fire_enemy_number = 3;
    GameMainUI::EnsureSuccessUI()->Show();
    shot("victory", game::FindChild(GameMainUI::gcom_successui->contentPane(), "label1"));
    GameMainUI::gcom_successui->Hide();
    GameMainUI::EnsureFailedUI()->Show();
    shot("defeat", game::FindChild(GameMainUI::gcom_failedui->contentPane(), "btn_ads"));
}

}  // namespace
