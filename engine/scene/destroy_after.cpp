/*
 * Start hands the object and its delay to the world; Load can replace that delay from JSON.
 */
#include "engine/scene/destroy_after.h"

#include "engine/assets/instantiate.h"
#include "engine/core/world.h"

namespace eng {

void DestroyAfter::Start() {
    world().Destroy(object(), seconds);
}

void DestroyAfter::Load(const nlohmann::json& fields, const LoadContext&) {
    seconds = JsonFloat(fields, "seconds", seconds);
}

}  // namespace eng
