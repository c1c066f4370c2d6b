// The resolution the 3D view is drawn at, chosen from how long frames take: lower when frames
// run past the budget, back up after they have been on time for a while. A raise that makes
// frames late again is taken back and the next try waits twice as long, so the scale settles
// instead of swinging. A drop that does not make frames shorter (a frame clock held at 30 Hz,
// a device bound by something other than its pixels) is taken back, and frames that long are not
// judged late again until they grow. The 2D layers are not scaled: text and buttons stay sharp.
#pragma once

#include <vector>

namespace eng {

struct RenderScaleConfig {
    double budgetSeconds = 1.0 / 55;  // a 60 Hz frame with a little slack
    float floor = 0.5f;               // the smallest fraction of the full size
    double windowSeconds = 0.5;       // frames judged together, by their median
    double holdSeconds = 2;           // on time this long before a larger scale is tried
    double maxHoldSeconds = 32;
};

class RenderScale {
public:
    explicit RenderScale(RenderScaleConfig config = {});

    // The frame just presented came `seconds` after the one before; returns the scale for the
    // next frame, in [floor, 1].
    float Update(double seconds);
    float scale() const { return fixed_ > 0 ? fixed_ : scale_; }

    // A fixed scale (frames kept for screenshots and replays must not depend on the machine's
    // speed); 0 goes back to choosing by frame time.
    void Fix(float scale);
    // The floor may follow the drawable's size; the scale is raised to it at once.
    void SetFloor(float floor);
    float floor() const { return config_.floor; }

private:
    RenderScaleConfig config_;
    float scale_ = 1;
    float fixed_ = 0;
    std::vector<double> window_;
    double windowTime_ = 0;
    double onTime_ = 0;  // seconds of on-time windows since the last change
    double hold_;
    bool probing_ = false;   // the last change was a raise, not yet proven
    float probeFrom_ = 1;    // the scale before that raise
    float dropFrom_ = 0;     // the scale before a drop not yet judged; 0: none
    double dropMedian_ = 0;  // the median frame that made that drop
    double heldAt_ = 0;      // frames this long are what the device gives at any scale; 0: none
};

}  // namespace eng
