/*
 * Holds the mesh and material slots of a renderer, reads them from scene data and computes the
 * world bounds. While enabled, the renderer sits in a static list that All() exposes. slots_ owns
 * the materials, and ownCopies_ only remembers which of them material() made, so code that
 * replaces a slot must keep the two in step.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/mesh_library.h"
#include "engine/render/render_fields.h"

namespace engine {

// Accepts a single material or an array, but saves an array in both cases. It has to stand above
// Declare, because a specialization must be declared before the first use that would instantiate
// it.
template <>
struct FieldCodec<MaterialSlots> {
  static void Load(MaterialSlots& out, const Json& j, LoadContext& ctx) {
    if (j.is_array()) {
      FieldCodec<std::vector<std::shared_ptr<Material>>>::Load(out.list, j, ctx);
    } else {
      out.list.resize(1);
      FieldCodec<std::shared_ptr<Material>>::Load(out.list[0], j, ctx);
    }
  }
  static void Save(const MaterialSlots& in, Json& out, SaveContext& ctx) {
    FieldCodec<std::vector<std::shared_ptr<Material>>>::Save(in.list, out, ctx);
  }
};

ENGINE_DEFINE_COMPONENT(MeshRenderer)
void MeshRenderer::Declare(ComponentDecl<MeshRenderer>& d) {
  d.Inherit<Renderer>();
  d.Field("mesh", &MeshRenderer::mesh_);
  // Both keys fill the same slots_, so when both are loaded the later one overwrites slots set by
  // the earlier.
  d.Field("material", &MeshRenderer::slots_);
  d.Field("materials", &MeshRenderer::slots_);
}

ComponentList<MeshRenderer>& MeshRenderer::list() {
  static ComponentList<MeshRenderer> l;
  return l;
}

// Leaves the list here too, so All() does not keep a pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() { list().Remove(this); }
void MeshRenderer::OnEnable() { list().Add(this); }
void MeshRenderer::OnDisable() { list().Remove(this); }

bool MeshRenderer::SetMesh(std::string_view libraryName) {
  std::shared_ptr<Mesh> m = MeshLibrary::Get(libraryName);
  if (!m) return false;
  mesh_ = std::move(m);
  return true;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  static const std::shared_ptr<Material> none;
  return slots_.list.empty() ? none : slots_.list[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (slots_.list.empty()) slots_.list.resize(1);
  slots_.list[0] = std::move(material);
  // Forgets the copy even if the caller hands that same copy back: it now counts as shared, and
  // the next material() call must duplicate it.
  if (!ownCopies_.empty()) ownCopies_[0] = nullptr;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_.list = std::move(materials);
  ownCopies_.clear();
}

// Grows both vectors as needed: index 2 on an empty renderer gives three slots, with 0 and 1 left
// null. The returned pointer is owned by the slot and may dangle once the slot is replaced.
Material* MeshRenderer::material(int index) {
  if (index < 0) return nullptr;
  if (static_cast<int>(slots_.list.size()) <= index) slots_.list.resize(index + 1);
  if (static_cast<int>(ownCopies_.size()) <= index) ownCopies_.resize(index + 1, nullptr);
  std::shared_ptr<Material>& slot = slots_.list[index];
  // Comparing addresses, not just testing a flag, means a slot given another material is copied
  // afresh.
  if (slot && ownCopies_[index] == slot.get()) return slot.get();
  const Material& source = slot ? *slot : *MaterialLibrary::Default();
  auto copy = std::make_shared<Material>(source);
  if (!copy->name.empty()) copy->name += " (Instance)";
  slot = std::move(copy);
  ownCopies_[index] = slot.get();
  return slot.get();
}

BoundsG MeshRenderer::bounds() const {
  const Transform& t = gameObject()->transform();
  // Without vertices the bounds shrink to a point at the transform's position.
  if (!mesh_ || mesh_->positions.empty()) {
    const Vector3G p = t.position();
    BoundsG b;
    b.min = b.max = p;
    return b;
  }
  const BoundsG& local = mesh_->bounds();
  const Matrix4x4& m = t.localToWorldMatrix();
  // The box of a transformed box: centre moves, extents go through |M|.
  const Vector3G c = m.MultiplyPoint3x4(local.center());
  const Vector3G e = local.extents();
  Vector3G ext;
  // Each world extent sums the absolute contributions of the local axes; without abs, a rotation's
  // negative entries would shrink the box. Extents (1, 0.5, 0.5) turned 45 degrees about y give x
  // = 0.707 * 1 + 0.707 * 0.5, about 1.06.
  for (int r = 0; r < 3; ++r) {
    const float v = std::abs(m(r, 0)) * e.x + std::abs(m(r, 1)) * e.y + std::abs(m(r, 2)) * e.z;
    (r == 0 ? ext.x : r == 1 ? ext.y : ext.z) = v;
  }
  BoundsG b;
  b.min = c - ext;
  b.max = c + ext;
  return b;
}

}  // namespace engine
