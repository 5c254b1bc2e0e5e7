// Ways through the city's road graph: shortest routes (A*), the right-hand
// lane along a chain of nodes, and closed loops round blocks for traffic.

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>

#include "career/city/city_layout.h"
#include "engine/base/random.h"

namespace {

// Finds routes and traffic loops as chains of road nodes and turns them into lines to drive along.
// ShortestRoute() searches the graph, while PickLoops() chooses among the rectangles from
// LoopCandidates(); both pass their chains to LanePath(), which shifts them into the right-hand
// lane and rounds the corners. Candidates carry nodes alone; points and length are filled in for
// the loops that get picked. The layout's nodes, edges and segments must already be in place, and
// nothing here changes them.
constexpr float kRightTurnRadius = 4.0f;  // tight, round the kerb corner
constexpr float kLeftTurnRadius = 6.5f;   // wide, across the junction
constexpr int kCornerSteps = 4;           // points on each rounded corner, ends excluded

Vector3G Flat(const Vector3G& v) { return Vector3G(v.x, 0.0f, v.z); }
// With z forward and x to the right, heading (0, 0, 1) gives (1, 0, 0).
Vector3G RightOf(const Vector3G& d) { return Vector3G(d.z, 0.0f, -d.x); }

float PolylineLength(const std::vector<Vector3G>& pts, bool closed) {
  float length = 0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) length += Vector3G::Distance(pts[i], pts[i + 1]);
  // A closed line does not repeat its first point, so the stretch from last to first is added
  // here.
  if (closed && pts.size() > 1) length += Vector3G::Distance(pts.back(), pts.front());
  return length;
}

}  // namespace

CityRoute CityLayout::ShortestRoute(std::string_view from, std::string_view to) const {
  const int a = NodeIndex(from), b = NodeIndex(to);
  if (a < 0 || b < 0) return {};
  return ShortestRoute(a, b);
}

CityRoute CityLayout::ShortestRoute(int from, int to) const {
  CityRoute route;
  const int n = static_cast<int>(nodes_.size());
  // A bad index gives an empty route. Equal ends are valid and give one node, one point and length
  // 0.
  if (from < 0 || to < 0 || from >= n || to >= n) return route;
  const Vector3G goal = nodes_[static_cast<size_t>(to)].position;
  std::vector<float> cost(static_cast<size_t>(n), 1e30f);
  std::vector<int> previous(static_cast<size_t>(n), -1);
  std::vector<bool> done(static_cast<size_t>(n), false);
  using Entry = std::pair<float, int>;  // estimated total, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  cost[static_cast<size_t>(from)] = 0;
  // The queue is ordered by cost so far plus straight-line distance to the goal. The result is
  // shortest as long as no edge's length is less than the straight line between its ends.
  open.push({Vector3G::Distance(nodes_[static_cast<size_t>(from)].position, goal), from});
  while (!open.empty()) {
    const int node = open.top().second;
    open.pop();
    // A node is pushed again whenever a cheaper way to it turns up, so older, dearer entries
    // remain in the queue and are skipped here.
    if (done[static_cast<size_t>(node)]) continue;
    done[static_cast<size_t>(node)] = true;
    // Stops when the goal is taken off the queue, not when it is first reached, since a cheaper
    // way could still be waiting at that point.
    if (node == to) break;
    for (int e : nodes_[static_cast<size_t>(node)].edges) {
      const CityEdge& edge = edges_[static_cast<size_t>(e)];
      const int next = edge.Other(node);
      const float c = cost[static_cast<size_t>(node)] + edge.length;
      if (c < cost[static_cast<size_t>(next)]) {
        cost[static_cast<size_t>(next)] = c;
        previous[static_cast<size_t>(next)] = node;
        open.push({c + Vector3G::Distance(nodes_[static_cast<size_t>(next)].position, goal), next});
      }
    }
  }
  // The queue ran dry without reaching the goal, so the route stays empty.
  if (!done[static_cast<size_t>(to)]) return route;
  for (int k = to; k >= 0; k = previous[static_cast<size_t>(k)]) {
    route.nodes.push_back(k);
    if (k == from) break;
  }
  std::reverse(route.nodes.begin(), route.nodes.end());
  // This is the sum of the edge lengths, not the length of the lane points made next; PickLoops()
  // measures its loops along the points instead.
  route.length = cost[static_cast<size_t>(to)];
  route.points = LanePath(route.nodes, false);
  return route;
}

std::vector<Vector3G> CityLayout::LanePath(const std::vector<int>& chain, bool closed) const {
  std::vector<Vector3G> out;
  const float o = laneOffset();
  const size_t count = chain.size();
  if (count == 0) return out;
  // The modulo lets the last stretch of a closed chain run back to its first node.
  auto at = [&](size_t k) { return Flat(nodes_[static_cast<size_t>(chain[k % count])].position); };
  if (count == 1) {
    out.push_back(NodePose(chain[0]).position);
    return out;
  }
  // Direction of the stretch leaving chain[k].
  auto dir = [&](size_t k) { return (at(k + 1) - at(k)).normalized(); };
  auto stretch = [&](size_t k) { return Vector3G::Distance(at(k), at(k + 1)); };

  auto corner = [&](size_t k, const Vector3G& din, const Vector3G& dout, float lenIn, float lenOut) {
    const Vector3G p = at(k);
    const Vector3G rin = RightOf(din), rout = RightOf(dout);
    const float d = Vector3G::Dot(din, dout);
    if (d > 0.999f) {  // straight on
      out.push_back(p + rin * o);
      return;
    }
    if (d < -0.999f) {       // turning back: cross over to the other lane
      out.push_back(p + rin * o);
      out.push_back(p + rout * o);
      return;
    }
    // This is where the two shifted lanes cross. Going north and then east with offset o, it lies
    // at p + (o, 0, -o): right of the northbound line and south of the eastbound one. The divisor
    // nears zero for a reversal, which is why turning back is handled above.
    const Vector3G c = p + (rin + rout) * (o / (1.0f + Vector3G::Dot(rin, rout)));
    // The sign of the cross product tells the side: north (0, 0, 1) to east (1, 0, 0) gives 1, a
    // right turn.
    const bool rightTurn = din.z * dout.x - din.x * dout.z > 0;
    // Each corner cuts back at most 45% of either road, so the curves at both ends of a 10 m road
    // use no more than 9 m of it.
    const float radius =
        std::min({rightTurn ? kRightTurnRadius : kLeftTurnRadius, lenIn * 0.45f, lenOut * 0.45f});
    const Vector3G t0 = c - din * radius, t1 = c + dout * radius;
    out.push_back(t0);
    for (int s = 1; s <= kCornerSteps; ++s) {
      const float t = static_cast<float>(s) / (kCornerSteps + 1);
      const float u = 1.0f - t;
      // A quadratic Bezier curve with the lane crossing as its control point, so it leaves and
      // joins the lanes without a kink. The steps fall at t = 0.2, 0.4, 0.6 and 0.8; both ends are
      // added separately.
      out.push_back(t0 * (u * u) + c * (2.0f * u * t) + t1 * (t * t));
    }
    out.push_back(t1);
  };

  if (!closed) {
    // An open chain starts and ends level with its end nodes, already in the right-hand lane; just
    // the nodes between them get corners.
    out.push_back(at(0) + RightOf(dir(0)) * o);
    for (size_t k = 1; k + 1 < count; ++k) corner(k, dir(k - 1), dir(k), stretch(k - 1), stretch(k));
    out.push_back(at(count - 1) + RightOf(dir(count - 2)) * o);
  } else {
    for (size_t k = 0; k < count; ++k) {
      // Adding count before subtracting keeps the unsigned index from wrapping at k = 0, whose
      // predecessor is the last node.
      const size_t prev = (k + count - 1) % count;
      corner(k, dir(prev), dir(k), stretch(prev), stretch(k));
    }
    if (out.empty()) out.push_back(at(0) + RightOf(dir(0)) * o);
  }
  // Drop repeats (two stretches of zero length).
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Vector3G& a, const Vector3G& b) { return Vector3G::SqrDistance(a, b) < 1e-6f; }),
            out.end());
  return out;
}

std::vector<CityLoop> CityLayout::LoopCandidates() const {
  std::vector<CityLoop> out;
  const int cx = config_.cellsX, cz = config_.cellsZ;
  // Lists each rectangle of cells up to three wide and two deep that fits: a town of 3 by 2 cells
  // has 18, less those touching a closed road.
  for (int h = 1; h <= 2; ++h) {
    for (int w = 1; w <= 3; ++w) {
      for (int z0 = 0; z0 + h <= cz; ++z0) {
        for (int x0 = 0; x0 + w <= cx; ++x0) {
          // Counter-clockwise seen from above: east along the south side,
          // north, west, south.
          std::vector<std::pair<int, bool>> sides;  // segment, walked from its B end
          for (int i = x0; i < x0 + w; ++i) sides.push_back({HorizontalSegment(i, z0), false});
          for (int j = z0; j < z0 + h; ++j) sides.push_back({VerticalSegment(x0 + w, j), false});
          for (int i = x0 + w - 1; i >= x0; --i) sides.push_back({HorizontalSegment(i, z0 + h), true});
          for (int j = z0 + h - 1; j >= z0; --j) sides.push_back({VerticalSegment(x0, j), true});
          bool open = true;
          CityLoop loop;
          for (const auto& [s, reversed] : sides) {
            const CitySegment& seg = segments_[static_cast<size_t>(s)];
            // One closed segment rules out the whole rectangle, and the partly filled loop is
            // dropped.
            if (seg.closed) {
              open = false;
              break;
            }
            std::vector<int> nodes = seg.nodes;
            if (reversed) std::reverse(nodes.begin(), nodes.end());
            // Leaves out each side's last node because the next side begins with it. The fourth
            // side's last node is the loop's first, so the ring closes without a repeat.
            loop.nodes.insert(loop.nodes.end(), nodes.begin(), nodes.end() - 1);
          }
          if (open) out.push_back(std::move(loop));
        }
      }
    }
  }
  return out;
}

std::vector<CityLoop> CityLayout::PickLoops(std::vector<CityLoop> candidates, int count, uint64_t seed,
                                            const Vector3G* near) const {
  std::vector<CityLoop> picked;
  if (count <= 0 || candidates.empty()) return picked;
  engine::Random rng(seed * 0x9E3779B97F4A7C15ull + 0x10095);
  // A Fisher-Yates shuffle from the back, which needs Range(0, i + 1) to yield 0 to i. The
  // generator is seeded from the argument, so a seed repeats its choice.
  for (int i = static_cast<int>(candidates.size()) - 1; i > 0; --i) {
    std::swap(candidates[static_cast<size_t>(i)], candidates[static_cast<size_t>(rng.Range(0, i + 1))]);
  }
  // Half the loops run clockwise.
  for (CityLoop& loop : candidates) {
    // The direction must be settled before lanes are compared below, as it decides which lanes a
    // loop uses.
    if (rng.Value() < 0.5f) std::reverse(loop.nodes.begin(), loop.nodes.end());
  }
  if (near != nullptr) {
    // How close the loop passes: its nearest node.
    auto distance = [&](const CityLoop& loop) {
      float best = 1e30f;
      for (int n : loop.nodes) {
        best = std::min(best, Vector3G::SqrDistance(Flat(nodes_[static_cast<size_t>(n)].position), Flat(*near)));
      }
      return best;
    };
    // A stable sort keeps the shuffled order among loops that pass equally close, so the seed
    // still decides between them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const CityLoop& a, const CityLoop& b) { return distance(a) < distance(b); });
  }
  // Lanes in use, as (from, to) node pairs: a second loop on the same lane
  // would drive into the first one's traffic.
  std::set<std::pair<int, int>> lanes;
  // Pairs are ordered, so loops using one road in opposite directions, (3, 4) and (4, 3), do not
  // clash.
  auto lanesOf = [](const CityLoop& loop) {
    std::vector<std::pair<int, int>> l;
    for (size_t k = 0; k < loop.nodes.size(); ++k) l.push_back({loop.nodes[k], loop.nodes[(k + 1) % loop.nodes.size()]});
    return l;
  };
  std::vector<bool> used(candidates.size(), false);
  // The first pass takes loops that share no lane with those already picked. If that leaves too
  // few, the second accepts clashing ones, so sharing is a last resort. Fewer than `count` come
  // back when the candidates run out.
  for (int pass = 0; pass < 2 && static_cast<int>(picked.size()) < count; ++pass) {
    for (size_t k = 0; k < candidates.size() && static_cast<int>(picked.size()) < count; ++k) {
      if (used[k]) continue;
      const auto l = lanesOf(candidates[k]);
      const bool clash = std::any_of(l.begin(), l.end(), [&](const auto& lane) { return lanes.count(lane) > 0; });
      if (clash && pass == 0) continue;
      used[k] = true;
      lanes.insert(l.begin(), l.end());
      picked.push_back(candidates[k]);
    }
  }
  for (CityLoop& loop : picked) {
    loop.points = LanePath(loop.nodes, true);
    loop.length = PolylineLength(loop.points, true);
  }
  return picked;
}

std::vector<CityLoop> CityLayout::TrafficLoops(int count, uint64_t seed) const {
  // Without a point to be near, the shuffled order alone decides which loops are tried first.
  return PickLoops(LoopCandidates(), count, seed, nullptr);
}

std::vector<CityLoop> CityLayout::TrafficLoops(int count, uint64_t seed, const Vector3G& near) const {
  return PickLoops(LoopCandidates(), count, seed, &near);
}
