#pragma once
// A route through the world for things that move on their own: traffic
// loops, passengers walking to a truck, a camera fly-over. The route is a
// list of waypoints, taken from (first that is given):
//   1. `waypoints`: scene objects anywhere (a point the game moves, such as
//      a passenger's `endPosition`, can be one of them);
//   2. the path object's children, in child order;
//   3. `points`: positions in the path object's local space.
// Object waypoints are read when the path is refreshed (Refresh, or when a
// PathFollower on it is enabled), not every frame, so a waypoint moved just
// before a follower starts is seen and one moved later is not.
//
// Positions are kept in the path object's local space, so moving or turning
// the path object carries the whole route along without a refresh.
//
// `smooth` runs a centripetal Catmull-Rom curve through the waypoints (no
// cusps or loops on uneven spacing); otherwise the route is the polyline.
// Distances are arc lengths in world metres (the path object's scale is
// applied when the table is built).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {

struct PathSample {
  Vector3G position;
  Vector3G tangent;  // unit, in the direction of increasing distance
};

class Path : public Component {
  ENGINE_COMPONENT(Path)
public:
  std::vector<Ref<GameObject>> waypoints;
  std::vector<Vector3G> points;  // local to the path object
  bool closed = false;           // the last waypoint joins the first
  bool smooth = false;           // Catmull-Rom through the waypoints
  int samplesPerSegment = 12;    // curve resolution when smooth

  // Reads the waypoints again and rebuilds the distance table.
  void Refresh();
  // Metres along the whole route (a closed path includes the closing leg).
  float Length();
  // The point `distance` metres along: clamped to [0, Length] on an open
  // path, wrapped on a closed one. A path with no waypoints gives the path
  // object's own position; one waypoint (or all at one spot) gives that
  // point with the path object's forward as tangent.
  PathSample Evaluate(float distance);
  // The waypoints as last read, in world space.
  int waypointCount();
  Vector3G WaypointPosition(int index);
  // Distance along the route nearest to a world point (for placing a
  // follower where an object already stands).
  float ClosestDistance(const Vector3G& world);

  void OnEnable() override;

private:
  void EnsureBuilt();
  void Build();
  void ReadWaypoints(std::vector<Vector3G>& out);

  bool built_ = false;
  std::vector<Vector3G> nodes_;     // waypoints, local space
  std::vector<Vector3G> samples_;   // polyline, local space
  std::vector<Vector3G> tangents_;  // per sample, local space
  std::vector<float> distances_;    // world metres from the start, per sample
  bool warnedEmpty_ = false;
};

}  // namespace engine
