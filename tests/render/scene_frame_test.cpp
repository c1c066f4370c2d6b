// What the scene renderer hands the backend: the camera, the primitives of active objects,
// blob shadows under casters and the light.
#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/devui/devui.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/shadow_caster.h"
#include "render_fixture.h"

namespace {

using eng::Color;
using eng::Primitive;
using eng::Vec3;

// Fills a small world and checks the frame the renderer makes of it: which camera, meshes, blob
// shadows and light are taken and with what values, and that an engine frame brings the same items
// to the device. Two further tests step an animator through its keys and count how often developer
// panels are built. Objects that must be ignored are placed next to those that must count, so a
// wrong choice shows up as a wrong number or value.
class SceneFrameTest : public rt::RenderTest {};

// Clip-space position of a world point, divided by w.
Vec3 Ndc(const eng::Frame3D& f, Vec3 world) {
    // The view is applied first and the projection second, so the product takes a world point
    // straight to clip space.
    eng::Mat4 vp = f.projection * f.view;
    const float* m = vp.m;
    // The matrix is stored by columns: entries 0, 4 and 8 form the first row and 12 is its
    // translation.
    float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    float z = m[2] * world.x + m[6] * world.y + m[10] * world.z + m[14];
    float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    // Needs w other than 0, which holds for the points used here, all in front of the camera.
    return {x / w, y / w, z / w};
}

TEST_F(SceneFrameTest, MainCameraAndOnlyTheVisiblePrimitivesAreDrawn) {
    // Made first but not marked as main, so choosing the first camera found would fail the
    // position check below.
    MakeCamera({0, 0, -20}, {0, 0, 0}, false);
    MakeCamera({0, 4, -6}, {30, 0, 0}, true);  // looking forward and down

    Mesh(Make("red", {-1, 0, 0}), Primitive::Sphere, Color::Hex(0xFF0000));
    Mesh(Make("green", {0, 0, 0}), Primitive::Box, Color::Hex(0x00FF00));
    Mesh(Make("blue", {1, 0, 0}), Primitive::Torus, Color::Hex(0x0000FF))->emissive = 1;

    // Four ways of not being drawn follow: an inactive object, a child of an inactive parent, a
    // disabled component and a destroyed object. All are cones, so one that slips through is easy
    // to tell from the three wanted shapes.
    eng::Obj off = Make("off", {0, 1, 0});
    Mesh(off, Primitive::Cone, Color{});
    off->SetActive(false);
    eng::Obj parent = Make("hidden parent", {});
    Mesh(Make("child", {0, 2, 0}, parent), Primitive::Cone, Color{});
    parent->SetActive(false);
    Mesh(Make("disabled", {0, 3, 0}), Primitive::Cone, Color{})->SetEnabled(false);
    eng::Obj gone = Make("gone", {0, 4, 0});
    Mesh(gone, Primitive::Cone, Color{});
    engine_.world().Destroy(gone);  // leaves at the end of the frame, but is not drawn in it

    eng::Frame3D f = Build();
    ASSERT_EQ(f.items.size(), 3u);
    struct Want {
        Primitive mesh;
        Color color;
        float x;
    } want[] = {{Primitive::Sphere, Color::Hex(0xFF0000), -1},
                {Primitive::Box, Color::Hex(0x00FF00), 0},
                {Primitive::Torus, Color::Hex(0x0000FF), 1}};
    // Items are expected in the order in which their objects were made.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.items[i].mesh, want[i].mesh);
        EXPECT_EQ(f.items[i].color, want[i].color);
        EXPECT_FLOAT_EQ(f.items[i].model.Translation().x, want[i].x);
    }
    EXPECT_EQ(f.items[2].emissive, 1);
    EXPECT_EQ(f.cameraPosition, (Vec3{0, 4, -6}));
    EXPECT_EQ(f.skyTop, Color::Hex(0x7FD3FF));

    // The camera's forward axis lands in the middle of the screen, its right on the right,
    // and things in front of it inside the depth range.
    eng::Transform& cam = engine_.renderer().mainCamera()->transform();
    Vec3 ahead = Ndc(f, cam.position() + cam.forward() * 5);
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    // Still 5 units ahead but one unit to the right, so x must be clearly positive; the next line
    // does the same upwards with y.
    EXPECT_GT(Ndc(f, cam.position() + cam.forward() * 5 + cam.right()).x, 0.1f);
    EXPECT_GT(Ndc(f, cam.position() + cam.forward() * 5 + cam.up()).y, 0.1f);

    // A frame run by the engine reaches the device the same way.
    Frames(1);
    // One and not two: the Build() above did not reach the device.
    EXPECT_EQ(device().frames(), 1u);
    EXPECT_EQ(device().lastFrame().items.size(), 3u);
}

TEST_F(SceneFrameTest, BlobShadowsSitUnderCastersAndFadeWithHeight) {
    // With a fade height of 1, casters at 0 and 0.5 have a shadow and one at 1.2 is too high. An
    // inactive caster has none, nor does one below the ground at -0.5.
    struct Case {
        float height;
        bool active;
        bool shadow;
    } cases[] = {{0, true, true},
                 {0.5f, true, true},
                 {1.2f, true, false},
                 {0, false, false},
                 {-0.5f, true, false}};
    // Filled by the first case, at height 0, and compared with in the second, so the ground case
    // has to stay first.
    float groundOpacity = 0;
    for (const Case& c : cases) {
        eng::Obj o = Make("top", {2, c.height, -3});
        o->transform().SetLocalScale({2, 2, 2});
        auto* s = o->AddComponent<eng::ShadowCaster>();
        s->radius = 0.1f;
        s->opacity = 0.4f;
        s->fadeHeight = 1;
        o->SetActive(c.active);
        eng::Frame3D f = Build();
        ASSERT_EQ(f.shadows.size(), c.shadow ? 1u : 0u) << "height " << c.height;
        if (c.shadow) {
            const eng::BlobShadow& b = f.shadows[0];
            // The shadow lies on the ground at y = 0 under the object, whatever the caster's
            // height.
            EXPECT_EQ(b.center, (Vec3{2, 0, -3}));
            if (c.height == 0) {
                // 0.1 times the object's scale of 2 gives 0.2.
                EXPECT_FLOAT_EQ(b.radius, 0.2f);  // scaled with the object
                EXPECT_FLOAT_EQ(b.opacity, 0.4f);
                groundOpacity = b.opacity;
            } else {
                // A raised caster has a wider and fainter shadow than one on the ground.
                EXPECT_GT(b.radius, 0.2f);
                EXPECT_LT(b.opacity, groundOpacity);
            }
        }
        engine_.world().Destroy(o);
        // The destroyed caster leaves during this frame, so the next case counts its own shadow
        // alone.
        Frames(1);
    }
}

TEST_F(SceneFrameTest, FirstActiveLightLightsTheFrame) {
    eng::Obj dark = Make("dark", {});
    // Made first and much brighter, so picking it in spite of its inactive object would show as 5
    // below.
    dark->AddComponent<eng::Light>()->intensity = 5;
    dark->SetActive(false);
    eng::Obj key = Make("key", {});
    key->transform().SetLocalEulerAngles({90, 0, 0});  // pointing straight down
    auto* l = key->AddComponent<eng::Light>();
    l->intensity = 0.8f;
    l->ambient = Color::Hex(0x336699);

    eng::Frame3D f = Build();
    EXPECT_FLOAT_EQ(f.light.intensity, 0.8f);
    EXPECT_EQ(f.light.ambient, Color::Hex(0x336699));
    EXPECT_NEAR(f.light.direction.y, -1, 1e-5f);
}

TEST_F(SceneFrameTest, AnimatorStateLengthComesFromItsKeysUnlessGiven) {
    // Builds an object around the JSON of one component. A failed build gives null, which the
    // ASSERT below catches before the pointers are used.
    auto make = [&](const char* fields) {
        nlohmann::json tree = {{"name", "anim"}, {"components", {nlohmann::json::parse(fields)}}};
        eng::Obj o = eng::Instantiate(engine_, tree, "test");
        return o ? o->GetComponent<eng::Animator>() : nullptr;
    };
    eng::Animator* fromKeys = make(
        R"({"type": "Animator", "keys": [{"t": 0, "scale": [1, 1, 1]},
            {"t": 0.5, "scale": [3, 3, 3]}]})");
    eng::Animator* given = make(R"({"type": "Animator", "stateLength": 2.5, "keys": []})");
    ASSERT_TRUE(fromKeys && given);
    // The last key is at 0.5, so that is the length; the other animator has no keys and takes its
    // given 2.5.
    EXPECT_FLOAT_EQ(fromKeys->CurrentStateLength(), 0.5f);
    EXPECT_FLOAT_EQ(given->CurrentStateLength(), 2.5f);

    Frames(15);  // a quarter second: halfway through the scale key
    // Halfway from scale 1 to scale 3 is 2.
    EXPECT_NEAR(fromKeys->transform().localScale().x, 2, 0.05f);
    Frames(30);  // past the end it holds the last pose
    EXPECT_FLOAT_EQ(fromKeys->transform().localScale().x, 3);

    // Play() goes back to time 0, and disabling the component before the next frame keeps it
    // there: ten frames add nothing.
    fromKeys->Play();
    fromKeys->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(fromKeys->stateTime(), 0);
}

class CountingDevUi : public eng::DevUiBackend {
public:
    explicit CountingDevUi(int* built) : built_(built) {}
    // Must call panels, since that is what runs the callbacks added with AddPanel(); without it
    // nothing would be counted.
    void Frame(const std::function<void()>& panels) override { panels(); }
    void BeginPanel(const char*, float, float, float, float) override { ++*built_; }
    void EndPanel() override {}
    bool Button(const char*) override { return false; }
    bool InputText(const char*, std::string&) override { return false; }
    void Text(const std::string&) override {}
    void SameLine() override {}

private:
    int* built_;
};

TEST(DevUiFrameTest, PanelsAreBuiltOncePerDrawnFrame) {
    for (bool render : {true, false}) {
        int built = 0;
        eng::Drivers d = eng::MakeNullDrivers(render);
        // Put in before the drivers are moved into the engine, which takes the backend from them.
        d.devui = std::make_unique<CountingDevUi>(&built);
        eng::Engine engine(eng::EngineConfig{}, std::move(d));
        engine.devui().AddPanel([](eng::DevUiBackend& ui) { ui.BeginPanel("p", 0, 0, 1, 1); });
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
        // One panel over three frames gives 3 when rendering, and 0 when there is nothing to draw
        // on.
        EXPECT_EQ(built, render ? 3 : 0) << (render ? "drawn" : "not drawn");
    }
}

}  // namespace
