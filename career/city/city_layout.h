#pragma once
// The city as data: a grid of blocks between two-way roads, its road graph
// with named places, the landmarks' lots and poses, and the buildings'
// boxes. Generated deterministically from a CityConfig (data/city/city.json):
// the same file and seed always give the same city. No engine objects; the
// CityBuilder component turns a layout into the scene.
//
// Naming places (what level scripts write):
//   - a landmark by its name from city.json: "depot", "fire_station",
//     "hospital", "helipad", "market", "school", "park", "parking_n", ...
//     Its stop node carries the same name.
//   - any other node as "n<number>": junctions first, numbered row by row
//     from the south-west corner (n0 .. n((cellsX+1)(cellsZ+1)-1)), then
//     one mid-block node halfway along every open road without a landmark.
//
// Getting poses:
//   layout.NodePose("n12")        where a vehicle stands at a node: at a
//                                 junction its centre (heading 0); elsewhere
//                                 the right-hand lane along the node's heading
//   landmark->stop                kerbside lane at the entrance, landmark on
//                                 the right (pull up, let passengers on)
//   landmark->parking             inside the yard or car park; the heading is
//                                 how the truck faces once parked: into the lot
//                                 (driven in nose first), except at the depot,
//                                 where it faces the road (the start pose)
//   landmark->landing             the helipad's pad centre, at its surface
//
// Getting routes:
//   CityRoute r = layout.ShortestRoute("depot", "market");
//   r.nodes: node indices (consecutive ones share an edge); r.points: the
//   right-hand lane to drive, corners rounded; r.length in metres.
//   TrafficLoops(count, seed [, near]): closed circuits round blocks for
//   traffic paths, in the right-hand lane.
//
// Frame and units: metres, x east, z north, y up; the ground is y = 0; the
// city is centred on the origin. Headings as in city_types.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "career/city/city_config.h"
#include "career/city/city_types.h"

class CityLayout {
public:
  // Nothing (with `error`) when the configuration cannot be laid out.
  static std::optional<CityLayout> Generate(const CityConfig& config, std::string& error);
  // Reads and generates a city file.
  static std::optional<CityLayout> Load(const std::string& path, std::string& error);
  // One layout per file for the whole process (scene components and level
  // code share it); generated again when the file's contents change. Null
  // with `error` when it cannot be read.
  static std::shared_ptr<const CityLayout> Shared(const std::string& path, std::string& error);

  const CityConfig& config() const { return config_; }
  float blockSize() const { return config_.blockSize; }
  float roadWidth() const { return config_.roadWidth; }
  float pavementWidth() const { return config_.pavementWidth; }
  // Lane centre from the road's centre line.
  float laneOffset() const { return config_.roadWidth * 0.25f; }
  // Centre lines of the grid's roads: x of road column i (0..cellsX), z of row j.
  float RoadX(int i) const;
  float RoadZ(int j) const;
  // Out to the outer edge of the ring road's outer pavement.
  CityRect bounds() const;
  // Inside the invisible walls at the edge of the city.
  CityRect playArea() const;

  // ---- road graph ----
  const std::vector<CityNode>& nodes() const { return nodes_; }
  const std::vector<CityEdge>& edges() const { return edges_; }
  const std::vector<CitySegment>& segments() const { return segments_; }
  // Null / -1 when there is no node of that name.
  const CityNode* Node(std::string_view name) const;
  int NodeIndex(std::string_view name) const;
  // The junction at grid corner (i, j); -1 outside the grid.
  int Junction(int i, int j) const;
  // The node nearest to a point (horizontally); -1 only for an empty graph.
  int NearestNode(const Vector3G& position) const;
  int NearestNode(const Vector3G& position, CityNodeKind kind) const;
  // -1 when the two nodes are not neighbours.
  int EdgeBetween(int a, int b) const;
  // See the top of this file. Nothing for an unknown name.
  std::optional<CityPose> NodePose(std::string_view name) const;
  CityPose NodePose(int node) const;

  // ---- routes ----
  // A* over the edges. An empty route when a name is unknown or no way
  // exists; a one-node route from a node to itself.
  CityRoute ShortestRoute(int from, int to) const;
  CityRoute ShortestRoute(std::string_view from, std::string_view to) const;
  // The right-hand lane along a chain of neighbouring nodes, with rounded
  // corners; `closed` joins the last node back to the first.
  std::vector<Vector3G> LanePath(const std::vector<int>& nodes, bool closed) const;
  // Up to `count` different loops round one to six blocks, chosen by `seed`;
  // loops that share no lane are preferred. With `near`, the loops closest to
  // that point come first.
  std::vector<CityLoop> TrafficLoops(int count, uint64_t seed) const;
  std::vector<CityLoop> TrafficLoops(int count, uint64_t seed, const Vector3G& near) const;

  // ---- places ----
  const std::vector<CityLandmark>& landmarks() const { return landmarks_; }
  const CityLandmark* Landmark(std::string_view name) const;
  const std::vector<CityCell>& cells() const { return cells_; }
  const CityCell& Cell(int x, int z) const { return cells_[static_cast<size_t>(z * config_.cellsX + x)]; }
  const std::vector<CityBuilding>& buildings() const { return buildings_; }
  // On a carriageway or junction of an open road (pavements excluded),
  // widened by `margin`.
  bool OnRoad(const Vector3G& position, float margin = 0.0f) const;
  // The carriageway of a segment, junction squares excluded.
  CityRect SegmentRect(int segment) const;
  CityRect JunctionRect(int node) const;

  // A landmark's own frame: u runs across its frontage (to the right when
  // looking in from the road), v from the road-side edge of its area (0)
  // inwards. Landmark plans are written in this frame.
  Vector3G LandmarkPoint(const CityLandmark& l, float u, float v, float y = 0.0f) const;
  CityRect LandmarkRect(const CityLandmark& l, float u0, float v0, float u1, float v1) const;
  // Heading of something facing into the landmark (away from its road).
  static float InwardHeading(const CityLandmark& l);

private:
  CityLayout() = default;
  bool Build(std::string& error);
  void BuildGraph();
  void CloseRoads();
  void PlanLandmark(CityLandmark& l);
  void PlanBlock(const CityCell& cell);
  int SegmentOnSide(int cellX, int cellZ, CitySide side) const;
  int HorizontalSegment(int i, int j) const { return j * config_.cellsX + i; }
  int VerticalSegment(int i, int j) const { return config_.cellsX * (config_.cellsZ + 1) + j * (config_.cellsX + 1) + i; }
  std::vector<CityLoop> LoopCandidates() const;
  std::vector<CityLoop> PickLoops(std::vector<CityLoop> candidates, int count, uint64_t seed,
                                  const Vector3G* near) const;

  CityConfig config_;
  std::vector<CityNode> nodes_;
  std::vector<CityEdge> edges_;
  std::vector<CitySegment> segments_;
  std::vector<CityCell> cells_;
  std::vector<CityLandmark> landmarks_;
  std::vector<CityBuilding> buildings_;
};
