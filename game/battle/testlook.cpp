/*
 * Steers an object towards the one tagged "Player" and knocks it back on contact. Start picks the
 * target, and Update turns the object and moves it forward each frame. OnCollisionEnter sets
 * isCllision, which stops the forward movement but not the turning, until the bounce tween's
 * callback clears it.
 */
#include "game/battle/testlook.h"

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "engine/runtime/engine.h"
#include "game/battle/update_order.h"

namespace game {

void Testlook::Load(const nlohmann::json& fields, const eng::LoadContext& ctx) {
    moveSpeed = ctx.fields().Int(fields, "moveSpeed", moveSpeed);
    rotateSpeed = ctx.fields().Int(fields, "rotateSpeed", rotateSpeed);
    isCllision = ctx.fields().Bool(fields, "isCllision", isCllision);
    if (const nlohmann::json* it = ctx.fields().Value(fields, "target"); it && it->is_string())
        target = ctx.FindObject(it->get<std::string>());
}

void Testlook::Awake() {
    mytransform = object();
}

void Testlook::Start() {
    target = world().FindWithTag("Player");
}

void Testlook::Update() {
    // The player's top is rebuilt between matches; the old one we locked on to is gone then.
    if (!target) return;
    eng::Transform& me = mytransform->transform();
    float dt = engine().time().deltaTime;
    // The engine has no development-view line drawing; the chase line is left out.
    eng::Quat look = eng::Quat::LookRotation(target->transform().position() - me.position());
    // The step is a share of the angle still left, so the turn slows as it nears the target:
    // rotateSpeed 2 with a dt of 0.02 covers 4% of it.
    me.SetRotation(eng::Quat::Slerp(me.rotation(), look, dt * static_cast<float>(rotateSpeed)));
    if (!isCllision)
        me.SetPosition(me.position() + me.forward() * (static_cast<float>(moveSpeed) * dt));
}

void Testlook::OnCollisionEnter(const eng::Collision& collision) {
    isCllision = true;
    eng::Vec3 pos = mytransform->transform().position();
    eng::Vec3 contact = collision.contacts.empty() ? pos : collision.contacts.front().point;
    // The push points from the contact towards the object's centre: position (5,0,0) with a
    // contact at (6,0,0) bounces to (3,0,0).
    eng::Vec3 bounce = pos + (pos - contact).Normalized() * 2.0f;
    eng::Log::Info("Testlook", "*******other***************" + eng::ToString(bounce));
    // The tween can outlast this component, so the callback holds a Ref and tests it before
    // touching the flag.
    eng::Ref<Testlook> self(this);
    engine().tweens().MoveTo(mytransform, bounce, 0.3f, [self] {
        if (self) self->isCllision = false;
    });
}

int Testlook::updateOrder() const {
    return update_order::kMotion;
}

}  // namespace game
