/*
 * Turns a view-projection matrix into six normalized planes and tests boxes and spheres against
 * them one plane at a time, stopping at the first plane that has the whole shape behind it.
 */
#include "engine/core/frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  // Rows of the column-vector matrix; each plane is w +/- one clip axis.
  auto row = [&m](int r) { return PlaneG(Vector3G(m(r, 0), m(r, 1), m(r, 2)), m(r, 3)); };
  const PlaneG r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](const PlaneG& a, const PlaneG& b, float sign) {
    return PlaneG(a.normal + b.normal * sign, a.distance + b.distance * sign);
  };
  Frustum f;
  // Clip space keeps -w <= x <= w, and -w <= x means w + x >= 0, so the sum is non-negative on the
  // inner side.
  f.planes[0] = add(r3, r0, 1.0f);
  f.planes[1] = add(r3, r0, -1.0f);
  f.planes[2] = add(r3, r1, 1.0f);
  f.planes[3] = add(r3, r1, -1.0f);
  f.planes[4] = add(r3, r2, 1.0f);
  f.planes[5] = add(r3, r2, -1.0f);
  // The sums are not unit length; unnormalized, distances could not be compared with a sphere's
  // radius.
  for (PlaneG& p : f.planes) p.Normalize();
  return f;
}

MathG::ClipStatus Frustum::Classify(const BoundsG& box) const {
  bool overlapping = false;
  for (const PlaneG& p : planes) {
    // The corner furthest along the normal, and the one furthest against it.
    const Vector3G far(p.normal.x >= 0 ? box.max.x : box.min.x, p.normal.y >= 0 ? box.max.y : box.min.y,
                       p.normal.z >= 0 ? box.max.z : box.min.z);
    const Vector3G near(p.normal.x >= 0 ? box.min.x : box.max.x, p.normal.y >= 0 ? box.min.y : box.max.y,
                        p.normal.z >= 0 ? box.min.z : box.max.z);
    // With normal (1,0,0) and distance 0, a box spanning x -3..-1 has its far corner at -1:
    // Outside. Spanning -1..2 gives far 2, near -1: Overlapping.
    if (p.GetDistanceToPoint(far) < 0.0f) return MathG::ClipStatus::Outside;
    if (p.GetDistanceToPoint(near) < 0.0f) overlapping = true;
  }
  return overlapping ? MathG::ClipStatus::Overlapping : MathG::ClipStatus::Inside;
}

bool Frustum::Intersects(const BoundsG& box) const {
  const Vector3G c = box.center(), e = box.extents();
  for (const PlaneG& p : planes) {
    // The box's reach along the normal, so centre distance plus r is the far corner's distance.
    const float r = std::abs(p.normal.x) * e.x + std::abs(p.normal.y) * e.y + std::abs(p.normal.z) * e.z;
    if (p.GetDistanceToPoint(c) + r < 0.0f) return false;
  }
  return true;
}

bool Frustum::IntersectsSphere(const Vector3G& center, float radius) const {
  for (const PlaneG& p : planes) {
    if (p.GetDistanceToPoint(center) < -radius) return false;
  }
  return true;
}

}  // namespace engine
