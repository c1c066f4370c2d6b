// Screens of other shapes than the one a scene was framed for: the lens keeps the framed
// width on narrower screens and the framed height on wider ones, and the platform's safe
// area never reaches past the drawable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/drivers/null/null_platform.h"
#include "engine/render/projection.h"

namespace {

// Normalised device coordinates of a view-space point through the GL projection matrix.
eng::Vec2 Ndc(const eng::Mat4& p, eng::Vec3 v) {
    auto row = [&](int r) {
        return p.at(r, 0) * v.x + p.at(r, 1) * v.y + p.at(r, 2) * v.z + p.at(r, 3);
    };
    return {row(0) / row(3), row(1) / row(3)};
}

TEST(ScreenFit, LensKeepsThePortraitFramingOnEveryShape) {
    eng::CameraView cam;  // at the origin looking along +z
    cam.fieldOfView = 40;
    cam.fitAspect = 1080.0f / 1920;
    const float t = std::tan(20 * eng::kDeg2Rad);
    const float depth = 10;
    // The corners of what the lens sees at the shape it was framed for.
    const eng::Vec3 rightEdge{t * cam.fitAspect * depth, 0, depth};
    const eng::Vec3 topEdge{0, t * depth, depth};

    struct Case {
        int w, h;
        bool widthHeld;  // narrower than the framing: the width seen is kept
    };
    const Case cases[] = {{1080, 1920, true},  {1080, 2340, true}, {1080, 2520, true},
                          {1536, 2048, false}, {1280, 720, false}, {540, 960, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        eng::ScreenProjector projector(cam, W, H);
        eng::Vec3 right = projector.Project(rightEdge), top = projector.Project(topEdge);
        if (c.widthHeld) {
            EXPECT_NEAR(right.x, W, W * 1e-4) << "the framed width reaches the screen's side";
            EXPECT_LE(top.y, H + H * 1e-4) << "and at least the framed height is in view";
        } else {
            EXPECT_NEAR(top.y, H, H * 1e-4) << "the framed height reaches the screen's top";
            EXPECT_LE(right.x, W + W * 1e-4) << "and at least the framed width is in view";
        }
        // The renderer's matrix and the projector used for panels and taps agree.
        eng::Vec2 ndc = Ndc(eng::ProjectionMatrix(cam, W / H), rightEdge);
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * W, right.x, W * 1e-4);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * H, right.y, H * 1e-4);
    }
    // A lens without a framing shape keeps its vertical angle on every screen.
    cam.fitAspect = 0;
    EXPECT_FLOAT_EQ(eng::EffectiveFieldOfView(cam, 0.3f), 40);
    EXPECT_FLOAT_EQ(eng::EffectiveFieldOfView(cam, 2.0f), 40);
}

TEST(ScreenFit, SafeAreaInsetsStayWithinTheDrawable) {
    struct Case {
        eng::EdgeInsets set, want;
    };
    const Case cases[] = {
        {{132, 0, 102, 0}, {132, 0, 102, 0}},
        {{-5, -1, 40, 30}, {0, 0, 40, 30}},      // negative reads as none
        {{900, 0, 900, 0}, {900, 0, 60, 0}},     // top and bottom together cover the screen
        {{0, 700, 0, 700}, {0, 0, 0, 540}},      // so do right and left
        {{5000, 0, 0, 5000}, {960, 0, 0, 540}},  // each alone no more than the screen
    };
    eng::NullPlatform platform(540, 960);
    for (const Case& c : cases) {
        platform.SetSafeAreaInsets(c.set);
        EXPECT_EQ(platform.safeAreaInsets(), c.want)
            << c.set.top << "," << c.set.right << "," << c.set.bottom << "," << c.set.left;
    }
}

}  // namespace
