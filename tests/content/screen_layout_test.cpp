// Every screen of the shipped UI package on phones, tablets and windows of other shapes than
// the 1080 x 1920 design, with and without a notch, held upright or turned: edge bars keep
// their margin from the safe edge, cards stay centred in the safe area, dark layers cover the
// whole screen, and nothing leaves the screen. A turned screen shows the landscape
// arrangement at the size the upright one has on the same phone: buttons a finger can hit,
// labels one can read, and no new overlaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "adsdk/sim/overlay.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/drivers/null/null_platform.h"
#include "engine/runtime/engine.h"
#include "uikit/component.h"
#include "uikit/list.h"
#include "uikit/package.h"
#include "uikit/root.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"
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
    float dpr = 1;  // pixels per CSS pixel (point); a phone's touch and type sizes are in these
};

const ScreenShape kShapes[] = {
    {1080, 1920, {}, "9:16 phone", 2.75f},
    {1080, 2340, {}, "9:19.5 phone", 2.75f},
    {1080, 2520, {}, "9:21 phone", 2.75f},
    {1536, 2048, {}, "3:4 tablet", 2},
    {540, 960, {}, "default desktop window"},
    {1280, 720, {}, "landscape desktop window"},
    {1080, 2340, {132, 0, 102, 0}, "9:19.5 phone with a notch and a home bar", 2.75f},
    {1080, 2520, {150, 0, 90, 0}, "9:21 phone with a punch hole", 2.75f},
    {2340, 1080, {0, 132, 63, 132}, "9:19.5 phone held sideways", 2.75f},
    {1170, 2532, {141, 0, 102, 0}, "390 x 844 phone at DPR 3 with a notch", 3},
    {2532, 1170, {}, "390 x 844 phone at DPR 3 turned, in a browser", 3},
    {2532, 1170, {0, 141, 63, 141}, "390 x 844 phone at DPR 3 turned, notch at the side", 3},
    {2048, 1536, {}, "3:4 tablet turned", 2},
    {1920, 1080, {}, "full HD window"},
};

// The least a finger can hit and an eye can read, in CSS pixels (points): upright, a 360-point
// wide phone gives 38.7 and 13.3; turned, a home bar may take a few points of the height.
constexpr float kMinTouchCss = 36;
constexpr float kMinLabelCss = 12;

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
        root->SetTurnsForLandscape(true);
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

bool Overlap(const Box& a, const Box& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kEps &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kEps;
}

// What a player reads or touches: texts, buttons, fields, lists and bars.
bool IsContent(ui::GObject* o) {
    return o->asTextField() || o->asButton() || o->asList() || o->asProgress();
}

// Sibling pairs of content that share screen space on the current shape.
std::set<std::string> Overlaps(ui::GComponent* screen) {
    std::set<std::string> out;
    std::vector<ui::GComponent*> todo{screen};
    while (!todo.empty()) {
        ui::GComponent* c = todo.back();
        todo.pop_back();
        std::vector<ui::GObject*> kids = c->GetChildren();
        for (size_t i = 0; i < kids.size(); ++i) {
            if (kids[i]->asCom() && !kids[i]->asButton() && !kids[i]->asList())
                todo.push_back(kids[i]->asCom());
            for (size_t j = i + 1; j < kids.size(); ++j)
                if (IsContent(kids[i]) && IsContent(kids[j]) &&
                    Overlap(ScreenBox(kids[i]), ScreenBox(kids[j])))
                    out.insert(c->name() + "." + kids[i]->name() + " / " + kids[j]->name());
        }
    }
    return out;
}

TEST_F(ScreenLayout, EveryScreenKeepsItsLayoutOnEveryShape) {
    BuildScreens();
    // The reference arrangements: upright at the design size, and turned.
    std::vector<Box> design[2];
    std::map<std::string, std::set<std::string>> designOverlaps;
    for (int turned = 0; turned < 2; ++turned) {
        Show(turned ? ScreenShape{1920, 1080, {}, "turned design"} : kShapes[0]);
        for (const Expect& e : kExpected) {
            ui::GObject* o = Find(e);
            ASSERT_NE(o, nullptr) << e.screen << " " << e.path;
            design[turned].push_back(ScreenBox(o));
        }
        if (!turned)
            for (auto& [name, com] : screens_) designOverlaps[name] = Overlaps(com);
    }

    for (const ScreenShape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + s.what);
        Show(s);
        ui::GRoot* root = stage_.root();
        const float W = root->width(), H = root->height();
        const ui::Insets in = root->safeInsets();
        const Box safe{in.left, in.top, W - in.right, H - in.bottom};
        const bool turned = s.w - s.safe.left - s.safe.right > s.h - s.safe.top - s.safe.bottom;
        const float DW = turned ? 1920 : 1080, DH = turned ? 1080 : 1920;
        EXPECT_EQ(root->fittedDesignWidth(), static_cast<int>(DW));
        // The design fits inside the safe area and the root fills the screen.
        EXPECT_GE(safe.x1 - safe.x0, DW - kEps);
        EXPECT_GE(safe.y1 - safe.y0, DH - kEps);
        EXPECT_NEAR(W * root->contentScaleFactor(), s.w, 0.01);
        EXPECT_NEAR(H * root->contentScaleFactor(), s.h, 0.01);

        for (size_t i = 0; i < std::size(kExpected); ++i) {
            const Expect& e = kExpected[i];
            SCOPED_TRACE(std::string(e.screen) + " " + e.path);
            const Box d = design[turned ? 1 : 0][i];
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
            check(e.x, b.x0, b.x1, d.x0, d.x1, safe.x0, safe.x1, W, DW);
            check(e.y, b.y0, b.y1, d.y0, d.y1, safe.y0, safe.y1, H, DH);
        }

        // Turned, everything keeps the size it has upright on the same glass, but for what a
        // notch or home bar at the side takes.
        if (turned) {
            const float upright =
                std::min(static_cast<float>(s.h) / 1080, static_cast<float>(s.w) / 1920);
            EXPECT_GE(root->contentScaleFactor(), 0.9f * upright) << "smaller than upright";
        }
        // A match's banner ad stays up over the result windows, at the top or the bottom:
        // their buttons must stay clear of it.
        const ads::sim::Screen screen{s.w, s.h, s.safe};
        for (ads::AdPosition at : {ads::AdPosition::Top, ads::AdPosition::Bottom}) {
            const ads::sim::Rect r = ads::sim::BannerRect(ads::AdSize::Banner(), at, screen);
            const float k = root->contentScaleFactor();
            const Box banner{r.x0 / k, r.y0 / k, r.x1 / k, r.y1 / k};
            for (const char* name : {"SuccessUI", "FailedUI"}) {
                std::vector<ui::GObject*> all;
                Walk(screens_.at(name), &all);
                for (ui::GObject* o : all) {
                    if (o->asButton()) {
                        EXPECT_FALSE(Overlap(ScreenBox(o), banner))
                            << name << " " << o->name() << " is under the banner";
                    }
                }
            }
        }
        // Sizes on the glass, in CSS pixels.
        const float css = root->contentScaleFactor() / s.dpr;
        for (auto& [name, com] : screens_) {
            std::vector<ui::GObject*> all;
            Walk(com, &all);
            for (ui::GObject* o : all) {
                const Box b = ScreenBox(o);
                if (o->asButton() && o->touchable()) {
                    EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0) * css, kMinTouchCss)
                        << name << " " << o->name() << " is too small to touch";
                }
                if (ui::GTextField* t = o->asTextField()) {
                    EXPECT_GE(t->fontSize() * css, kMinLabelCss)
                        << name << " " << o->name() << " is too small to read";
                }
            }
            // Turned, the arrangement may move things but not pile them up.
            for (const std::string& pair : Overlaps(com)) {
                EXPECT_TRUE(designOverlaps[name].count(pair))
                    << name << ": " << pair << " overlap, which they do not upright";
            }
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
