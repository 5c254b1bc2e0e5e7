// The city layout as level scripts and the autopilot use it: the graph, the
// named places, poses, routes and traffic loops, and the file's checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "city/city_fixture.h"

namespace {

// Samples a polyline every metre or so.
std::vector<Vector3G> Sample(const std::vector<Vector3G>& pts, bool closed) {
  std::vector<Vector3G> out;
  const size_t n = pts.size();
  // The bound is i < n when closed, so the last point is joined back to the first, and i + 1 < n
  // when open. Adding 1 on the left rather than taking it from n keeps an empty list from wrapping
  // round the unsigned size.
  for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    const Vector3G a = pts[i], b = pts[(i + 1) % n];
    // The length is cut to whole metres, so steps come out between one and two metres: 3.6 m gives
    // 3 steps of 1.2 m. The floor of 1 keeps a stretch shorter than a metre from vanishing and
    // from dividing by zero.
    const int steps = std::max(1, static_cast<int>(Vector3G::Distance(a, b)));
    // The end point b is left out because it is the start of the next stretch; adding it here
    // would double each corner.
    for (int s = 0; s < steps; ++s) out.push_back(Vector3G::Lerp(a, b, static_cast<float>(s) / steps));
  }
  // An open line has no next stretch to supply its last point. The check on n guards back() on an
  // empty list.
  if (!closed && n > 0) out.push_back(pts.back());
  return out;
}

bool InsideAnyBuilding(const CityLayout& city, const Vector3G& p) {
  return std::any_of(city.buildings().begin(), city.buildings().end(),
                     [&](const CityBuilding& b) { return b.footprint().Contains(p); });
}

}  // namespace

TEST(CityLayout, SameSeedGivesTheSameCityAndAnotherSeedAnother) {
  const CityConfig config = GameCityConfig();
  std::string error;
  auto a = CityLayout::Generate(config, error);
  auto b = CityLayout::Generate(config, error);
  ASSERT_TRUE(a && b) << error;
  // The counts are asserted, not just expected, because the loops below index both cities by the
  // first one's count.
  ASSERT_EQ(a->nodes().size(), b->nodes().size());
  for (size_t i = 0; i < a->nodes().size(); ++i) {
    EXPECT_EQ(a->nodes()[i].name, b->nodes()[i].name);
    EXPECT_EQ(a->nodes()[i].position, b->nodes()[i].position);
    EXPECT_EQ(a->nodes()[i].heading, b->nodes()[i].heading);
  }
  ASSERT_EQ(a->edges().size(), b->edges().size());
  for (size_t i = 0; i < a->edges().size(); ++i) {
    EXPECT_EQ(a->edges()[i].a, b->edges()[i].a);
    EXPECT_EQ(a->edges()[i].b, b->edges()[i].b);
  }
  ASSERT_EQ(a->buildings().size(), b->buildings().size());
  for (size_t i = 0; i < a->buildings().size(); ++i) {
    EXPECT_EQ(a->buildings()[i].center, b->buildings()[i].center);
    EXPECT_EQ(a->buildings()[i].size, b->buildings()[i].size);
    EXPECT_EQ(a->buildings()[i].variant, b->buildings()[i].variant);
  }
  // The loops take a seed of their own, apart from the city's, and must repeat for it as well.
  // Only the node lists are compared.
  const auto la = a->TrafficLoops(4, 9), lb = b->TrafficLoops(4, 9);
  ASSERT_EQ(la.size(), lb.size());
  for (size_t i = 0; i < la.size(); ++i) EXPECT_EQ(la[i].nodes, lb[i].nodes);

  // A copy with nothing but the seed altered, so a difference can come from nowhere else.
  CityConfig other = config;
  other.seed = config.seed + 1;
  auto c = CityLayout::Generate(other, error);
  ASSERT_TRUE(c) << error;
  // A different count settles it at once. The loop below runs only when the counts agree, which is
  // what makes one index valid in both building lists.
  bool differs = c->buildings().size() != a->buildings().size() || c->edges().size() != a->edges().size();
  for (size_t i = 0; !differs && i < a->buildings().size(); ++i) {
    differs = !(c->buildings()[i].center == a->buildings()[i].center);
  }
  EXPECT_TRUE(differs) << "the seed changed nothing";
}

TEST(CityLayout, EveryLandmarkOfTheFileHasAStopNodeOnTheConnectedGraph) {
  const CityLayout& city = GameCity();
  const CityConfig config = GameCityConfig();
  ASSERT_GE(config.landmarks.size(), 8u);
  // Everything reachable from the first junction.
  std::vector<bool> seen(city.nodes().size(), false);
  // A depth-first walk with its own stack. Nodes are marked when pushed, not when popped, so a
  // node reached by several roads goes on the stack once.
  std::vector<int> stack = {0};
  seen[0] = true;
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    for (int e : city.nodes()[static_cast<size_t>(n)].edges) {
      const int m = city.edges()[static_cast<size_t>(e)].Other(n);
      if (!seen[static_cast<size_t>(m)]) {
        seen[static_cast<size_t>(m)] = true;
        stack.push_back(m);
      }
    }
  }
  for (const CityLandmarkConfig& lc : config.landmarks) {
    SCOPED_TRACE(lc.name);
    const CityLandmark* l = city.Landmark(lc.name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, lc.kind);
    const CityNode* stop = city.Node(lc.name);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->kind, CityNodeKind::Stop);
    EXPECT_EQ(city.NodeIndex(lc.name), l->stopNode);
    // A stop lies along a road between two neighbours, so it has one edge each way.
    EXPECT_EQ(stop->edges.size(), 2u);
    EXPECT_TRUE(seen[static_cast<size_t>(l->stopNode)]);
    // The stop is on the road along the side the landmark faces.
    EXPECT_TRUE(city.OnRoad(stop->position));
    // From the area's edge to the centre line is the pavement plus half the road: a 9 m road with
    // 3 m pavements gives 3 + 4.5 = 7.5 m. The node is thus on the centre line, while the stop
    // pose is nearer the kerb.
    EXPECT_NEAR(l->area.DistanceTo(stop->position), city.pavementWidth() + city.roadWidth() * 0.5f, 0.01f);
  }
  // Connectedness is asked of the whole graph, not just of the stops, so no junction or mid-block
  // node may be cut off either.
  for (size_t i = 0; i < city.nodes().size(); ++i) EXPECT_TRUE(seen[i]) << city.nodes()[i].name;
}

TEST(CityLayout, NodesAreNamedForScriptsAndGivePoses) {
  const CityLayout& city = GameCity();
  const CityConfig config = GameCityConfig();
  // A row of cells has one more junction than it has cells: a grid of 3 by 2 cells has 4 * 3 = 12.
  const int junctions = (config.cellsX + 1) * (config.cellsZ + 1);
  for (size_t i = 0; i < city.nodes().size(); ++i) {
    const CityNode& n = city.nodes()[i];
    // Stops carry their landmark's name instead. The number in the other names is the index in the
    // node list, so inserting a node in the middle would rename the ones after it.
    if (n.kind != CityNodeKind::Stop) {
      EXPECT_EQ(n.name, "n" + std::to_string(i));
    }
    // Junctions fill the front of the list and nothing else does. The closed roads test counts on
    // this when it walks the first indices as junctions.
    EXPECT_EQ(n.kind == CityNodeKind::Junction, static_cast<int>(i) < junctions);
  }
  // n0 is the south-west corner, numbered row by row.
  EXPECT_EQ(city.Junction(0, 0), 0);
  EXPECT_EQ(city.Junction(1, 0), 1);
  // One row up is a full row of junctions further on: with 3 cells to a row, junction (0, 1) is
  // node 4.
  EXPECT_EQ(city.Junction(0, 1), config.cellsX + 1);
  EXPECT_LT(city.nodes()[1].position.x - city.nodes()[0].position.x, city.blockSize() + 0.01f);
  EXPECT_GT(city.nodes()[static_cast<size_t>(config.cellsX + 1)].position.z, city.nodes()[0].position.z);

  // An unknown name gives an empty optional, while the lookup by index further down returns a
  // plain pose.
  EXPECT_FALSE(city.NodePose("nowhere").has_value());
  EXPECT_EQ(city.Node("nowhere"), nullptr);
  // A mid-block pose is in the right-hand lane for its heading.
  const int mid = city.NearestNode(Vector3G(0, 0, 0), CityNodeKind::MidBlock);
  // A negative index would turn into a huge one in the cast below.
  ASSERT_GE(mid, 0);
  const CityNode& m = city.nodes()[static_cast<size_t>(mid)];
  const CityPose p = city.NodePose(mid);
  EXPECT_NEAR(Vector3G::Distance(p.position, m.position), city.laneOffset(), 1e-3f);
  // Together with the distance above this fixes the direction: only a shift straight to the right
  // has its full length along right(). A shift to the left would give the negative value, a
  // slanted one less.
  EXPECT_NEAR(Vector3G::Dot(p.position - m.position, p.right()), city.laneOffset(), 1e-3f);
  EXPECT_TRUE(city.OnRoad(p.position));
  // A junction's pose is its centre.
  EXPECT_EQ(city.NodePose("n0")->position, city.nodes()[0].position);
}

TEST(CityLayout, StopPosesAreKerbsideWithTheLandmarkOnTheRight) {
  const CityLayout& city = GameCity();
  for (const CityLandmark& l : city.landmarks()) {
    SCOPED_TRACE(l.name);
    const CityNode& n = city.nodes()[static_cast<size_t>(l.stopNode)];
    EXPECT_TRUE(city.OnRoad(l.stop.position));
    // The pose has moved off the centre line towards the landmark, not into the lane across the
    // road.
    EXPECT_LT(l.area.DistanceTo(l.stop.position), l.area.DistanceTo(n.position));
    // Looking right from the stop points into the landmark's area.
    EXPECT_TRUE(l.area.Contains(l.stop.position + l.stop.right() * 10.0f));
    EXPECT_EQ(city.NodePose(l.name)->position, l.stop.position) << "NodePose of a stop is its kerbside pose";
    EXPECT_EQ(city.NodePose(l.name)->heading, l.stop.heading);
  }
}

TEST(CityLayout, ParkingPosesLieInsideTheirLotBesideTheRoad) {
  const CityLayout& city = GameCity();
  for (const CityLandmark& l : city.landmarks()) {
    SCOPED_TRACE(l.name);
    EXPECT_TRUE(l.lot.Contains(l.parking.position));
    EXPECT_FALSE(city.OnRoad(l.parking.position, city.pavementWidth()));
    EXPECT_FALSE(InsideAnyBuilding(city, l.parking.position));
    // The lot is within the landmark's area and opens onto its road.
    EXPECT_TRUE(l.area.Expanded(0.01f).Contains(Vector3G(l.lot.minX, 0, l.lot.minZ)));
    // Two opposite corners are enough, since both rectangles lie along the axes. The centimetre of
    // slack takes up rounding.
    EXPECT_TRUE(l.area.Expanded(0.01f).Contains(Vector3G(l.lot.maxX, 0, l.lot.maxZ)));
    // The stop pose is already one lane offset nearer than the centre line. With a 9 m road, 3 m
    // pavements and an offset of 2 m this is 3 + 4.5 - 2 = 5.5 m, so the lot must begin right
    // behind the pavement.
    EXPECT_NEAR(l.lot.DistanceTo(l.stop.position), city.pavementWidth() + city.roadWidth() * 0.5f - city.laneOffset(),
                0.01f);
    // A truck of 2.5 x 8 m fits around the pose.
    const Vector3G f = l.parking.forward(), r = l.parking.right();
    // Half the length and half the width, each with both signs, give the truck's four corners
    // around the middle of the pose.
    for (float a : {-4.0f, 4.0f}) {
      for (float b : {-1.25f, 1.25f}) {
        const Vector3G corner = l.parking.position + f * a + r * b;
        EXPECT_TRUE(l.lot.Contains(corner));
        EXPECT_FALSE(InsideAnyBuilding(city, corner));
      }
    }
    // Headings are whole quarter turns, as the plan is.
    EXPECT_EQ(std::fmod(l.parking.heading, 90.0f), 0.0f);
    // The corners alone could miss a building standing between them, so the whole lot is held
    // clear.
    for (const CityBuilding& b : city.buildings()) EXPECT_FALSE(b.footprint().Overlaps(l.lot)) << b.center.ToString();
  }
  const CityLandmark* helipad = city.Landmark("helipad");
  ASSERT_NE(helipad, nullptr);
  // The flag is asserted before the landing pose is read.
  ASSERT_TRUE(helipad->hasLanding);
  EXPECT_TRUE(helipad->area.Contains(helipad->landing.position));
  EXPECT_GT(helipad->landing.position.y, 0.0f);
  for (const CityBuilding& b : city.buildings()) {
    EXPECT_GT(b.footprint().DistanceTo(helipad->landing.position), 10.0f) << "buildings keep off the pad";
  }
  EXPECT_FALSE(city.Landmark("market")->hasLanding);
  const CityLandmark* depot = city.Landmark("depot");
  // fmod keeps the sign of its first argument, so 360 is added first: parked at 0 with inward at
  // 180 gives -180 + 360 = 180, the same as parked at 270 with inward at 90.
  EXPECT_NEAR(std::fmod(depot->parking.heading - CityLayout::InwardHeading(*depot) + 360.0f, 360.0f), 180.0f, 1e-3f)
      << "the depot's trucks stand ready to leave";
}

TEST(CityLayout, RoutesBetweenEveryPairOfLandmarksFollowEdgesAndAreShortest) {
  const CityLayout& city = GameCity();
  const size_t n = city.nodes().size();
  // Floyd-Warshall as the reference.
  std::vector<float> d(n * n, 1e30f);
  // A node is no distance from itself, which is also the reference for a route from a landmark to
  // itself.
  for (size_t i = 0; i < n; ++i) d[i * n + i] = 0;
  for (const CityEdge& e : city.edges()) {
    // Each road goes into the table both ways, as routes may use it in either direction.
    d[static_cast<size_t>(e.a) * n + static_cast<size_t>(e.b)] = e.length;
    d[static_cast<size_t>(e.b) * n + static_cast<size_t>(e.a)] = e.length;
  }
  // The middle node k has to be the outermost loop. After its round the table holds the shortest
  // ways that pass only through nodes 0 to k, and the next round builds on that.
  for (size_t k = 0; k < n; ++k) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) d[i * n + j] = std::min(d[i * n + j], d[i * n + k] + d[k * n + j]);
    }
  }
  for (const CityLandmark& from : city.landmarks()) {
    for (const CityLandmark& to : city.landmarks()) {
      SCOPED_TRACE(from.name + " -> " + to.name);
      const CityRoute r = city.ShortestRoute(from.name, to.name);
      ASSERT_TRUE(r.found());
      EXPECT_EQ(r.nodes.front(), from.stopNode);
      EXPECT_EQ(r.nodes.back(), to.stopNode);
      float length = 0;
      for (size_t k = 0; k + 1 < r.nodes.size(); ++k) {
        // A negative index means the two nodes are not neighbours. The assert also protects the
        // lookup below.
        const int e = city.EdgeBetween(r.nodes[k], r.nodes[k + 1]);
        ASSERT_GE(e, 0) << "no edge between " << r.nodes[k] << " and " << r.nodes[k + 1];
        length += city.edges()[static_cast<size_t>(e)].length;
      }
      EXPECT_NEAR(r.length, length, 0.01f);
      // The route's length is the sum of its edges, measured between nodes. It is not the length
      // of the lane line in points, which is shifted and rounded at corners.
      EXPECT_NEAR(r.length, d[static_cast<size_t>(from.stopNode) * n + static_cast<size_t>(to.stopNode)], 0.01f);
      for (const Vector3G& p : Sample(r.points, false)) {
        EXPECT_TRUE(city.OnRoad(p)) << p.ToString();
        // One report per route is enough; without the break a route off the road would print a
        // line for each sample.
        if (!city.OnRoad(p)) break;
      }
      // Both loops walk the same list, so equal addresses mean the same landmark. Such a route has
      // a single node and no direction of travel to choose a lane by.
      if (&from != &to) {
        EXPECT_NEAR(Vector3G::Distance(r.points.front(), city.nodes()[static_cast<size_t>(from.stopNode)].position),
                    city.laneOffset(), 0.01f);
      }
    }
  }
  // An unknown name and an index out of range both come back as a route that is not found, without
  // an abort.
  EXPECT_FALSE(city.ShortestRoute("depot", "nowhere").found());
  EXPECT_FALSE(city.ShortestRoute(-1, 3).found());
  const CityRoute self = city.ShortestRoute("n3", "n3");
  ASSERT_EQ(self.nodes.size(), 1u);
  EXPECT_EQ(self.length, 0.0f);
}

TEST(CityLayout, RouteLanesKeepRightAndTurnRoundCorners) {
  const CityLayout& city = GameCity();
  // n0 -> n1 -> the junction north of n1: east, then a left turn north.
  const int a = city.Junction(0, 0), b = city.Junction(1, 0), c = city.Junction(1, 1);
  const CityRoute east = city.ShortestRoute(a, b);
  ASSERT_TRUE(east.found());
  // Eastbound traffic keeps right: south of the centre line.
  for (const Vector3G& p : east.points) EXPECT_NEAR(p.z, city.nodes()[static_cast<size_t>(a)].position.z - city.laneOffset(), 1e-3f);
  std::vector<int> chain = city.ShortestRoute(a, b).nodes;
  const std::vector<int> up = city.ShortestRoute(b, c).nodes;
  // The first leg ends at the corner junction and the second starts there, so its first node is
  // skipped. Otherwise the chain would hold the junction twice, with no edge between the two.
  chain.insert(chain.end(), up.begin() + 1, up.end());
  // The path is built from the joined chain because a route asked for from a to c directly could
  // turn at the opposite corner of the block.
  const std::vector<Vector3G> lane = city.LanePath(chain, false);
  const float bx = city.nodes()[static_cast<size_t>(b)].position.x;
  EXPECT_NEAR(lane.back().x, bx + city.laneOffset(), 1e-3f) << "northbound keeps right: east of the line";
  // The corner is rounded: several points inside the junction, none a
  // jump of more than a few metres.
  int inJunction = 0;
  for (size_t k = 0; k + 1 < lane.size(); ++k) {
    if (city.JunctionRect(b).Contains(lane[k])) ++inJunction;
  }
  // A sharp corner would put a single point where the two lanes cross; three or more mean an arc.
  EXPECT_GE(inJunction, 3);
  // Sampling between the points also catches a stretch that cuts across the corner outside the
  // road.
  for (const Vector3G& p : Sample(lane, false)) EXPECT_TRUE(city.OnRoad(p)) << p.ToString();
}

TEST(CityLayout, NearestNodeFindsTheClosestNodeOfAKind) {
  const CityLayout& city = GameCity();
  for (size_t i = 0; i < city.nodes().size(); ++i) {
    // The shift is about 1.8 m sideways, so the node stays the nearest as long as its neighbours
    // are more than 3.6 m away.
    const Vector3G p = city.nodes()[i].position + Vector3G(1.5f, 3.0f, -1.0f);
    EXPECT_EQ(city.NearestNode(p), static_cast<int>(i));
  }
  // Far outside the south-west corner: the corner junction.
  EXPECT_EQ(city.NearestNode(Vector3G(-5000, 0, -5000)), city.Junction(0, 0));
  EXPECT_EQ(city.NearestNode(Vector3G(-5000, 0, -5000), CityNodeKind::Junction), 0);
  const CityLandmark* market = city.Landmark("market");
  EXPECT_EQ(city.NearestNode(market->stop.position, CityNodeKind::Stop), market->stopNode);
  // From the same spot the stop is closer, but the kind asked for leaves it out.
  const int j = city.NearestNode(market->stop.position, CityNodeKind::Junction);
  EXPECT_EQ(city.nodes()[static_cast<size_t>(j)].kind, CityNodeKind::Junction);
}

TEST(CityLayout, TrafficLoopsAreClosedCircuitsOnOpenRoads) {
  const CityLayout& city = GameCity();
  for (uint64_t seed : {1u, 2u, 3u, 77u}) {
    const std::vector<CityLoop> loops = city.TrafficLoops(4, seed);
    ASSERT_EQ(loops.size(), 4u);
    std::set<std::vector<int>> distinct;
    // Pairs are directed: 1 -> 2 and 2 -> 1 are the two lanes of one road and may both be used.
    // The set covers all loops of one seed, so a loop running over its own lane twice counts as
    // sharing too.
    std::set<std::pair<int, int>> lanes;
    int shared = 0;
    for (const CityLoop& loop : loops) {
      distinct.insert(loop.nodes);
      ASSERT_GE(loop.nodes.size(), 4u);
      for (size_t k = 0; k < loop.nodes.size(); ++k) {
        // The remainder pairs the last node with the first, so the closing edge is checked like
        // the others.
        const int from = loop.nodes[k], to = loop.nodes[(k + 1) % loop.nodes.size()];
        EXPECT_GE(city.EdgeBetween(from, to), 0) << from << " -> " << to;
        // insert reports false in second when the lane is already taken.
        if (!lanes.insert({from, to}).second) ++shared;
      }
      // Closed: the closing stretch is no longer than a block, and the
      // whole polyline stays on the roads.
      EXPECT_LT(Vector3G::Distance(loop.points.back(), loop.points.front()), city.blockSize());
      for (const Vector3G& p : Sample(loop.points, true)) {
        EXPECT_TRUE(city.OnRoad(p)) << p.ToString();
        if (!city.OnRoad(p)) break;
      }
      float length = 0;
      for (size_t k = 0; k < loop.points.size(); ++k) {
        // The loop's stated length includes the closing stretch from the last point back to the
        // first.
        length += Vector3G::Distance(loop.points[k], loop.points[(k + 1) % loop.points.size()]);
      }
      EXPECT_NEAR(loop.length, length, 0.01f);
    }
    EXPECT_EQ(distinct.size(), loops.size());
    EXPECT_EQ(shared, 0) << "four loops fit without sharing a lane";
  }
  // Near a place: the first loop drives past it.
  const CityLandmark* school = city.Landmark("school");
  const std::vector<CityLoop> near = city.TrafficLoops(2, 5, school->stop.position);
  ASSERT_EQ(near.size(), 2u);
  float best = 1e9f;
  for (const Vector3G& p : near[0].points) best = std::min(best, Vector3G::Distance(p, school->stop.position));
  // The stop pose is one lane offset from the centre line, so a loop in the opposite lane passes
  // at twice that; either direction counts as driving past. Distances are taken to the line's
  // points, not to the stretches between them.
  EXPECT_LE(best, 2.0f * city.laneOffset() + 0.01f) << "the first loop drives past the school";
  EXPECT_TRUE(city.TrafficLoops(0, 1).empty());
  // Asking for more loops than the town has gives them all, each once.
  const auto all = city.TrafficLoops(1000, 1);
  std::set<std::vector<int>> distinct;
  for (const CityLoop& loop : all) {
    std::vector<int> key = loop.nodes;
    // Sorted, a circuit has the same key wherever it starts and whichever way round it runs, so a
    // reversed or rotated copy counts as a repeat. This is stricter than the comparison of plain
    // node lists above.
    std::sort(key.begin(), key.end());
    distinct.insert(key);
  }
  EXPECT_EQ(distinct.size(), all.size());
}

TEST(CityLayout, ClosedRoadsBecomeParksWithoutDeadEnds) {
  const CityLayout& city = GameCity();
  const CityConfig config = GameCityConfig();
  int closed = 0;
  for (const CitySegment& s : city.segments()) {
    if (!s.closed) continue;
    ++closed;
    // A closed segment has its two junctions and nothing between them: no mid-block node and no
    // stop.
    EXPECT_EQ(s.nodes.size(), 2u);
    EXPECT_FALSE(city.OnRoad((city.nodes()[static_cast<size_t>(s.junctionA)].position +
                              city.nodes()[static_cast<size_t>(s.junctionB)].position) *
                             0.5f));
  }
  EXPECT_EQ(closed, config.closedRoads);
  const int junctions = (config.cellsX + 1) * (config.cellsZ + 1);
  for (int j = 0; j < junctions; ++j) {
    const size_t degree = city.nodes()[static_cast<size_t>(j)].edges.size();
    // With one road only, traffic arriving at the junction could not drive on without turning
    // round.
    EXPECT_GE(degree, 2u) << city.nodes()[static_cast<size_t>(j)].name;
  }
  for (const CityLandmark& l : city.landmarks()) {
    // The stop's node names the segment it lies on, and that one has to be open, or the landmark
    // could not be reached.
    EXPECT_FALSE(city.segments()[static_cast<size_t>(city.nodes()[static_cast<size_t>(l.stopNode)].segment)].closed);
  }
}

TEST(CityLayout, BuildingsStayInsideTheirBlocksAndApart) {
  const CityLayout& city = GameCity();
  const auto& b = city.buildings();
  ASSERT_GT(b.size(), 100u);
  for (size_t i = 0; i < b.size(); ++i) {
    const CityCell& cell = city.Cell(b[i].cellX, b[i].cellZ);
    const CityRect f = b[i].footprint();
    EXPECT_TRUE(cell.area.Expanded(0.01f).Contains(Vector3G(f.minX, 0, f.minZ)));
    EXPECT_TRUE(cell.area.Expanded(0.01f).Contains(Vector3G(f.maxX, 0, f.maxZ)));
    EXPECT_GE(std::min(f.sizeX(), f.sizeZ()), 4.0f);
    // Buildings stand on height zero, so the centre is at half the height: 6 m up for one of 12 m.
    EXPECT_NEAR(b[i].center.y, b[i].size.y * 0.5f, 1e-4f);
    EXPECT_NE(cell.kind, CityCellKind::Garden);
    for (size_t j = i + 1; j < b.size(); ++j) {
      // A centimetre is taken off one footprint so that neighbours sharing a wall do not count as
      // overlapping. Starting at i + 1 tests each pair once.
      EXPECT_FALSE(f.Expanded(-0.01f).Overlaps(b[j].footprint())) << i << " and " << j;
    }
  }
  int gardens = 0;
  for (const CityCell& c : city.cells()) gardens += c.kind == CityCellKind::Garden ? 1 : 0;
  EXPECT_EQ(gardens, GameCityConfig().gardens);
}

TEST(CityConfig, ReportsWhatIsWrongWithAFile) {
  using Json = nlohmann::json;
  const Json good = Json::parse(R"({"format": "city", "version": 1, "grid": [3, 2],
      "landmarks": [{"name": "depot", "cell": [0, 0], "faces": "north"}]})");
  std::string error;
  // The base document must load by itself, so that a failure below is due to the one change made.
  ASSERT_TRUE(CityConfig::FromJson(good, error)) << error;
  struct Case {
    const char* what;
    Json change;  // merged into the good document
    // A piece of the expected message, looked up anywhere in the error text.
    const char* message;
  };
  // The grid stays 3 by 2 unless a case replaces it, so column 3 is the first one outside. The
  // huge integers are chosen to look harmless once cut to 32 bits: 4294967296 becomes 0 and
  // -4294967295 becomes 1, so a range check made after the conversion would let them through.
  const Case cases[] = {
      {"format", {{"format", "scene"}}, "not a city file"},
      {"version", {{"version", 2}}, "'version'"},
      {"grid", {{"grid", {0, 2}}}, "'grid'"},
      {"block size", {{"blockSize", 20}}, "'blockSize'"},
      {"tiny blocks", {{"blockSize", 50}, {"roadWidth", 9}, {"pavementWidth", 3}}, "too small"},
      {"kind", {{"landmarks", {{{"name", "castle"}, {"cell", {0, 0}}}}}}, "unknown kind \"castle\""},
      {"outside", {{"landmarks", {{{"name", "depot"}, {"cell", {3, 0}}}}}}, "outside the grid"},
      {"faces", {{"landmarks", {{{"name", "depot"}, {"cell", {0, 0}}, {"faces", "up"}}}}}, "\"faces\""},
      {"twice",
       {{"landmarks", {{{"name", "depot"}, {"cell", {0, 0}}}, {{"name", "depot"}, {"cell", {1, 0}}}}}},
       "used twice"},
      {"one cell",
       {{"landmarks",
         {{{"name", "depot"}, {"cell", {0, 0}}}, {{"name", "p", }, {"kind", "park"}, {"cell", {0, 0}}}}}},
       "already holds"},
      {"node name", {{"landmarks", {{{"name", "n12"}, {"kind", "park"}, {"cell", {0, 0}}}}}}, "road node"},
      {"seed", {{"seed", -3}}, "'seed'"},
      // Wrong types and huge numbers used to abort the game.
      {"format as a number", {{"format", 5}}, "not a city file"},
      {"kind as a number", {{"landmarks", {{{"name", "depot"}, {"kind", 3}, {"cell", {0, 0}}}}}}, "\"kind\" must be text"},
      {"faces as a list", {{"landmarks", {{{"name", "depot"}, {"cell", {0, 0}}, {"faces", {1}}}}}}, "\"faces\""},
      {"a cell past an int", {{"landmarks", {{{"name", "depot"}, {"cell", {4294967296LL, 0}}}}}}, "\"cell\""},
      {"closed roads wrapping", {{"closedRoads", -4294967295LL}}, "'closedRoads' is -4294967295"},
      {"block size past a float", {{"blockSize", 1e300}}, "'blockSize' is 1e+300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = good;
    // update replaces whole top-level values: a case that gives landmarks drops the depot of the
    // good document instead of adding to it.
    doc.update(c.change);
    // Cleared so that the message of the case before cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(CityConfig::FromJson(doc, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  EXPECT_FALSE(CityLayout::Load("/nonexistent/city.json", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  // Shared reports a failure as a null pointer, so callers have to check before using the layout.
  EXPECT_EQ(CityLayout::Shared("/nonexistent/city.json", error), nullptr);
}

TEST(CityLayout, SharedLayoutsAreReadOncePerFileContents) {
  std::string error;
  auto a = CityLayout::Shared(GameCityFile(), error);
  auto b = CityLayout::Shared(GameCityFile(), error);
  ASSERT_NE(a, nullptr) << error;
  // The same object, not an equal copy. The first pointer is still held during the second call, so
  // this says nothing about how long a layout is kept once nobody holds it.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->nodes().size(), GameCity().nodes().size());
}
