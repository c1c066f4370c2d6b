// Removes its object a fixed time after it starts: one-shot effects clean up after themselves.
#pragma once

#include "engine/core/object.h"

namespace eng {

class DestroyAfter : public Component {
public:
    float seconds = 1;
    void Start() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

}  // namespace eng
