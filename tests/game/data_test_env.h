// A headless engine over a scratch assets folder, bound as the data layer's engine, with the
// configuration tables emptied around each test and error lines captured.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/init_data.h"

namespace datatest {

// Gives each data test its own engine and error list, by default over a folder of its own.
// ScratchDir builds the folder name from the process id and a counter, so parallel processes and
// successive tests do not share one. The constructor binds the engine, empties the static tables
// and installs the log sink; the destructor removes the sink, empties the tables again and deletes
// the folder if it is a scratch one.
inline std::string ScratchDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("tuoluo_data_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline eng::EngineConfig ConfigFor(const std::string& assetsDir) {
    eng::EngineConfig config;
    config.assetsDir = assetsDir;  // dataDir stays empty: in-memory saved settings
    return config;
}

class DataTest : public ::testing::Test {
protected:
    explicit DataTest(std::string assetsDir = ScratchDir())
        : assets_(assetsDir), engine_(ConfigFor(assetsDir), eng::MakeNullDrivers(false)) {
        engine_.services().Bind();
        game::InitData::ClearTables();
        eng::Log::SetSink([this](eng::LogLevel level, std::string_view, std::string_view line) {
            if (level == eng::LogLevel::Error) errors_.emplace_back(line);
        });
    }
    ~DataTest() override {
        // Must happen before the members are destroyed: the sink holds this and appends to
        // errors_, which is destroyed before engine_ because it is declared after it.
        eng::Log::SetSink(nullptr);
        game::InitData::ClearTables();
        if (assets_.find("tuoluo_data_") != std::string::npos) std::filesystem::remove_all(assets_);
    }

    void Write(const std::string& relPath, const std::string& text) {
        auto path = std::filesystem::path(assets_) / relPath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Both fragments must occur in the same error line; with b left out, a alone decides.
    bool AnyErrorWith(std::string_view a, std::string_view b = {}) const {
        for (const auto& e : errors_)
            if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
        return false;
    }
    eng::Prefs& prefs() { return engine_.prefs(); }

    std::string assets_;
    eng::Engine engine_;
    std::vector<std::string> errors_;
};

}  // namespace datatest
