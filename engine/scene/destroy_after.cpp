#include "engine/scene/destroy_after.h"

#include "engine/assets/json_reader.h"
#include "engine/core/world.h"

namespace eng {

void DestroyAfter::Start() {
    world().Destroy(object(), seconds);
}

void DestroyAfter::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    seconds = ctx.fields().Float(fields, "seconds", seconds);
}

}  // namespace eng
