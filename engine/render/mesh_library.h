#pragma once
// Meshes by name, so scene files can say {"type": "MeshRenderer", "mesh":
// "box"}. The built-in primitives ("box" alias "cube", "cylinder", "cone",
// "sphere", "plane", "quad") are made on first use; game code adds its own
// (a car body, a building) with Add. Names match without regard to case.
// One process-wide library: a mesh is shared by every renderer that names it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshLibrary {
public:
  // Null when the name is unknown.
  static std::shared_ptr<Mesh> Get(std::string_view name);
  // Replaces a mesh of the same name.
  static void Add(const std::string& name, std::shared_ptr<Mesh> mesh);
  static bool Contains(std::string_view name);
  static std::vector<std::string> Names();
  // The name a mesh was added (or built in) under; empty when not listed.
  static std::string NameOf(const Mesh* mesh);
};

}  // namespace engine
