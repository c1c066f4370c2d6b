// The scene's directional light (prefabs name it "DirectionalLight"). The first active one
// lights the frame; without one the frame keeps its default light.
#pragma once

#include <optional>

#include "engine/core/object.h"
#include "engine/render/render_device.h"

namespace eng {

class Light : public Component {
public:
    // Set: shines along this world direction; unset: along the object's forward axis.
    std::optional<Vec3> direction;
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1;
    Color ambient{0.45f, 0.5f, 0.58f};

    DirectionalLight ToDirectionalLight() const;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

}  // namespace eng
