// Every screen of the shipped UI package on phones, tablets and windows of other shapes than
// the 1080 x 1920 design, with and without a notch: edge bars keep their margin from the safe
// edge, cards stay centred in the safe area, dark layers cover the whole screen, and nothing
// leaves the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/drivers/null/null_platform.h"
#include "engine/runtime/engine.h"
#include "uikit/component.h"
#include "uikit/list.h"
#include "uikit/package.h"
#include "uikit/root.h"
#include "uikit/stage.h"
#include "uikit/window.h"

namespace {

constexpr float kEps = 0.6f;  // design units

struct Box {
    float x0, y0, x1, y1;
};

// Where an object is on the screen (root coordinates), whatever its scale or rotation.
Box ScreenBox(const ui::GObject* o) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (ui::Vec2 c : {ui::Vec2{0, 0}, ui::Vec2{o->width(), 0}, ui::Vec2{0, o->height()},
                       ui::Vec2{o->width(), o->height()}}) {
        ui::Vec2 g = o->LocalToGlobal(c);
        b.x0 = std::min(b.x0, g.x), b.y0 = std::min(b.y0, g.y);
        b.x1 = std::max(b.x1, g.x), b.y1 = std::max(b.y1, g.y);
    }
    return b;
}

struct ScreenShape {
    int w, h;
    eng::EdgeInsets safe;  // pixels
    const char* what;
};

const ScreenShape kShapes[] = {
    {1080, 1920, {}, "9:16 phone"},
    {1080, 2340, {}, "9:19.5 phone"},
    {1080, 2520, {}, "9:21 phone"},
    {1536, 2048, {}, "3:4 tablet"},
    {540, 960, {}, "default desktop window"},
    {1280, 720, {}, "landscape desktop window"},
    {1080, 2340, {132, 0, 102, 0}, "9:19.5 phone with a notch and a home bar"},
    {1080, 2520, {150, 0, 90, 0}, "9:21 phone with a punch hole"},
    {2340, 1080, {0, 132, 63, 132}, "9:19.5 phone held sideways"},
};

// The screens as the game shows them.
const char* const kScreens[] = {"MainUI", "BattleUI", "SuccessUI", "FailedUI", "SelectUI", "SetUI"};
// MainUI panels the game shows over the home layout.
const char* const kHomePanels[] = {"battle", "name_panel", "teshu_ui", "max_up"};

// start/end: keeps its design margin from that edge of the safe area; centre: keeps its
// design offset from the safe area's centre; fill: covers the whole screen on that axis.
enum class Place { Start, Centre, End, Fill };

struct Expect {
    const char* screen;
    const char* path;
    Place x, y;
};

using P = Place;
const Expect kExpected[] = {
    {"MainUI", "main.txt_name", P::Start, P::Start},
    {"MainUI", "main.btn_name", P::Start, P::Start},
    {"MainUI", "main.txt_dengji", P::Start, P::Start},
    {"MainUI", "main.txt_gold", P::End, P::Start},
    {"MainUI", "main.gold_bg", P::End, P::Start},
    {"MainUI", "main.btn_select", P::Start, P::End},
    {"MainUI", "main.tu_icon", P::Start, P::End},
    {"MainUI", "main.btn_set", P::End, P::End},
    {"MainUI", "btn_game", P::Centre, P::End},
    {"MainUI", "battle.dim", P::Fill, P::Fill},
    {"MainUI", "battle.txt_pipei", P::Centre, P::Centre},
    {"MainUI", "name_panel.dim", P::Fill, P::Fill},
    {"MainUI", "name_panel.card", P::Centre, P::Centre},
    {"MainUI", "name_panel.btn_sure", P::Centre, P::Centre},
    {"MainUI", "teshu_ui.card", P::Centre, P::Centre},
    {"MainUI", "teshu_ui.btn_not", P::Centre, P::Centre},
    {"MainUI", "max_up.card", P::Centre, P::Centre},
    {"MainUI", "max_up.n2", P::Centre, P::Centre},
    {"BattleUI", "txt_duishou", P::Start, P::Start},
    {"BattleUI", "enemy_bg", P::Start, P::Start},
    {"BattleUI", "txt_jisha", P::End, P::Start},
    {"BattleUI", "kill_bg", P::End, P::Start},
    {"BattleUI", "n5", P::Centre, P::End},
    {"BattleUI", "pop", P::Centre, P::Centre},
    {"SuccessUI", "dim", P::Fill, P::Fill},
    {"SuccessUI", "card", P::Centre, P::Centre},
    {"SuccessUI", "ribbon", P::Centre, P::Centre},
    {"SuccessUI", "btn_ads", P::Centre, P::Centre},
    {"SuccessUI", "btn_jixu", P::Centre, P::Centre},
    {"FailedUI", "dim", P::Fill, P::Fill},
    {"FailedUI", "card", P::Centre, P::Centre},
    {"FailedUI", "btn_exit", P::Centre, P::Centre},
    {"SetUI", "dim", P::Fill, P::Fill},
    {"SetUI", "card", P::Centre, P::Centre},
    {"SetUI", "btn_zhengdong", P::Centre, P::Centre},
    {"SelectUI", "bg", P::Fill, P::Fill},
    {"SelectUI", "btn_back", P::Start, P::Start},
    {"SelectUI", "txt_gold", P::End, P::Start},
    {"SelectUI", "stage", P::Centre, P::Centre},
    {"SelectUI", "btn_buy", P::Centre, P::Centre},
    {"SelectUI", "list_shop", P::Fill, P::End},
};

class ScreenLayout : public ::testing::Test {
protected:
    ScreenLayout()
        : engine_(Config(), eng::MakeNullDrivers(false)),
          stage_(engine_),
          platform_(static_cast<eng::NullPlatform&>(engine_.platform())) {}

    static eng::EngineConfig Config() {
        eng::EngineConfig config;
        config.assetsDir = std::string(TUOLUO_SOURCE_DIR) + "/assets";
        return config;
    }

    // Builds every screen the way the game does: the home screen straight on the root, the
    // others as full-screen windows.
    void BuildScreens() {
        ui::GRoot* root = stage_.root();
        root->SetContentScaleFactor(1080, 1920, ui::ScreenMatchMode::MatchWidthOrHeight);
        ASSERT_NE(ui::UIPackage::AddPackage("UI/TuoLuo"), nullptr);
        for (const char* name : kScreens) {
            ui::GComponent* com = ui::UIPackage::CreateObject("TuoLuo", name)->asCom();
            ASSERT_NE(com, nullptr) << name;
            if (std::string(name) == "MainUI") {
                root->AddChild(com);
                com->MakeFullScreen();
                com->AddRelation(root, ui::RelationType::Size);
                for (const char* panel : kHomePanels) com->GetChild(panel)->SetVisible(true);
            } else {
                ui::Window* w = ui::New<ui::Window>();
                w->SetContentPane(com);
                w->MakeFullScreen();
                w->AddRelation(root, ui::RelationType::Size);
                root->AddChild(w);
            }
            screens_[name] = com;
        }
    }

    void Show(const ScreenShape& s) {
        platform_.Resize(s.w, s.h);
        platform_.SetSafeAreaInsets(s.safe);
        engine_.Frame(1.0f / 60.0f);
    }

    ui::GObject* Find(const Expect& e) { return screens_.at(e.screen)->GetChildByPath(e.path); }

    // Every object of a screen, shown or not: each must fit wherever a page or panel shows it.
    static void Walk(ui::GObject* o, std::vector<ui::GObject*>* out) {
        out->push_back(o);
        if (o->asList()) return;  // its items scroll inside it and are clipped to it
        if (ui::GComponent* c = o->asCom())
            for (ui::GObject* child : c->GetChildren()) Walk(child, out);
    }

    eng::Engine engine_;
    ui::Stage stage_;
    eng::NullPlatform& platform_;
    std::map<std::string, ui::GComponent*> screens_;
};

TEST_F(ScreenLayout, EveryScreenKeepsItsLayoutOnEveryShape) {
    BuildScreens();
    Show(kShapes[0]);
    std::vector<Box> design;
    for (const Expect& e : kExpected) {
        ui::GObject* o = Find(e);
        ASSERT_NE(o, nullptr) << e.screen << " " << e.path;
        design.push_back(ScreenBox(o));
    }

    for (const ScreenShape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + s.what);
        Show(s);
        ui::GRoot* root = stage_.root();
        const float W = root->width(), H = root->height();
        const ui::Insets in = root->safeInsets();
        const Box safe{in.left, in.top, W - in.right, H - in.bottom};
        // The design fits inside the safe area and the root fills the screen.
        EXPECT_GE(safe.x1 - safe.x0, 1080 - kEps);
        EXPECT_GE(safe.y1 - safe.y0, 1920 - kEps);
        EXPECT_NEAR(W * root->contentScaleFactor(), s.w, 0.01);
        EXPECT_NEAR(H * root->contentScaleFactor(), s.h, 0.01);

        for (size_t i = 0; i < std::size(kExpected); ++i) {
            const Expect& e = kExpected[i];
            SCOPED_TRACE(std::string(e.screen) + " " + e.path);
            const Box d = design[i];
            const Box b = ScreenBox(Find(e));
            auto check = [&](Place p, float lo, float hi, float dlo, float dhi, float slo,
                             float shi, float full, float designFull) {
                switch (p) {
                    case Place::Start:
                        EXPECT_NEAR(lo - slo, dlo, kEps) << "margin from the start edge";
                        break;
                    case Place::End:
                        EXPECT_NEAR(shi - hi, designFull - dhi, kEps) << "margin from the end edge";
                        break;
                    case Place::Centre:
                        EXPECT_NEAR((lo + hi) / 2 - (slo + shi) / 2,
                                    (dlo + dhi) / 2 - designFull / 2, kEps)
                            << "offset from the centre";
                        break;
                    case Place::Fill:
                        EXPECT_NEAR(lo, 0, kEps) << "covers from the screen's edge";
                        EXPECT_NEAR(hi, full, kEps) << "covers to the screen's edge";
                        break;
                }
            };
            check(e.x, b.x0, b.x1, d.x0, d.x1, safe.x0, safe.x1, W, 1080);
            check(e.y, b.y0, b.y1, d.y0, d.y1, safe.y0, safe.y1, H, 1920);
        }

        for (auto& [name, com] : screens_) {
            std::vector<ui::GObject*> all;
            Walk(com, &all);
            for (ui::GObject* o : all) {
                const Box b = ScreenBox(o);
                auto fits = [&](float lo, float hi, float slo, float shi, float full) {
                    if (hi - lo >= full - kEps)  // a layer across the whole screen
                        return lo > -kEps && hi < full + kEps;
                    return lo > slo - kEps && hi < shi + kEps;
                };
                EXPECT_TRUE(fits(b.x0, b.x1, safe.x0, safe.x1, W) &&
                            fits(b.y0, b.y1, safe.y0, safe.y1, H))
                    << name << " " << o->name() << " at " << b.x0 << "," << b.y0 << " - " << b.x1
                    << "," << b.y1 << " leaves the safe area";
            }
        }
    }
}

}  // namespace
