// An engine on the real window drivers (hidden, small, no vsync) and screenshots read back
// as pixels. These tests need a display; tests/run_display.sh gives them Xvfb.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/drivers/gl/gl_render_device.h"
#include "engine/drivers/sdl/sdl_drivers.h"
#include "engine/drivers/sdl/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"

namespace dt {

constexpr int kWidth = 270, kHeight = 480;

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top-down, as in the PNG
    // Pixel x from the left, y from the BOTTOM (the engine's screen convention).
    Rgb At(int x, int y) const;
    Rgb At(eng::Vec3 screen) const {
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

// True when the colour is clearly `channel` (0 red, 1 green, 2 blue) and not the others.
bool Dominant(Rgb c, int channel);

class DisplayTest : public ::testing::Test {
protected:
    // Opens the window; fails the test when there is no display. With a data folder the
    // renderer keeps its compiled programs there.
    void Open(bool gles = false, const std::string& dataDir = "");
    void TearDown() override { engine_.reset(); }

    void Frames(int n);
    // Screenshot of the last frame, saved as <build>/display_shots/<name>.png and read back.
    Image Shoot(const std::string& name);

    eng::Obj Make(const std::string& name, eng::Vec3 at);
    eng::Camera* MakeCamera(eng::Vec3 at, eng::Color sky);
    eng::MeshRenderer* Mesh(eng::Obj o, eng::Primitive p, eng::Color c);

    eng::GlRenderDevice& device() {
        return *static_cast<eng::GlRenderDevice*>(engine_->renderDevice());
    }
    eng::SdlPlatform& platform() { return static_cast<eng::SdlPlatform&>(engine_->platform()); }

    std::unique_ptr<eng::Engine> engine_;
    eng::Camera* camera_ = nullptr;
};

}  // namespace dt
