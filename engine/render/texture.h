#pragma once
// An RGBA8 image for materials: loaded from a PNG (or JPEG) under data/, or
// generated in code. Pixels stay on the CPU and are uploaded at first use
// (again after MarkChanged). Row 0 is the top of the image; uv (0, 0) is its
// bottom-left corner, as usual for GL.
//
// No anisotropic filtering: Mesa's software rasteriser stalls on it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class RenderTexture;

class Texture {
public:
  Texture(int width, int height, const Color& fill = Color::White());
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Null (with `error`) when the file is missing or not an image.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
  // f(x, y) for every pixel, y = 0 at the top.
  static std::shared_ptr<Texture> Generate(int width, int height, const std::function<Color(int x, int y)>& f);
  // A material texture that shows what cameras drew into `target` (no CPU
  // pixels; filtered bilinearly, clamped at the edges).
  static std::shared_ptr<Texture> Showing(std::shared_ptr<RenderTexture> target);

  std::string name;
  FilterMode filter = FilterMode::Trilinear;
  WrapMode wrap = WrapMode::Repeat;

  int width() const { return width_; }
  int height() const { return height_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void MarkChanged() { ++version_; }

  // ---- GPU side (renderer only) ----
  // Binds to the texture unit, uploading when needed; 0 without GL.
  uint32_t Bind(int unit);

private:
  void ReleaseGpu();
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  uint32_t id_ = 0;
  uint32_t gpuGeneration_ = 0;
  uint64_t gpuVersion_ = 0;
  std::shared_ptr<RenderTexture> shown_;
};

// Textures by name: built-ins ("builtin:white", "builtin:checker",
// "builtin:particle" a soft round dot, "builtin:noise"), textures game code
// added, and files under the data folder, loaded once ("textures/road.png").
class TextureLibrary {
public:
  // Null (logged once per name) when unknown and not loadable.
  static std::shared_ptr<Texture> Get(std::string_view name);
  static void Add(const std::string& name, std::shared_ptr<Texture> texture);
  static std::string NameOf(const Texture* texture);
};

}  // namespace engine
