/*
 * Keeps one table from lower-case names to shared meshes, through which the lookups and additions
 * pass. Get fills it lazily: a missing key goes to MakeBuiltIn, and the result is stored so that
 * later calls return the same object. Nothing here takes a lock.
 */
#include "engine/render/mesh_library.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The parameter is unsigned char because std::tolower is undefined for negative char values
  // other than EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::map<std::string, std::shared_ptr<Mesh>>& Table() {
  static std::map<std::string, std::shared_ptr<Mesh>> table;
  return table;
}

std::shared_ptr<Mesh> MakeBuiltIn(const std::string& key) {
  Mesh m;
  if (key == "box" || key == "cube") {
    m = MeshBuilder::Box();
  } else if (key == "cylinder") {
    m = MeshBuilder::Cylinder();
  } else if (key == "cone") {
    m = MeshBuilder::Cone();
  } else if (key == "sphere") {
    m = MeshBuilder::Sphere();
  } else if (key == "plane") {
    m = MeshBuilder::Plane();
  } else if (key == "quad") {
    m = MeshBuilder::Quad();
  } else {
    return nullptr;
  }
  m.name = key;
  return std::make_shared<Mesh>(std::move(m));
}

}  // namespace

std::shared_ptr<Mesh> MeshLibrary::Get(std::string_view name) {
  const std::string key = Lower(name);
  auto& table = Table();
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  std::shared_ptr<Mesh> made = MakeBuiltIn(key);
  // Unknown names are not stored, so a mesh added later under that name is found. "box" and "cube"
  // are separate keys and so give two Mesh objects.
  if (made) table.emplace(key, made);
  return made;
}

void MeshLibrary::Add(const std::string& name, std::shared_ptr<Mesh> mesh) {
  // A mesh that already has a name keeps it, so its own name and its table key can differ.
  if (mesh && mesh->name.empty()) mesh->name = name;
  Table()[Lower(name)] = std::move(mesh);
}

bool MeshLibrary::Contains(std::string_view name) { return Get(name) != nullptr; }

std::vector<std::string> MeshLibrary::Names() {
  // Makes the built-ins first, so they are listed even if nobody has asked for them yet.
  for (const char* builtIn : {"box", "cube", "cylinder", "cone", "sphere", "plane", "quad"}) Get(builtIn);
  std::vector<std::string> out;
  for (const auto& [key, mesh] : Table()) out.push_back(key);
  return out;
}

std::string MeshLibrary::NameOf(const Mesh* mesh) {
  if (mesh == nullptr) return {};
  for (const auto& [key, m] : Table()) {
    if (m.get() == mesh) return key;
  }
  return {};
}

}  // namespace engine
