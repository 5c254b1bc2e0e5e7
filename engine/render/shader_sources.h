#pragma once
// The renderer's GLSL ("#version 330 core"): the lit forward shader (and its
// unlit variant), the gradient sky (dome, sun, stars), the particle quads
// and the soft shadows under casters.

namespace engine::shaders {

extern const char* const kSurfaceVertex;
// Compiled unlit (no defines) and lit ("#define LIT" with "#define
// POINT_LIGHTS n" for n = 0, 2, 4, 8).
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kStarVertex;
extern const char* const kStarFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kBlobShadowVertex;
extern const char* const kBlobShadowFragment;

}  // namespace engine::shaders
