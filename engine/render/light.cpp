#include "engine/render/light.h"

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"

namespace eng {

DirectionalLight Light::ToDirectionalLight() const {
    DirectionalLight l;
    Vec3 d = direction ? *direction : transform().forward();
    if (d.LengthSq() > 1e-8f) l.direction = d.Normalized();
    l.color = color;
    l.intensity = intensity;
    l.ambient = ambient;
    return l;
}

void Light::Load(const nlohmann::json& fields, const LoadContext&) {
    if (fields.contains("direction")) direction = JsonVec3(fields, "direction", Vec3{0, -1, 0});
    color = JsonColor(fields, "color", color);
    intensity = JsonFloat(fields, "intensity", intensity);
    ambient = JsonColor(fields, "ambient", ambient);
}

}  // namespace eng
