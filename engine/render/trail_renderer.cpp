/*
 * Keeps a queue of timed positions and turns it into a strip of points, widths and colors. Update
 * runs Step once per update on game time, which trims the old end and appends at the new one;
 * MakeStrip then reads the queue without changing it. Both must be given times from the same
 * clock.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.h"
#include "engine/runtime/engine.h"

namespace eng {

void TrailRenderer::Step(double now) {
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    Vec3 p = transform().position();
    // The empty test must come first, since back() on an empty deque is undefined.
    if (points_.empty() || Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

bool TrailRenderer::MakeStrip(double now, TrailStrip* out) const {
    out->points.clear();
    out->widths.clear();
    out->colors.clear();
    // A time of zero or less would spoil the division that gives each point's age.
    if (points_.empty() || time <= 0) return false;
    Vec3 s = transform().lossyScale();
    float scale = (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3;
    auto add = [&](Vec3 p, double t) {
        float age = Clamp01(static_cast<float>((now - t) / time));
        out->points.push_back(p);
        out->widths.push_back(Lerp(startWidth, endWidth, age) * scale);
        out->colors.push_back(Lerp(startColor, endColor, age));
    };
    // The head follows the object between recorded points.
    Vec3 head = transform().position();
    // An object resting on its last recorded point adds no second point there, which would make a
    // zero-length segment.
    if (emitting && Distance(points_.back().position, head) > 1e-5f) add(head, now);
    // Points are stored oldest first, so the walk runs backwards to go from head to tail.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->time);
    return out->points.size() >= 2;
}

void TrailRenderer::OnEnable() {
    Clear();
}

void TrailRenderer::Update() {
    Step(engine().time().time);
}

void TrailRenderer::Load(const nlohmann::json& fields, const LoadContext&) {
    time = JsonFloat(fields, "time", time);
    startWidth = JsonFloat(fields, "startWidth", startWidth);
    endWidth = JsonFloat(fields, "endWidth", endWidth);
    startColor = JsonColor(fields, "startColor", startColor);
    endColor = JsonColor(fields, "endColor", endColor);
    minVertexDistance = std::max(0.0f, JsonFloat(fields, "minVertexDistance", minVertexDistance));
    emitting = JsonBool(fields, "emitting", emitting);
}

}  // namespace eng
