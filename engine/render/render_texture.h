#pragma once
// A texture cameras render into (colour RGBA8 + 24-bit depth), for the
// minimap and other in-world screens. The widget layer shows it through its
// GL texture id. GPU storage is made at first use; headless runs never make
// it and textureId() stays 0.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderTexture {
public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  // Takes effect at the next use.
  void Resize(int width, int height);

  // The colour texture's GL name (made now if a context is current; 0 when
  // there is none). Its rows are bottom-up, as GL renders them.
  uint32_t textureId();
  // ---- renderer only ----
  // Binds the framebuffer for drawing; false without GL or when incomplete.
  bool BindForDrawing();

  // Render textures by name, so a scene's minimap camera and its UI image can
  // meet: the camera's {"targetTexture": {"name": "Minimap", ...}} adds it.
  static std::shared_ptr<RenderTexture> Find(std::string_view name);
  static void Register(const std::string& name, std::shared_ptr<RenderTexture> texture);

private:
  bool EnsureGpu();
  void ReleaseGpu();
  int width_, height_;
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
  uint32_t gpuGeneration_ = 0;
  bool failed_ = false;
};

}  // namespace engine
