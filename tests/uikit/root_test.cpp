#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class RootTest : public UiTest {};

TEST_F(RootTest, ContentScaleFitsTheDesignToTheScreen) {
    struct Case {
        int w, h;
        ui::ScreenMatchMode mode;
        float scale, rootW, rootH;
    };
    using M = ui::ScreenMatchMode;
    const Case cases[] = {
        {1080, 1920, M::MatchWidthOrHeight, 1, 1080, 1920},
        {540, 960, M::MatchWidthOrHeight, 0.5f, 1080, 1920},
        {1080, 2400, M::MatchWidthOrHeight, 1, 1080, 2400},  // tall phone: taller root
        {1440, 1920, M::MatchWidthOrHeight, 1, 1440, 1920},  // wide screen: wider root
        {720, 1920, M::MatchWidthOrHeight, 0.6666667f, 1080, 2880},
        {720, 1920, M::MatchHeight, 1, 720, 1920},
        {720, 1920, M::MatchWidth, 0.6666667f, 1080, 2880},
    };
    for (const Case& c : cases) {
        platform->Resize(c.w, c.h);
        root()->SetContentScaleFactor(1080, 1920, c.mode);
        Frames(1);
        EXPECT_NEAR(root()->contentScaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(root()->width(), c.rootW, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(root()->height(), c.rootH, 0.01) << c.w << "x" << c.h;
    }
}

TEST_F(RootTest, FullScreenComponentsFollowTheRootAndAnchorTheirChildren) {
    root()->SetContentScaleFactor(1080, 1920);
    ui::GComponent* main = Main();
    main->AddRelation(root(), ui::RelationType::Size);
    ui::GComponent* bottom = main->GetChild("bottom")->asCom();

    platform->Resize(1080, 2400);  // 480 taller
    Frames(1);
    EXPECT_FLOAT_EQ(main->height(), 2400);
    EXPECT_FLOAT_EQ(bottom->LocalToGlobal({0, 0}).y, 1720 + 480);
    EXPECT_FLOAT_EQ(bottom->width(), 1080);

    platform->Resize(1440, 1920);  // 360 wider, design height again
    Frames(1);
    EXPECT_FLOAT_EQ(main->width(), 1440);
    EXPECT_FLOAT_EQ(bottom->LocalToGlobal({0, 0}).y, 1720);
    EXPECT_FLOAT_EQ(bottom->width(), 1440);
    EXPECT_FLOAT_EQ(bottom->GetChild("bar")->width(), 1440);
    // The position the game sets stays the design position; the anchor adds its shift.
    EXPECT_FLOAT_EQ(bottom->y(), 1720);
}

}  // namespace

namespace {

using uitest::UiTest;

// Top-left corner and size of an object on the root.
struct Placed {
    float x, y, w, h;
};
Placed At(ui::GObject* o) {
    ui::Vec2 p = o->LocalToGlobal({0, 0});
    return {p.x, p.y, o->width(), o->height()};
}

TEST_F(RootTest, SafeAreaKeepsEdgeChildrenInsideAndLetsLayersCoverTheScreen) {
    struct Case {
        int w, h;
        eng::EdgeInsets safe;  // pixels
        float scale;           // the design fits the safe area
        ui::Insets in;         // design units
    };
    const Case cases[] = {
        {1080, 1920, {}, 1, {}},
        {1080, 2340, {132, 0, 102, 0}, 1, {132, 0, 102, 0}},
        // The safe part is shorter than the design: the design shrinks to fit it.
        {1080, 1920, {120, 0, 80, 0}, 1720.0f / 1920, {134, 0, 89.3f, 0}},
        {2340, 1080, {0, 132, 63, 132}, 1017.0f / 1920, {0, 249.2f, 118.9f, 249.2f}},
    };
    root()->SetContentScaleFactor(1080, 1920);
    ui::GComponent* com = ui::UIPackage::CreateObject("Test", "Edges")->asCom();
    ui::Window* window = ui::New<ui::Window>();
    window->SetContentPane(com);
    window->MakeFullScreen();
    window->AddRelation(root(), ui::RelationType::Size);
    window->Show();
    ui::GComponent* panel = com->GetChild("panel")->asCom();

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " top inset " +
                     std::to_string(c.safe.top));
        platform->Resize(c.w, c.h);
        platform->SetSafeAreaInsets(c.safe);
        Frames(1);
        const float s = root()->contentScaleFactor();
        EXPECT_NEAR(s, c.scale, 1e-4);
        const float W = static_cast<float>(c.w) / s, H = static_cast<float>(c.h) / s;
        const ui::Insets in = root()->safeInsets();
        EXPECT_NEAR(in.top, c.in.top, 0.1);
        EXPECT_NEAR(in.right, c.in.right, 0.1);
        EXPECT_NEAR(in.bottom, c.in.bottom, 0.1);
        EXPECT_NEAR(in.left, c.in.left, 0.1);

        // Layers stretch over the whole screen, the notch included, at every depth.
        for (ui::GObject* layer : {com->GetChild("dim"), panel->GetChild("veil")}) {
            Placed p = At(layer);
            EXPECT_NEAR(p.x, 0, 0.01);
            EXPECT_NEAR(p.y, 0, 0.01);
            EXPECT_NEAR(p.w, W, 0.01);
            EXPECT_NEAR(p.h, H, 0.01);
        }
        // Edge children keep their design margins from the safe edges.
        Placed tl = At(com->GetChild("top_left")), tr = At(com->GetChild("top_right"));
        EXPECT_NEAR(tl.x, in.left + 40, 0.01);
        EXPECT_NEAR(tl.y, in.top + 50, 0.01);
        EXPECT_NEAR(W - in.right - (tr.x + tr.w), 40, 0.01);
        EXPECT_NEAR(tr.y, in.top + 50, 0.01);
        Placed bottom = At(com->GetChild("bottom"));
        EXPECT_NEAR(H - in.bottom - (bottom.y + bottom.h), 20, 0.01);
        EXPECT_NEAR(bottom.x + bottom.w / 2, (in.left + W - in.right) / 2, 0.01);
        // Inside a stretched panel the safe area still holds: the foot bar sits on the safe
        // bottom edge and the card is centred in the safe part.
        Placed foot = At(panel->GetChild("foot"));
        EXPECT_NEAR(foot.y + foot.h, H - in.bottom, 0.01);
        EXPECT_NEAR(foot.w, W, 0.01);
        Placed card = At(panel->GetChild("card"));
        EXPECT_NEAR(card.x + card.w / 2, (in.left + W - in.right) / 2, 0.01);
        EXPECT_NEAR(card.y + card.h / 2, (in.top + H - in.bottom) / 2, 0.01);
        // What is centred by code centres in the safe part too.
        ui::GComponent* tip = ui::UIPackage::CreateObject("Test", "Tip")->asCom();
        tip->Center();
        EXPECT_NEAR(tip->x() + tip->width() / 2, (in.left + W - in.right) / 2, 0.5);
        EXPECT_NEAR(tip->y() + tip->height() / 2, (in.top + H - in.bottom) / 2, 0.5);
        tip->Dispose();
    }
}

TEST_F(RootTest, ChildAnchorIsTheDefaultOnlyForChildrenWithoutTheirOwn) {
    root()->SetContentScaleFactor(1080, 1920);
    ui::GComponent* com = ui::UIPackage::CreateObject("Test", "Edges")->asCom();
    ui::GComponent* panel = com->GetChild("panel")->asCom();
    EXPECT_EQ(panel->GetChild("card")->anchorX(), ui::AnchorX::Center);
    EXPECT_EQ(panel->GetChild("card")->anchorY(), ui::AnchorY::Middle);
    EXPECT_EQ(panel->GetChild("foot")->anchorX(), ui::AnchorX::Stretch);
    EXPECT_EQ(panel->GetChild("foot")->anchorY(), ui::AnchorY::Bottom);
    // Not inherited by the children of children, nor by siblings of the panel.
    EXPECT_EQ(com->GetChild("top_left")->anchorX(), ui::AnchorX::Left);
    EXPECT_EQ(com->GetChild("top_left")->anchorY(), ui::AnchorY::Top);
    EXPECT_TRUE(pkg->problems().empty()) << pkg->problems().front();
    com->Dispose();
}

}  // namespace

namespace {

using json = nlohmann::json;
using uitest::UiTest;

// A screen with a landscape arrangement: the card and button move and resize, the dark layer
// takes the turned size, the note is left where it is.
json TurningPackage(json landscape) {
    json children = {
        {{"kind", "graph"},
         {"name", "dim"},
         {"size", {1080, 1920}},
         {"anchor", {{"x", "stretch"}, {"y", "stretch"}}}},
        {{"kind", "graph"}, {"name", "card"}, {"xy", {90, 380}}, {"size", {900, 1400}}},
        {{"kind", "button"},
         {"name", "btn"},
         {"xy", {290, 1500}},
         {"size", {500, 150}},
         {"anchor", {{"x", "center"}, {"y", "bottom"}}}},
        {{"kind", "graph"},
         {"name", "note"},
         {"xy", {40, 50}},
         {"size", {200, 60}},
         {"anchor", {{"x", "left"}, {"y", "top"}}}},
    };
    json item = {{"type", "component"},
                 {"name", "Screen"},
                 {"size", {1080, 1920}},
                 {"childAnchor", {{"x", "center"}, {"y", "middle"}}},
                 {"children", children}};
    // Slides the button off the bottom, as a screen leaving does.
    item["transitions"] = {
        {{"name", "leave"},
         {"items",
          {{{"target", "btn"},
            {"property", "xy"},
            {"keys",
             {{{"time", 0}, {"value", {290, 1500}}}, {{"time", 0.5}, {"value", {290, 1840}}}}}}}}}};
    if (!landscape.is_null()) item["landscape"] = landscape;
    return {{"name", "Turning"}, {"items", {item}}};
}

TEST_F(RootTest, ATurnedScreenTakesItsLandscapeArrangementAndGivesItBackUpright) {
    json landscape = {
        {"size", {1920, 1080}},
        {"children",
         {{"dim", {{"size", {1920, 1080}}}},
          {"card", {{"xy", {120, 120}}, {"size", {1680, 840}}}},
          {"btn", {{"xy", {1100, 860}}, {"anchor", {{"x", "right"}, {"y", "bottom"}}}}}}}};
    ui::UIPackage* p = ui::UIPackage::AddPackageFromJson(TurningPackage(landscape), "turning");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->problems().empty()) << p->problems().front();
    root()->SetContentScaleFactor(1080, 1920);
    root()->SetTurnsForLandscape(true);
    ui::GComponent* com = ui::UIPackage::CreateObject("Turning", "Screen")->asCom();
    ASSERT_TRUE(com->hasLandscapeLayout());
    ui::Window* window = ui::New<ui::Window>();
    window->SetContentPane(com);
    window->MakeFullScreen();
    window->AddRelation(root(), ui::RelationType::Size);
    window->Show();

    struct Case {
        int w, h;
        eng::EdgeInsets safe;
        float scale;
        bool landscape;
        Placed dim, card, btn;
    };
    const Case cases[] = {
        {1080, 1920, {}, 1, false, {0, 0, 1080, 1920}, {90, 380, 900, 1400}, {290, 1500, 500, 150}},
        // Turned: the design is 1920 x 1080 and fits the height, so nothing shrinks.
        {1280,
         720,
         {},
         720.0f / 1080,
         true,
         {0, 0, 1920, 1080},
         {120, 120, 1680, 840},
         {1100, 860, 500, 150}},
        // Wider than the turned design: the card stays centred, the button keeps its margins.
        {2340, 1080, {}, 1, true, {0, 0, 2340, 1080}, {330, 120, 1680, 840}, {1520, 860, 500, 150}},
        // Upright again, on a taller phone: the first arrangement, anchored as before.
        {1080, 2400, {}, 1, false, {0, 0, 1080, 2400}, {90, 620, 900, 1400}, {290, 1980, 500, 150}},
        // Wider than tall, but the safe part between two side bars is upright: upright.
        {2000,
         1900,
         {0, 500, 0, 500},
         1000.0f / 1080,
         false,
         {0, 0, 2160, 2052},
         {630, 446, 900, 1400},
         {830, 1632, 500, 150}},
        {1280,
         720,
         {},
         720.0f / 1080,
         true,
         {0, 0, 1920, 1080},
         {120, 120, 1680, 840},
         {1100, 860, 500, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform->Resize(c.w, c.h);
        platform->SetSafeAreaInsets(c.safe);
        Frames(1);
        EXPECT_NEAR(root()->contentScaleFactor(), c.scale, 1e-5);
        EXPECT_EQ(com->inLandscapeLayout(), c.landscape);
        for (auto [name, want] : {std::pair{"dim", c.dim}, {"card", c.card}, {"btn", c.btn}}) {
            Placed got = At(com->GetChild(name));
            EXPECT_NEAR(got.x, want.x, 0.01) << name;
            EXPECT_NEAR(got.y, want.y, 0.01) << name;
            EXPECT_NEAR(got.w, want.w, 0.01) << name;
            EXPECT_NEAR(got.h, want.h, 0.01) << name;
        }
        // Unnamed, the note keeps its margins from the safe edges in either arrangement.
        EXPECT_NEAR(At(com->GetChild("note")).x, root()->safeInsets().left + 40, 0.01);
        EXPECT_NEAR(At(com->GetChild("note")).y, root()->safeInsets().top + 50, 0.01);
    }
    window->Dispose();
    ui::UIPackage::RemovePackage("Turning");
}

TEST_F(RootTest, TransitionsMoveAChildFromItsPlaceInEitherArrangement) {
    json landscape = {{"size", {1920, 1080}},
                      {"children",
                       {{"dim", {{"size", {1920, 1080}}}},
                        {"card", {{"xy", {120, 120}}, {"size", {1680, 840}}}},
                        {"btn", {{"xy", {1100, 860}}}}}}};
    ASSERT_NE(ui::UIPackage::AddPackageFromJson(TurningPackage(landscape), "turning"), nullptr);
    root()->SetContentScaleFactor(1080, 1920);
    root()->SetTurnsForLandscape(true);
    ui::GComponent* com = ui::UIPackage::CreateObject("Turning", "Screen")->asCom();
    root()->AddChild(com);
    com->MakeFullScreen();
    com->AddRelation(root(), ui::RelationType::Size);
    ui::GObject* btn = com->GetChild("btn");
    ui::Transition* leave = com->GetTransition("leave");

    platform->Resize(1920, 1080);
    Frames(1);
    leave->Play();
    leave->Stop(true);  // at the end: 340 below its landscape place
    EXPECT_NEAR(btn->x(), 1100, 0.01);
    EXPECT_NEAR(btn->y(), 860 + 340, 0.01);
    // Turned upright while away, it stays as far from its upright place...
    platform->Resize(1080, 1920);
    Frames(1);
    EXPECT_NEAR(btn->x(), 290, 0.01);
    EXPECT_NEAR(btn->y(), 1500 + 340, 0.01);
    // ...and the way back ends where that arrangement has it, turned or not.
    platform->Resize(1920, 1080);
    Frames(1);
    EXPECT_NEAR(btn->y(), 860 + 340, 0.01);
    leave->PlayReverse();
    leave->Stop(true);
    EXPECT_NEAR(btn->x(), 1100, 0.01);
    EXPECT_NEAR(btn->y(), 860, 0.01);
    com->Dispose();
    ui::UIPackage::RemovePackage("Turning");
}

TEST_F(RootTest, ALandscapeArrangementThatCannotBeUsedIsReported) {
    const std::pair<json, const char*> cases[] = {
        {{{"size", {1080, 1920}}}, "must be wider than tall"},
        {{{"children", json::object()}}, "needs a \"size\""},
        {{{"size", {1920, 1080}}, {"children", {{"nobody", {{"xy", {0, 0}}}}}}},
         "no child of this name"},
        {{{"size", {1920, 1080}}, {"children", {{"card", {{"place", {0, 0}}}}}}},
         "unknown field \"place\""},
    };
    for (const auto& [landscape, problem] : cases) {
        ui::UIPackage* p = ui::UIPackage::AddPackageFromJson(TurningPackage(landscape), "turning");
        ASSERT_NE(p, nullptr);
        bool found = false;
        for (auto& line : p->problems()) found = found || line.find(problem) != std::string::npos;
        EXPECT_TRUE(found) << problem << " not in "
                           << (p->problems().empty() ? "(none)" : p->problems()[0]);
        ui::UIPackage::RemovePackage("Turning");
    }
}

}  // namespace
