/*
 * Loads packages and builds objects from them, covering good, faulty and class-extended items. The
 * fixture's package must load without problems, while packages made from JSON each carry one
 * faulty child that has to be reported without stopping the rest. The last test ties a C++ class
 * to an item and lets its instances dispose of themselves from a transition callback.
 */
#include <nlohmann/json.hpp>

#include "ui_fixture.h"

namespace {

using nlohmann::json;
using uitest::UiTest;
class PackageTest : public UiTest {};

TEST_F(PackageTest, TheTestPackageLoadsWithoutProblems) {
    // front() is evaluated only when the expectation fails, so an empty list is not read.
    EXPECT_TRUE(pkg->problems().empty()) << pkg->problems().front();
    EXPECT_EQ(ui::UIPackage::AddPackage("UI/Test"), pkg);  // once only
    EXPECT_EQ(ui::UIPackage::GetItemURL("Test", "dot"), "ui://Test/dot");
    EXPECT_EQ(ui::UIPackage::CreateObject("Test", "Nope"), nullptr);
    EXPECT_EQ(ui::UIPackage::CreateObjectFromURL("ui://Other/Main"), nullptr);
    EXPECT_EQ(ui::UIPackage::AddPackage("UI/Missing"), nullptr);
}

TEST_F(PackageTest, EveryPackageProblemIsReportedAndTheRestStillLoads) {
    struct Case {
        json child;
        const char* problem;  // a piece of the expected problem line
    };
    const Case cases[] = {
        {{{"kind", "graph"}, {"name", "g"}, {"size", {10, 10}}, {"fill", "red"}},
         "\"fill\" must be a colour"},
        {{{"kind", "graph"}, {"name", "g"}, {"size", {10, 10}}, {"colour", "#FFFFFF"}},
         "unknown field \"colour\""},
        {{{"kind", "blob"}, {"name", "g"}}, "\"kind\" must be one of"},
        {{{"kind", "image"}, {"name", "i"}, {"src", "nothing"}}, "names no image item"},
        {{{"kind", "button"}, {"name", "b"}, {"src", "Nope"}}, "names no component item"},
        {{{"kind", "text"}, {"name", "t"}, {"align", "middle"}}, "\"align\" must be one of"},
        {{{"kind", "text"}, {"name", "t"}, {"visibleOn", {{"controller", "cx"}, {"pages", {0}}}}},
         "no controller \"cx\""},
        {{{"kind", "text"},
          {"name", "t"},
          {"visibleOn", {{"controller", "c1"}, {"pages", {"zzz"}}}}},
         "has no page"},
        {{{"kind", "list"}, {"name", "l"}, {"size", {10, 10}}}, "\"item\" names no component item"},
        {{{"kind", "loader"}, {"name", "l"}, {"size", {10, 10}}, {"url", "ui://P/none"}},
         "\"url\" names no item"},
        {{{"kind", "component"}, {"name", "loop"}, {"src", "Self"}}, "nest too deep"},
        {{{"kind", "graph"}, {"size", {1, 1}}}, "needs a \"name\""},
    };
    for (const Case& c : cases) {
        // A package "P" with one component "Self", 100 x 100, whose controller "c1" has pages "a"
        // and "b". The cases lean on these names: "cx" and "zzz" miss them, and a child with src
        // "Self" nests the component in itself.
        json j = {{"name", "P"},
                  {"items",
                   {{{"type", "component"},
                     {"name", "Self"},
                     {"size", {100, 100}},
                     {"controllers", {{{"name", "c1"}, {"pages", {"a", "b"}}}}},
                     {"children",
                      {c.child, {{"kind", "text"}, {"name", "ok"}, {"text", "still here"}}}}}}}};
        ui::UIPackage* p = ui::UIPackage::AddPackageFromJson(j, "test");
        // A faulty child still gives a package; the array passed after the loop gives null.
        ASSERT_NE(p, nullptr);
        bool found = false;
        // Searches every line, as one fault may lead to more than one report.
        for (auto& line : p->problems()) found = found || line.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.problem << " not in "
                           << (p->problems().empty() ? "(none)" : p->problems()[0]);
        ui::GObject* obj = ui::UIPackage::CreateObject("P", "Self");
        ASSERT_NE(obj, nullptr) << c.problem;
        // "ok" comes after the faulty child, so finding it shows that building went on past the
        // fault.
        EXPECT_EQ(obj->asCom()->GetChild("ok")->text(), "still here");
        obj->Dispose();
        // The next case loads another package under the same name "P", so this one has to go
        // first.
        ui::UIPackage::RemovePackage("P");
    }
    EXPECT_EQ(ui::UIPackage::AddPackageFromJson(json::array(), "junk"), nullptr);
}

// Starts its own removal while being constructed: the transition's end callback disposes of the
// object. The counter shows how many were built, whoever created them.
class Tip : public ui::GComponent {
public:
    static int built;
    void OnConstruct() override {
        ++built;
        Center();
        GetTransition("t_noads")->Play([this] { Dispose(); });
    }
};
int Tip::built = 0;

TEST_F(PackageTest, RegisteredClassIsBuiltForItsItemAndCanRemoveItself) {
    // The counter is static, so it is reset here to count just this test's objects.
    Tip::built = 0;
    ui::UIObjectFactory::SetPackageItemExtension<Tip>("ui://Test/Tip");
    ui::GObject* a = ui::UIPackage::CreateObject("Test", "Tip");
    // The cast gives null if the factory built a plain component. The handle also lets the test
    // see later that the object is gone.
    ui::Ref<Tip> tip = dynamic_cast<Tip*>(a);
    ASSERT_TRUE(tip);
    EXPECT_EQ(Tip::built, 1);
    EXPECT_EQ(tip->GetChild("title")->asTextField()->width(), 600);
    // Center() ran in OnConstruct, before there was a parent: (1080 - 600) / 2 = 240.
    EXPECT_FLOAT_EQ(tip->x(), (1080 - 600) / 2.0f);
    root()->AddChild(tip.get());
    // Never added to the root, yet its transition must also run to the end within the 30 frames.
    ui::Ref<ui::GObject> second = ui::UIPackage::CreateObject("Test", "Tip");  // another, alongside
    Frames(30);
    EXPECT_FALSE(tip);
    EXPECT_FALSE(second);
    EXPECT_EQ(root()->numChildren(), 0);
    EXPECT_EQ(Tip::built, 2);
}

}  // namespace
