#pragma once
// LevelRoot: the component on the level root object, under which the road,
// the traffic and the player's car live (run-wide broadcasts go to this
// object and its descendants). It owns the road-object index: a quadtree of
// LevelCells over a fixed world box, 5 levels deep (a 16 x 16 grid of
// leaves spanning the box's full height), in which every LevelObject sits in
// the smallest cell containing its box.
//
// Who talks to it: the run controller builds the index at its first frame;
// road tokens register as "tokens" so the token search can start near a
// point; milestones ask what lies inside them; moving objects re-file
// themselves every frame.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "math/boundsg.h"
#include "math/vector3g.h"
#include "road/level_cell.h"

class LevelObject;
namespace engine {
struct Frustum;
}

class LevelRoot : public Singleton<LevelRoot> {
  ENGINE_COMPONENT(LevelRoot)
public:
  // Editor data.
  Vector3G worldBoundsMin;
  Vector3G worldBoundsMax;
  float playerSpeed = 30.0f;       // nothing reads it
  float playerMaxEnergy = 100.0f;  // nothing reads it
  float maxPlayerSpeed = 50.0f;

  BoundsG worldBounds;

  LevelCell* RootCell() const { return rootCell; }
  float MaxPlayerSpeed() const { return maxPlayerSpeed; }
  engine::Transform& Root() const { return transform(); }

  // The live level root, without making one (Instance() would).
  static LevelRoot* Existing();

  // Builds the tree over the world box and registers every LevelObject
  // below the level root object, inactive ones included; each object then
  // hears "OnPostInit".
  void Initialize();
  LevelCell* BuildQuadTree(const BoundsG& box, int depth, bool yUp);
  void RecursiveBuildQuadTree(LevelCell* parent, LevelCell* cell, int depth, int maxDepth, bool yUp);

  // Objects whose boxes meet the box, in tree order (not by distance). A
  // category of none matches all; a mask of -1 matches all, otherwise an
  // object matches when its mask shares a bit. Empty before Initialize().
  void Query(const BoundsG& box, std::string_view category, int mask, std::vector<LevelObject*>& out) const;
  std::vector<LevelObject*> Query(const BoundsG& box, std::string_view category, int mask) const;
  std::vector<LevelObject*> Query(const BoundsG& box, std::string_view category) const;
  std::vector<LevelObject*> Query(const BoundsG& box, int mask) const;
  std::vector<LevelObject*> Query(const BoundsG& box) const;
  std::vector<LevelObject*> Query(std::string_view category) const;
  std::vector<LevelObject*> Query(int mask) const;
  // What a camera's view volume meets.
  void Query(const engine::Frustum& frustum, std::string_view category, int mask, std::vector<LevelObject*>& out) const;

  // Dates kept in the settings store as tick counts (100 ns since the year
  // 1, UTC) written as decimal text.
  // Microseconds reach back to the year 1, which nanoseconds do not.
  using UtcDate = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;
  static void SetUtcDate(std::string_view key, UtcDate date);
  // Missing, empty or malformed: tick 0.
  static UtcDate GetUtcDate(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static constexpr long long kTicksAtUnixEpoch = 621355968000000000LL;

  void OnCreate() override;
  void OnDestroy() override;

private:
  std::vector<std::unique_ptr<LevelCell>> cells_;
  LevelCell* rootCell = nullptr;
};
