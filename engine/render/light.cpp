/*
 * Turns a light component's settings into the plain light data a frame carries, and reads them
 * from JSON.
 */
#include "engine/render/light.h"

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"

namespace eng {

DirectionalLight Light::ToDirectionalLight() const {
    DirectionalLight l;
    Vec3 d = direction ? *direction : transform().forward();
    // A near-zero vector cannot be normalised, so the default direction of DirectionalLight stays
    // in place.
    if (d.LengthSq() > 1e-8f) l.direction = d.Normalized();
    l.color = color;
    l.intensity = intensity;
    l.ambient = ambient;
    return l;
}

void Light::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    // Left unset without the key, so the light keeps following the object's rotation.
    if (fields.contains("direction"))
        direction = ctx.fields().Vec3Of(fields, "direction", Vec3{0, -1, 0});
    color = ctx.fields().ColorOf(fields, "color", color);
    intensity = ctx.fields().Float(fields, "intensity", intensity);
    ambient = ctx.fields().ColorOf(fields, "ambient", ambient);
}

}  // namespace eng
