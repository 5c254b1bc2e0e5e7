#pragma once
// Draws a mesh with one material per sub-mesh.
//
// Materials: `sharedMaterial()` is the material as given, shared with every
// other renderer that uses it: editing it changes them all. `material()`
// gives this renderer its own copy the first time it is called for a slot
// (later calls return the same copy), so edits through it touch only this
// renderer. Setting a shared material replaces any copy in that slot.
//
// Scene files: {"type": "MeshRenderer", "mesh": "box", "material": {...}}
// or "materials": [ ... ] for several sub-meshes (see render_fields.h).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/component_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// The material list as scene files write it: one material or a list.
struct MaterialSlots {
  std::vector<std::shared_ptr<Material>> list;
};

class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
public:
  MeshRenderer() = default;
  ~MeshRenderer() override;

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  // From the MeshLibrary; false (mesh unchanged) when the name is unknown.
  bool SetMesh(std::string_view libraryName);

  // First slot; null when there is none.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_.list; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of slot `index` (made on first call; a copy of
  // the default material when the slot is empty). Null for a negative index.
  Material* material(int index = 0);
  int materialCount() const { return static_cast<int>(slots_.list.size()); }

  BoundsG bounds() const override;

  // Level of detail: a cheaper mesh (fewer triangles, the same sub-meshes
  // and materials) drawn instead where a perspective camera is at least
  // `farDistance` metres from the bounds; null or 0: always the full mesh.
  // The bounds stay the full mesh's. Maps (orthographic cameras) always
  // draw the full mesh.
  std::shared_ptr<Mesh> farMesh;
  float farDistance = 0.0f;

  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<MeshRenderer*>& All() { return list().items(); }

private:
  friend class ComponentList<MeshRenderer>;
  static ComponentList<MeshRenderer>& list();

  std::shared_ptr<Mesh> mesh_;
  MaterialSlots slots_;
  std::vector<const Material*> ownCopies_;  // per slot: the copy material() made
  int listSlot_ = -1;
};

}  // namespace engine
