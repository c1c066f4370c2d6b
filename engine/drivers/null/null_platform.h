// A platform without a window: a fixed drawable size, no events of its own, and a clock
// that only moves when a frame is paced, so headless runs are repeatable.
#pragma once

#include "engine/platform/platform.h"

namespace eng {

class NullPlatform : public Platform {
public:
    explicit NullPlatform(int width = 1080, int height = 1920) : width_(width), height_(height) {}

    void PumpEvents(InputEvents&) override {}
    int DrawableWidth() const override { return width_; }
    int DrawableHeight() const override { return height_; }
    void SetTextInputActive(bool active) override { textInput_ = active; }
    double Now() const override { return now_; }
    void PaceFrame(double targetFrameSeconds) override {
        if (targetFrameSeconds > 0) now_ += targetFrameSeconds;
    }

    bool textInputActive() const { return textInput_; }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    int width_, height_;
    double now_ = 0;
    bool textInput_ = false;
};

}  // namespace eng
