/*
 * Restarts an effect by gathering the particle systems and then the animators of its whole subtree
 * and calling Play on each; an empty reference is ignored.
 */
#include "game/flow/effect_replay.h"

#include <vector>

#include "engine/render/animator.h"
#include "engine/render/particle_system.h"

namespace game {

void PlayFromStart(const eng::Obj& effect) {
    if (!effect) return;
    std::vector<eng::ParticleSystem*> emitters;
    effect->GetComponentsInChildren(emitters, /*includeInactive=*/true);
    for (eng::ParticleSystem* e : emitters) e->Play();
    std::vector<eng::Animator*> moves;
    effect->GetComponentsInChildren(moves, /*includeInactive=*/true);
    for (eng::Animator* a : moves) a->Play();
}

}  // namespace game
