// Opening the window: a missing display is reported, so the game can fall back to headless,
// instead of SDL quietly handing out a window nobody can see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/drivers/sdl/sdl_drivers.h"
#include "engine/drivers/sdl/sdl_haptics.h"

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SdlWindowTest, NoDisplayIsAnErrorNotAnInvisibleWindow) {
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    eng::WindowOptions options;
    options.hidden = true;
    eng::Drivers drivers;
    std::string error;
    EXPECT_FALSE(eng::MakeWindowedDrivers(options, &drivers, &error));
    EXPECT_NE(error.find("display"), std::string::npos) << error;
    EXPECT_FALSE(drivers.platform);
    EXPECT_FALSE(drivers.render);
}

TEST(SdlHapticsTest, WithoutARumbleDeviceEachVibrationIsLogged) {
    eng::SdlHaptics haptics;
    EXPECT_FALSE(haptics.subsystemsUp()) << "device scans belong to the first vibration";
    haptics.Vibrate();
    EXPECT_TRUE(haptics.subsystemsUp());
    haptics.Vibrate();
    // A test machine has no controller; should one be plugged in, it rumbles instead.
    EXPECT_EQ(haptics.logged(), haptics.hasRumble() ? 0u : 2u);
}

}  // namespace
