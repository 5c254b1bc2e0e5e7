#pragma once
// Static triangle geometry made at run time (track pieces, environment).
// It never becomes part of a Rigidbody: under one it stays static and just
// follows its transform. Works as a trigger too (against convex shapes).

#include <memory>
#include <vector>

#include "engine/physics/collider.h"

class btTriangleMesh;
class btBvhTriangleMeshShape;

namespace engine {

class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)
public:
  MeshCollider();
  ~MeshCollider() override;

  // Triangles as index triples into `vertices` (local units). Indices out of
  // range drop their triangle (logged once per call).
  void SetMesh(const std::vector<Vector3G>& vertices, const std::vector<int>& indices);
  int triangleCount() const;

protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3G& scale) const override;
  float Volume(const Vector3G& scale) const override;
  bool canBeOnBody() const override { return false; }

private:
  // Built once per mesh; shapes at each scale share it.
  std::unique_ptr<btTriangleMesh> mesh_;
  std::unique_ptr<btBvhTriangleMeshShape> unscaled_;
};

}  // namespace engine
