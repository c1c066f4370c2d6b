/*
 * Looks through the components of a finished top or arena and collects the names of the parts it
 * lacks. Both checks pass that list to one helper, which makes the sentence or, for an empty list,
 * the empty string that means no problem.
 */
#include "game/flow/content_check.h"

#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {

// The arena's walls carry this tag; a top that touches one is out.
constexpr const char* kWallTag = "weiqiang";

std::string Missing(const std::vector<const char*>& what) {
    std::string out;
    // Each separator goes in front of its item: three items read "has no a, b and c", two read
    // "has no a and b".
    for (size_t i = 0; i < what.size(); ++i)
        out += (i == 0 ? "" : i + 1 == what.size() ? " and " : ", ") + std::string(what[i]);
    return out.empty() ? out : "has no " + out;
}

}  // namespace

std::string TopProblem(const eng::GameObject& top) {
    std::vector<const char*> missing;
    if (!top.GetComponentInChildren<eng::MeshRenderer>()) missing.push_back("model (MeshRenderer)");
    // Looked up on the top object itself, while the model may sit on a child.
    if (!top.GetComponent<eng::Collider>()) missing.push_back("collider");
    return Missing(missing);
}

std::string ArenaProblem(const eng::GameObject& arena) {
    std::vector<eng::Collider*> colliders;
    arena.GetComponentsInChildren(colliders);
    bool walls = false, floor = false;
    for (const eng::Collider* c : colliders) {
        // The tag is tested first, so a wall counts even as a trigger and a solid wall never
        // passes for the floor.
        if (c->gameObject().CompareTag(kWallTag))
            walls = true;
        else if (!c->isTrigger)
            floor = true;
    }
    std::vector<const char*> missing;
    if (!floor) missing.push_back("floor (a solid collider)");
    if (!walls) missing.push_back("walls (colliders tagged weiqiang)");
    return Missing(missing);
}

}  // namespace game
