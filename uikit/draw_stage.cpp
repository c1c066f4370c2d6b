// The draw step: world panels projected through the main camera, then the screen UI.
#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "uikit/internal/painter.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/root.h"
#include "uikit/world_panel.h"

namespace ui {

void Stage::Impl::DrawAll() {
    drawList.Clear();
    eng::Platform& platform = engine.platform();
    float W = static_cast<float>(platform.DrawableWidth()),
          H = static_cast<float>(platform.DrawableHeight());

    if (eng::Camera* cam = engine.renderer().mainCamera()) {
        struct Item {
            WorldPanel* panel;
            GComponent* com;
            eng::Mat4 m;
            float depth;
        };
        std::vector<Item> items;
        const eng::ScreenProjector projector(cam->view(), W, H);
        for (WorldPanel* panel : engine.world().FindActive<WorldPanel>()) {
            if (!panel->enabled()) continue;
            GComponent* com = panel->ui();
            if (!com || !com->finalVisible()) continue;
            eng::Mat4 m = panel->PanelToWorld();
            eng::Vec3 c = m.MultiplyPoint({com->width() * 0.5f, com->height() * 0.5f, 0});
            float z = projector.Project(c).z;
            // Depth is taken at the panel's centre; a centre at or before the near plane drops the
            // panel.
            if (z <= cam->nearClip) continue;
            items.push_back({panel, com, m, z});
        }
        // Far panels go first so nearer ones cover them; equal depths keep the order they were
        // found in.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.depth > b.depth; });
        for (const Item& it : items) {
            const eng::Mat4 toView = projector.ThroughView(it.m);
            auto project = [&](float x, float y) {
                return projector.ProjectFromView(toView, {x, y, 0});
            };
            // Two 100-unit probes measure pixels per panel unit at the panel's origin, and the
            // larger wins. If they span 150 and 120 pixels, rs is 1.5, which the rounding below
            // turns into 2^(5/8), about 1.54. The floor of 0.05 keeps log2 away from zero.
            eng::Vec3 p0 = project(0, 0), p1 = project(100, 0), p2 = project(0, 100);
            float rs = std::max(std::hypot(p1.x - p0.x, p1.y - p0.y),
                                std::hypot(p2.x - p0.x, p2.y - p0.y)) /
                       100.0f;
            // In steps of an eighth of an octave: glyph sizes and curve detail barely change
            // with it, and a panel that only moves keeps its objects' drawings (paint_cache.h).
            rs = std::exp2(std::round(std::log2(std::max(rs, 0.05f)) * 8.0f) / 8.0f);
            // The panel is drawn flat in its own units into scratch, then its vertices are
            // projected one by one.
            scratch.Clear();
            detail::Painter sp(scratch, font.get());
            sp.SetRasterScale(rs);
            it.com->Draw(sp, {}, it.com->alpha());
            bool behind = false;
            uint32_t base = static_cast<uint32_t>(drawList.vertices.size());
            for (const eng::Vertex2D& v : scratch.vertices) {
                eng::Vec3 s = project(v.x, v.y);
                if (s.z <= cam->nearClip) behind = true;
                drawList.vertices.push_back({s.x, H - s.y, v.u, v.v, v.rgba});
            }
            // A single vertex at or before the near plane drops the whole panel. Undoing the
            // vertices is enough, as its indices and commands have not been appended yet.
            if (behind) {
                drawList.vertices.resize(base);
                continue;
            }
            uint32_t ibase = static_cast<uint32_t>(drawList.indices.size());
            // Scratch indices count from zero, so they move up by the vertices already there: 2
            // becomes 402 when base is 400.
            for (uint32_t i : scratch.indices) drawList.indices.push_back(i + base);
            for (eng::DrawCmd2D cmd : scratch.commands) {
                cmd.indexOffset += ibase;
                // Clips recorded in panel units do not match projected pixels, so the whole
                // drawable area replaces them.
                cmd.clip[0] = 0, cmd.clip[1] = 0, cmd.clip[2] = W, cmd.clip[3] = H;
                drawList.commands.push_back(cmd);
            }
        }
    }

    // Drawn last, so the screen UI lies over the world panels.
    if (root->finalVisible()) {
        detail::Painter painter(drawList, font.get());
        float s = root->contentScaleFactor();
        root->Draw(painter, detail::Affine::Scale(s, s), root->alpha());
    }
}

}  // namespace ui
