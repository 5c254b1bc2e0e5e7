#pragma once
// Makes the on-foot types known to scene files and templates:
// ThirdPersonController, OrbitCamera and Animator (with the physics and
// render types they build on).

namespace engine {

void RegisterCharacterComponents();

}  // namespace engine
