#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A frame this long is a pause (a hidden page, a load), not a sign of the drawing's cost.
constexpr double kIgnoredSeconds = 1.0;
constexpr size_t kMinFrames = 3;
constexpr float kRaise = 1.15f;
// A drop must shorten the median frame by more than this share to be kept.
constexpr double kGain = 0.05;
}  // namespace

RenderScale::RenderScale(RenderScaleConfig config) : config_(config), hold_(config.holdSeconds) {
    config_.floor = std::clamp(config_.floor, 0.05f, 1.0f);
}

void RenderScale::Fix(float scale) {
    fixed_ = scale > 0 ? std::clamp(scale, 0.05f, 1.0f) : 0;
    dropFrom_ = 0;
    heldAt_ = 0;
    window_.clear();
    windowTime_ = 0;
}

void RenderScale::SetFloor(float floor) {
    config_.floor = std::clamp(floor, 0.05f, 1.0f);
    scale_ = std::max(scale_, config_.floor);
}

float RenderScale::Update(double seconds) {
    if (fixed_ > 0 || !(seconds > 0) || seconds > kIgnoredSeconds) return scale();
    window_.push_back(seconds);
    windowTime_ += seconds;
    if (windowTime_ < config_.windowSeconds || window_.size() < kMinFrames) return scale_;

    auto mid = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
    std::nth_element(window_.begin(), mid, window_.end());
    double median = *mid;
    double judged = windowTime_;
    window_.clear();
    windowTime_ = 0;

    if (dropFrom_ > 0) {
        float from = dropFrom_;
        dropFrom_ = 0;
        // Much longer frames mean more work came, which says nothing of the drop.
        if (median > dropMedian_ * (1 - kGain) && median <= dropMedian_ * 1.1) {
            scale_ = from;
            heldAt_ = std::max(median, dropMedian_);
            onTime_ = 0;
            return scale_;
        }
    }
    bool late = median > config_.budgetSeconds * 1.1;
    if (!late) heldAt_ = 0;
    if (late && heldAt_ > 0 && median <= heldAt_ * 1.1) late = false;
    if (late && probing_) {
        // The raise made frames late: back to the scale that was on time.
        hold_ = std::min(hold_ * 2, config_.maxHoldSeconds);
        probing_ = false;
        onTime_ = 0;
        scale_ = probeFrom_;
        return scale_;
    }
    if (late) {
        onTime_ = 0;
        // The cost of a frame goes with its pixels, the square of the scale.
        float step = static_cast<float>(std::sqrt(config_.budgetSeconds / median));
        float dropped = std::max(config_.floor, scale_ * std::clamp(step, 0.5f, 0.9f));
        if (dropped < scale_) dropFrom_ = scale_, dropMedian_ = median;
        scale_ = dropped;
        return scale_;
    }
    onTime_ += judged;
    if (probing_ && onTime_ >= config_.windowSeconds * 2) probing_ = false;
    if (scale_ < 1 && onTime_ >= hold_) {
        probeFrom_ = scale_;
        scale_ = std::min(1.0f, scale_ * kRaise);
        probing_ = true;
        onTime_ = 0;
    }
    return scale_;
}

}  // namespace eng
