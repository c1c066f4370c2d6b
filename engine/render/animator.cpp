/*
 * Plays key-framed motion on the component's own transform. Load fills and sorts the keys and
 * settles the state length; Update then advances the clock and hands a clamped time to Sample. For
 * each channel, Sample finds the two surrounding keys and blends them. The search relies on keys
 * being sorted by t, so code that fills keys without Load must keep that order.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {

// Keys that set the channel bracketing t; returns false when no key sets it.
template <class Get>
bool Bracket(const std::vector<AnimationKey>& keys, float t, Get get, const AnimationKey** a,
             const AnimationKey** b) {
    *a = *b = nullptr;
    // Takes the last key at or before t and the first at or after it: with keys at 0, 1 and 3, t =
    // 2 gives 1 and 3.
    for (const AnimationKey& k : keys) {
        if (!get(k)) continue;
        if (k.t <= t) *a = &k;
        if (k.t >= t && !*b) *b = &k;
    }
    // Outside the keyed range the one key found serves as both ends, so the pose holds there.
    if (!*a) *a = *b;
    if (!*b) *b = *a;
    return *a != nullptr;
}

// Keys at 1 and 3 with t = 2 give 0.5. Coinciding keys give 0, which avoids dividing by zero and
// selects a.
float Fraction(const AnimationKey* a, const AnimationKey* b, float t) {
    float span = b->t - a->t;
    return span > 1e-6f ? Clamp01((t - a->t) / span) : 0;
}

}  // namespace

// A channel that no key sets leaves that part of the transform untouched.
void Animator::Sample(float t) {
    const AnimationKey *a, *b;
    Transform& tr = transform();
    if (Bracket(
            keys, t, [](const AnimationKey& k) { return k.position.has_value(); }, &a, &b))
        tr.SetLocalPosition(Lerp(*a->position, *b->position, Fraction(a, b, t)));
    if (Bracket(
            keys, t, [](const AnimationKey& k) { return k.rotation.has_value(); }, &a, &b))
        tr.SetLocalRotation(
            Quat::Slerp(Quat::Euler(*a->rotation), Quat::Euler(*b->rotation), Fraction(a, b, t)));
    if (Bracket(
            keys, t, [](const AnimationKey& k) { return k.scale.has_value(); }, &a, &b))
        tr.SetLocalScale(Lerp(*a->scale, *b->scale, Fraction(a, b, t)));
}

void Animator::Update() {
    // The frame that crosses the end still samples, at exactly stateLength, so the final pose is
    // reached before updates stop.
    bool finished = !loop && time_ >= stateLength;
    if (finished) return;
    time_ += engine().time().deltaTime;
    // Keeps the overshoot: with length 2, a time of 2.2 becomes 0.2. A zero length is excluded
    // because fmod by 0 gives NaN.
    if (loop && stateLength > 0) time_ = std::fmod(time_, stateLength);
    if (!keys.empty()) Sample(std::min(time_, stateLength));
}

void Animator::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    loop = ctx.fields().Bool(fields, "loop", loop);
    keys.clear();
    const nlohmann::json* list = ctx.fields().Value(fields, "keys");
    if (list && !list->is_array()) ctx.fields().Mismatch("keys", "an array of keys");
    if (list && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& k = (*list)[i];
            JsonReader r = ctx.fields().Member("keys").Element(i);
            if (!k.is_object()) {
                r.Problem("must be an object");
                continue;
            }
            r.CheckKeys(k, {"t", "position", "rotation", "scale"});
            AnimationKey key;
            key.t = r.Float(k, "t", 0);
            // Only fields present in the JSON set a channel; the others stay empty and Bracket
            // skips this key for them.
            if (k.contains("position")) key.position = r.Vec3Of(k, "position", {});
            if (k.contains("rotation")) key.rotation = r.Vec3Of(k, "rotation", {});
            if (k.contains("scale")) key.scale = r.Vec3Of(k, "scale", Vec3::One());
            keys.push_back(key);
        }
        // Stable, so keys with equal times keep their file order and the later one wins when
        // sampled at that time.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.t < b.t; });
    }
    // Read after sorting, so back() is the latest key: keys ending at 1.5 make the default length
    // 1.5. Negative lengths become 0.
    float lastKey = keys.empty() ? stateLength : keys.back().t;
    stateLength = std::max(0.0f, ctx.fields().Float(fields, "stateLength", lastKey));
}

}  // namespace eng
