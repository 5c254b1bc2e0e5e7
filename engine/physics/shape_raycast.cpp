// Closed-form ray tests for the primitive shapes. Bullet's convex ray cast
// converges on the surface iteratively, which on a large float box lands
// millimetres off (a 1000 m ground was hit at y = 0.006); these are exact to
// float rounding at any size.

#include "engine/physics/shape_raycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

constexpr btScalar kParallel = 1e-12f;

bool RayBox(const btVector3& h, const btVector3& o, const btVector3& d, btScalar maxDistance, btScalar& t,
            btVector3& n) {
  btScalar tMin = -std::numeric_limits<btScalar>::infinity();
  btScalar tMax = std::numeric_limits<btScalar>::infinity();
  int axis = -1;
  btScalar sign = 0;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < kParallel) {
      if (std::fabs(o[k]) > h[k]) return false;
      continue;
    }
    btScalar t1 = (-h[k] - o[k]) / d[k];
    btScalar t2 = (h[k] - o[k]) / d[k];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tMin) {
      tMin = t1;
      axis = k;
      sign = d[k] > 0 ? -1.0f : 1.0f;  // the face the ray enters through
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  if (axis < 0 || tMin < 0 || tMin > maxDistance) return false;  // inside, behind or too far
  t = tMin;
  n.setZero();
  n[axis] = sign;
  return true;
}

// Sphere of radius r at `c`; only hits from outside.
bool RaySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d, btScalar& t) {
  const btVector3 oc = o - c;
  const btScalar b = oc.dot(d);
  const btScalar cc = oc.length2() - r * r;
  if (cc <= 0) return false;
  const btScalar disc = b * b - cc;
  if (disc < 0) return false;
  const btScalar root = -b - std::sqrt(disc);
  if (root < 0) return false;
  t = root;
  return true;
}

bool RayCapsule(int up, btScalar r, btScalar hh, const btVector3& o, const btVector3& d, btScalar maxDistance,
                btScalar& t, btVector3& n) {
  btVector3 axisPoint(0, 0, 0);
  axisPoint[up] = std::clamp(o[up], -hh, hh);
  if ((o - axisPoint).length2() <= r * r) return false;  // starts inside

  btScalar best = std::numeric_limits<btScalar>::infinity();
  btVector3 bestNormal(0, 0, 0);
  btVector3 o2 = o, d2 = d;  // the parts across the axis
  o2[up] = 0;
  d2[up] = 0;
  const btScalar a = d2.length2();
  if (a > kParallel) {
    const btScalar b = o2.dot(d2);
    const btScalar c = o2.length2() - r * r;
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar root = (-b - std::sqrt(disc)) / a;
      if (root >= 0 && std::fabs(o[up] + root * d[up]) <= hh) {
        best = root;
        bestNormal = (o2 + d2 * root) / r;
      }
    }
  }
  for (btScalar s : {1.0f, -1.0f}) {
    btVector3 c(0, 0, 0);
    c[up] = s * hh;
    btScalar root;
    if (!RaySphere(c, r, o, d, root) || root >= best) continue;
    const btVector3 p = o + d * root;
    if (s * p[up] < hh) continue;  // that part of the ball is inside the cylinder
    best = root;
    bestNormal = (p - c) / r;
  }
  if (!(best <= maxDistance)) return false;
  t = best;
  n = bestNormal;
  return true;
}

// Bullet's single-object test on the part of the ray inside the shape's
// bounds, so a long ray loses no precision in the hit fraction.
bool RayGeneric(const btCollisionShape* shape, const btTransform& world, btCollisionObject* owner,
                const btVector3& origin, const btVector3& direction, btScalar maxDistance, btScalar& t, btVector3& n) {
  btVector3 lo, hi;
  shape->getAabb(world, lo, hi);
  btScalar t0 = 0, t1 = maxDistance;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(direction[k]) < kParallel) {
      if (origin[k] < lo[k] || origin[k] > hi[k]) return false;
      continue;
    }
    btScalar a = (lo[k] - origin[k]) / direction[k];
    btScalar b = (hi[k] - origin[k]) / direction[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  const btScalar pad = 1e-3f;  // start just before the bounds so a surface on them is found
  const btScalar start = std::max<btScalar>(0, t0 - pad);
  const btScalar end = std::min(maxDistance, t1 + pad);
  const btVector3 from = origin + direction * start;
  const btVector3 to = origin + direction * end;
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
  fromT.setOrigin(from);
  toT.setOrigin(to);
  btCollisionWorld::rayTestSingle(fromT, toT, owner, shape, world, cb);
  if (!cb.hasHit()) return false;
  t = start + cb.m_closestHitFraction * (end - start);
  n = cb.m_hitNormalWorld.safeNormalize();
  return true;
}

}  // namespace

bool RayShape(const btCollisionShape* shape, const btTransform& shapeWorld, btCollisionObject* owner,
              const btVector3& origin, const btVector3& direction, btScalar maxDistance, btScalar& distance,
              btVector3& normal) {
  const btMatrix3x3& basis = shapeWorld.getBasis();
  const btVector3 o = shapeWorld.invXform(origin);
  const btVector3 d = basis.transpose() * direction;
  btVector3 n;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto* box = static_cast<const btBoxShape*>(shape);
      if (!RayBox(box->getHalfExtentsWithMargin(), o, d, maxDistance, distance, n)) return false;
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const auto* sphere = static_cast<const btSphereShape*>(shape);
      if (!RaySphere(btVector3(0, 0, 0), sphere->getRadius(), o, d, distance) || distance > maxDistance) return false;
      n = (o + d * distance).safeNormalize();
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      if (!RayCapsule(capsule->getUpAxis(), capsule->getRadius(), capsule->getHalfHeight(), o, d, maxDistance, distance,
                      n)) {
        return false;
      }
      break;
    }
    default:
      return RayGeneric(shape, shapeWorld, owner, origin, direction, maxDistance, distance, normal);
  }
  normal = basis * n;
  return true;
}

}  // namespace engine::detail
