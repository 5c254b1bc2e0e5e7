#pragma once
// A vertex array with one vertex and one index buffer, as the passes that
// stream their own geometry each frame (blob shadows, particles) keep them:
// made on the current GL context and deleted only while that context is the
// one they were made on (a context torn down first took them with it).

#include <cstdint>

#include "engine/render/gl.h"

namespace engine {

struct GlBufferSet {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  uint32_t generation = 0;  // the context they belong to; 0: not made yet

  GlBufferSet() = default;
  GlBufferSet(const GlBufferSet&) = delete;
  GlBufferSet& operator=(const GlBufferSet&) = delete;
  ~GlBufferSet() {
    if (generation != 0 && generation == gl::ContextGeneration()) {
      glDeleteVertexArrays(1, &vao);
      glDeleteBuffers(1, &vbo);
      glDeleteBuffers(1, &ibo);
    }
  }

  bool made() const { return generation != 0; }
  // Makes the three and leaves the vertex array and the vertex buffer bound,
  // ready for the caller's attribute layout.
  void Create() {
    generation = gl::ContextGeneration();
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
  }
};

}  // namespace engine
