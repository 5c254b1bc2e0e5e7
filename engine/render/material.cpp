/*
 * Stores a material's values under text names and keeps one program-wide table of named materials.
 * Setters and getters first compare the name with the built-in ones, which live in public fields,
 * and send the rest to one map per value type, so a built-in name and its field always agree. The
 * table sits behind a single accessor that takes no lock, so callers have to serialise their use
 * of it.
 */
#include "engine/render/material.h"

namespace engine {

void Material::SetFloat(std::string_view property, float value) {
  // The map compares with std::less<>, so a string_view is looked up directly and a key string is
  // built only for a new name.
  auto it = floats_.find(property);
  if (it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace(std::string(property), value);
  }
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetColor(std::string_view property, const Color& value) {
  if (property == "_Color") {
    color = value;
  } else if (property == "_EmissionColor") {
    emissionColor = value;
  } else {
    colors_[std::string(property)] = value;
  }
}

Color Material::GetColor(std::string_view property) const {
  if (property == "_Color") return color;
  if (property == "_EmissionColor") return emissionColor;
  auto it = colors_.find(property);
  return it != colors_.end() ? it->second : Color::Black();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (property == "_MainTex") {
    mainTexture = std::move(texture);
  } else {
    // A null texture is stored as well; HasProperty then says true while GetTexture returns null.
    textures_[std::string(property)] = std::move(texture);
  }
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  if (property == "_MainTex") return mainTexture;
  auto it = textures_.find(property);
  return it != textures_.end() ? it->second : nullptr;
}

// Only the main texture has a placement the shader reads; other names keep
// theirs as floats so they survive copies and tests can read them back.
void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
  if (property == "_MainTex") {
    mainTextureOffset = offset;
    return;
  }
  // Offset takes z and w because scale takes x and y under the same prefix: offset (0.5, 0) on
  // "_Detail" becomes "_Detail_ST.z" = 0.5 and "_Detail_ST.w" = 0.
  SetFloat(std::string(property) + "_ST.z", offset.x);
  SetFloat(std::string(property) + "_ST.w", offset.y);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  if (property == "_MainTex") return mainTextureOffset;
  return {GetFloat(std::string(property) + "_ST.z"), GetFloat(std::string(property) + "_ST.w")};
}

void Material::SetTextureScale(std::string_view property, const Vector2& scale) {
  if (property == "_MainTex") {
    mainTextureScale = scale;
    return;
  }
  SetFloat(std::string(property) + "_ST.x", scale.x);
  SetFloat(std::string(property) + "_ST.y", scale.y);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  if (property == "_MainTex") return mainTextureScale;
  const std::string key = std::string(property) + "_ST.x";
  // An unset scale must read as 1, not as GetFloat's 0. The x key answers for both, since
  // SetTextureScale writes them together.
  if (!floats_.contains(key)) return {1, 1};
  return {GetFloat(key), GetFloat(std::string(property) + "_ST.y")};
}

bool Material::HasProperty(std::string_view property) const {
  if (property == "_Color" || property == "_EmissionColor" || property == "_MainTex") return true;
  return floats_.contains(property) || colors_.contains(property) || textures_.contains(property);
}

void Material::CopyPropertiesFrom(const Material& other) {
  if (this == &other) return;
  // The assignment copies every member, name included, so the old name is set aside first. Texture
  // objects end up shared, not duplicated.
  std::string keep = std::move(name);
  *this = other;
  name = std::move(keep);
}

bool Material::unlit() const {
  // Searching back from position 0 tests the start only: "Unlit/Color" matches, "Custom/Unlit"
  // does not.
  return shaderName.rfind("Unlit", 0) == 0 || shaderName.rfind("Skybox", 0) == 0;
}

Color Material::effectiveEmission() const {
  auto it = floats_.find("_EmissionSlider");
  // GetFloat would give 0 for a missing slider and switch emission off, so the lookup is done
  // here. The factor is not clamped: 0.5 times a slider of 3 gives 1.5.
  const float k = it != floats_.end() ? it->second : 1.0f;
  return Color(emissionColor.r * k, emissionColor.g * k, emissionColor.b * k, 1.0f);
}

// ---- library ----

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Table() {
  // Built on first use, so static initialisers elsewhere can call the library in any order.
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> table;
  return table;
}
}  // namespace

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
  auto it = Table().find(name);
  return it != Table().end() ? it->second : nullptr;
}

void MaterialLibrary::Add(const std::string& name, std::shared_ptr<Material> material) {
  // A material that already has a name keeps it, so its name can differ from its key. An existing
  // entry under the key is replaced.
  if (material && material->name.empty()) material->name = name;
  Table()[name] = std::move(material);
}

void MaterialLibrary::Remove(std::string_view name) {
  auto it = Table().find(name);
  if (it != Table().end()) Table().erase(it);
}

const std::shared_ptr<Material>& MaterialLibrary::Default() {
  // One shared instance, kept outside the table: Get("Default") does not find it unless it is
  // added.
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>("Standard", Color(0.85f, 0.85f, 0.85f));
    m->name = "Default";
    return m;
  }();
  return material;
}

}  // namespace engine
