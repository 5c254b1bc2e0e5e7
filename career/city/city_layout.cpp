// Generates the city's grid, road graph, landmark plans and building boxes
// from its configuration. Routes and traffic loops are in city_routes.cpp.

#include "career/city/city_layout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/base/random.h"
#include "math/mathg.h"

namespace {

// PlanLandmark divides an area's real side by this to get its scale, so an area 54 m wide gives
// 1.2 and a plan coordinate of 15 lands 18 m out.
constexpr float kPlanArea = 45.0f;  // the area size the landmark plans are drawn for
constexpr float kStopSpacing = 8.0f;  // two landmarks on one road: their stops this far either side of the middle
constexpr float kEdgeMargin = 7.0f;   // verge between the outer pavement and the invisible walls

// Measures clockwise from +z (north): +x gives 90, and -x comes out of atan2 as -90 and is lifted
// to 270. The vertical part of the vector is ignored.
float HeadingOf(const Vector3G& d) {
  float h = std::atan2(d.x, d.z) * MathG::ToDegrees;
  if (h < 0) h += 360.0f;
  return h;
}

// Rounds away float noise so that headings read 0, 90, 180, 270.
float CleanHeading(float h) {
  // Rounding can push a value such as 359.9998 up to 360, so the wrap comes after it and returns
  // 0. Only one turn is taken off, which is enough for the sums below 720 passed in here.
  const float r = std::round(h * 1000.0f) / 1000.0f;
  return r >= 360.0f ? r - 360.0f : r;
}

// Hashes two numbers into one seed, relying on unsigned 64-bit arithmetic wrapping around. The
// arguments are not interchangeable. The generated city depends on these constants and shifts, so
// changing one changes the result for the same seed.
uint64_t Mix(uint64_t a, uint64_t b) {
  uint64_t h = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return h;
}

// Callers pass nodes_.size() just before appending the node, which is what makes the number in the
// name equal the node's index.
std::string NodeName(size_t index) {
  std::string name = std::to_string(index);
  name.insert(name.begin(), 'n');
  return name;
}

// Fisher-Yates shuffle driven by the given generator, so the order is repeatable for a seed. Empty
// and one-element lists draw no numbers.
template <class T>
void Shuffle(std::vector<T>& v, engine::Random& rng) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[rng.Range(0, i + 1)]);
}

}  // namespace

// ---- loading ----

std::optional<CityLayout> CityLayout::Generate(const CityConfig& config, std::string& error) {
  // Building happens on a local object, so when Build fails the half-filled layout is dropped and
  // the caller sees just the error.
  CityLayout layout;
  layout.config_ = config;
  if (!layout.Build(error)) return std::nullopt;
  return layout;
}

std::optional<CityLayout> CityLayout::Load(const std::string& path, std::string& error) {
  std::optional<CityConfig> config = CityConfig::FromFile(path, error);
  if (!config) return std::nullopt;
  std::optional<CityLayout> layout = Generate(*config, error);
  // Build's messages don't mention the file, so the path is put in front here. An error from
  // reading the configuration is passed on as it came.
  if (!layout) error = path + ": " + error;
  return layout;
}

// The file is read on each call and its text compared with the cached copy, so an unchanged file
// costs a read but no generation. A failed load leaves the previous entry in the cache, and
// callers holding an older layout keep it alive through their shared_ptr after it is replaced.
std::shared_ptr<const CityLayout> CityLayout::Shared(const std::string& path, std::string& error) {
  struct Entry {
    std::string text;
    std::shared_ptr<const CityLayout> layout;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry> cache;
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = path + ": cannot open the file";
      return nullptr;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  // The lock covers generation as well as the lookup, so threads asking for the same file at once
  // don't both build it; the second finds the first one's entry.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(path);
  if (it != cache.end() && it->second.text == text) return it->second.layout;
  std::optional<CityLayout> layout = Load(path, error);
  if (!layout) return nullptr;
  auto shared = std::make_shared<const CityLayout>(std::move(*layout));
  cache[path] = Entry{std::move(text), shared};
  return shared;
}

// ---- geometry of the grid ----

float CityLayout::RoadX(int i) const { return (static_cast<float>(i) - config_.cellsX * 0.5f) * config_.blockSize; }
float CityLayout::RoadZ(int j) const { return (static_cast<float>(j) - config_.cellsZ * 0.5f) * config_.blockSize; }

CityRect CityLayout::bounds() const {
  const float m = config_.roadWidth * 0.5f + config_.pavementWidth;
  return {RoadX(0) - m, RoadZ(0) - m, RoadX(config_.cellsX) + m, RoadZ(config_.cellsZ) + m};
}

CityRect CityLayout::playArea() const { return bounds().Expanded(kEdgeMargin); }

// The upper limits are inclusive because a row of cellsX cells has cellsX + 1 corners. The result
// is also the index into nodes_, since Build adds the junctions first and in this order.
int CityLayout::Junction(int i, int j) const {
  if (i < 0 || j < 0 || i > config_.cellsX || j > config_.cellsZ) return -1;
  return j * (config_.cellsX + 1) + i;
}

// Neighbouring cells share the road between them: the north side of cell (0, 0) and the south side
// of cell (0, 1) both give horizontal segment (0, 1). The cell must be inside the grid, as the
// result is used as an index without a check.
int CityLayout::SegmentOnSide(int cx, int cz, CitySide side) const {
  switch (side) {
    case CitySide::South: return HorizontalSegment(cx, cz);
    case CitySide::North: return HorizontalSegment(cx, cz + 1);
    case CitySide::West: return VerticalSegment(cx, cz);
    case CitySide::East: return VerticalSegment(cx + 1, cz);
  }
  return -1;
}

// Relies on junctionA being the west or south end, as Build creates it. Half a road width is cut
// from both ends to leave out the junction squares: with 60 m blocks and 10 m roads, a segment
// from x = -30 to 30 covers -25 to 25.
CityRect CityLayout::SegmentRect(int s) const {
  const CitySegment& seg = segments_[static_cast<size_t>(s)];
  const Vector3G a = nodes_[static_cast<size_t>(seg.junctionA)].position;
  const Vector3G b = nodes_[static_cast<size_t>(seg.junctionB)].position;
  const float h = config_.roadWidth * 0.5f;
  if (seg.alongX) return {a.x + h, a.z - h, b.x - h, b.z + h};
  return {a.x - h, a.z + h, b.x + h, b.z - h};
}

CityRect CityLayout::JunctionRect(int node) const {
  const Vector3G p = nodes_[static_cast<size_t>(node)].position;
  return CityRect::FromCenter(p.x, p.z, config_.roadWidth, config_.roadWidth);
}

bool CityLayout::OnRoad(const Vector3G& p, float margin) const {
  const int junctions = (config_.cellsX + 1) * (config_.cellsZ + 1);
  // The junctions are the first entries of nodes_, so this range leaves out mid-block nodes and
  // stops. Junction squares count as road even when a road next to them is closed.
  for (int n = 0; n < junctions; ++n) {
    if (JunctionRect(n).Expanded(margin).Contains(p)) return true;
  }
  for (size_t s = 0; s < segments_.size(); ++s) {
    if (!segments_[s].closed && SegmentRect(static_cast<int>(s)).Expanded(margin).Contains(p)) return true;
  }
  return false;
}

// ---- landmark frames ----

namespace {
// Points from the road into the landmark, the opposite of the side it faces.
Vector3G Inward(const CityLandmark& l) { return -CitySideDirection(l.faces); }
// Turns the inward direction a quarter to the right. A landmark facing south has inward (0, 0, 1),
// which gives (1, 0, 0), so u grows eastwards.
Vector3G AcrossFrontage(const CityLandmark& l) {
  const Vector3G n = Inward(l);
  return Vector3G(n.z, 0.0f, -n.x);
}
}  // namespace

// Takes u and v in metres, not in plan units; PlanLandmark scales before calling. The given y
// replaces the computed height.
Vector3G CityLayout::LandmarkPoint(const CityLandmark& l, float u, float v, float y) const {
  // Half of sizeX serves for landmarks facing along either axis because Build makes the areas
  // square.
  const float half = l.area.sizeX() * 0.5f;
  const Vector3G front = l.area.center() + CitySideDirection(l.faces) * half;
  Vector3G p = front + AcrossFrontage(l) * u + Inward(l) * v;
  p.y = y;
  return p;
}

CityRect CityLayout::LandmarkRect(const CityLandmark& l, float u0, float v0, float u1, float v1) const {
  const Vector3G a = LandmarkPoint(l, u0, v0), b = LandmarkPoint(l, u1, v1);
  // The frame's axes can run against the world's: for a landmark facing north, u grows westwards
  // and v southwards. The corners are therefore sorted again to keep min below max.
  return {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)};
}

float CityLayout::InwardHeading(const CityLandmark& l) { return CleanHeading(HeadingOf(Inward(l))); }

// ---- generation ----

bool CityLayout::Build(std::string& error) {
  const CityConfig& c = config_;
  cells_.clear();
  for (int z = 0; z < c.cellsZ; ++z) {
    for (int x = 0; x < c.cellsX; ++x) {
      CityCell cell;
      cell.x = x;
      cell.z = z;
      const float h = c.roadWidth * 0.5f;
      // The block reaches from road edge to road edge, and the area is what remains inside the
      // pavement. With 60 m blocks, 9 m roads and 3 m pavements the block is 51 m wide and the
      // area 45 m.
      cell.block = {RoadX(x) + h, RoadZ(z) + h, RoadX(x + 1) - h, RoadZ(z + 1) - h};
      cell.area = cell.block.Expanded(-c.pavementWidth);
      cells_.push_back(cell);
    }
  }
  landmarks_.clear();
  for (const CityLandmarkConfig& lc : c.landmarks) {
    if (lc.cellX < 0 || lc.cellZ < 0 || lc.cellX >= c.cellsX || lc.cellZ >= c.cellsZ) {
      error = "landmark " + lc.name + " lies outside the grid";
      return false;
    }
    // Row-major, the same order in which the cells were pushed above and which Cell() reads.
    CityCell& cell = cells_[static_cast<size_t>(lc.cellZ * c.cellsX + lc.cellX)];
    if (cell.landmark >= 0) {
      error = "landmark " + lc.name + " shares its cell with " + landmarks_[static_cast<size_t>(cell.landmark)].name;
      return false;
    }
    CityLandmark l;
    l.name = lc.name;
    l.kind = lc.kind;
    l.cellX = lc.cellX;
    l.cellZ = lc.cellZ;
    l.faces = lc.faces;
    l.area = cell.area;
    cell.kind = CityCellKind::Landmark;
    // Taken before the push_back, so it is the index the landmark is about to get.
    cell.landmark = static_cast<int>(landmarks_.size());
    landmarks_.push_back(l);
  }

  // Junctions, then the skeleton of every road.
  nodes_.clear();
  // This order must match Junction(), which computes indices without searching.
  for (int j = 0; j <= c.cellsZ; ++j) {
    for (int i = 0; i <= c.cellsX; ++i) {
      CityNode n;
      n.name = NodeName(nodes_.size());
      n.kind = CityNodeKind::Junction;
      n.position = Vector3G(RoadX(i), 0.0f, RoadZ(j));
      nodes_.push_back(n);
    }
  }
  segments_.clear();
  // Horizontal roads first, then vertical ones, as HorizontalSegment and VerticalSegment assume. A
  // grid of 3 by 2 cells has horizontals 0 to 8 and verticals 9 to 16. The first junction is the
  // west or south end, which SegmentRect and the stop offsets depend on.
  for (int j = 0; j <= c.cellsZ; ++j) {
    for (int i = 0; i < c.cellsX; ++i) segments_.push_back({Junction(i, j), Junction(i + 1, j), true, false, {}});
  }
  for (int j = 0; j < c.cellsZ; ++j) {
    for (int i = 0; i <= c.cellsX; ++i) segments_.push_back({Junction(i, j), Junction(i, j + 1), false, false, {}});
  }

  CloseRoads();

  // Gardens: plain cells left as lawns.
  {
    // Gardens have their own generator, so the number of closed roads has no influence on which
    // cells become lawns. Raising the garden count keeps the ones already picked, because the
    // shuffle doesn't depend on it.
    engine::Random rng(Mix(c.seed, 0x6A7D));
    std::vector<int> plain;
    for (size_t k = 0; k < cells_.size(); ++k) {
      if (cells_[k].kind == CityCellKind::Buildings) plain.push_back(static_cast<int>(k));
    }
    Shuffle(plain, rng);
    // Asking for more gardens than there are plain cells turns all of those into lawns and is not
    // an error.
    for (int k = 0; k < c.gardens && k < static_cast<int>(plain.size()); ++k) {
      cells_[static_cast<size_t>(plain[static_cast<size_t>(k)])].kind = CityCellKind::Garden;
    }
  }

  BuildGraph();
  buildings_.clear();
  // Landmarks come before ordinary blocks, so their buildings take the first places in buildings_.
  // PlanLandmark derives each variant from that position.
  for (CityLandmark& l : landmarks_) PlanLandmark(l);
  for (const CityCell& cell : cells_) {
    if (cell.kind == CityCellKind::Buildings) PlanBlock(cell);
  }
  return true;
}

// Picks from a shuffled list of inner roads that touch no landmark cell and closes one after
// another while the network allows it. The result may have fewer closures than configured.
void CityLayout::CloseRoads() {
  const CityConfig& c = config_;
  if (c.closedRoads <= 0) return;
  std::vector<bool> fronted(segments_.size(), false);
  for (const CityLandmark& l : landmarks_) fronted[static_cast<size_t>(SegmentOnSide(l.cellX, l.cellZ, l.faces))] = true;
  auto cellHasLandmark = [&](int x, int z) {
    if (x < 0 || z < 0 || x >= c.cellsX || z >= c.cellsZ) return false;
    return Cell(x, z).landmark >= 0;
  };
  std::vector<int> candidates;
  // Starting at 1 and stopping before the last row keeps the outer ring out of the candidates. A
  // horizontal segment in row j lies between cells (i, j - 1) and (i, j).
  for (int j = 1; j < c.cellsZ; ++j) {
    for (int i = 0; i < c.cellsX; ++i) {
      const int s = HorizontalSegment(i, j);
      if (!fronted[static_cast<size_t>(s)] && !cellHasLandmark(i, j - 1) && !cellHasLandmark(i, j)) {
        candidates.push_back(s);
      }
    }
  }
  for (int j = 0; j < c.cellsZ; ++j) {
    for (int i = 1; i < c.cellsX; ++i) {
      const int s = VerticalSegment(i, j);
      if (!fronted[static_cast<size_t>(s)] && !cellHasLandmark(i - 1, j) && !cellHasLandmark(i, j)) {
        candidates.push_back(s);
      }
    }
  }
  engine::Random rng(Mix(c.seed, 0xC105ED));
  Shuffle(candidates, rng);
  const int junctions = (c.cellsX + 1) * (c.cellsZ + 1);
  // Counts open roads only, so a closure lowers the degree of both its ends at once and the loop
  // below sees it.
  auto degree = [&](int junction) {
    int d = 0;
    for (const CitySegment& s : segments_) {
      if (!s.closed && (s.junctionA == junction || s.junctionB == junction)) ++d;
    }
    return d;
  };
  // Flood fill over the open roads from junction 0; the network is in one piece when the fill
  // reaches as many junctions as exist.
  auto connected = [&] {
    std::vector<std::vector<int>> adj(static_cast<size_t>(junctions));
    for (const CitySegment& s : segments_) {
      if (s.closed) continue;
      adj[static_cast<size_t>(s.junctionA)].push_back(s.junctionB);
      adj[static_cast<size_t>(s.junctionB)].push_back(s.junctionA);
    }
    std::vector<bool> seen(static_cast<size_t>(junctions), false);
    std::vector<int> stack = {0};
    seen[0] = true;
    int count = 1;
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      for (int m : adj[static_cast<size_t>(n)]) {
        if (!seen[static_cast<size_t>(m)]) {
          seen[static_cast<size_t>(m)] = true;
          ++count;
          stack.push_back(m);
        }
      }
    }
    return count == junctions;
  };
  int closed = 0;
  for (int s : candidates) {
    if (closed >= c.closedRoads) break;
    CitySegment& seg = segments_[static_cast<size_t>(s)];
    // Only crossroads lose a road, and each at most one: no dead ends, and
    // every junction stays a T or better.
    if (degree(seg.junctionA) < 4 || degree(seg.junctionB) < 4) continue;
    // Closed on trial, because connected() reads the flag from segments_; it is reopened if some
    // junction is cut off.
    seg.closed = true;
    if (!connected()) {
      seg.closed = false;
      continue;
    }
    ++closed;
  }
}

// Adds mid-block nodes and stops to the junctions from Build, then links the nodes along each open
// road with edges. Needs final closures and landmarks, and fills in each landmark's stopNode.
void CityLayout::BuildGraph() {
  const CityConfig& c = config_;
  const float P = c.blockSize;
  // Which landmarks front each road, with their offsets from its middle.
  std::vector<std::vector<std::pair<int, float>>> stops(segments_.size());
  for (size_t k = 0; k < landmarks_.size(); ++k) {
    const CityLandmark& l = landmarks_[k];
    stops[static_cast<size_t>(SegmentOnSide(l.cellX, l.cellZ, l.faces))].push_back({static_cast<int>(k), 0.0f});
  }
  for (auto& list : stops) {
    if (list.size() < 2) continue;
    // The landmark south or west of the road takes the first half.
    auto first = [&](const std::pair<int, float>& e) {
      // A landmark facing north or east lies south or west of its road, so it sorts first and gets
      // the negative offset, towards junctionA.
      const CitySide f = landmarks_[static_cast<size_t>(e.first)].faces;
      return f == CitySide::North || f == CitySide::East ? 0 : 1;
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return first(a) < first(b); });
    // Two landmarks facing each other give a span of 8 and offsets of -4 and +4, so their stops
    // are 8 m apart and centred on the middle of the road.
    const float span = kStopSpacing * static_cast<float>(list.size() - 1);
    for (size_t k = 0; k < list.size(); ++k) list[k].second = -span * 0.5f + kStopSpacing * static_cast<float>(k);
  }

  auto along = [&](const CitySegment& seg) {
    return seg.alongX ? Vector3G(1, 0, 0) : Vector3G(0, 0, 1);
  };
  // Mid-block nodes first, so that "n<k>" is node k.
  for (size_t s = 0; s < segments_.size(); ++s) {
    CitySegment& seg = segments_[s];
    seg.nodes = {seg.junctionA};
    // A road with a stop gets no mid-block node. A closed one gets none either, so its node list
    // ends up holding just its two junctions.
    if (seg.closed || !stops[s].empty()) continue;
    CityNode n;
    n.name = NodeName(nodes_.size());
    n.kind = CityNodeKind::MidBlock;
    n.position = nodes_[static_cast<size_t>(seg.junctionA)].position + along(seg) * (P * 0.5f);
    n.heading = seg.alongX ? 90.0f : 0.0f;
    n.segment = static_cast<int>(s);
    seg.nodes.push_back(static_cast<int>(nodes_.size()));
    nodes_.push_back(n);
  }
  // A separate pass after the mid-block nodes: stops carry landmark names, and mixing them in
  // would leave gaps in the "n<k>" numbering.
  for (size_t s = 0; s < segments_.size(); ++s) {
    CitySegment& seg = segments_[s];
    for (const auto& [landmark, offset] : stops[s]) {
      CityLandmark& l = landmarks_[static_cast<size_t>(landmark)];
      CityNode n;
      n.name = l.name;
      n.kind = CityNodeKind::Stop;
      n.position = nodes_[static_cast<size_t>(seg.junctionA)].position + along(seg) * (P * 0.5f + offset);
      // Kerb (the right-hand side) towards the landmark.
      const Vector3G in = Inward(l);
      // This is the inward direction turned a quarter to the left, so driving that way has the
      // landmark on the right. For one facing south, inward is north and the stop heads west, 270.
      n.heading = CleanHeading(HeadingOf(Vector3G(-in.z, 0.0f, in.x)));
      n.landmark = landmark;
      n.segment = static_cast<int>(s);
      l.stopNode = static_cast<int>(nodes_.size());
      seg.nodes.push_back(static_cast<int>(nodes_.size()));
      nodes_.push_back(n);
    }
  }
  edges_.clear();
  for (size_t s = 0; s < segments_.size(); ++s) {
    CitySegment& seg = segments_[s];
    seg.nodes.push_back(seg.junctionB);
    const Vector3G a = nodes_[static_cast<size_t>(seg.junctionA)].position;
    // Puts the nodes in driving order from junctionA, since edges join consecutive entries. With
    // 60 m blocks and two stops, the distances are 0, 26, 34 and 60, which gives edges of 26, 8
    // and 26 m.
    std::sort(seg.nodes.begin(), seg.nodes.end(), [&](int x, int y) {
      return Vector3G::SqrDistance(nodes_[static_cast<size_t>(x)].position, a) <
             Vector3G::SqrDistance(nodes_[static_cast<size_t>(y)].position, a);
    });
    if (seg.closed) continue;
    for (size_t k = 0; k + 1 < seg.nodes.size(); ++k) {
      CityEdge e;
      e.a = seg.nodes[k];
      e.b = seg.nodes[k + 1];
      e.length = Vector3G::Distance(nodes_[static_cast<size_t>(e.a)].position, nodes_[static_cast<size_t>(e.b)].position);
      e.laneOffset = laneOffset();
      e.segment = static_cast<int>(s);
      // One edge serves both directions, so its index goes into the lists of both end nodes;
      // EdgeBetween relies on that.
      const int index = static_cast<int>(edges_.size());
      nodes_[static_cast<size_t>(e.a)].edges.push_back(index);
      nodes_[static_cast<size_t>(e.b)].edges.push_back(index);
      edges_.push_back(e);
    }
  }
}

// Places the lot, buildings and poses of one landmark from a plan chosen by its kind. Plan
// coordinates are multiplied by s, while building heights stay in metres as written.
void CityLayout::PlanLandmark(CityLandmark& l) {
  const float s = l.area.sizeX() / kPlanArea;
  const CityNode& stop = nodes_[static_cast<size_t>(l.stopNode)];
  const Vector3G front = LandmarkPoint(l, 0.0f, 0.0f);
  // The stop's distance from the middle of the frontage, in plan units: 0 for a landmark alone on
  // its road, 4 / s to one side when two share it.
  const float stopU = Vector3G::Dot(stop.position - front, AcrossFrontage(l)) / s;
  // Stop nodes lie on the road's centre line; this moves the pose into the right-hand lane, next
  // to the landmark.
  l.stop.position = stop.position + CityPose{stop.position, stop.heading}.right() * laneOffset();
  l.stop.heading = stop.heading;
  const float inward = InwardHeading(l);
  // Pointer arithmetic, so l must be an element of landmarks_ itself and not a copy.
  const int index = static_cast<int>(&l - landmarks_.data());

  auto rect = [&](float u0, float v0, float u1, float v1) { return LandmarkRect(l, u0 * s, v0 * s, u1 * s, v1 * s); };
  auto building = [&](float u0, float v0, float u1, float v1, float height, int floors, int roof) {
    const CityRect r = rect(u0, v0, u1, v1);
    CityBuilding b;
    // Centred at half the height so that the box stands on the ground at y = 0.
    b.center = r.center(height * 0.5f);
    b.size = Vector3G(r.sizeX(), height, r.sizeZ());
    b.cellX = l.cellX;
    b.cellZ = l.cellZ;
    b.landmark = index;
    b.faces = l.faces;
    b.floors = floors;
    b.roof = roof;
    // Depends on how many buildings came before, so adding a box to one plan changes the variants
    // of the landmark buildings that follow.
    b.variant = static_cast<unsigned>(Mix(config_.seed, static_cast<uint64_t>(buildings_.size())) & 0xFFFFFFu);
    buildings_.push_back(b);
  };
  auto pose = [&](float u, float v, float heading) { return CityPose{LandmarkPoint(l, u * s, v * s), heading}; };

  // Where the driveway crosses the pavement, kept inside the lot.
  auto driveway = [&](float halfLot) { return std::clamp(stopU, -halfLot + 5.0f, halfLot - 5.0f); };

  if (l.kind == "fire_station") {
    l.lot = rect(-15, 0, 15, 17);
    l.lotCenterU = driveway(15) * s;
    building(-13, 17, 13, 31, 8.0f, 2, 0);
    building(15, 19, 20.5f, 25, 17.0f, 5, 0);  // the hose tower
    l.parking = pose(0, 9.5f, inward);
  } else if (l.kind == "hospital") {
    l.lot = rect(-18, 0, 18, 13);
    l.lotCenterU = driveway(18) * s;
    building(-16, 15, 16, 33, 15.0f, 4, 0);
    building(-7, 33, 7, 43, 8.0f, 2, 0);
    l.parking = pose(6, 6.5f, inward);
  } else if (l.kind == "helipad") {
    l.lot = rect(-12, 0, 12, 10);
    l.lotCenterU = driveway(12) * s;
    building(12, 37, 19.5f, 44, 3.6f, 1, 0);  // the control hut
    l.parking = pose(0, 5, inward);
    l.hasLanding = true;
    l.landing = pose(0, 27, inward);
    // pose() leaves points at ground level, so the height is set afterwards. It isn't scaled with
    // the plan.
    l.landing.position.y = 0.25f;
  } else if (l.kind == "market") {
    l.lot = rect(-14, 0, 14, 11);
    l.lotCenterU = driveway(14) * s;
    building(-13, 36, 13, 44, 6.5f, 1, 1);  // the market hall
    l.parking = pose(0, 5.5f, inward);
  } else if (l.kind == "school") {
    l.lot = rect(-16, 0, 16, 10);
    l.lotCenterU = driveway(16) * s;
    building(-20, 12, 20, 24, 8.0f, 2, 1);
    building(-20, 24, -9, 40, 8.0f, 2, 1);
    l.parking = pose(0, 5, inward);
  } else if (l.kind == "depot") {
    l.lot = rect(-21, 0, 21, 28);
    l.lotCenterU = driveway(21) * s;
    building(-21, 30, 2, 44, 8.5f, 2, 1);  // the truck shed
    building(6, 32, 21, 42, 4.5f, 1, 0);   // the office
    // Turned round to face the road. The sum can reach 450, which CleanHeading brings back to 90.
    l.parking = pose(0, 15, CleanHeading(inward + 180.0f));
  } else if (l.kind == "park") {
    l.lot = rect(-10, 0, 10, 10);
    l.lotCenterU = driveway(10) * s;
    l.parking = pose(0, 5, inward);
  } else {  // parking
    // Also the fallback: a kind that matches none of the names above is laid out as a car park,
    // without buildings.
    l.lot = rect(-21.5f, 0, 21.5f, 44);
    l.lotCenterU = 0.0f;
    // Bays either side of the aisle up the middle; this is the second bay
    // on the right, nose in.
    const float right = CleanHeading(HeadingOf(AcrossFrontage(l)));
    // Starts 5 in from the front and goes one and a half bays of 3.5 further, to the middle of the
    // second bay: v = 10.25.
    l.parking = pose(7, 5 + 3.5f * 1.5f, right);
  }
}

// Lines the four sides of a cell's area with rows of buildings. The generator is seeded from the
// city seed and the cell's position, so a block doesn't depend on its neighbours. An extra random
// draw here alters the later buildings of the same block but no other block.
void CityLayout::PlanBlock(const CityCell& cell) {
  const CityConfig& c = config_;
  engine::Random rng(Mix(Mix(c.seed, static_cast<uint64_t>(cell.x) + 1), static_cast<uint64_t>(cell.z) + 101));
  const CityRect a = cell.area;
  // Taller towards the middle of town.
  const float cx = (static_cast<float>(cell.x) + 0.5f) / static_cast<float>(c.cellsX) - 0.5f;
  const float cz = (static_cast<float>(cell.z) + 0.5f) / static_cast<float>(c.cellsZ) - 0.5f;
  // 1 in the middle of town, falling to 0 at a distance of 0.625 grid widths. In a 5 by 5 grid the
  // centre cell gets 1, the middle cell of an edge 0.36 and a corner cell 0.09.
  const float central = std::clamp(1.0f - std::sqrt(cx * cx + cz * cz) * 1.6f, 0.0f, 1.0f);

  const float depthS = rng.Range(10.0f, 14.0f), depthN = rng.Range(10.0f, 14.0f);
  const float depthW = rng.Range(10.0f, 14.0f), depthE = rng.Range(10.0f, 14.0f);

  auto add = [&](const CityRect& r, CitySide faces) {
    CityBuilding b;
    int floors = rng.Range(2, 4 + static_cast<int>(std::round(central * 3.0f)));
    if (rng.Value() < 0.05f + 0.12f * central) floors = rng.Range(7, 11);
    // A 3.6 m ground floor and 3.2 m for each one above, so 3 floors make 10 m.
    const float height = 3.6f + 3.2f * static_cast<float>(floors - 1);
    b.center = r.center(height * 0.5f);
    b.size = Vector3G(r.sizeX(), height, r.sizeZ());
    b.cellX = cell.x;
    b.cellZ = cell.z;
    b.faces = faces;
    b.floors = floors;
    // The random draw happens only for buildings of up to 3 floors, because && stops early.
    // Reordering the test would shift the numbers that later buildings receive.
    b.roof = floors <= 3 && rng.Value() < 0.45f ? 1 : 0;
    b.variant = rng.NextU32() & 0xFFFFFFu;
    buildings_.push_back(b);
  };
  // A row of buildings along one side, split into plots. `from`..`to` runs
  // along the frontage; `front` is the frontage line and `inward` the way
  // into the block (+1 or -1 on the other axis).
  auto row = [&](CitySide side, float from, float to, float front, float inward, float depth) {
    float x = from;
    // The 0.1 m tolerance stops float error from adding a sliver of a plot at the end. If `to` is
    // not beyond `from`, the row stays empty.
    while (x < to - 0.1f) {
      float w = rng.Range(8.0f, 16.0f);
      // A remainder under 6 m joins the current plot: with 20 m left and a width of 15, the plot
      // becomes 20. The test also catches a plot running past the end, where the remainder is
      // negative.
      if (to - (x + w) < 6.0f) w = to - x;
      float gap = 0.0f;
      // The gap is cut from the end of the plot, and the width limit leaves a building of at least
      // 6 m.
      if (w > 9.0f && rng.Value() < 0.25f) gap = rng.Range(1.5f, 3.0f);
      const float setback = rng.Value() < 0.4f ? 0.0f : rng.Range(0.3f, 1.2f);
      // Taking the setback off here keeps the back wall within the row's depth, up to 2 m short of
      // it.
      const float d = depth - setback - rng.Range(0.0f, 2.0f);
      const float f0 = front + inward * setback, f1 = front + inward * (setback + d);
      const float u0 = x, u1 = x + w - gap;
      CityRect r;
      if (side == CitySide::South || side == CitySide::North) {
        // On the north and east sides `inward` is -1, which puts f1 below f0, hence the min and
        // max.
        r = {u0, std::min(f0, f1), u1, std::max(f0, f1)};
      } else {
        r = {std::min(f0, f1), u0, std::max(f0, f1), u1};
      }
      add(r, side);
      x += w;
    }
  };
  row(CitySide::South, a.minX, a.maxX, a.minZ, 1.0f, depthS);
  row(CitySide::North, a.minX, a.maxX, a.maxZ, -1.0f, depthN);
  // The west and east rows start behind the south row and end before the north one, so buildings
  // don't overlap at the corners.
  row(CitySide::West, a.minZ + depthS, a.maxZ - depthN, a.minX, 1.0f, depthW);
  row(CitySide::East, a.minZ + depthS, a.maxZ - depthN, a.maxX, -1.0f, depthE);
}

// ---- lookups ----

const CityNode* CityLayout::Node(std::string_view name) const {
  const int i = NodeIndex(name);
  return i < 0 ? nullptr : &nodes_[static_cast<size_t>(i)];
}

// A linear search in which the first match wins. Junctions and mid-block nodes come before stops.
int CityLayout::NodeIndex(std::string_view name) const {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const CityLandmark* CityLayout::Landmark(std::string_view name) const {
  for (const CityLandmark& l : landmarks_) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

// Compares squared distances and ignores height. On a tie the lower index stays, because the test
// is strict.
int CityLayout::NearestNode(const Vector3G& p) const {
  int best = -1;
  float bestD = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Vector3G d = nodes_[i].position - p;
    const float d2 = d.x * d.x + d.z * d.z;
    if (best < 0 || d2 < bestD) {
      best = static_cast<int>(i);
      bestD = d2;
    }
  }
  return best;
}

// As above but limited to one kind, so it also gives -1 when no node is of that kind, such as
// stops in a city without landmarks.
int CityLayout::NearestNode(const Vector3G& p, CityNodeKind kind) const {
  int best = -1;
  float bestD = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].kind != kind) continue;
    const Vector3G d = nodes_[i].position - p;
    const float d2 = d.x * d.x + d.z * d.z;
    if (best < 0 || d2 < bestD) {
      best = static_cast<int>(i);
      bestD = d2;
    }
  }
  return best;
}

// Works in either direction. An out-of-range b needs no check, as it matches no neighbour.
int CityLayout::EdgeBetween(int a, int b) const {
  if (a < 0 || a >= static_cast<int>(nodes_.size())) return -1;
  for (int e : nodes_[static_cast<size_t>(a)].edges) {
    if (edges_[static_cast<size_t>(e)].Other(a) == b) return e;
  }
  return -1;
}

// The index must be valid; only the overload taking a name handles unknown nodes.
CityPose CityLayout::NodePose(int node) const {
  const CityNode& n = nodes_[static_cast<size_t>(node)];
  if (n.kind == CityNodeKind::Junction) return CityPose{n.position, 0.0f};
  CityPose p{n.position, n.heading};
  // Nodes lie on the centre line, so the pose moves a quarter of the road width to the right: 2.5
  // m on a 10 m road.
  p.position = p.position + p.right() * laneOffset();
  return p;
}

std::optional<CityPose> CityLayout::NodePose(std::string_view name) const {
  const int i = NodeIndex(name);
  if (i < 0) return std::nullopt;
  return NodePose(i);
}
