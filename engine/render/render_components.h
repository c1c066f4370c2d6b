// Registers the scene renderer's components under the names prefabs and scenes use:
// Camera, MeshRenderer, ShadowCaster, DirectionalLight, ParticleSystem, TrailRenderer, Animator.
#pragma once

namespace eng {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace eng
