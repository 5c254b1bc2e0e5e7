/*
 * Keeps a colour texture and a depth-stencil buffer behind one framebuffer, made lazily:
 * textureId() and BindForDrawing() both go through EnsureGpu(), which builds the storage once per
 * GL context. Resize() just drops the storage, and the next use builds it at the new size. A
 * separate table finds render textures by name without keeping them alive.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/render/gl.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

RenderTexture::~RenderTexture() { ReleaseGpu(); }

void RenderTexture::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  ReleaseGpu();
  width_ = width;
  height_ = height;
  failed_ = false;
}

void RenderTexture::ReleaseGpu() {
  // Names made in an earlier context are forgotten, not deleted: in the present context the same
  // numbers may belong to other objects.
  if (gpuGeneration_ != 0 && gpuGeneration_ == gl::ContextGeneration()) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
  }
  fbo_ = color_ = depth_ = 0;
  gpuGeneration_ = 0;
}

bool RenderTexture::EnsureGpu() {
  if (!gl::HasContext()) return false;
  // Storage was already tried in this context; a zero fbo_ means that it failed.
  if (gpuGeneration_ == gl::ContextGeneration()) return fbo_ != 0;
  fbo_ = color_ = depth_ = 0;
  gpuGeneration_ = gl::ContextGeneration();
  if (failed_) return false;
  GLint previous = 0;
  // Saved and restored so that building in the middle of a frame does not redirect the caller's
  // drawing.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter needs mipmaps; without them the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Render texture '" + name + "' " + std::to_string(width_) + "x" + std::to_string(height_) +
               " is not usable (framebuffer status " + std::to_string(status) + ")");
    ReleaseGpu();
    // ReleaseGpu() has just zeroed the generation. Setting it again makes later calls stop at the
    // early return, so the error is logged once and not at each use.
    gpuGeneration_ = gl::ContextGeneration();
    failed_ = true;
    return false;
  }
  return true;
}

uint32_t RenderTexture::textureId() { return EnsureGpu() ? color_ : 0; }

bool RenderTexture::BindForDrawing() {
  if (!EnsureGpu()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

namespace {
std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>>& Named() {
  static std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>> table;
  return table;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Find(std::string_view name) {
  auto it = Named().find(name);
  // An expired entry stays in the table and gives null.
  return it != Named().end() ? it->second.lock() : nullptr;
}

void RenderTexture::Register(const std::string& name, std::shared_ptr<RenderTexture> texture) {
  if (texture) texture->name = name;
  Named()[name] = texture;
}

}  // namespace engine
