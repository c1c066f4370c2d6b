/*
 * Collects world positions into one list that other code reaches through a static pointer. Load
 * adds the preset points, Awake publishes the instance, and Start appends the positions of the
 * object's children.
 */
#include "game/battle/test_size.h"

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"

namespace game {

TestSize* TestSize::instance = nullptr;

void TestSize::Load(const nlohmann::json& fields, const eng::LoadContext& ctx) {
    const nlohmann::json* it = ctx.fields().Value(fields, "list_vec");
    if (!it) return;
    if (!it->is_array()) return ctx.fields().Mismatch("list_vec", "an array of [x, y, z]");
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& p = (*it)[i];
        // A bad element is reported by its index and skipped, so later points move up: if element
        // 0 is bad, element 1 becomes the first point added.
        if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() &&
            p[2].is_number())
            list_vec.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        else
            ctx.fields().Member("list_vec").Element(i).Problem("must be [x, y, z]");
    }
}

void TestSize::Awake() {
    instance = this;
}

void TestSize::Start() {
    parent = object();
    // Taken once: rescaling the arena later does not move the points.
    for (const eng::Obj& child : parent->transform().children())
        if (child) list_vec.push_back(child->transform().position());
}

void TestSize::OnDestroy() {
    // A newer instance may have taken the pointer in its Awake, so only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

}  // namespace game
