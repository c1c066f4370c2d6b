// A headless engine with the ads SDK, quick loads and the log captured.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adsdk/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace adstest {

// Builds an engine on null drivers for a test and lets the test drive it frame by frame.
// MakeEngine sets up the engine, the SDK settings and the log sink in that order, and a test may
// call it again to start over. After that, sdk() looks the SDK up in the current engine, Settle
// collects what the SDK threads hand over, and the sink fills the list that Lines and Logged
// search.
struct LogLine {
    eng::LogLevel level;
    std::string text;
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine(true); }
    // The engine goes first, while the sink can still write to this fixture. The sink holds
    // `this`, so it must not outlive the test.
    void TearDown() override {
        engine.reset();
        eng::Log::SetSink(nullptr);
    }

    // Lines already in log stay there when a test makes a second engine.
    void MakeEngine(bool headless, std::string assetsDir = "") {
        engine.reset();
        eng::EngineConfig config;
        config.headless = headless;
        config.assetsDir = std::move(assetsDir);
        engine = std::make_unique<eng::Engine>(config, eng::MakeNullDrivers());
        ads::NetworkSettings quick;
        quick.loadLatency = 0;  // a load ends on the next frame
        sdk().SetSettings(quick);
        eng::Log::SetSink([this](eng::LogLevel level, std::string_view, std::string_view line) {
            log.push_back({level, std::string(line)});
        });
    }

    ads::MobileAds& sdk() { return ads::MobileAds::Of(*engine); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
    }
    // Lets the SDK threads hand over what they deliver, then runs one frame.
    void Settle() {
        sdk().WaitForSdkThreads();
        Frames(1);
    }
    std::vector<std::string> Lines(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    bool Logged(eng::LogLevel level, const std::string& text) const {
        for (const auto& l : log)
            if (l.level == level && l.text == text) return true;
        return false;
    }

    std::unique_ptr<eng::Engine> engine;
    std::vector<LogLine> log;
};

}  // namespace adstest
