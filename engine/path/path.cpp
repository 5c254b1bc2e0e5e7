/*
 * Turns waypoints into a table of points, tangents and running distances, and answers questions
 * about the route from it. Build alone fills the table; queries call EnsureBuilt first, so the
 * work waits for the first question after enabling unless Refresh forces it. Points are local and
 * pass through the current transform on the way out, while distances are world metres fixed at
 * build time, so a change of scale needs a Refresh.
 */
#include "engine/path/path.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Path)
void Path::Declare(ComponentDecl<Path>& d) {
  d.Field("waypoints", &Path::waypoints);
  d.Field("points", &Path::points);
  d.Field("closed", &Path::closed);
  d.Field("smooth", &Path::smooth);
  d.Field("samplesPerSegment", &Path::samplesPerSegment);
}

namespace {

constexpr float kSamePoint = 1e-4f;

// One point of a centripetal Catmull-Rom segment from p1 (u = 0) to p2
// (u = 1), in the Barry-Goldman form. Knot spacing by the square root of
// the chord keeps tight corners from overshooting into loops.
Vector3G CatmullRom(const Vector3G& p0, const Vector3G& p1, const Vector3G& p2, const Vector3G& p3, float u) {
  auto knot = [](const Vector3G& a, const Vector3G& b) {
    // The floor keeps the knots strictly increasing, so mix never divides by zero when points
    // coincide.
    return std::max(std::sqrt(Vector3G::Distance(a, b)), 1e-4f);
  };
  const float t0 = 0.0f;
  const float t1 = t0 + knot(p0, p1);
  const float t2 = t1 + knot(p1, p2);
  const float t3 = t2 + knot(p2, p3);
  // Only the middle knot interval is drawn. Chords of 1, 4 and 9 give knots 0, 1, 3 and 6, so u =
  // 0.5 lands at t = 2.
  const float t = t1 + (t2 - t1) * u;
  auto mix = [](const Vector3G& a, const Vector3G& b, float ta, float tb, float tt) {
    const float w = (tt - ta) / (tb - ta);
    return a * (1.0f - w) + b * w;
  };
  // Three rounds of blending, each on the results of the last. The outer pairs extrapolate: with
  // those knots a1 has weight 2, beyond p1.
  const Vector3G a1 = mix(p0, p1, t0, t1, t);
  const Vector3G a2 = mix(p1, p2, t1, t2, t);
  const Vector3G a3 = mix(p2, p3, t2, t3, t);
  const Vector3G b1 = mix(a1, a2, t0, t2, t);
  const Vector3G b2 = mix(a2, a3, t1, t3, t);
  return mix(b1, b2, t1, t2, t);
}

}  // namespace

// Only marks the table stale, so waypoints moved before the next query are still picked up.
void Path::OnEnable() { built_ = false; }

void Path::Refresh() { Build(); }

void Path::EnsureBuilt() {
  if (!built_) Build();
}

void Path::ReadWaypoints(std::vector<Vector3G>& out) {
  out.clear();
  const Transform& self = transform();
  bool any = false;
  for (const Ref<GameObject>& w : waypoints) {
    // Set even for a waypoint that is gone: a list with entries never falls back to children or
    // points, though it may yield nothing.
    any = true;
    // A waypoint that is gone is skipped rather than read as the origin.
    if (GameObject* o = w.get()) out.push_back(self.InverseTransformPoint(o->transform().position()));
  }
  if (any) return;
  if (gameObject()->childCount() > 0) {
    // Already local to this object, so no conversion is needed, unlike the waypoints above.
    for (GameObject* child : gameObject()->children()) out.push_back(child->transform().localPosition());
    return;
  }
  out = points;
}

void Path::Build() {
  // Set before the early returns, or an empty path would be read again on every query.
  built_ = true;
  std::vector<Vector3G> raw;
  ReadWaypoints(raw);
  nodes_.clear();
  for (const Vector3G& p : raw) {
    // Drops a point that repeats the last one kept, since a leg without length has no direction:
    // A, A, B becomes A, B.
    if (nodes_.empty() || Vector3G::Distance(nodes_.back(), p) > kSamePoint) nodes_.push_back(p);
  }
  // A closed route whose last waypoint repeats the first is the same loop.
  if (closed && nodes_.size() > 2 && Vector3G::Distance(nodes_.front(), nodes_.back()) <= kSamePoint) {
    // A, B, C, A becomes A, B, C; the closing leg is added again below.
    nodes_.pop_back();
  }

  samples_.clear();
  tangents_.clear();
  distances_.clear();
  const size_t n = nodes_.size();
  if (n == 0) {
    if (!warnedEmpty_) {
      Log::Warning("Path on '" + gameObject()->Path() + "' has no waypoints");
      warnedEmpty_ = true;
    }
    return;
  }
  if (n == 1) {
    // A single point gets no tangent; Evaluate handles this case before it reads tangents_.
    samples_.push_back(nodes_[0]);
    distances_.push_back(0.0f);
    return;
  }
  const bool loop = closed;  // two waypoints close as there and back
  const size_t segments = loop ? n : n - 1;
  auto node = [&](long i) -> Vector3G {
    // The remainder of a negative number is negative in C++, hence the second step: with four
    // nodes -1 gives 3 and 5 gives 1.
    if (loop) return nodes_[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    if (i < 0) return nodes_[0] * 2.0f - nodes_[1];  // mirrored ends keep the end tangents straight
    if (i >= static_cast<long>(n)) return nodes_[n - 1] * 2.0f - nodes_[n - 2];
    return nodes_[static_cast<size_t>(i)];
  };
  const int steps = smooth ? std::clamp(samplesPerSegment, 1, 256) : 1;
  for (size_t s = 0; s < segments; ++s) {
    const long i = static_cast<long>(s);
    for (int k = 0; k < steps; ++k) {
      // Never reaches 1, because that point is the next segment's first sample. Four open
      // waypoints at 12 steps give 36 samples, and the one added after the loop makes 37.
      const float u = static_cast<float>(k) / static_cast<float>(steps);
      samples_.push_back(smooth ? CatmullRom(node(i - 1), node(i), node(i + 1), node(i + 2), u) : node(i));
    }
  }
  samples_.push_back(loop ? nodes_[0] : nodes_[n - 1]);

  const Transform& self = transform();
  distances_.resize(samples_.size());
  distances_[0] = 0.0f;
  for (size_t i = 1; i < samples_.size(); ++i) {
    // The transform's scale enters here, which turns local legs into world metres.
    distances_[i] = distances_[i - 1] + self.TransformVector(samples_[i] - samples_[i - 1]).magnitude();
  }
  // Sample tangents for the curve: central differences, wrapping round a loop.
  tangents_.resize(samples_.size());
  const size_t last = samples_.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    Vector3G before, after;
    if (i == 0) {
      // The first and last samples of a loop are the same point, so sample 0 looks back past the
      // last one. Both ends get the same tangent and the facing does not jump at the seam.
      before = loop ? samples_[last - 1] : samples_[0];
      after = samples_[1];
    } else if (i == last) {
      before = samples_[last - 1];
      after = loop ? samples_[1] : samples_[last];
    } else {
      before = samples_[i - 1];
      after = samples_[i + 1];
    }
    tangents_[i] = (after - before).normalized();
  }
}

float Path::Length() {
  EnsureBuilt();
  return distances_.empty() ? 0.0f : distances_.back();
}

int Path::waypointCount() {
  EnsureBuilt();
  return static_cast<int>(nodes_.size());
}

Vector3G Path::WaypointPosition(int index) {
  EnsureBuilt();
  // A bad index gives the path object's own position instead of failing.
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return transform().position();
  return transform().TransformPoint(nodes_[static_cast<size_t>(index)]);
}

PathSample Path::Evaluate(float distance) {
  EnsureBuilt();
  const Transform& self = transform();
  if (samples_.empty()) return {self.position(), self.forward()};
  const float length = distances_.back();
  if (samples_.size() == 1 || !(length > 0.0f)) return {self.TransformPoint(samples_[0]), self.forward()};

  // Infinity or NaN would pass through fmod and spoil the position, so it counts as the start.
  float d = std::isfinite(distance) ? distance : 0.0f;
  if (closed && nodes_.size() > 1) {
    d = std::fmod(d, length);
    // fmod keeps the sign: on a route of 40 metres, -5 becomes 35 and 45 becomes 5.
    if (d < 0.0f) d += length;
  } else {
    d = std::clamp(d, 0.0f, length);
  }
  // The segment [i, i + 1] that holds d.
  size_t i = static_cast<size_t>(std::upper_bound(distances_.begin(), distances_.end(), d) - distances_.begin());
  // upper_bound finds the first entry beyond d, so the segment starts one before it. With
  // distances 0, 10, 30, d = 10 gives segment 1 at its start; d = 30 finds no entry and is clamped
  // to segment 1 at its end.
  i = std::clamp<size_t>(i, 1, samples_.size() - 1) - 1;
  const float span = distances_[i + 1] - distances_[i];
  const float w = span > 0.0f ? (d - distances_[i]) / span : 0.0f;
  const Vector3G local = samples_[i] + (samples_[i + 1] - samples_[i]) * w;
  // A curve blends its sample tangents so the facing turns gradually; a polyline keeps each leg's
  // direction and changes at the corner.
  Vector3G tangent = smooth ? tangents_[i] * (1.0f - w) + tangents_[i + 1] * w : samples_[i + 1] - samples_[i];
  tangent = self.TransformVector(tangent);
  // Opposite tangents can cancel in the blend; the segment's own direction stands in.
  if (tangent.sqrMagnitude() < 1e-12f) tangent = self.TransformVector(samples_[i + 1] - samples_[i]);
  return {self.TransformPoint(local), tangent.normalized()};
}

// Projects the point onto each segment in local space and turns the best fraction into metres
// through distances_. On a tie the earlier segment wins, and a route of fewer than two samples
// gives 0.
float Path::ClosestDistance(const Vector3G& world) {
  EnsureBuilt();
  if (samples_.size() < 2) return 0.0f;
  const Vector3G p = transform().InverseTransformPoint(world);
  float best = 0.0f;
  float bestSqr = INFINITY;
  for (size_t i = 0; i + 1 < samples_.size(); ++i) {
    const Vector3G a = samples_[i], ab = samples_[i + 1] - samples_[i];
    const float len = ab.sqrMagnitude();
    const float w = len > 0.0f ? std::clamp(Vector3G::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    const float sqr = Vector3G::SqrDistance(p, a + ab * w);
    if (sqr < bestSqr) {
      bestSqr = sqr;
      best = distances_[i] + (distances_[i + 1] - distances_[i]) * w;
    }
  }
  return best;
}

}  // namespace engine
