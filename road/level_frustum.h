#pragma once
// LevelFrustum: six inward-facing planes of a camera's view volume, for
// asking the road-object index what a camera can see.

#include "engine/core/matrix4x4.h"
#include "math/boundsg.h"
#include "math/mathg.h"
#include "math/planeg.h"

struct LevelFrustum {
  // Left, right, bottom, top, near, far; a point p is inside a plane when
  // GetDistanceToPoint(p) >= 0.
  PlaneG planes[6];

  // From a GL view-projection matrix (clip = M * world, depth -w..w).
  static LevelFrustum FromViewProjection(const engine::Matrix4x4& viewProjection);

  // Inside when the box lies within every plane, Outside when it lies
  // wholly behind one, Overlapping otherwise (conservative near corners).
  MathG::ClipStatus Classify(const BoundsG& box) const;
};
