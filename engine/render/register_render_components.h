#pragma once
// Makes the render components known to scene files: MeshRenderer, Camera,
// Light, ParticleSystem and Environment.

namespace engine {
void RegisterRenderComponents();
}
