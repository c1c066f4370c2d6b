/*
 * Looks up contact rules in kContactRules and holds the steps that several rules share. Both
 * public lookups go through Find, where the empty tag is the key of the trigger rows.
 */
#include "game/battle/contact_rules.h"

#include "engine/assets/instantiate.h"
#include "engine/runtime/engine.h"

namespace game {

namespace {
// The first row matching side and tag decides. An enemy top on "plane" gives FallOut in battle and
// None outside it.
ContactRule Find(ContactSide side, std::string_view tag, bool battle) {
    for (const ContactRow& row : kContactRules)
        if (row.side == side && row.tag == tag)
            return !row.battleOnly || battle ? row.rule : ContactRule::None;
    return ContactRule::None;
}
}  // namespace

ContactRule RuleForContact(ContactSide side, std::string_view tag, bool battle) {
    // An untagged collider is no trigger: the empty tag stands for trigger volumes only.
    return tag.empty() ? ContactRule::None : Find(side, tag, battle);
}

ContactRule RuleForTrigger(ContactSide side, bool battle) {
    return Find(side, {}, battle);
}

eng::Vec3 HorizontalPush(eng::Vec3 position, eng::Vec3 contact) {
    eng::Vec3 d = position - contact;
    d.y = 0;
    return d.Normalized();
}

void GrowPlayerTop(eng::Obj top) {
    if (!top) return;
    eng::Transform& t = top->transform();
    // The limit is tested before the step, so a scale of 3.9 still grows to 4.25 and then stays.
    if (t.localScale().x < kPlayerGrowthLimit) GrowTop(top);
}

void GrowTop(eng::Obj top) {
    if (!top) return;
    eng::Transform& t = top->transform();
    t.SetLocalScale(t.localScale() + eng::Vec3::One() * kGrowthStep);
}

void StopAll(eng::Engine& engine) {
    engine.tweens().KillAll();
}

}  // namespace game
