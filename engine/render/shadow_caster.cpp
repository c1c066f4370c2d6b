/*
 * Derives a blob shadow from the object's world position and scale for flat ground at groundY, and
 * loads the settings it uses.
 */
#include "engine/render/shadow_caster.h"

#include <algorithm>

#include "engine/assets/json_reader.h"

namespace eng {

// Opacity falls with the square of (1 - t) while the radius widens by up to half. With the
// defaults at height 0.5, t is 0.5, so opacity is 0.0875 and the radius factor 1.25.
std::optional<BlobShadow> ShadowCaster::MakeShadow() const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    float height = p.y - groundY;
    if (height < -0.05f || fadeHeight <= 0) return std::nullopt;
    float t = Clamp01(std::max(height, 0.0f) / fadeHeight);
    float alpha = opacity * (1 - t) * (1 - t);
    if (alpha <= 0.003f) return std::nullopt;
    BlobShadow b;
    b.center = {p.x, groundY, p.z};
    b.radius = radius * std::max(std::fabs(s.x), std::fabs(s.z)) * (1 + 0.5f * t);
    b.opacity = alpha;
    return b;
}

void ShadowCaster::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    groundY = ctx.fields().Float(fields, "groundY", groundY);
    radius = ctx.fields().Float(fields, "radius", radius);
    opacity = ctx.fields().Float(fields, "opacity", opacity);
    fadeHeight = ctx.fields().Float(fields, "fadeHeight", fadeHeight);
}

}  // namespace eng
