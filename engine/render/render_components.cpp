/*
 * Ties the names found in scene data to the component classes of the scene renderer, through the
 * registry the caller passes in.
 */
#include "engine/render/render_components.h"

#include "engine/assets/registry.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shadow_caster.h"
#include "engine/render/trail_renderer.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ShadowCaster>("ShadowCaster");
    // The name differs from the class here: data must say "DirectionalLight", as "Light" is not
    // registered by this function.
    registry.Register<Light>("DirectionalLight");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<Animator>("Animator");
}

}  // namespace eng
