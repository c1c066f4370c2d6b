// Draws one built-in mesh with its object's world matrix.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/render_device.h"

namespace eng {

// "box", "sphere", "cylinder", "cone", "disc", "torus", "quad"; nullopt for anything else.
std::optional<Primitive> PrimitiveFromName(std::string_view name);

class MeshRenderer : public Component {
public:
    Primitive mesh = Primitive::Box;
    Color color;
    float emissive = 0;  // 0 lit, 1 unlit glow

    DrawItem MakeDrawItem() const;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

}  // namespace eng
