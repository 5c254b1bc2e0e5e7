#pragma once
// The plain records the city layout hands out: poses, rectangles on the
// ground, road-graph nodes and edges, landmarks, buildings, routes and
// traffic loops. No engine objects: level scripts, the autopilot and tests
// read these without a scene.
//
// Frame: x east, y up, z north (left-handed, as the engine). Headings are
// degrees about y: 0 faces north (+z), 90 faces east (+x), 180 south,
// 270 (or -90) west. Traffic drives on the right.

#include <string>
#include <vector>

#include "math/quaterniong.h"
#include "math/vector3g.h"

// Which side of a cell (or which way from a point): north is +z, east +x.
enum class CitySide { North, East, South, West };

const char* CitySideName(CitySide side);
// Unit vector pointing to that side.
Vector3G CitySideDirection(CitySide side);
// Heading (degrees) of a vehicle facing that side.
float CitySideHeading(CitySide side);

// A position on the ground and the way something faces there.
struct CityPose {
  Vector3G position;
  float heading = 0.0f;  // degrees, 0 = north (+z), 90 = east (+x)

  QuaternionG rotation() const;
  Vector3G forward() const;
  // The kerb side when driving along forward (right-hand traffic).
  Vector3G right() const;
};

// An axis-aligned rectangle on the ground (x, z).
struct CityRect {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

  static CityRect FromCenter(float x, float z, float sizeX, float sizeZ);
  float sizeX() const { return maxX - minX; }
  float sizeZ() const { return maxZ - minZ; }
  Vector3G center(float y = 0.0f) const { return Vector3G((minX + maxX) * 0.5f, y, (minZ + maxZ) * 0.5f); }
  // Borders count as inside.
  bool Contains(const Vector3G& p) const { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; }
  bool Overlaps(const CityRect& o) const { return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ; }
  CityRect Expanded(float by) const { return {minX - by, minZ - by, maxX + by, maxZ + by}; }
  // Horizontal distance from a point to the rectangle (0 inside).
  float DistanceTo(const Vector3G& p) const;
};

enum class CityNodeKind {
  Junction,  // where roads meet ("n0", "n1", ...)
  MidBlock,  // halfway along a road with no landmark ("n42", ...)
  Stop,      // in front of a landmark, named after it ("market")
};

struct CityNode {
  std::string name;
  CityNodeKind kind = CityNodeKind::Junction;
  Vector3G position;     // on the road's centre line, y = 0
  float heading = 0.0f;  // mid-block: along the road (north or east); stop: kerb on the landmark's side; junction: 0
  int landmark = -1;     // stop nodes: index into CityLayout::landmarks()
  int segment = -1;      // mid-block and stop nodes: the road they sit on
  std::vector<int> edges;  // indices into CityLayout::edges()
};

// A stretch of two-way road between two neighbouring nodes.
struct CityEdge {
  int a = -1, b = -1;
  float length = 0.0f;
  // Distance of each lane's centre from the centre line; a vehicle going
  // from a to b keeps this far to the right of the line.
  float laneOffset = 0.0f;
  int segment = -1;

  int Other(int node) const { return node == a ? b : a; }
};

// A whole road between two neighbouring junctions. Closed roads (seeded)
// are paved over as pocket parks: no edges, no traffic.
struct CitySegment {
  int junctionA = -1, junctionB = -1;  // A is the west or south end
  bool alongX = true;                  // runs east-west
  bool closed = false;
  std::vector<int> nodes;  // from A to B, ends included (only A and B when closed)
};

// What a grid cell holds.
enum class CityCellKind { Buildings, Landmark, Garden };

struct CityCell {
  int x = 0, z = 0;
  CityCellKind kind = CityCellKind::Buildings;
  int landmark = -1;
  CityRect block;  // inside the roads: pavement ring included
  CityRect area;   // inside the pavements: where buildings, lots and lawns go
};

struct CityLandmark {
  std::string name;
  std::string kind;  // "depot", "fire_station", "hospital", "helipad", "market", "school", "park", "parking"
  int cellX = 0, cellZ = 0;
  CitySide faces = CitySide::South;  // the road its entrance is on
  int stopNode = -1;                 // node on that road, named after the landmark
  CityRect area;                     // the cell inside its pavements
  CityRect lot;                      // yard, apron or car park: touches the road-side edge of the area
  float lotCenterU = 0.0f;           // driveway position across the frontage (local u, see CityLayout)
  CityPose stop;                     // kerbside lane in front of the entrance, landmark on the right
  CityPose parking;                  // where a truck parks inside the lot
  bool hasLanding = false;
  CityPose landing;                  // helipad: centre of the pad, at its surface
};

// A solid box on the ground: plain buildings and the landmarks' halls.
struct CityBuilding {
  Vector3G center;  // of the box; its base is on the ground
  Vector3G size;
  int cellX = 0, cellZ = 0;
  int landmark = -1;  // -1 for ordinary buildings
  CitySide faces = CitySide::South;
  int floors = 1;
  int roof = 0;          // 0 flat with a parapet, 1 pitched (ridge along the facade)
  unsigned variant = 0;  // seeds the builder's choice of colours and details

  float top() const { return center.y + size.y * 0.5f; }
  CityRect footprint() const { return CityRect::FromCenter(center.x, center.z, size.x, size.z); }
};

// A way through the road graph.
struct CityRoute {
  std::vector<int> nodes;       // from start to goal, consecutive nodes share an edge
  std::vector<Vector3G> points; // the right-hand lane along the route, corners rounded
  float length = 0.0f;          // along the centre lines
  bool found() const { return !nodes.empty(); }
};

// A closed circuit for traffic: points run in the right-hand lane and the
// last point joins the first.
struct CityLoop {
  std::vector<int> nodes;
  std::vector<Vector3G> points;
  float length = 0.0f;  // of the point polyline, closing stretch included
};
