/*
 * Numbers each GL context from 1 upward, with 0 meaning none, and drains GL's error queue into the
 * log.
 */
#include "engine/render/gl.h"

#include <cstdio>
#include <string>

#include "engine/base/log.h"

namespace engine::gl {
namespace {
uint32_t g_generation = 0;
// Not reset on destroy: a second context gets 2, so handles stamped 1 stay recognisably stale.
uint32_t g_nextGeneration = 1;
int g_reported = 0;
}  // namespace

uint32_t ContextGeneration() { return g_generation; }
bool HasContext() { return g_generation != 0; }
void ContextCreated() { g_generation = g_nextGeneration++; }
void ContextDestroyed() { g_generation = 0; }

void CheckErrors(const char* where) {
  if (!HasContext()) return;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    // Past eight reports, errors are still drained but no longer logged.
    if (g_reported < 8) {
      ++g_reported;
      char code[16];
      std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(e));
      Log::Error(std::string("GL error ") + code + " at " + where);
    }
  }
}

}  // namespace engine::gl
