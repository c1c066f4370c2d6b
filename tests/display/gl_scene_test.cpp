// The OpenGL renderer on a real context: what ends up in the screenshot.
#include "display_fixture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace {

using eng::Color;
using eng::Primitive;
using eng::Vec3;

class GlSceneTest : public dt::DisplayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GlSceneTest, ThreePrimitivesShowTheirColoursWhereTheyStand) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    EXPECT_EQ(device().gles(), GetParam());
    MakeCamera({0, 0, -4}, Color::Hex(0x7FD3FF));
    camera_->skyBottom = Color::Hex(0xE8F8FF);
    struct Thing {
        Primitive mesh;
        Vec3 at;
        Color color;
        int channel;
    } things[] = {{Primitive::Sphere, {-0.8f, 0.6f, 0}, Color::Hex(0xFF3030), 0},
                  {Primitive::Box, {0, -0.2f, 0}, Color::Hex(0x30E040), 1},
                  {Primitive::Cylinder, {0.8f, 0.6f, 0}, Color::Hex(0x3050FF), 2}};
    for (const Thing& t : things) {
        eng::Obj o = Make("thing", t.at);
        o->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        o->transform().SetLocalEulerAngles({20, 30, 0});
        Mesh(o, t.mesh, t.color);
    }
    // A quad turned away from the camera, and a disc seen from below: culled, sky shows.
    eng::Obj away = Make("away", {0, -1.2f, 0});
    away->transform().SetLocalEulerAngles({0, 180, 0});
    Mesh(away, Primitive::Quad, Color::Hex(0xFFFF00));
    Mesh(Make("floor seen from below", {0, 1.4f, 0}), Primitive::Disc, Color::Hex(0xFF00FF));

    Frames(2);
    dt::Image img = Shoot(GetParam() ? "three_primitives_gles" : "three_primitives");
    ASSERT_EQ(img.width, dt::kWidth);
    ASSERT_EQ(img.height, dt::kHeight);
    for (const Thing& t : things) {
        dt::Rgb c = img.At(camera_->WorldToScreenPoint(t.at, dt::kWidth, dt::kHeight));
        EXPECT_TRUE(dt::Dominant(c, t.channel))
            << "channel " << t.channel << " got " << c.r << "," << c.g << "," << c.b;
    }
    for (Vec3 culled : {Vec3{0, -1.2f, 0}, Vec3{0, 1.4f, 0}}) {
        dt::Rgb c = img.At(camera_->WorldToScreenPoint(culled, dt::kWidth, dt::kHeight));
        EXPECT_GT(c.b, 200) << "a back face was drawn: " << c.r << "," << c.g << "," << c.b;
    }
    // The sky's gradient: its top colour at the top, its bottom colour at the bottom.
    dt::Rgb top = img.At(2, dt::kHeight - 1), bottom = img.At(2, 0);
    EXPECT_NEAR(top.r, 0x7F, 6);
    EXPECT_NEAR(top.g, 0xD3, 6);
    EXPECT_NEAR(bottom.r, 0xE8, 6);
}

// Without a screenshot to take, frames go straight to the window; what lands there must be the
// picture the kept frames give.
TEST_P(GlSceneTest, FramesDrawnStraightToTheWindowMatchKeptFrames) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    MakeCamera({0, 1.5f, -4}, Color::Hex(0x7FD3FF));
    camera_->transform().SetLocalEulerAngles({20, 0, 0});
    eng::Obj top = Make("top", {0, 0.3f, 0});
    top->transform().SetLocalScale({0.8f, 0.4f, 0.8f});
    Mesh(top, Primitive::Cylinder, Color::Hex(0xFF3030));
    eng::Obj glass = Make("glass", {0.5f, 0.3f, -0.5f});
    glass->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Mesh(glass, Primitive::Sphere, Color{0.2f, 0.9f, 0.3f, 0.5f});
    eng::Obj floor = Make("floor", {0, 0, 0});
    floor->transform().SetLocalScale({3, 1, 3});
    Mesh(floor, Primitive::Disc, Color::Hex(0xC0C0C0));

    float w = static_cast<float>(dt::kWidth), h = static_cast<float>(dt::kHeight);
    eng::DrawList2D panel;
    uint32_t blue = 0x80FF4020;  // half see-through
    panel.vertices = {{0, 0, 0, 0, blue}, {w, 0, 1, 0, blue}, {w, h / 3, 1, 1, blue}};
    panel.indices = {0, 1, 2};
    eng::DrawCmd2D cmd;
    cmd.clip[2] = w * 0.75f;  // clipped on the right
    cmd.indexCount = 3;
    panel.commands = {cmd};
    engine_->AddHook(eng::HookPhase::Draw2D, [&] { engine_->overlays().push_back(&panel); });

    // Read back before the frame is presented, from whatever the frame was drawn into.
    std::vector<uint8_t> drawn(static_cast<size_t>(dt::kWidth) * dt::kHeight * 4);
    device().SetAfterOverlays([&] {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, dt::kWidth, dt::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    });
    device().KeepFrames(false);
    Frames(2);
    ASSERT_TRUE(device().drawsToWindow());
    std::string error;
    EXPECT_FALSE(device().Screenshot("/tmp/tuoluo-never.png", &error));
    EXPECT_NE(error.find("window"), std::string::npos) << error;
    std::vector<uint8_t> direct = drawn;

    device().KeepFrames(true);
    Frames(1);
    EXPECT_FALSE(device().drawsToWindow());
    device().SetAfterOverlays(nullptr);
    dt::Image kept = Shoot(GetParam() ? "straight_vs_kept_gles" : "straight_vs_kept");
    ASSERT_EQ(kept.rgba.size(), direct.size());
    // The window's pixel format (BGRX on X) may round a blend by one step differently.
    int worst = 0, red = 0;
    for (int y = 0; y < dt::kHeight; ++y) {
        for (int x = 0; x < dt::kWidth; ++x) {
            dt::Rgb k = kept.At(x, y);
            const uint8_t* d = &direct[(static_cast<size_t>(y) * dt::kWidth + x) * 4];
            worst =
                std::max({worst, std::abs(k.r - d[0]), std::abs(k.g - d[1]), std::abs(k.b - d[2])});
            if (dt::Dominant(k, 0)) ++red;
        }
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(red, 500);  // the top is in the picture, not only sky
}

// Shapes are skipped when wholly outside the view; one whose middle is off screen while its
// side reaches in is still drawn, at every edge.
TEST_P(GlSceneTest, ShapesReachingInFromBeyondTheEdgesAreDrawn) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    MakeCamera({0, 0, -4}, Color::Hex(0x7FD3FF));
    // Four units from the camera, a 60 degree view over 270x480 spans 1.3 by 2.31 each way.
    struct Edge {
        Vec3 centre, inward;
    } edges[] = {{{1.6f, 0, 0}, {-1, 0, 0}},
                 {{-1.6f, 0, 0}, {1, 0, 0}},
                 {{0, 2.6f, 0}, {0, -1, 0}},
                 {{0, -2.6f, 0}, {0, 1, 0}}};
    for (const Edge& e : edges) {
        eng::Obj ball = Make("ball", e.centre);
        Mesh(ball, Primitive::Sphere, Color::Hex(0xFF3030));
    }
    Frames(2);
    dt::Image img = Shoot(GetParam() ? "edges_gles" : "edges");
    for (const Edge& e : edges) {
        Vec3 off = camera_->WorldToScreenPoint(e.centre, dt::kWidth, dt::kHeight);
        ASSERT_TRUE(off.x < 0 || off.x >= dt::kWidth || off.y < 0 || off.y >= dt::kHeight)
            << "the ball's middle should be off screen: " << eng::ToString(off);
        dt::Rgb c = img.At(
            camera_->WorldToScreenPoint(e.centre + e.inward * 0.42f, dt::kWidth, dt::kHeight));
        // Red, lit or in its own shade; the sky there would be blue.
        EXPECT_TRUE(c.r > c.g + 40 && c.r > c.b + 40)
            << eng::ToString(e.centre) << ": " << c.r << "," << c.g << "," << c.b;
    }
}

// A slow device draws the 3D view smaller and stretches it over the window: the picture stays
// the same on the whole, while the 2D layer on top keeps its hard edges.
TEST_P(GlSceneTest, ASmallerViewKeepsThePictureAndThe2DLayerSharp) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    MakeCamera({0, 1.5f, -4}, Color::Hex(0x7FD3FF));
    camera_->transform().SetLocalEulerAngles({20, 0, 0});
    eng::Obj top = Make("top", {0, 0.3f, 0});
    top->transform().SetLocalScale({1.2f, 0.6f, 1.2f});
    Mesh(top, Primitive::Cylinder, Color::Hex(0xFF3030));
    eng::Obj floor = Make("floor", {0, 0, 0});
    floor->transform().SetLocalScale({3, 1, 3});
    Mesh(floor, Primitive::Disc, Color::Hex(0xC0C0C0));

    // A green bar over the sky, its left edge between two pixel columns.
    const float x0 = 101, y0 = 40, x1 = 201, y1 = 80;
    eng::DrawList2D bar;
    uint32_t green = 0xFF00FF00;
    bar.vertices = {
        {x0, y0, 0, 0, green}, {x1, y0, 1, 0, green}, {x1, y1, 1, 1, green}, {x0, y1, 0, 1, green}};
    bar.indices = {0, 1, 2, 0, 2, 3};
    eng::DrawCmd2D cmd;
    cmd.indexCount = 6;
    bar.commands = {cmd};
    engine_->AddHook(eng::HookPhase::Draw2D, [&] { engine_->overlays().push_back(&bar); });

    Frames(2);
    dt::Image full = Shoot(GetParam() ? "full_view_gles" : "full_view");
    device().SetRenderScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(device().renderScale(), 0.5f);
    dt::Image half = Shoot(GetParam() ? "half_view_gles" : "half_view");
    device().SetRenderScale(0);
    EXPECT_FLOAT_EQ(device().renderScale(), 1.0f);  // kept frames go back to full size
    ASSERT_EQ(half.rgba.size(), full.rgba.size());

    // Away from edges the two pictures agree; the top is in both.
    long sum = 0;
    int red = 0;
    for (int y = 0; y < dt::kHeight; ++y)
        for (int x = 0; x < dt::kWidth; ++x) {
            dt::Rgb a = full.At(x, y), b = half.At(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (dt::Dominant(b, 0)) ++red;
        }
    EXPECT_GT(sum, 0) << "the view was not drawn smaller";
    EXPECT_LT(static_cast<double>(sum) / (dt::kWidth * dt::kHeight * 3), 6.0);
    EXPECT_GT(red, 500);
    // The bar's edge: all green on one pixel, only sky on the next, as at full size.
    int row = dt::kHeight - 60;  // At() counts rows from the bottom
    for (const dt::Image* img : {&full, &half}) {
        dt::Rgb in = img->At(101, row);
        EXPECT_TRUE(in.g > 240 && in.r < 16 && in.b < 16) << in.r << "," << in.g << "," << in.b;
    }
    dt::Rgb outFull = full.At(100, row), outHalf = half.At(100, row);
    EXPECT_LE(std::abs(outFull.g - outHalf.g) + std::abs(outFull.r - outHalf.r), 12)
        << "green bled past the bar's edge: " << outHalf.r << "," << outHalf.g << "," << outHalf.b;
}

// Opaque meshes placed on the CPU into one draw, against the same scene drawn instanced per
// primitive: a crowd of every shape, turned, squashed, mirrored, near and far (low detail),
// flat discs lying on a floor.
TEST_P(GlSceneTest, OpaqueMeshesInOneDrawMatchThemDrawnInstanced) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    MakeCamera({0, 2.5f, -6}, Color::Hex(0x7FD3FF));
    camera_->transform().SetLocalEulerAngles({22, 0, 0});
    eng::Obj floor = Make("floor", {0, 0, 0});
    floor->transform().SetLocalScale({8, 1, 8});
    Mesh(floor, Primitive::Disc, Color::Hex(0xC0C0C0));
    eng::Obj ring = Make("ring", {0, 0.01f, 0});
    ring->transform().SetLocalScale({2, 1, 2});
    Mesh(ring, Primitive::Disc, Color::Hex(0x4060A0));
    const Primitive shapes[] = {Primitive::Sphere, Primitive::Box,   Primitive::Cylinder,
                                Primitive::Cone,   Primitive::Torus, Primitive::Box};
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col, ++n) {
            float s = row == 3 ? 0.15f : 0.5f;
            eng::Obj o = Make(
                "thing", {-2.5f + static_cast<float>(col), 0.3f + 0.1f * static_cast<float>(row),
                          static_cast<float>(row) * 2.5f});
            o->transform().SetLocalScale({s * (n % 3 == 0 ? -1.0f : 1.0f), s * 0.7f, s});
            o->transform().SetLocalEulerAngles(
                {15.0f * static_cast<float>(n), 40.0f * static_cast<float>(col), 10});
            Mesh(o, shapes[(row + col) % 6],
                 Color{0.2f + 0.1f * static_cast<float>(col), 0.9f - 0.2f * static_cast<float>(row),
                       0.5f, 1});
        }

    Frames(2);
    dt::Image merged = Shoot(GetParam() ? "merged_meshes_gles" : "merged_meshes");
    device().SetMergeOpaqueMeshes(false);
    Frames(2);
    dt::Image instanced = Shoot(GetParam() ? "instanced_meshes_gles" : "instanced_meshes");
    device().SetMergeOpaqueMeshes(true);
    ASSERT_EQ(merged.rgba.size(), instanced.rgba.size());

    int differ = 0, far = 0, shapesSeen = 0;
    for (int y = 0; y < dt::kHeight; ++y)
        for (int x = 0; x < dt::kWidth; ++x) {
            dt::Rgb a = merged.At(x, y), b = instanced.At(x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differ += d > 2;
            far += d > 64;
            shapesSeen += a.g > 120 && a.b < 140 && a.r < 200;
        }
    // Rounding may move an edge pixel, never a shape.
    EXPECT_LT(differ, dt::kWidth * dt::kHeight / 500) << differ << " pixels differ";
    EXPECT_LT(far, 40);
    EXPECT_GT(shapesSeen, 500);
}

// The merged draw keeps its indices while the crowd's make-up stays: a crowd that moves, then
// loses and gains shapes between frames, still draws as the same scene drawn instanced.
TEST_P(GlSceneTest, MergedMeshesFollowACrowdThatChangesBetweenFrames) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    MakeCamera({0, 2.5f, -6}, Color::Hex(0x7FD3FF));
    camera_->transform().SetLocalEulerAngles({22, 0, 0});
    std::vector<eng::Obj> crowd;
    for (int i = 0; i < 6; ++i) {
        crowd.push_back(Make("thing", {-2.5f + static_cast<float>(i), 0.4f, 1}));
        crowd.back()->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        Mesh(crowd.back(), i % 2 ? Primitive::Sphere : Primitive::Box, Color::Hex(0x30C040));
    }
    Frames(2);
    for (eng::Obj& o : crowd)
        o->transform().SetLocalPosition(o->transform().localPosition() + eng::Vec3{0, 0, 1});
    Frames(2);
    engine_->world().Destroy(crowd[1]);
    engine_->world().Destroy(crowd[3]);
    Mesh(Make("new", {0, 0.4f, 3}), Primitive::Torus, Color::Hex(0x30C040));
    Frames(2);
    dt::Image merged = Shoot(GetParam() ? "changing_merged_gles" : "changing_merged");
    device().SetMergeOpaqueMeshes(false);
    Frames(2);
    dt::Image instanced = Shoot(GetParam() ? "changing_instanced_gles" : "changing_instanced");
    device().SetMergeOpaqueMeshes(true);
    ASSERT_EQ(merged.rgba.size(), instanced.rgba.size());
    int differ = 0, green = 0;
    for (int y = 0; y < dt::kHeight; ++y)
        for (int x = 0; x < dt::kWidth; ++x) {
            dt::Rgb a = merged.At(x, y), b = instanced.At(x, y);
            differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2;
            green += dt::Dominant(a, 1);
        }
    EXPECT_LT(differ, dt::kWidth * dt::kHeight / 500) << differ << " pixels differ";
    EXPECT_GT(green, 500);
}

INSTANTIATE_TEST_SUITE_P(Apis, GlSceneTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "GLES3" : "GL33"; });

class GlEffectsTest : public dt::DisplayTest {};

TEST_F(GlEffectsTest, ParticleBurstOnlyEverBrightensThePixelsAroundIt) {
    Open();
    if (HasFatalFailure()) return;
    MakeCamera({0, 0, -3}, Color{0.3f, 0.3f, 0.3f});
    Frames(1);
    dt::Image before = Shoot("burst_before");

    auto* p = Make("sparks", {0, 0, 0})->AddComponent<eng::ParticleSystem>();
    p->burst = 80;
    p->rate = 0;
    p->lifetimeMin = p->lifetimeMax = 2;
    p->speedMin = 0.2f;
    p->speedMax = 0.5f;
    p->startSize = p->endSize = 0.15f;
    p->startColor = p->endColor = Color{1, 0.6f, 0.1f, 1};
    p->Play();
    Frames(20);
    dt::Image after = Shoot("burst_after");

    int brighter = 0, darker = 0;
    for (int y = dt::kHeight / 2 - 60; y < dt::kHeight / 2 + 60; ++y)
        for (int x = dt::kWidth / 2 - 60; x < dt::kWidth / 2 + 60; ++x) {
            dt::Rgb a = before.At(x, y), b = after.At(x, y);
            if (b.Sum() > a.Sum() + 60) ++brighter;
            // Additive light never takes anything away, not even the blue the sparks lack.
            if (b.b < a.b - 2 || b.r < a.r - 2) ++darker;
        }
    EXPECT_GT(brighter, 500);
    EXPECT_EQ(darker, 0);
    // Far from the burst nothing changed.
    EXPECT_EQ(after.At(5, 5).Sum(), before.At(5, 5).Sum());
}

TEST_F(GlEffectsTest, AlphaParticlesDarkenABrightBackgroundNearestOnTop) {
    Open();
    if (HasFatalFailure()) return;
    MakeCamera({0, 0, -3}, Color{0, 0, 0});
    eng::Obj wall = Make("white wall", {0, 0, 1});
    wall->transform().SetLocalScale({3, 3, 1});
    Mesh(wall, Primitive::Quad, Color::Hex(0xFFFFFF))->emissive = 1;
    auto dot = [&](Vec3 at, Color c, float size, eng::ParticleBlend blend) {
        auto* p = Make("dot", at)->AddComponent<eng::ParticleSystem>();
        p->burst = 1;
        p->rate = 0;
        p->duration = p->lifetimeMin = p->lifetimeMax = 10;
        p->speedMin = p->speedMax = 0;
        p->startSize = p->endSize = size;
        p->startColor = p->endColor = c;
        p->blend = blend;
        p->Play();
    };
    const Color dark = Color::Hex(0x202040);
    const Vec3 alphaAt{-0.6f, 0, 0}, additiveAt{0.6f, 0, 0}, hiddenAt{0, -0.6f, 2};
    dot(alphaAt, dark, 0.4f, eng::ParticleBlend::Alpha);
    dot(additiveAt, dark, 0.4f, eng::ParticleBlend::Additive);
    dot(hiddenAt, dark, 0.6f, eng::ParticleBlend::Alpha);  // behind the wall
    // On one line of sight from the camera, the nearer made first: only sorting puts it on top.
    const Vec3 nearAt{0, 0.5f, -1}, farAt{0, 0.75f, 0};
    dot(nearAt, Color::Hex(0xE02020), 0.3f, eng::ParticleBlend::Alpha);
    dot(farAt, Color::Hex(0x2020E0), 0.45f, eng::ParticleBlend::Alpha);
    Frames(2);
    dt::Image img = Shoot("alpha_particles");
    auto at = [&](Vec3 p) {
        return img.At(camera_->WorldToScreenPoint(p, dt::kWidth, dt::kHeight));
    };

    ASSERT_GT(at({0.6f, -0.6f, 1}).Sum(), 740) << "the wall is not white";
    dt::Rgb a = at(alphaAt), b = at(additiveAt), hidden = at(hiddenAt), top = at(nearAt);
    EXPECT_LT(a.Sum(), 250) << a.r << "," << a.g << "," << a.b;
    EXPECT_GT(b.Sum(), 740) << "additive took light away: " << b.r << "," << b.g << "," << b.b;
    EXPECT_GT(hidden.Sum(), 740) << "drawn through the wall";
    EXPECT_TRUE(dt::Dominant(top, 0)) << top.r << "," << top.g << "," << top.b;
}

TEST_F(GlEffectsTest, TrailLeavesAFadingRibbonBehindAMovingObject) {
    Open();
    if (HasFatalFailure()) return;
    MakeCamera({0, 0, -4}, Color{0, 0, 0});
    eng::Obj top = Make("top", {-1, 0, 0});
    auto* t = top->AddComponent<eng::TrailRenderer>();
    t->time = 1;
    t->startWidth = 0.2f;
    t->startColor = Color::Hex(0xFF2020);
    t->endColor = Color::Hex(0xFF2020, 0);
    for (int i = 0; i <= 30; ++i) {
        top->transform().SetPosition({-1 + static_cast<float>(i) / 30.0f * 1.6f, 0, 0});
        Frames(1);
    }
    dt::Image img = Shoot("trail");
    auto at = [&](float x) {
        return img.At(camera_->WorldToScreenPoint({x, 0, 0}, dt::kWidth, dt::kHeight));
    };
    dt::Rgb nearHead = at(0.4f), nearTail = at(-0.8f), ahead = at(0.9f);
    EXPECT_TRUE(dt::Dominant(nearHead, 0)) << nearHead.r << "," << nearHead.g << "," << nearHead.b;
    EXPECT_GT(nearHead.r, nearTail.r + 40);  // fading towards the tail
    EXPECT_GT(nearTail.r, 10);
    EXPECT_LT(ahead.Sum(), 10);  // nothing where the object has not been
    // The ribbon has width, not only a line at its centre.
    dt::Rgb above = img.At(camera_->WorldToScreenPoint({0.4f, 0.05f, 0}, dt::kWidth, dt::kHeight));
    EXPECT_GT(above.r, 60);
}

// Plain commands between glyph commands are drawn along with them: they keep their own colour
// whatever the atlas holds where their texture coordinates point.
TEST_F(GlEffectsTest, PlainAndGlyphCommandsOfOneListKeepTheirLooks) {
    Open();
    if (HasFatalFailure()) return;
    MakeCamera({0, 0, -3}, Color{0, 0, 0});
    const float w = dt::kWidth, h = dt::kHeight;
    eng::TextureId atlas = device().CreateTexture(4, 4, eng::TextureFormat::Alpha8);
    ASSERT_NE(atlas, 0u);
    const uint8_t full[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    device().UpdateTexture(atlas, 0, 0, 2, 4, full);  // coverage on the left half only

    // Bands from the top: plain green, red glyphs, plain blue; the plain ones' coordinates
    // point at the atlas' empty half.
    auto band = [&](eng::DrawList2D& l, int i, uint32_t rgba, float u0, float u1) {
        float y0 = h * static_cast<float>(i) / 3, y1 = h * static_cast<float>(i + 1) / 3;
        uint32_t v = static_cast<uint32_t>(l.vertices.size());
        l.vertices.insert(l.vertices.end(), {{0, y0, u0, 0, rgba},
                                             {w, y0, u1, 0, rgba},
                                             {w, y1, u1, 1, rgba},
                                             {0, y1, u0, 1, rgba}});
        l.indices.insert(l.indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    };
    eng::DrawList2D list;
    band(list, 0, 0xFF00FF00, 0.9f, 0.9f);
    band(list, 1, 0xFF0000FF, 0, 1);
    band(list, 2, 0xFFFF0000, 0.9f, 0.9f);
    eng::DrawCmd2D plain, glyph;
    plain.indexCount = glyph.indexCount = 6;
    glyph.texture = atlas;
    glyph.indexOffset = 6;
    eng::DrawCmd2D plain2 = plain;
    plain2.indexOffset = 12;
    list.commands = {plain, glyph, plain2};
    engine_->AddHook(eng::HookPhase::Draw2D, [&] { engine_->overlays().push_back(&list); });
    Frames(1);
    dt::Image img = Shoot("plain_and_glyphs");
    auto px = [&](float fx, float fy) {
        return img.At(static_cast<int>(fx * w), static_cast<int>((1 - fy) * h));
    };
    dt::Rgb green = px(0.5f, 0.15f), glyphLeft = px(0.15f, 0.5f), glyphRight = px(0.85f, 0.5f),
            blue = px(0.5f, 0.85f);
    EXPECT_TRUE(dt::Dominant(green, 1)) << green.r << "," << green.g << "," << green.b;
    EXPECT_TRUE(dt::Dominant(glyphLeft, 0))
        << glyphLeft.r << "," << glyphLeft.g << "," << glyphLeft.b;
    EXPECT_LT(glyphRight.Sum(), 10);  // no coverage there
    EXPECT_TRUE(dt::Dominant(blue, 2)) << blue.r << "," << blue.g << "," << blue.b;
    device().DestroyTexture(atlas);
}

TEST_F(GlEffectsTest, OverlaysClipToTheirRectangleAndGlyphAtlasesTintByCoverage) {
    Open();
    if (HasFatalFailure()) return;
    MakeCamera({0, 0, -3}, Color{0, 0, 0});
    const float w = dt::kWidth, h = dt::kHeight;

    // Full screen white, clipped to the top half (clip rectangles are top-left based).
    eng::DrawList2D panel;
    panel.vertices = {{0, 0, 0, 0, 0xFFFFFFFF},
                      {w, 0, 0, 0, 0xFFFFFFFF},
                      {w, h, 0, 0, 0xFFFFFFFF},
                      {0, h, 0, 0, 0xFFFFFFFF}};
    panel.indices = {0, 1, 2, 0, 2, 3};
    eng::DrawCmd2D cmd;
    cmd.clip[2] = w;
    cmd.clip[3] = h / 2;
    cmd.indexCount = 6;
    panel.commands = {cmd};

    // A 4x4 coverage atlas with only its left half set, drawn red in the third quarter.
    eng::TextureId atlas = device().CreateTexture(4, 4, eng::TextureFormat::Alpha8);
    ASSERT_NE(atlas, 0u);
    const uint8_t full[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    device().UpdateTexture(atlas, 0, 0, 2, 4, full);
    eng::DrawList2D glyphs;
    uint32_t red = 0xFF0000FF;
    glyphs.vertices = {{0, h / 2, 0, 0, red},
                       {w, h / 2, 1, 0, red},
                       {w, h * 0.75f, 1, 1, red},
                       {0, h * 0.75f, 0, 1, red}};
    // A 2x1 colour image, written through a rectangle hanging off its left edge (only the
    // part inside lands), drawn untinted in the last quarter.
    eng::TextureId image = device().CreateTexture(2, 1, eng::TextureFormat::RGBA8);
    const uint8_t rgb[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    device().UpdateTexture(image, -1, 0, 3, 1, rgb);
    uint32_t white = 0xFFFFFFFF;
    glyphs.vertices.insert(glyphs.vertices.end(), {{0, h * 0.75f, 0, 0, white},
                                                   {w, h * 0.75f, 1, 0, white},
                                                   {w, h, 1, 1, white},
                                                   {0, h, 0, 1, white}});
    glyphs.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    eng::DrawCmd2D g;
    g.texture = atlas;
    g.indexCount = 6;
    eng::DrawCmd2D picture = g;
    picture.texture = image;
    picture.indexOffset = 6;
    glyphs.commands = {g, picture};

    engine_->AddHook(eng::HookPhase::Draw2D, [&] {
        engine_->overlays().push_back(&panel);
        engine_->overlays().push_back(&glyphs);
    });
    Frames(1);
    dt::Image img = Shoot("overlays");
    auto px = [&](float fx, float fy) {  // fractions, y from the top as the lists use
        return img.At(static_cast<int>(fx * w), static_cast<int>((1 - fy) * h));
    };
    dt::Rgb top = px(0.5f, 0.25f), glyphLeft = px(0.15f, 0.6f), glyphRight = px(0.85f, 0.6f);
    EXPECT_GT(top.Sum(), 740);
    EXPECT_TRUE(dt::Dominant(glyphLeft, 0))
        << glyphLeft.r << "," << glyphLeft.g << "," << glyphLeft.b;
    EXPECT_LT(glyphRight.Sum(), 10);  // no coverage, nothing drawn
    dt::Rgb left = px(0.25f, 0.9f), right = px(0.75f, 0.9f);
    EXPECT_TRUE(dt::Dominant(left, 1)) << left.r << "," << left.g << "," << left.b;
    EXPECT_TRUE(dt::Dominant(right, 2)) << right.r << "," << right.g << "," << right.b;
    device().DestroyTexture(atlas);
    device().DestroyTexture(image);
}

}  // namespace
