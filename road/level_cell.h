#pragma once
// LevelCell: one node of the road-object quadtree. Each cell holds the
// objects whose boxes fit in it and no smaller child, and counts, for its
// whole subtree, the objects per category and per layer bit, so queries
// skip subtrees that hold nothing of interest.
//
// Objects are held by weak handle: one destroyed without its destroy hook
// (a silent scene teardown) reads as none and is never returned.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "math/boundsg.h"
#include "math/mathg.h"

class LevelObject;
namespace engine {
struct Frustum;
}

class LevelCell {
public:
  LevelCell();
  explicit LevelCell(const BoundsG& bounds);
  LevelCell(const LevelCell&) = delete;
  LevelCell& operator=(const LevelCell&) = delete;

  const BoundsG& Bounds() const { return bounds; }
  const std::vector<engine::Ref<LevelObject>>& Objects() const { return objects; }
  LevelCell* Parent() const { return parent; }
  const std::vector<LevelCell*>& Children() const { return children; }
  // Leaves the old parent's children and joins the new parent's.
  void SetParent(LevelCell* newParent);

  // The smallest cell containing the object's box: climbs from this cell
  // while it does not contain it, then descends into the first child that
  // does. Boxes straddling a boundary stay in the common ancestor; boxes
  // outside the world stay in the root.
  LevelCell* FindObjectContainmentCell(const LevelObject& object);
  LevelCell* FindContainmentCell(const BoundsG& box);

  void AttachObject(LevelObject* object);
  void DetachObject(LevelObject* object);

  // Counters of this cell and every ancestor. A category of none and a
  // mask of 0 count nothing.
  void UpdateNumObjectsOfCategory(std::string_view category, int delta);
  void UpdateNumObjectsWithMask(int mask, int delta);
  int GetNumObjectsOfCategory(std::string_view category) const;
  // The sum over the mask's bits (an object matching several bits counts
  // several times; queries only test for zero).
  int GetNumObjectsWithMask(int mask) const;
  void NotifyObjectCategory(LevelObject* object, std::string_view oldCategory, std::string_view newCategory);
  void NotifyObjectLayersMask(LevelObject* object, int oldMask, int newMask);

  // Appends the matching objects of this subtree in tree order. A category
  // of none matches every object; a mask of -1 every mask. Below a cell
  // wholly inside the box no further box tests are made.
  void RecurseQuery(const BoundsG& box, MathG::ClipStatus status, std::string_view category, int mask,
                    std::vector<LevelObject*>& result) const;
  void RecurseQuery(const engine::Frustum& frustum, MathG::ClipStatus status, std::string_view category, int mask,
                    std::vector<LevelObject*>& result) const;

  // Cells visited by the last query from this cell down (for tests of the
  // pruning).
  static int visitedCells;

private:
  bool Pruned(std::string_view category, int mask) const;
  template <class Volume>
  void RecurseVolume(const Volume& volume, MathG::ClipStatus status, std::string_view category, int mask,
                     std::vector<LevelObject*>& result) const;

  BoundsG bounds;
  std::vector<engine::Ref<LevelObject>> objects;
  // A level has a handful of categories: a short list searched in order.
  struct CategoryCount {
    std::string category;
    int count = 0;
  };
  std::vector<CategoryCount> numObjectsByCat;
  std::array<int, 32> numObjectsByMask{};
  LevelCell* parent = nullptr;
  std::vector<LevelCell*> children;
};
