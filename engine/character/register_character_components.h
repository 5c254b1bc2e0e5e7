#pragma once
// Makes the on-foot types known to scene files and templates:
// ThirdPersonController, OrbitCamera, Animator, ProceduralCharacterRig and
// PersonLook (with the physics and render types they build on).

namespace engine {

void RegisterCharacterComponents();

}  // namespace engine
