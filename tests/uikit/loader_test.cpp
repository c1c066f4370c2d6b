/*
 * Checks a loader that shows whatever a URL names, and the gallery that puts one component on the
 * screen. The loader test swaps URLs on a single loader and judges the result by the vertices
 * drawn, their colours and the component built inside. The gallery test looks at the root's
 * children after a frame.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class LoaderTest : public UiTest {};

// Colours of every vertex drawn.
std::vector<uint32_t> Colours(const eng::DrawList2D& list) {
    std::vector<uint32_t> out;
    for (auto& v : list.vertices) out.push_back(v.rgba);
    return out;
}

TEST_F(LoaderTest, LoaderShowsItemsByUrlAndTints) {
    ui::GLoader* l = ui::New<ui::GLoader>();
    l->SetSize(200, 200);
    root()->AddChild(l);
    EXPECT_TRUE(stage->Draw().vertices.empty());

    l->SetURL("ui://Test/dot");
    auto colours = Colours(stage->Draw());
    ASSERT_FALSE(colours.empty());
    const uint32_t black = eng::Color(0, 0, 0, 1).ToRGBA8();
    // Untinted, at least one vertex is not black; otherwise the tint check below would prove
    // nothing.
    EXPECT_NE(std::count(colours.begin(), colours.end(), black), static_cast<long>(colours.size()));
    l->SetColor({0, 0, 0, 1});  // a silhouette
    colours = Colours(stage->Draw());
    EXPECT_EQ(std::count(colours.begin(), colours.end(), black), static_cast<long>(colours.size()));

    l->SetURL("ui://Test/Item");  // a component item is built inside
    ASSERT_NE(l->component(), nullptr);
    EXPECT_NE(l->component()->GetChild("bg"), nullptr);
    // This reference does not keep the component alive: it reads as empty once the loader moves to
    // another URL.
    ui::Ref<ui::GComponent> inner = l->component();
    l->SetURL("ui://Test/none");
    EXPECT_FALSE(inner);
    EXPECT_EQ(l->component(), nullptr);
    EXPECT_TRUE(stage->Draw().vertices.empty());
    // The URL is kept as given even though nothing was found for it.
    EXPECT_EQ(l->url(), "ui://Test/none");
}

TEST_F(LoaderTest, GalleryShowsOneComponentAloneAtFullScreen) {
    Main();
    ui::GComponent* g = ui::ShowGallery("UI/Test", "Item");
    ASSERT_NE(g, nullptr);
    Frames(1);
    // The page opened by Main is gone from the root, leaving the gallery's component alone.
    EXPECT_EQ(root()->numChildren(), 1);
    EXPECT_EQ(root()->GetChildAt(0), g);
    EXPECT_EQ(g->size(), root()->size());
    EXPECT_EQ(ui::ShowGallery("UI/Test", "dot"), nullptr);  // an image, not a component
    EXPECT_EQ(ui::ShowGallery("UI/Missing", "Main"), nullptr);
}

}  // namespace
