#pragma once
// Frustum: the six inward-facing planes of a camera's view volume, taken
// from its view-projection matrix. The renderer culls with it and the road
// asks its object index what a camera can see.

#include "engine/core/matrix4x4.h"
#include "math/boundsg.h"
#include "math/mathg.h"
#include "math/planeg.h"

namespace engine {

struct Frustum {
  // Left, right, bottom, top, near, far; a point p is inside a plane when
  // GetDistanceToPoint(p) >= 0.
  PlaneG planes[6];

  // From a GL view-projection matrix (clip = M * world, depth -w..w).
  static Frustum FromViewProjection(const Matrix4x4& viewProjection);

  // Inside when the box lies within every plane, Outside when it lies
  // wholly behind one, Overlapping otherwise (conservative near corners).
  MathG::ClipStatus Classify(const BoundsG& box) const;
  // False only when the box or sphere lies wholly behind one plane (the
  // quick test for culling: a box across a corner may pass).
  bool Intersects(const BoundsG& box) const;
  bool IntersectsSphere(const Vector3G& center, float radius) const;
};

}  // namespace engine
