/*
 * Lets an opening animation finish before a constant spin takes over the object's rotation. Load
 * resolves the animated object, Start reads its clip length and schedules OnStopAnimator, and that
 * callback turns the animator off and sets the flag that Update waits for.
 */
#include "game/battle/rotate_vector3.h"

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "engine/render/animator.h"
#include "game/battle/update_order.h"

namespace game {

namespace {
eng::Animator* AnimatorOf(const eng::Obj& o) {
    return o ? o->GetComponent<eng::Animator>() : nullptr;
}
}  // namespace

void RotateVector3::Load(const nlohmann::json& fields, const eng::LoadContext& ctx) {
    if (const nlohmann::json* it = ctx.fields().Value(fields, "animator")) {
        if (it->is_string())
            animator = ctx.FindObject(it->get<std::string>());
        else
            ctx.fields().Mismatch("animator", "the name of an object");
    }
}

void RotateVector3::Start() {
    isratate = false;
    vec = {20, 0, 0};
    // With no animator ani_time keeps its value of 0, and the callback then returns at its own
    // null check. A 2 second opening gives a delay of 2.2 seconds.
    if (eng::Animator* a = AnimatorOf(animator)) ani_time = a->CurrentStateLength();
    // A little past the opening's end, so its last pose is reached before the spin takes over.
    Invoke([this] { OnStopAnimator(); }, ani_time * 1.1f);
}

void RotateVector3::OnStopAnimator() {
    eng::Animator* a = AnimatorOf(animator);
    if (!a) return;
    a->SetEnabled(false);
    isratate = true;
}

void RotateVector3::Update() {
    if (isratate) transform().Rotate(vec);
}

int RotateVector3::updateOrder() const {
    return update_order::kMotion;
}

}  // namespace game
