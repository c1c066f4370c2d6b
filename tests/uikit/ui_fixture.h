// A headless engine with a UI stage and the test package "Test" loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/drivers/null/null_audio_device.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/drivers/null/null_platform.h"
#include "engine/drivers/null/null_render_device.h"
#include "engine/runtime/engine.h"
#include "uikit/ui.h"

namespace uitest {

// Writes a tenth of a second of silence: 800 mono 16-bit samples at 8000 Hz, behind a 44-byte
// header.
inline void WriteWav(const std::filesystem::path& path) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t samples = 800;
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 + 1600 = 1636 for a file of 1644 bytes.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // Format chunk: 16 bytes long, PCM, one channel, 8000 samples and 16000 bytes per second, 2
    // bytes per frame, 16 bits per sample.
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
}

// Gives each test its own temporary assets folder, engine and stage. Input helpers take root
// coordinates and run the frames that deliver the event, so a test can check the result straight
// after the call.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { Start(1080, 1920); }

    void Start(int width, int height) {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // literal pointer.
        char tmpl[] = "/tmp/uikit_test_XXXXXX";
        dir_ = mkdtemp(tmpl);
        std::filesystem::create_directories(dir_ / "UI");
        std::filesystem::copy_file(std::filesystem::path(TUOLUO_TEST_DATA) / "UI/Test.json",
                                   dir_ / "UI/Test.json");
        WriteWav(dir_ / "UI/Click.wav");
        eng::EngineConfig cfg;
        cfg.assetsDir = dir_.string();
        eng::Drivers d = eng::MakeNullDrivers(true, width, height);
        // The concrete driver pointers are taken before d is moved into the engine. They own
        // nothing and must not be used after TearDown resets it.
        platform = static_cast<eng::NullPlatform*>(d.platform.get());
        audio = static_cast<eng::NullAudioDevice*>(d.audio.get());
        render = static_cast<eng::NullRenderDevice*>(d.render.get());
        engine = std::make_unique<eng::Engine>(cfg, std::move(d));
        stage = std::make_unique<ui::Stage>(*engine);
        pkg = ui::UIPackage::AddPackage("UI/Test");
        ASSERT_NE(pkg, nullptr);
    }

    // The stage was built on a reference to the engine, so it goes first; the folder goes last,
    // when nothing runs on it any more.
    void TearDown() override {
        stage.reset();
        engine.reset();
        std::filesystem::remove_all(dir_);
    }

    ui::GRoot* root() { return stage->root(); }

    // A fresh "Main" component, full screen on the root.
    ui::GComponent* Main() {
        ui::GComponent* com = ui::UIPackage::CreateObject("Test", "Main")->asCom();
        root()->AddChild(com);
        com->MakeFullScreen();
        return com;
    }

    // Fixed steps make game time exact to plan with: Frames(60) is one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }

    // Root coordinates to the engine's pointer pixels (origin bottom-left, y up).
    eng::Vec2 Px(ui::Vec2 p) {
        float s = root()->contentScaleFactor();
        // With a scale factor of 2 and a height of 1920, root point (100, 200) becomes (200,
        // 1520).
        return {p.x * s, static_cast<float>(platform->DrawableHeight()) - p.y * s};
    }
    uint64_t frame() { return engine->time().frameCount; }
    // The event is scripted for the current frame number, so it must be queued before the frame
    // runs. Each pointer helper uses up one frame, and a Tap two.
    void Press(ui::Vec2 p) {
        engine->script().Press(frame(), Px(p));
        Frames(1);
    }
    void Move(ui::Vec2 p) {
        engine->script().Move(frame(), Px(p));
        Frames(1);
    }
    void Release(ui::Vec2 p) {
        engine->script().Release(frame(), Px(p));
        Frames(1);
    }
    void Tap(ui::Vec2 p) {
        Press(p);
        Release(p);
    }
    static ui::Vec2 CenterOf(ui::GObject* o) {
        return o->LocalToGlobal({o->width() / 2, o->height() / 2});
    }

    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<ui::Stage> stage;
    ui::UIPackage* pkg = nullptr;
    eng::NullPlatform* platform = nullptr;
    eng::NullAudioDevice* audio = nullptr;
    eng::NullRenderDevice* render = nullptr;

private:
    std::filesystem::path dir_;
};

}  // namespace uitest
