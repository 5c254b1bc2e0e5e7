#pragma once
// How a surface looks: colour, optional texture with offset and scale,
// emission, blending, and named float and colour properties that game code
// sets and tweens ("_EmissionSlider", "_Blend").
//
// Materials are shared: renderers hold std::shared_ptr<Material>, so one edit
// shows on every renderer using it. (MeshRenderer::material() is the way to
// get a private copy; see mesh_renderer.h.)
//
// Shader names are kept as text, since game code tests them. How each is
// drawn: names starting "Unlit" or "Skybox" draw unlit; everything else
// ("Standard", "Custom/Matcap Emission", ...) uses the lit shader. Emission
// is emissionColor, times "_EmissionSlider" when that property exists.
//
// Property names with a built-in meaning: "_Color" is `color`,
// "_EmissionColor" is `emissionColor`, "_MainTex" names the main texture and
// its offset and scale.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/render/texture.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
  Material() = default;
  explicit Material(std::string shader, const Color& color = Color::White())
      : shaderName(std::move(shader)), color(color) {}
  // Copies every property (a new, unshared material).
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  std::string shaderName = "Standard";
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  Color emissionColor = Color::Black();
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  // Within the same blending, lower draws first (transparent: then far to near).
  int renderQueue = 0;
  // Fog off for things that must stay crisp (sky cards, UI in the world).
  bool fog = true;

  // ---- named properties ----
  void SetFloat(std::string_view property, float value);
  // 0 when absent.
  float GetFloat(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTextureOffset(std::string_view property, const Vector2& offset);
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, const Vector2& scale);
  Vector2 GetTextureScale(std::string_view property) const;
  bool HasProperty(std::string_view property) const;
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

  // Takes every property of `other` except the name; the shader too.
  void CopyPropertiesFrom(const Material& other);

  // What the renderer does with it.
  bool unlit() const;
  // emissionColor scaled by "_EmissionSlider" when present.
  Color effectiveEmission() const;

private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;  // other than _MainTex
};

// Named, shared materials: scene files refer to them by name ("material":
// "Road"), and a material defined inline with a name joins the library so
// later renderers share it.
class MaterialLibrary {
public:
  static std::shared_ptr<Material> Get(std::string_view name);
  static void Add(const std::string& name, std::shared_ptr<Material> material);
  static void Remove(std::string_view name);
  // The grey-white lit material renderers use when they have none.
  static const std::shared_ptr<Material>& Default();
};

}  // namespace engine
