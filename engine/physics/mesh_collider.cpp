/*
 * Holds triangle data and a Bullet tree built over it, and gives Collider a thin scaled wrapper
 * for each requested scale. The pointers form a chain from wrapper to unscaled_ to mesh_, so
 * things are taken down from the wrapper end. SetMesh follows that order, and the destructor
 * leaves the world before the members go.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/physics/physics_internal.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshCollider)

void MeshCollider::Declare(ComponentDecl<MeshCollider>& d) { DeclareCommon(d); }

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() { LeaveWorld(); }  // the world's shape points into mesh_

void MeshCollider::SetMesh(const std::vector<Vector3G>& vertices, const std::vector<int>& indices) {
  ReleaseShape();
  unscaled_.reset();
  mesh_ = std::make_unique<btTriangleMesh>(true, false);
  int dropped = 0;
  const int count = static_cast<int>(vertices.size());
  // A trailing incomplete triple is skipped: 7 indices make two triangles, and the one left over
  // only shows up in the warning.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++dropped;
      continue;
    }
    mesh_->addTriangle(ToBt(vertices[static_cast<size_t>(a)]), ToBt(vertices[static_cast<size_t>(b)]),
                       ToBt(vertices[static_cast<size_t>(c)]), false);
  }
  if (dropped > 0 || indices.size() % 3 != 0) {
    Log::Warning("MeshCollider on '" + gameObject()->name() + "': " + std::to_string(dropped) +
                 " triangle(s) with indices out of range dropped" +
                 (indices.size() % 3 != 0 ? ", and the index count is not a multiple of 3" : ""));
  }
  // With no valid triangle unscaled_ stays null, and BuildShape then returns null.
  if (mesh_->getNumTriangles() > 0) unscaled_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
  ShapeChanged();
}

int MeshCollider::triangleCount() const { return mesh_ ? mesh_->getNumTriangles() : 0; }

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3G& scale) const {
  if (!unscaled_) return nullptr;
  return std::make_unique<btScaledBvhTriangleMeshShape>(unscaled_.get(), ToBt(scale));
}

// Zero, since a mesh cannot be on a body and so takes no share of its mass.
float MeshCollider::Volume(const Vector3G&) const { return 0.0f; }

}  // namespace engine
