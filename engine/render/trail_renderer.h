// A fading ribbon behind a moving object: it drops a point whenever the object has moved
// minVertexDistance, and points older than `time` seconds fall off the tail.
#pragma once

#include <deque>

#include "engine/core/object.h"
#include "engine/render/render_device.h"

namespace eng {

class TrailRenderer : public Component {
public:
    float time = 0.5f;        // seconds a point lives
    float startWidth = 0.1f;  // at the head, scaled by the object's world scale
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.02f;
    bool emitting = true;

    // Drops every point (after a teleport, for instance).
    void Clear() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }
    // Records the current position and drops expired points; `now` is game time in seconds.
    void Step(double now);
    // Head (the object) first; false when the trail has fewer than two points.
    bool MakeStrip(double now, TrailStrip* out) const;

    void OnEnable() override;
    void Update() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
    // After the movers, so the head is where the object ends the frame.
    int updateOrder() const override { return 1000; }

private:
    struct Point {
        Vec3 position;
        double time;
    };
    std::deque<Point> points_;  // oldest first
};

}  // namespace eng
