#pragma once
// LevelObject: an object known to the road-object index (LevelRoot's
// quadtree) under a category name ("tokens" for road tokens) and layer bits.
// It is filed in the smallest cell that contains its world box and leaves
// the index when it is destroyed.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/boundsg.h"
#include "math/matrix4x4g.h"

namespace engine {
class Transform;
}
class LevelCell;
class LevelRoot;

class LevelObject : public engine::Component {
  ENGINE_COMPONENT(LevelObject)
public:
  // Editor data.
  std::string category;
  int layersMask = 0;

  virtual bool IsMovable() const { return false; }
  // Takes the transform's matrices and world box and files the object under
  // the index's root; the object's own components then hear "OnInit" (a
  // road token answers with its exact bounds).
  virtual void Initialize();

  const std::string& Category() const { return category; }
  // Moves the cell counters from the old category to the new one; the
  // object stays in its cell.
  void SetCategory(std::string_view value);
  int LayersMask() const { return layersMask; }
  void SetLayersMask(int value);

  // Null until Initialize() has run.
  engine::Transform* Transform() const;
  const Matrix4x4G& LocalToWorld() const { return _localToWorld; }
  const Matrix4x4G& WorldToLocal() const { return _worldToLocal; }
  const BoundsG& Bounds() const { return _bounds; }
  // Re-files the object when the box no longer fits its cell.
  void SetBounds(const BoundsG& bounds);
  // The cell it is filed in; null when it is in no index (or the index is
  // gone).
  LevelCell* Cell() const;

  void OnDestroy() override;

protected:
  friend class LevelRoot;
  // The renderer's world box, else the collider's, else a zero box at the
  // object's position.
  BoundsG ComputeWorldBounds() const;
  void TakeMatrices();
  // Files the object in `root`'s tree, starting from its current cell.
  void Refile(LevelRoot* root, LevelCell* start);
  void LeaveIndex();

  bool initialized_ = false;
  Matrix4x4G _localToWorld;
  Matrix4x4G _worldToLocal;
  BoundsG _bounds;
  LevelCell* cell = nullptr;
  engine::Ref<LevelRoot> root_;  // the index `cell` belongs to
};

// A LevelObject that moves: its entry is kept up to date every frame, and it
// remembers the matrices of the previous frame. One created after the index
// was built joins it on its first update.
class MovingLevelObject : public LevelObject {
  ENGINE_COMPONENT(MovingLevelObject)
public:
  bool IsMovable() const override { return true; }
  void Initialize() override;
  void OnUpdate() override;

  const Matrix4x4G& PrevLocalToWorld() const { return _prevLocalToWorld; }
  const Matrix4x4G& PrevWorldToLocal() const { return _prevWorldToLocal; }

private:
  Matrix4x4G _prevLocalToWorld;
  Matrix4x4G _prevWorldToLocal;
};
