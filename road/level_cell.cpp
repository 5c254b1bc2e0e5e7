/*
 * Files objects into quadtree cells and collects those that meet a box or a frustum. A caller asks
 * for the containing cell, then attaches the object there; attaching, detaching and the notify
 * calls carry count changes from that cell up to the root. Searches run downwards and use those
 * counts to drop a subtree before testing its box. Parent and child links are plain pointers that
 * own nothing.
 */
#include "road/level_cell.h"

#include <algorithm>

#include "engine/core/frustum.h"
#include "road/level_object.h"

int LevelCell::visitedCells = 0;

namespace {
// Room made with each cell, so the player driving into a cell it never
// entered (every few lane changes) allocates nothing.
constexpr size_t kObjectsRoom = 4;
constexpr size_t kCategoriesRoom = 4;
}  // namespace

LevelCell::LevelCell() : LevelCell(BoundsG()) {}
LevelCell::LevelCell(const BoundsG& bounds) : bounds(bounds) {
  objects.reserve(kObjectsRoom);
  numObjectsByCat.reserve(kCategoriesRoom);
}

// Moves the link only, not the counts, so a cell should be linked before it holds objects, as the
// tree builder does.
void LevelCell::SetParent(LevelCell* newParent) {
  if (parent != nullptr) std::erase(parent->children, this);
  parent = newParent;
  if (parent != nullptr) parent->children.push_back(this);
}

LevelCell* LevelCell::FindObjectContainmentCell(const LevelObject& object) {
  return FindContainmentCell(object.Bounds());
}

LevelCell* LevelCell::FindContainmentCell(const BoundsG& box) {
  // Starting from an object's current cell keeps a small move cheap: the climb ends at the first
  // ancestor that fits, or at the root even if that does not.
  LevelCell* cell = this;
  while (cell->parent != nullptr && !cell->bounds.Contains(box)) cell = cell->parent;
  for (;;) {
    LevelCell* inner = nullptr;
    for (LevelCell* child : cell->children) {
      if (child->bounds.Contains(box)) {
        inner = child;
        break;
      }
    }
    if (inner == nullptr) return cell;
    cell = inner;
  }
}

// Does not check for duplicates or tell the object its cell; an object attached twice is counted
// twice.
void LevelCell::AttachObject(LevelObject* object) {
  if (object == nullptr) return;
  objects.emplace_back(object);
  UpdateNumObjectsOfCategory(object->Category(), 1);
  UpdateNumObjectsWithMask(object->LayersMask(), 1);
}

void LevelCell::DetachObject(LevelObject* object) {
  if (object == nullptr) return;
  auto it = std::find_if(objects.begin(), objects.end(),
                         [object](const engine::Ref<LevelObject>& r) { return r.id() == object->objectId(); });
  // Leaving before the counters change makes a repeated detach harmless to them.
  if (it == objects.end()) return;
  objects.erase(it);
  // Subtracts the current category and mask, so a change made while attached must have gone
  // through the notify calls, or the old counts stay behind.
  UpdateNumObjectsOfCategory(object->Category(), -1);
  UpdateNumObjectsWithMask(object->LayersMask(), -1);
}

void LevelCell::UpdateNumObjectsOfCategory(std::string_view category, int delta) {
  if (category.empty()) return;
  for (LevelCell* cell = this; cell != nullptr; cell = cell->parent) {
    auto it = std::find_if(cell->numObjectsByCat.begin(), cell->numObjectsByCat.end(),
                           [category](const CategoryCount& c) { return c.category == category; });
    if (it == cell->numObjectsByCat.end()) {
      // The entry stays when its count falls back to 0, so only a category's first appearance in a
      // cell can allocate.
      it = cell->numObjectsByCat.insert(cell->numObjectsByCat.end(), {std::string(category), 0});
    }
    it->count += delta;
  }
}

void LevelCell::UpdateNumObjectsWithMask(int mask, int delta) {
  if (mask == 0) return;
  // Unsigned, so that bit 31 is tested like the others. A mask of 5 with delta 1 adds 1 to slots 0
  // and 2, here and in each ancestor.
  const uint32_t bits = static_cast<uint32_t>(mask);
  for (LevelCell* cell = this; cell != nullptr; cell = cell->parent) {
    for (int k = 0; k < 32; ++k) {
      if (bits & (1u << k)) cell->numObjectsByMask[static_cast<size_t>(k)] += delta;
    }
  }
}

int LevelCell::GetNumObjectsOfCategory(std::string_view category) const {
  for (const CategoryCount& c : numObjectsByCat) {
    if (c.category == category) return c.count;
  }
  return 0;
}

int LevelCell::GetNumObjectsWithMask(int mask) const {
  const uint32_t bits = static_cast<uint32_t>(mask);
  int n = 0;
  for (int k = 0; k < 32; ++k) {
    if (bits & (1u << k)) n += numObjectsByMask[static_cast<size_t>(k)];
  }
  return n;
}

void LevelCell::NotifyObjectCategory(LevelObject* /*object*/, std::string_view oldCategory,
                                     std::string_view newCategory) {
  UpdateNumObjectsOfCategory(oldCategory, -1);
  UpdateNumObjectsOfCategory(newCategory, 1);
}

void LevelCell::NotifyObjectLayersMask(LevelObject* /*object*/, int oldMask, int newMask) {
  UpdateNumObjectsWithMask(oldMask, -1);
  UpdateNumObjectsWithMask(newMask, 1);
}

// The two counts are independent: a token on layer 0 beside another object on layer 1 does not
// prune a search for tokens on layer 1, so objects are still checked singly. A mask of 0 prunes
// everything; -1 skips the count, which objects without layer bits never enter.
bool LevelCell::Pruned(std::string_view category, int mask) const {
  if (!category.empty() && GetNumObjectsOfCategory(category) == 0) return true;
  if (mask != -1 && GetNumObjectsWithMask(mask) == 0) return true;
  return false;
}

namespace {

MathG::ClipStatus Clip(const BoundsG& query, const BoundsG& box) { return MathG::GetClipStatus(query, box); }
MathG::ClipStatus Clip(const engine::Frustum& frustum, const BoundsG& box) { return frustum.Classify(box); }

}  // namespace

template <class Volume>
void LevelCell::RecurseVolume(const Volume& volume, MathG::ClipStatus status, std::string_view category, int mask,
                              std::vector<LevelObject*>& result) const {
  // Counted before the pruning test, so a pruned cell is one visit and its descendants none.
  ++visitedCells;
  if (Pruned(category, mask)) return;
  if (status == MathG::ClipStatus::Overlapping) {
    status = Clip(volume, bounds);
    if (status == MathG::ClipStatus::Outside) return;
  }
  for (const engine::Ref<LevelObject>& ref : objects) {
    LevelObject* o = ref.get();
    if (o == nullptr) continue;
    if (mask != -1 && (o->LayersMask() & mask) == 0) continue;
    if (!category.empty() && o->Category() != category) continue;
    if (status == MathG::ClipStatus::Overlapping && Clip(volume, o->Bounds()) == MathG::ClipStatus::Outside) {
      continue;
    }
    result.push_back(o);
  }
  for (const LevelCell* child : children) child->RecurseVolume(volume, status, category, mask, result);
}

void LevelCell::RecurseQuery(const BoundsG& box, MathG::ClipStatus status, std::string_view category, int mask,
                             std::vector<LevelObject*>& result) const {
  RecurseVolume(box, status, category, mask, result);
}

void LevelCell::RecurseQuery(const engine::Frustum& frustum, MathG::ClipStatus status, std::string_view category,
                             int mask, std::vector<LevelObject*>& result) const {
  RecurseVolume(frustum, status, category, mask, result);
}
