#pragma once
// How render types read from and print to scene files.
//
//   "mesh": "box"                       a MeshLibrary name
//   "material": "Road"                  a MaterialLibrary name (shared), or
//   "material": {"shader": "Standard", "color": "#D04030", "texture":
//                "textures/road.png", "textureOffset": [0, 0],
//                "textureScale": [1, 4], "emission": [1, 0.9, 0.6],
//                "blend": "Opaque" | "Transparent" | "Additive",
//                "doubleSided": false, "renderQueue": 0, "fog": true,
//                "floats": {"_EmissionSlider": 1}, "colors": {"_Tint": [1, 1, 1]},
//                "name": "Road"}     a new material; with a name it joins
//                                    the library for later references
//   "targetTexture": {"width": 256, "height": 256, "name": "Minimap"}

#include <array>
#include <memory>

#include "engine/core/component_decl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"

namespace engine {

template <>
struct EnumNames<BlendMode> {
  static constexpr std::array<std::pair<BlendMode, const char*>, 3> values{
      {{BlendMode::Opaque, "Opaque"}, {BlendMode::Transparent, "Transparent"}, {BlendMode::Additive, "Additive"}}};
};

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static void Load(std::shared_ptr<Mesh>& out, const Json& j, LoadContext& ctx);
  static void Save(const std::shared_ptr<Mesh>& in, Json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void Load(std::shared_ptr<Material>& out, const Json& j, LoadContext& ctx);
  static void Save(const std::shared_ptr<Material>& in, Json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
  static void Load(std::shared_ptr<RenderTexture>& out, const Json& j, LoadContext& ctx);
  static void Save(const std::shared_ptr<RenderTexture>& in, Json& out, SaveContext& ctx);
};

// A TextureLibrary name or data path.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
  static void Load(std::shared_ptr<Texture>& out, const Json& j, LoadContext& ctx);
  static void Save(const std::shared_ptr<Texture>& in, Json& out, SaveContext& ctx);
};

// Reads a material description into `m` (used by the codec and by code that
// builds materials from JSON).
void LoadMaterial(Material& m, const Json& j, LoadContext& ctx);
void SaveMaterial(const Material& m, Json& out, SaveContext& ctx);

}  // namespace engine
