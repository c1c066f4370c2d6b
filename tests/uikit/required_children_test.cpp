// Required children: every one missing or of another kind is named in one report, a direct
// child wins over a deeper namesake, and a button's own parts are not the view's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui_fixture.h"
#include "uikit/required_children.h"

namespace {

using json = nlohmann::json;

// Builds a small view from JSON in code and checks what a RequiredChildren lookup returns and
// records against it. One checker serves the whole test: the lookups that succeed must leave it
// complete with an empty report, then the failing ones add up in the same checker until its list
// and report are compared word for word.
class RequiredChildrenTest : public uitest::UiTest {
protected:
    // Call once per test: a second call would overwrite view_, and TearDown would dispose only the
    // later view.
    ui::GComponent* View() {
        json button = {{"kind", "button"},
                       {"name", "go"},
                       {"size", {10, 10}},
                       {"children", {{{"kind", "text"}, {"name", "inner"}, {"text", "x"}}}}};
        json panel = {{"kind", "component"},
                      {"name", "panel"},
                      {"size", {50, 50}},
                      {"children",
                       {{{"kind", "text"}, {"name", "label"}, {"text", "deep"}},
                        {{"kind", "button"}, {"name", "ok"}, {"size", {10, 10}}}}}};
        // The panel comes before the direct "label" on purpose: a plain depth-first search would
        // reach the panel's "deep" first and return that instead of "top".
        json j = {{"name", "R"},
                  {"items",
                   {{{"type", "component"},
                     {"name", "Screen"},
                     {"size", {100, 100}},
                     {"children",
                      {panel, button, {{"kind", "text"}, {"name", "label"}, {"text", "top"}}}}}}}};
        EXPECT_NE(ui::UIPackage::AddPackageFromJson(j, "R"), nullptr);
        view_ = ui::UIPackage::CreateObject("R", "Screen")->asCom();
        return view_;
    }
    void TearDown() override {
        // Still null when a test ends before View() has run.
        if (view_) view_->Dispose();
        ui::UIPackage::RemovePackage("R");
        UiTest::TearDown();
    }
    ui::GComponent* view_ = nullptr;
};

TEST_F(RequiredChildrenTest, FindsWhatIsThereAndNamesEveryMissingChildInOneReport) {
    ui::RequiredChildren need(View(), "Screen");
    ui::GComponent* panel = need.Com("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(need.Button("go"), nullptr);
    EXPECT_NE(need.Button(panel, "ok"), nullptr);
    ui::GTextField* label = need.Text("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "top");  // the direct child, not the panel's
    EXPECT_TRUE(need.complete());
    EXPECT_EQ(need.Report(), "");

    EXPECT_EQ(need.Button("none"), nullptr);
    EXPECT_EQ(need.Text("inner"), nullptr);  // inside a button
    EXPECT_EQ(need.Loader(panel, "label"), nullptr);
    // A null parent is recorded, not dereferenced, so a caller can chain lookups and check once at
    // the end.
    EXPECT_EQ(need.Button(nullptr, "under_nothing"), nullptr);
    EXPECT_FALSE(need.complete());
    // Entries keep the order of the failed calls above, so reordering those lookups changes this
    // list and the report.
    EXPECT_EQ(need.missing(),
              (std::vector<std::string>{"none (a button)", "inner (a text field)",
                                        "panel/label (a loader, found another kind)",
                                        "under_nothing (a button, below a missing parent)"}));
    EXPECT_EQ(need.Report(),
              "\"Screen\" lacks required children none (a button), inner (a text field), "
              "panel/label (a loader, found another kind), under_nothing (a button, below a "
              "missing parent)");
}

}  // namespace
