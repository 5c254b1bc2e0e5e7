/*
 * Translates meshes, textures, materials and render textures between scene JSON and shared
 * pointers. Strings are resolved through the matching library or registry, while materials and
 * render textures can also be described inline as objects. Problems are reported through the
 * LoadContext and loading goes on. Named inline objects are registered as they are read, so a
 * reference by name must be read after the description it relies on.
 */
#include "engine/render/render_fields.h"

#include "engine/render/mesh_library.h"
#include "engine/render/texture.h"

namespace engine {

// Null clears the mesh, but a wrong type or unknown name reports an error and leaves the previous
// mesh in place.
void FieldCodec<std::shared_ptr<Mesh>>::Load(std::shared_ptr<Mesh>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    ctx.Error(std::string("expected a mesh name, found ") + detail::JsonKind(j));
    return;
  }
  std::shared_ptr<Mesh> mesh = MeshLibrary::Get(j.get<std::string>());
  if (!mesh) {
    ctx.Error("unknown mesh \"" + j.get<std::string>() + "\"");
    return;
  }
  out = std::move(mesh);
}

void FieldCodec<std::shared_ptr<Mesh>>::Save(const std::shared_ptr<Mesh>& in, Json& out, SaveContext&) {
  if (!in) {
    out = nullptr;
    return;
  }
  const std::string listed = MeshLibrary::NameOf(in.get());
  // The library key comes first because that is what Load looks up; a mesh that is not listed
  // falls back on its own name, which loads again only if the library knows it by then.
  out = listed.empty() ? in->name : listed;
}

void FieldCodec<std::shared_ptr<Texture>>::Load(std::shared_ptr<Texture>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
  } else if (j.is_string()) {
    // Assigned before the check, so a failed lookup leaves the texture null, whereas a value of
    // the wrong type leaves the old one.
    out = TextureLibrary::Get(j.get<std::string>());
    if (!out) ctx.Error("texture \"" + j.get<std::string>() + "\" could not be loaded");
  } else {
    ctx.Error("expected a texture name or path");
  }
}

void FieldCodec<std::shared_ptr<Texture>>::Save(const std::shared_ptr<Texture>& in, Json& out, SaveContext&) {
  if (in) {
    out = TextureLibrary::NameOf(in.get());
  } else {
    out = nullptr;
  }
}

// Changes only the fields present in j, so the others keep the values m came with. j must be an
// object, as the loop relies on keys; the caller below checks this. An unknown key is reported and
// the remaining ones are still read.
void LoadMaterial(Material& m, const Json& j, LoadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    // Keys with a leading underscore are passed over silently, so a file can carry extra entries
    // without errors.
    if (!key.empty() && key[0] == '_') continue;
    // Lives until the end of this pass, so errors raised while reading the value fall within this
    // key's scope.
    FieldScope scope(ctx, key);
    if (key == "name") {
      LoadField(m.name, v, ctx);
    } else if (key == "shader") {
      LoadField(m.shaderName, v, ctx);
    } else if (key == "color") {
      LoadField(m.color, v, ctx);
    } else if (key == "texture") {
      LoadField(m.mainTexture, v, ctx);
    } else if (key == "textureOffset") {
      LoadField(m.mainTextureOffset, v, ctx);
    } else if (key == "textureScale") {
      LoadField(m.mainTextureScale, v, ctx);
    } else if (key == "emission") {
      LoadField(m.emissionColor, v, ctx);
    } else if (key == "blend") {
      LoadField(m.blend, v, ctx);
    } else if (key == "doubleSided") {
      LoadField(m.doubleSided, v, ctx);
    } else if (key == "renderQueue") {
      LoadField(m.renderQueue, v, ctx);
    } else if (key == "fog") {
      LoadField(m.fog, v, ctx);
    } else if (key == "floats" || key == "colors") {
      // Reported and skipped by itself: the names come from the object's keys, which an array or
      // plain value does not have.
      if (!v.is_object()) {
        ctx.Error("expected an object of named values");
        continue;
      }
      for (auto p = v.begin(); p != v.end(); ++p) {
        FieldScope inner(ctx, p.key());
        if (key == "floats") {
          float f = 0;
          LoadField(f, p.value(), ctx);
          m.SetFloat(p.key(), f);
        } else {
          Color c;
          LoadField(c, p.value(), ctx);
          m.SetColor(p.key(), c);
        }
      }
    } else {
      ctx.Error("unknown material field '" + key + "'");
    }
  }
}

// The keys must match those LoadMaterial accepts, or a saved file would report unknown fields when
// read back. The plain settings are written even at their defaults; name, texture, floats and
// colors appear only when set.
void SaveMaterial(const Material& m, Json& out, SaveContext& ctx) {
  out = Json::object();
  if (!m.name.empty()) out["name"] = m.name;
  out["shader"] = m.shaderName;
  SaveField(m.color, out["color"], ctx);
  if (m.mainTexture) out["texture"] = TextureLibrary::NameOf(m.mainTexture.get());
  SaveField(m.mainTextureOffset, out["textureOffset"], ctx);
  SaveField(m.mainTextureScale, out["textureScale"], ctx);
  SaveField(m.emissionColor, out["emission"], ctx);
  SaveField(m.blend, out["blend"], ctx);
  out["doubleSided"] = m.doubleSided;
  out["renderQueue"] = m.renderQueue;
  out["fog"] = m.fog;
  if (!m.floats().empty()) {
    Json& f = out["floats"] = Json::object();
    for (const auto& [k, v] : m.floats()) f[k] = v;
  }
  if (!m.colors().empty()) {
    Json& c = out["colors"] = Json::object();
    for (const auto& [k, v] : m.colors()) SaveField(v, c[k], ctx);
  }
}

// A string shares the library's material, while an object makes a new one. An unknown name or a
// wrong type leaves out as it was.
void FieldCodec<std::shared_ptr<Material>>::Load(std::shared_ptr<Material>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
  } else if (j.is_string()) {
    std::shared_ptr<Material> m = MaterialLibrary::Get(j.get<std::string>());
    if (!m) {
      ctx.Error("unknown material \"" + j.get<std::string>() + "\"");
      return;
    }
    out = std::move(m);
  } else if (j.is_object()) {
    auto m = std::make_shared<Material>();
    LoadMaterial(*m, j, ctx);
    // Done after LoadMaterial, since the name is read there. A later "paint" then yields the same
    // object as an earlier {"name": "paint", ...}, so edits to it show in both places.
    if (!m->name.empty()) MaterialLibrary::Add(m->name, m);
    out = std::move(m);
  } else {
    ctx.Error(std::string("expected a material name or description, found ") + detail::JsonKind(j));
  }
}

void FieldCodec<std::shared_ptr<Material>>::Save(const std::shared_ptr<Material>& in, Json& out, SaveContext& ctx) {
  if (!in) {
    out = nullptr;
  } else if (!in->name.empty() && MaterialLibrary::Get(in->name) == in) {
    // The short form is used only when the library holds this very object under its name. A
    // renderer's own copy, or a different material with the same name, is written out in full so
    // its values are not lost.
    out = in->name;
  } else {
    SaveMaterial(*in, out, ctx);
  }
}

void FieldCodec<std::shared_ptr<RenderTexture>>::Load(std::shared_ptr<RenderTexture>& out, const Json& j,
                                                      LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (j.is_string()) {
    // As with textures, a name that is not found leaves out null.
    out = RenderTexture::Find(j.get<std::string>());
    if (!out) ctx.Error("no render texture named \"" + j.get<std::string>() + "\"");
    return;
  }
  if (!j.is_object()) {
    ctx.Error("expected {\"width\": w, \"height\": h} or a render texture name");
    return;
  }
  // A missing dimension stays at 256, so {"width": 512} gives 512 x 256.
  int width = 256, height = 256;
  std::string name;
  for (auto it = j.begin(); it != j.end(); ++it) {
    FieldScope scope(ctx, it.key());
    if (it.key() == "width") {
      LoadField(width, it.value(), ctx);
    } else if (it.key() == "height") {
      LoadField(height, it.value(), ctx);
    } else if (it.key() == "name") {
      LoadField(name, it.value(), ctx);
    } else if (it.key()[0] != '_') {
      ctx.Error("unknown render texture field '" + it.key() + "'");
    }
  }
  // Checked after the loop, when both sizes are known whatever the key order. A bad size keeps the
  // previous texture and registers nothing.
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    ctx.Error("render texture size must be 1..8192");
    return;
  }
  out = std::make_shared<RenderTexture>(width, height);
  // Makes the new texture available to later fields that give only its name.
  if (!name.empty()) RenderTexture::Register(name, out);
}

void FieldCodec<std::shared_ptr<RenderTexture>>::Save(const std::shared_ptr<RenderTexture>& in, Json& out,
                                                      SaveContext&) {
  if (!in) {
    out = nullptr;
    return;
  }
  // Size and name are written, not the pixels. Even a named texture is saved as an object, so
  // loading it creates a texture of that size and registers the name again.
  out = Json::object({{"width", in->width()}, {"height", in->height()}});
  if (!in->name.empty()) out["name"] = in->name;
}

}  // namespace engine
