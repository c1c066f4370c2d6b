// The shipped UI package holds every name the game looks up, with the page counts it uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "uikit/component.h"
#include "uikit/controller.h"
#include "uikit/package.h"
#include "uikit/stage.h"

namespace {

// What one component must contain. An empty list checks nothing of that kind, and names in the
// package that are absent from the row are not reported.
struct Expect {
    const char* component;
    std::vector<const char*> children;                     // found at any depth
    std::vector<std::pair<const char*, int>> controllers;  // name, page count
    std::vector<const char*> transitions;
};

const std::vector<Expect>& Expected() {
    static const std::vector<Expect> table = {
        {"MainUI",
         {"btn_game", "btn_set", "btn_select", "btn_name", "txt_name", "txt_level", "txt_dengji",
          "txt_gold", "tu_icon", "main", "battle", "name_panel", "teshu_ui", "max_up"},
         {},
         {"t_game"}},
        {"HeadBar", {"title"}, {}, {}},
        {"BattleUI", {"txt_jisha", "txt_duishou", "n5"}, {}, {"t0"}},
        {"SuccessUI",
         {"txt_total_gold", "txt_level-s", "txt_level-b", "txt_jisha", "txt_jinbi", "btn_jixu",
          "btn_ads"},
         {},
         {}},
        {"FailedUI",
         {"btn_ads", "btn_exit", "txt_gold", "txt_jiangbei-s", "txt_jiangbei-b", "txt_jisha"},
         {},
         {}},
        {"SelectUI",
         {"list_shop", "btn_right", "btn_left", "btn_use", "btn_buy", "btn_ads", "btn_back",
          "txt_gold", "txt_name", "bar_zjl", "bar_hzl"},
         {{"c1", 10}, {"c2", 2}, {"c_star", 6}},
         {}},
        {"SetUI", {"btn_back", "btn_shengying", "btn_zhengdong"}, {}, {}},
        {"TipBoxUI", {"title"}, {}, {"t_noads"}},
        {"ShopItem", {"icon", "ring", "lock", "check"}, {{"state", 3}}, {}},
    };
    return table;
}

// Nested parts of MainUI the game reaches through their own component.
const std::vector<Expect>& ExpectedPanels() {
    // Here the component field is the name of a child inside MainUI, not of a package item. The
    // panels have their own rows because a name can occur in both places: a search for txt_name
    // from MainUI could be satisfied by either one, while a search from name_panel proves the
    // panel's own.
    static const std::vector<Expect> table = {
        {"name_panel", {"txt_name", "btn_sure", "btn_back"}, {}, {}},
        {"battle", {"txt_pipei", "txt_jiaru"}, {}, {}},
        {"max_up", {"n2"}, {}, {}},
        {"teshu_ui", {"icon", "decs", "btn_use", "btn_ads", "btn_not"}, {{"c1", 2}}, {}},
    };
    return table;
}

// Depth-first search below root, whose own name is not compared. Direct children win over deeper
// ones; otherwise the first match in child order is returned. An object that is not a component
// ends its branch with null.
ui::GObject* FindDeep(ui::GObject* root, const std::string& name) {
    ui::GComponent* com = root->asCom();
    if (!com) return nullptr;
    if (ui::GObject* direct = com->GetChild(name)) return direct;
    for (ui::GObject* child : com->GetChildren())
        if (ui::GObject* found = FindDeep(child, name)) return found;
    return nullptr;
}

// A failed ASSERT leaves only this function, so the caller goes on to the next component. Children
// use EXPECT so that one run lists every missing name. Unlike children, controllers and
// transitions must belong to the component itself, not to something nested in it.
void Check(ui::GObject* object, const Expect& e) {
    ui::GComponent* obj = object->asCom();
    ASSERT_NE(obj, nullptr) << e.component;
    SCOPED_TRACE(e.component);
    for (const char* child : e.children) EXPECT_NE(FindDeep(obj, child), nullptr) << child;
    for (auto [name, pages] : e.controllers) {
        ui::Controller* c = obj->GetController(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->pageCount(), pages) << name;
    }
    for (const char* t : e.transitions) EXPECT_NE(obj->GetTransition(t), nullptr) << t;
}

TEST(UiPackage, HoldsEveryNameTheGameLooksUp) {
    eng::EngineConfig config;
    config.assetsDir = std::string(TUOLUO_SOURCE_DIR) + "/assets";
    eng::Engine engine(config, eng::MakeNullDrivers());
    ui::Stage stage(engine);
    ui::UIPackage* pkg = ui::UIPackage::AddPackage("UI/TuoLuo");
    ASSERT_NE(pkg, nullptr);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(pkg->problems().empty()) << pkg->problems().front();
    EXPECT_NE(pkg->GetItem("Button"), nullptr);
    for (int n = 1; n <= 10; ++n) EXPECT_NE(pkg->GetItem("tl" + std::to_string(n)), nullptr) << n;

    for (const Expect& e : Expected()) {
        ui::GObject* obj = ui::UIPackage::CreateObject("TuoLuo", e.component);
        ASSERT_NE(obj, nullptr) << e.component;
        Check(obj, e);
        if (std::string(e.component) == "MainUI") {
            for (const Expect& panel : ExpectedPanels()) {
                // FindDeep ignores visibility, which lets it reach panels that start hidden.
                ui::GObject* p = FindDeep(obj, panel.component);
                ASSERT_NE(p, nullptr) << panel.component;
                EXPECT_FALSE(p->visible()) << panel.component << " starts hidden";
                Check(p, panel);
            }
        }
        // The object was never added to a parent, so the test disposes of it itself.
        obj->Dispose();
    }
}

// Where a tip shows (centred on the screen, floating up as it fades) the shop's name of the
// selected top must not be: a purchase's tip would hide what was bought.
TEST(UiPackage, TipsLeaveTheShopCardsNameClear) {
    eng::EngineConfig config;
    config.assetsDir = std::string(TUOLUO_SOURCE_DIR) + "/assets";
    eng::Engine engine(config, eng::MakeNullDrivers());
    ui::Stage stage(engine);
    ASSERT_NE(ui::UIPackage::AddPackage("UI/TuoLuo"), nullptr);
    ui::GObject* tip = ui::UIPackage::CreateObject("TuoLuo", "TipBoxUI");
    ui::GObject* shop = ui::UIPackage::CreateObject("TuoLuo", "SelectUI");
    ASSERT_TRUE(tip && shop);
    ui::GObject* name = FindDeep(shop, "txt_name");
    ASSERT_NE(name, nullptr);
    // Top-left and bottom-right corners of the name. They are taken once, before the loop, because
    // only the tip's position depends on the root height.
    ui::Vec2 n0 = name->LocalToGlobal({0, 0}), n1 = name->LocalToGlobal(name->size());
    // On the design screen and on taller phones (the root is taller, the shop keeps its top).
    for (float rootHeight : {1920.f, 2160.f, 2340.f}) {
        SCOPED_TRACE(rootHeight);
        // For a tip 100 units tall on a 1920 root the top is at 910, so with the float it sweeps
        // 820 to 1010. The name must end by 820 or start from 1010 on.
        float tipTop = (rootHeight - tip->height()) * 0.5f;
        // The transition is not played here, so this number has to follow any change to its travel
        // in the package.
        const float kFloat = 90;  // how far "t_noads" lifts the tip before it is gone
        // Only heights are compared: a tip that passes beside the name at the same height still
        // fails, while edges that just touch pass.
        EXPECT_TRUE(tipTop - kFloat >= n1.y || tipTop + tip->height() <= n0.y)
            << "tip " << tipTop - kFloat << ".." << tipTop + tip->height() << ", name " << n0.y
            << ".." << n1.y;
    }
    tip->Dispose();
    shop->Dispose();
}

}  // namespace
