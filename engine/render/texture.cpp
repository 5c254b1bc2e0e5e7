/*
 * Holds images as RGBA bytes, top row first, and copies them to the GPU when Bind finds no current
 * upload. Bind compares the context generation, as names from a lost context are void, and
 * version_, which tells whether the pixels are newer than the upload. A texture made by Showing
 * skips this and binds the render target's picture instead. TextureLibrary keeps one table by
 * name, filled with built-ins and image files on first request and with whatever Add is given.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {
// Rounds to the nearest step, so 0.5 is stored as 128 and reads back as about 0.502.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel and GetPixel has a valid range to clamp
// to.
Texture::Texture(int width, int height, const Color& fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
  const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(c, c + 4, pixels_.begin() + i);
}

Texture::~Texture() { ReleaseGpu(); }

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds, which the copy below relies on; channels still
  // reports the file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    if (error != nullptr) *error = std::string("cannot read image '") + path + "': " + stbi_failure_reason();
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * h * 4, t->pixels_.begin());
  stbi_image_free(data);
  t->name = path;
  return t;
}

std::shared_ptr<Texture> Texture::Generate(int width, int height, const std::function<Color(int, int)>& f) {
  auto t = std::make_shared<Texture>(width, height);
  for (int y = 0; y < t->height_; ++y) {
    for (int x = 0; x < t->width_; ++x) t->SetPixel(x, y, f(x, y));
  }
  return t;
}

// Reading outside the image gives the nearest edge pixel, while SetPixel ignores such a position.
Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

// Does not touch version_, which Bind goes by when it decides whether to upload again.
void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

// Forgets the name in any case, but deletes it only in the context that made it; elsewhere the
// number could belong to another texture.
void Texture::ReleaseGpu() {
  if (id_ != 0 && gpuGeneration_ == gl::ContextGeneration() && gl::HasContext()) glDeleteTextures(1, &id_);
  id_ = 0;
  gpuGeneration_ = 0;
}

std::shared_ptr<Texture> Texture::Showing(std::shared_ptr<RenderTexture> target) {
  auto t = std::make_shared<Texture>(1, 1);
  t->name = target ? "RenderTexture:" + target->name : "RenderTexture:none";
  t->filter = FilterMode::Bilinear;
  // The name above is read before the move empties target. With a null target shown_ stays empty,
  // and Bind uploads the single pixel like any other image.
  t->wrap = WrapMode::Clamp;
  t->shown_ = std::move(target);
  return t;
}

// Leaves the given unit active with the texture bound to it, and returns the GL name, or 0 without
// a context.
uint32_t Texture::Bind(int unit) {
  if (!gl::HasContext()) return 0;
  glActiveTexture(GL_TEXTURE0 + unit);
  if (shown_) {
    const uint32_t id = shown_->textureId();
    glBindTexture(GL_TEXTURE_2D, id);
    return id;
  }
  if (id_ != 0 && gpuGeneration_ == gl::ContextGeneration() && gpuVersion_ == version_) {
    glBindTexture(GL_TEXTURE_2D, id_);
    return id_;
  }
  if (id_ == 0 || gpuGeneration_ != gl::ContextGeneration()) {
    // A name from an earlier context is dropped without a delete, as it means nothing in this one.
    // If just the version differs, the name is kept and its storage refilled.
    id_ = 0;
    glGenTextures(1, &id_);
    gpuGeneration_ = gl::ContextGeneration();
  }
  gpuVersion_ = version_;
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's first row is the bottom one: upload rows bottom-up so uv (0, 0)
  // is the image's bottom-left corner.
  std::vector<uint8_t> flipped(pixels_.size());
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    std::copy_n(&pixels_[static_cast<size_t>(height_ - 1 - y) * rowBytes], rowBytes, &flipped[y * rowBytes]);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // Filter and wrap are applied during an upload, so a later change to them waits for the next
  // one. The mipmap filter goes only with generated levels, since a texture lacking them would be
  // incomplete and sample as black.
  const bool mips = filter == FilterMode::Trilinear;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint wrapMode = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  filter == FilterMode::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  return id_;
}

// ---- library ----

namespace {

// Built on first use, so it is ready even for calls made during static initialisation; std::less<>
// allows a lookup by string_view without making a string.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> table;
  return table;
}

// Depends on the position alone, so the noise is the same in every run; unsigned arithmetic wraps
// by definition, and the result lies in 0..1.
float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

std::shared_ptr<Texture> MakeBuiltIn(std::string_view name) {
  std::shared_ptr<Texture> t;
  if (name == "builtin:white") {
    t = std::make_shared<Texture>(2, 2);
  } else if (name == "builtin:checker") {
    t = Texture::Generate(64, 64, [](int x, int y) {
      // Squares of 8 pixels: (8, 0) sums to 1 and is dark, (8, 8) sums to 2 and is light. Eight
      // squares a side, an even count, let the pattern repeat without a seam.
      return ((x / 8 + y / 8) % 2 == 0) ? Color(0.9f, 0.9f, 0.9f) : Color(0.55f, 0.55f, 0.55f);
    });
    t->filter = FilterMode::Point;
  } else if (name == "builtin:particle") {
    t = Texture::Generate(32, 32, [](int x, int y) {
      // Half a pixel is added to measure from pixel centres, which keeps the dot symmetric:
      // columns 15 and 16 lie at -0.03 and 0.03.
      const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      // A smoothstep of the distance to the rim: halfway out alpha is 0.5, at three quarters about
      // 0.16, and from the rim outwards 0.
      return Color(1, 1, 1, a * a * (3 - 2 * a));
    });
    t->wrap = WrapMode::Clamp;
  } else if (name == "builtin:noise") {
    t = Texture::Generate(64, 64, [](int x, int y) {
      const float v = 0.8f + 0.2f * Hash(x, y);
      return Color(v, v, v);
    });
  }
  if (t) t->name = std::string(name);
  return t;
}

}  // namespace

std::shared_ptr<Texture> TextureLibrary::Get(std::string_view name) {
  auto& table = Table();
  auto it = table.find(name);
  // A null stored through Add counts as found and is returned without trying the file.
  if (it != table.end()) return it->second;
  std::shared_ptr<Texture> t = MakeBuiltIn(name);
  if (!t && name.rfind("builtin:", 0) != 0) {
    Engine* e = Engine::CurrentOrNull();
    const std::string path = e != nullptr ? e->DataPath(name) : std::string(name);
    std::string error;
    t = Texture::Load(path, &error);
    if (!t) {
      // Failures are not stored in the table, so the next call tries the file again; this set
      // limits the message to one per name.
      static std::set<std::string, std::less<>> reported;
      if (reported.insert(std::string(name)).second) Log::Error("Texture '" + std::string(name) + "': " + error);
      return nullptr;
    }
    // Replaces the full path set by Load with the name asked for, the same as the table's key.
    t->name = std::string(name);
  } else if (!t) {
    Log::Error("Texture '" + std::string(name) + "': no such built-in texture");
    return nullptr;
  }
  if (t) table.emplace(std::string(name), t);
  return t;
}

// Replaces an entry of the same name; those who hold the old texture keep it alive.
void TextureLibrary::Add(const std::string& name, std::shared_ptr<Texture> texture) {
  if (texture && texture->name.empty()) texture->name = name;
  Table()[name] = std::move(texture);
}

// Searches by pointer, so a texture stored under two names yields the first in key order; one
// outside the table gives its own name.
std::string TextureLibrary::NameOf(const Texture* texture) {
  if (texture == nullptr) return {};
  for (const auto& [key, t] : Table()) {
    if (t.get() == texture) return key;
  }
  return texture->name;
}

}  // namespace engine
