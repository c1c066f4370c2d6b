// Objects keep what they drew and append it again while nothing that shaped it changed. A
// screen changed after it was drawn must come out exactly as the same screen drawn afresh;
// a cached drawing that missed a change would show the old state.
#include <cstring>
#include <functional>

#include "ui_fixture.h"

namespace {

using ui::GComponent;

struct List {
    std::vector<eng::Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<eng::DrawCmd2D> commands;
};

// Copies the buffers, so the first drawing can still be compared after a later Draw().
List Copy(const eng::DrawList2D& l) {
    return {l.vertices, l.indices, l.commands};
}

::testing::AssertionResult Same(const List& a, const List& b) {
    // Equal sizes come first: the memcmp and the loop below use a's counts to read b as well.
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices ||
        a.commands.size() != b.commands.size())
        return ::testing::AssertionFailure()
               << a.vertices.size() << " vs " << b.vertices.size() << " vertices, "
               << a.indices.size() << " vs " << b.indices.size() << " indices";
    // Compares bytes, with no tolerance: a position that differs in its last bit counts as a
    // difference.
    if (std::memcmp(a.vertices.data(), b.vertices.data(),
                    a.vertices.size() * sizeof(eng::Vertex2D)) != 0)
        return ::testing::AssertionFailure() << "vertices differ";
    for (size_t i = 0; i < a.commands.size(); ++i) {
        const eng::DrawCmd2D &x = a.commands[i], &y = b.commands[i];
        // Commands are compared field by field. Offsets and counts must match too, so the same
        // triangles split into other batches would fail.
        if (x.texture != y.texture || x.indexOffset != y.indexOffset ||
            x.indexCount != y.indexCount || std::memcmp(x.clip, y.clip, sizeof x.clip) != 0)
            return ::testing::AssertionFailure() << "command " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

class PaintCacheTest : public uitest::UiTest {};

TEST_F(PaintCacheTest, AChangedScreenDrawsAsTheSameScreenDrawnAfresh) {
    // Each change runs twice, once on a screen already drawn and once on a new one. It must
    // therefore depend only on the component it is given and set fixed values rather than step
    // from the last call.
    struct Case {
        const char* what;
        std::function<void(GComponent*)> change;
    };
    // The cases capture this helper by reference, so it has to outlive them.
    auto text = [](GComponent* c, const char* name) { return c->GetChild(name)->asTextField(); };
    const Case cases[] = {
        {"nothing", [](GComponent*) {}},
        {"text", [&](GComponent* c) { c->GetChild("label")->SetText("再见 world"); }},
        {"rich text colour",
         [&](GComponent* c) { c->GetChild("rich")->SetText("[color=#00FF00]绿[/color]"); }},
        {"font size", [&](GComponent* c) { text(c, "label")->SetFontSize(60); }},
        {"outline",
         [&](GComponent* c) { text(c, "label")->SetStroke(ui::Color::Hex(0xFF0000), 3); }},
        {"alignment", [&](GComponent* c) { text(c, "label")->SetAlign(ui::AlignType::Right); }},
        {"graph colour",
         [](GComponent* c) { c->GetChild("back")->asGraph()->SetColor(ui::Color::Hex(0x112233)); }},
        {"graph shape edited in place",
         [](GComponent* c) { c->GetChild("back")->asGraph()->shape().radius = 40; }},
        {"size", [](GComponent* c) { c->GetChild("label")->SetSize(300, 100); }},
        {"position", [](GComponent* c) { c->GetChild("pop")->SetXY(50, 60); }},
        {"scale", [](GComponent* c) { c->GetChild("pop")->SetScale(1.5f, 0.5f); }},
        {"rotation", [](GComponent* c) { c->GetChild("label")->SetRotation(30); }},
        {"alpha", [](GComponent* c) { c->GetChild("label")->SetAlpha(0.5f); }},
        {"parent moved", [](GComponent* c) { c->SetXY(10, 20); }},
        {"parent faded", [](GComponent* c) { c->SetAlpha(0.3f); }},
        {"hidden", [](GComponent* c) { c->GetChild("back")->SetVisible(false); }},
        {"controller page", [](GComponent* c) { c->GetController("c1")->SetSelectedIndex(1); }},
        {"button selected",
         [](GComponent* c) { c->GetChild("btn_toggle")->asButton()->SetSelected(true); }},
        {"clipped",
         [](GComponent* c) {
             // The one case aimed at the clip rectangles, which Same() compares beside the
             // vertices.
             c->GetChild("bottom")->asCom()->SetClipChildren(true);
             c->GetChild("bottom")->SetSize(500, 100);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GComponent* drawn = Main();
        // The first draw builds the drawings and the second can append the kept ones, so the
        // change meets a filled cache.
        stage->Draw();
        stage->Draw();  // every object now holds its drawing
        k.change(drawn);
        // Taken before the old screen is hidden, as the copy must show the change and nothing
        // else.
        List changed = Copy(stage->Draw());
        // Hidden so that the second list holds only the fresh screen. It is kept alive until both
        // lists are compared.
        drawn->SetVisible(false);
        GComponent* fresh = Main();
        // The change comes before this screen's first draw, so there is no earlier drawing of it
        // that could be reused.
        k.change(fresh);
        List afresh = Copy(stage->Draw());
        EXPECT_TRUE(Same(changed, afresh));
        drawn->Dispose();
        fresh->Dispose();
        // Runs a frame after the disposals, before the next case draws its own screens.
        Frames(1);
    }
}

}  // namespace
