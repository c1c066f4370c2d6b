/*
 * Gives display tests their common steps: Open builds the engine, Make, MakeCamera and Mesh fill
 * its world, Frames advances it, and Shoot turns the last frame into an Image for At and Dominant
 * to judge. engine_ must be set before anything is made, run or shot, because those steps go
 * through it. The leak suppressions and held libraries at the top serve the whole test process,
 * not one fixture.
 */
#include "display_fixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

// Mesa and the X libraries keep some allocations until exit on purpose. SDL loads and unloads
// them at run time, which would leave the leak checker with stacks it cannot name; held open
// here, their leaks are reported by library and these lines set them aside.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX\nleak:libGL.so\nleak:libLLVM\nleak:swrast_dri\nleak:libgallium\n"
           "leak:libX11\nleak:libxcb\nleak:libdbus\nleak:libSDL2\nleak:libglapi\nleak:libEGL\n"
           "leak:libasound\nleak:libxkbcommon\nleak:libGLdispatch\nleak:libgbm\n";
}

namespace {

// Filled during static initialization, before any test opens a window. RTLD_NODELETE keeps a
// library mapped even after a later dlclose, and a name that cannot be loaded is simply passed
// over.
const bool kSystemLibrariesHeld = [] {
    for (const char* lib : {"libX11.so.6",      "libX11-xcb.so.1",
                            "libxcb.so.1",      "libXext.so.6",
                            "libXcursor.so.1",  "libXi.so.6",
                            "libXrandr.so.2",   "libXss.so.1",
                            "libXfixes.so.3",   "libxkbcommon.so.0",
                            "libGL.so.1",       "libGLX.so.0",
                            "libGLX_mesa.so.0", "libGLdispatch.so.0",
                            "libEGL.so.1",      "libEGL_mesa.so.0",
                            "libgbm.so.1",      "libglapi.so.0",
                            "libLLVM-15.so.1",  "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "libasound.so.2",   "libdbus-1.so.3"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace

namespace dt {

Rgb Image::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    // Rows are stored top-down, so y is flipped: with height 480, y 0 reads row 479 and y 479
    // reads row 0. Coordinates outside the picture read the nearest edge pixel.
    int row = std::clamp(height - 1 - y, 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool Dominant(Rgb c, int channel) {
    int v[3] = {c.r, c.g, c.b};
    // The others must trail by at least 80: for red, {200, 120, 90} passes and {200, 121, 90} does
    // not.
    for (int i = 0; i < 3; ++i)
        if (i != channel && v[i] > v[channel] - 80) return false;
    return v[channel] >= 120;
}

void DisplayTest::Open(bool gles, const std::string& dataDir) {
    eng::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.gles = gles;
    options.hidden = true;
    options.vsync = false;
    options.dataDir = dataDir;
    eng::Drivers drivers;
    std::string error;
    // A failed assertion leaves only this function, with engine_ unset, so callers check
    // HasFatalFailure() before going on.
    ASSERT_TRUE(eng::MakeWindowedDrivers(options, &drivers, &error)) << error;
    eng::EngineConfig config;
    config.headless = false;
    engine_ = std::make_unique<eng::Engine>(config, std::move(drivers));
    // Shoot() reads frames back after they are presented.
    engine_->renderDevice()->KeepFrames(true);
}

void DisplayTest::Frames(int n) {
    // The step is fixed, so Frames(90) is 1.5 seconds of engine time however long drawing takes.
    for (int i = 0; i < n; ++i) engine_->Frame(1.0f / 60.0f);
}

Image DisplayTest::Shoot(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(TUOLUO_BINARY_DIR) / "display_shots";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    std::string error;
    Image img;
    EXPECT_TRUE(device().Screenshot(path, &error)) << error;
    int channels = 0;
    // The final 4 forces RGBA whatever the PNG holds, which the four-byte stride in At relies on.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    EXPECT_NE(data, nullptr) << "cannot read back " << path;
    if (!data) return img;
    img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

eng::Obj DisplayTest::Make(const std::string& name, eng::Vec3 at) {
    eng::Obj o = engine_->world().CreateObject(name);
    o->transform().SetPosition(at);
    return o;
}

eng::Camera* DisplayTest::MakeCamera(eng::Vec3 at, eng::Color sky) {
    camera_ = Make("Camera", at)->AddComponent<eng::Camera>();
    camera_->isMain = true;
    // One colour at both ends gives a flat sky; a test wanting a gradient changes skyBottom
    // afterwards.
    camera_->skyTop = camera_->skyBottom = sky;
    return camera_;
}

eng::MeshRenderer* DisplayTest::Mesh(eng::Obj o, eng::Primitive p, eng::Color c) {
    auto* m = o->AddComponent<eng::MeshRenderer>();
    m->mesh = p;
    m->color = c;
    return m;
}

}  // namespace dt
