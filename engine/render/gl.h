#pragma once
// The OpenGL headers (core 3.3 entry points through glvnd, no loader) and the
// bookkeeping that keeps GPU handles honest across context lifetimes.
//
// Meshes, textures and materials are plain shared objects that may outlive
// the window (libraries are process-wide). Each GPU handle remembers the
// context generation it was made in: a handle from a dead context is never
// deleted (the context took it along) and is simply made again on next use.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace engine::gl {

// 0 while no renderer context is current; otherwise a number that changes
// with every context the Window makes.
uint32_t ContextGeneration();
bool HasContext();
// Called by Window only.
void ContextCreated();
void ContextDestroyed();

// Logs the first few GL errors with where they happened; cheap when none.
void CheckErrors(const char* where);

}  // namespace engine::gl
