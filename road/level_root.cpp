/*
 * Builds the quadtree over the world box, files the level's objects in it and passes searches to
 * its root cell. Creation publishes the component as the live root; initialization must follow
 * before a search can find anything. The cell list owns the cells, while the root pointer and the
 * links between cells only point into it. Separately, dates are converted to and from tick counts
 * held as text in the settings store.
 */
#include "road/level_root.h"

#include <charconv>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/settings/settings_store.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "engine/core/frustum.h"
#include "road/level_object.h"

ENGINE_DEFINE_COMPONENT(LevelRoot)

void LevelRoot::Declare(engine::ComponentDecl<LevelRoot>& d) {
  d.Field("worldBoundsMin", &LevelRoot::worldBoundsMin);
  d.Field("worldBoundsMax", &LevelRoot::worldBoundsMax);
  d.Field("playerSpeed", &LevelRoot::playerSpeed);
  d.Field("playerMaxEnergy", &LevelRoot::playerMaxEnergy);
  d.Field("maxPlayerSpeed", &LevelRoot::maxPlayerSpeed);
}

namespace {
engine::Ref<LevelRoot>& Live() {
  static engine::Ref<LevelRoot> live;
  return live;
}
}  // namespace

LevelRoot* LevelRoot::Existing() { return Live().get(); }

void LevelRoot::OnCreate() {
  Live() = this;
  LevelRootLink::Set(gameObject());
}

void LevelRoot::OnDestroy() {
  // Only the current holder clears the handle, so a newer root that has already taken over stays
  // live.
  if (Live() == this) Live().reset();
  LevelRootLink::Clear(gameObject());
}

void LevelRoot::Initialize() {
  if (!Live()) Live() = this;
  worldBounds.min = worldBoundsMin;
  worldBounds.max = worldBoundsMax;
  // Frees the cells of an earlier tree; pointers to them are invalid from here on.
  cells_.clear();
  // Depth 5 means four rounds of splitting: 1 + 4 + 16 + 64 + 256 = 341 cells.
  rootCell = BuildQuadTree(worldBounds, 5, true);

  std::vector<LevelObject*> found;
  gameObject()->GetComponentsInChildren<LevelObject>(found, true);
  // Initializing an object runs other components' handlers, which may destroy objects further down
  // the list; handles let the loops skip those.
  std::vector<engine::Ref<LevelObject>> objects(found.begin(), found.end());
  for (const engine::Ref<LevelObject>& o : objects) {
    if (o) o->Initialize();
  }
  // A second pass, so that a handler can already query the index with the whole list filed.
  for (const engine::Ref<LevelObject>& o : objects) {
    if (o) engine::SendMessage(o->gameObject(), msg::OnPostInit, engine::Receivers::Optional);
  }
}

LevelCell* LevelRoot::BuildQuadTree(const BoundsG& box, int depth, bool yUp) {
  cells_.push_back(std::make_unique<LevelCell>(box));
  LevelCell* root = cells_.back().get();
  RecursiveBuildQuadTree(nullptr, root, 0, depth - 1, yUp);
  return root;
}

void LevelRoot::RecursiveBuildQuadTree(LevelCell* parent, LevelCell* cell, int depth, int maxDepth, bool yUp) {
  cell->SetParent(parent);
  if (depth >= maxDepth) return;
  // This reference survives the growth of the cell list below, because the list holds pointers and
  // the cells themselves do not move.
  const BoundsG& b = cell->Bounds();
  const Vector3G c = b.center();
  Vector3G size = b.size();
  size.x *= 0.5f;
  if (yUp) {
    size.z *= 0.5f;
  } else {
    size.y *= 0.5f;
  }
  // (min, min), (max, min), (max, max), (min, max) on the two split axes.
  const float sx[4] = {-1, 1, 1, -1};
  const float s2[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    Vector3G centre = c;
    // Child centres lie a quarter of the width from the middle: for x from 0 to 100 they are 25
    // and 75, and with the halved size of 50 the children cover 0 to 50 and 50 to 100.
    centre.x = c.x + sx[i] * (b.max.x - b.min.x) * 0.25f;
    if (yUp) {
      centre.z = c.z + s2[i] * (b.max.z - b.min.z) * 0.25f;
    } else {
      centre.y = c.y + s2[i] * (b.max.y - b.min.y) * 0.25f;
    }
    cells_.push_back(std::make_unique<LevelCell>(BoundsG(centre, size)));
    RecursiveBuildQuadTree(cell, cells_.back().get(), depth + 1, maxDepth, yUp);
  }
}

void LevelRoot::Query(const BoundsG& box, std::string_view category, int mask, std::vector<LevelObject*>& out) const {
  LevelCell::visitedCells = 0;
  if (rootCell == nullptr) return;
  rootCell->RecurseQuery(box, MathG::ClipStatus::Overlapping, category, mask, out);
}

std::vector<LevelObject*> LevelRoot::Query(const BoundsG& box, std::string_view category, int mask) const {
  std::vector<LevelObject*> out;
  Query(box, category, mask, out);
  return out;
}
std::vector<LevelObject*> LevelRoot::Query(const BoundsG& box, std::string_view category) const {
  return Query(box, category, -1);
}
std::vector<LevelObject*> LevelRoot::Query(const BoundsG& box, int mask) const { return Query(box, {}, mask); }
std::vector<LevelObject*> LevelRoot::Query(const BoundsG& box) const { return Query(box, {}, -1); }
std::vector<LevelObject*> LevelRoot::Query(std::string_view category) const {
  if (rootCell == nullptr) return {};
  // Reads the root's bounds to search the whole world box, hence the null test ahead of the one in
  // the shared overload.
  return Query(rootCell->Bounds(), category, -1);
}
std::vector<LevelObject*> LevelRoot::Query(int mask) const {
  if (rootCell == nullptr) return {};
  return Query(rootCell->Bounds(), {}, mask);
}

void LevelRoot::Query(const engine::Frustum& frustum, std::string_view category, int mask,
                      std::vector<LevelObject*>& out) const {
  LevelCell::visitedCells = 0;
  if (rootCell == nullptr) return;
  rootCell->RecurseQuery(frustum, MathG::ClipStatus::Overlapping, category, mask, out);
}

// ---- persisted dates ----

void LevelRoot::SetUtcDate(std::string_view key, UtcDate date) {
  // One microsecond is 10 ticks: a second after the Unix epoch gives 10000000, stored as
  // 621355968010000000.
  const long long hundredNs = date.time_since_epoch().count() * 10;
  engine::Engine::Current().settings().SetString(key, std::to_string(hundredNs + kTicksAtUnixEpoch));
}

LevelRoot::UtcDate LevelRoot::GetUtcDate(std::string_view key) {
  const std::string text = engine::Engine::Current().settings().GetString(key, "");
  long long ticks = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
  // The whole text must be one number that fits: "12x" stops early, and an overflow sets the error
  // code; both become 0, as do negative values. Stored dates are multiples of 10 ticks, so the
  // division below returns them exactly.
  if (text.empty() || ec != std::errc() || ptr != end || ticks < 0) ticks = 0;
  return UtcDate(std::chrono::microseconds((ticks - kTicksAtUnixEpoch) / 10));
}

std::string LevelRoot::GetString(std::string_view key, std::string_view defaultValue) {
  return engine::Engine::Current().settings().GetString(key, defaultValue);
}
