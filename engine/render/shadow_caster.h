// A soft round shadow on flat ground under the object; it shrinks and fades as the object
// rises, so things read as standing on the floor.
#pragma once

#include <optional>

#include "engine/core/object.h"
#include "engine/render/render_device.h"

namespace eng {

class ShadowCaster : public Component {
public:
    float groundY = 0;
    float radius = 0.1f;    // at scale 1, multiplied by the object's world scale
    float opacity = 0.35f;  // on the ground
    float fadeHeight = 1;   // height above the ground at which the shadow is gone

    // Nothing when the object is below the ground or too high to cast one.
    std::optional<BlobShadow> MakeShadow() const;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

}  // namespace eng
