#include "math/quaterniong.h"

#include <algorithm>
#include <cmath>

#include "math/mathg.h"
#include "math/matrix4x4g.h"
#include "math/number_text.h"

QuaternionG QuaternionG::AngleAxis(float angle, const Vector3G& axis) {
  const Vector3G n = axis.normalized();
  const float half = angle * MathG::ToRadians * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

AngleAxisG QuaternionG::angleAxis() const {
  QuaternionG q = *this;
  // acos and sqrt need |w| <= 1. Normalizing only for w > 1 would still hand
  // acos a w below -1 (NaN); and a freshly normalized w can sit a rounding
  // step outside [-1, 1], hence the clamp.
  if (std::fabs(q.w) > 1.0f) q.Normalize();
  const float w = std::clamp(q.w, -1.0f, 1.0f);
  const float angle = 2.0f * std::acos(w) * MathG::ToDegrees;
  const float s = std::sqrt(1.0f - w * w);
  Vector3G axis(q.x, q.y, q.z);
  if (s >= MathG::Epsilon) axis = Vector3G(q.x / s, q.y / s, q.z / s);
  return AngleAxisG(angle, axis.x, axis.y, axis.z);
}

QuaternionG QuaternionG::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3G::up) * AngleAxis(x, Vector3G::right) * AngleAxis(z, Vector3G::forward);
}

namespace {

constexpr double kPi = 3.14159265358979323846;

float WrapDegrees(double radians) {
  double degrees = std::fmod(radians * (180.0 / kPi), 360.0);
  if (degrees < 0.0) degrees += 360.0;
  const float result = static_cast<float>(degrees);
  // -1e-9 wraps to 359.999999999, which rounds to 360 as a float.
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Vector3G QuaternionG::eulerAngles() const {
  // Worked in double: near the poles the angles come from small differences.
  double qx = x, qy = y, qz = z, qw = w;
  const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (norm < 1e-20) return Vector3G::zero;
  qx /= norm;
  qy /= norm;
  qz /= norm;
  qw /= norm;

  // Entries of the rotation matrix R (R * v rotates a column vector v).
  // With R = Ry(b) * Rx(a) * Rz(c): R12 = -sin a, R02 / R22 = tan b and
  // R10 / R11 = tan c.
  const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double r01 = 2.0 * (qx * qy - qz * qw);
  const double r02 = 2.0 * (qx * qz + qy * qw);
  const double r10 = 2.0 * (qx * qy + qz * qw);
  const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double r12 = 2.0 * (qy * qz - qx * qw);
  const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  const double sinA = -r12;
  const double cosA = std::hypot(r10, r11);
  const double a = std::atan2(sinA, cosA);
  double b;
  double c;
  if (cosA > 1e-6) {
    b = std::atan2(r02, r22);
    c = std::atan2(r10, r11);
  } else {
    // Gimbal lock: only b - c (pole x = 90) or b + c (x = -90) is defined.
    c = 0.0;
    b = sinA > 0.0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
  }
  return {WrapDegrees(a), WrapDegrees(b), WrapDegrees(c)};
}

QuaternionG QuaternionG::LookRotation(const Vector3G& forward, const Vector3G& up) {
  const Vector3G f = forward.normalized();
  if (f.sqrMagnitude() < MathG::SqrEpsilon) return identity;
  Vector3G right = Vector3G::Cross(up.normalized(), f);
  if (right.sqrMagnitude() < MathG::SqrEpsilon) {
    // `up` gives no roll reference along this forward. Fall back to the world
    // up, or when looking straight up or down, to the world forward so the
    // result is a plain 90-degree pitch.
    const Vector3G fallback = std::fabs(f.y) < 0.9f ? Vector3G::up : (f.y > 0.0f ? -Vector3G::forward : Vector3G::forward);
    right = Vector3G::Cross(fallback, f);
  }
  right.Normalize();
  const Vector3G upOrtho = Vector3G::Cross(f, right);
  // Same conversion as a placement matrix's rotation, so the two agree on
  // the sign of the result and on the non-positive-trace cases.
  Matrix4x4G basis = Matrix4x4G::identity;
  basis.SetXAxis(right);
  basis.SetYAxis(upOrtho);
  basis.SetZAxis(f);
  return basis.rotation();
}

QuaternionG QuaternionG::normalized() const {
  const float sqr = x * x + y * y + z * z + w * w;
  if (sqr < MathG::SqrEpsilon) return identity;
  return *this / std::sqrt(sqr);
}

void QuaternionG::Rotate(const Vector3G& v, Vector3G& o) const {
  const QuaternionG r = (*this * QuaternionG(v.x, v.y, v.z, 0.0f)) * inverse();
  o.Set(r.x, r.y, r.z);
}

Vector3G operator*(const QuaternionG& q, const Vector3G& v) {
  Vector3G o;
  q.Rotate(v, o);
  return o;
}

void QuaternionG::Slerp(const QuaternionG& q0, const QuaternionG& q1, float t, QuaternionG& result) {
  float dot = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
  QuaternionG end = q1;
  if (dot < 0.0f) {
    end = -q1;
    dot = -dot;
  }
  if (dot >= 0.95f) {
    // Close enough that sin(theta) would be tiny: blend linearly.
    result = (q0 + (end - q0) * t).normalized();
    return;
  }
  const float theta = std::acos(dot);
  const float sinTheta = std::sin(theta);
  result = q0 * (std::sin((1.0f - t) * theta) / sinTheta) + end * (std::sin(t * theta) / sinTheta);
}

QuaternionG QuaternionG::Slerp(const QuaternionG& q0, const QuaternionG& q1, float t) {
  QuaternionG result;
  Slerp(q0, q1, t, result);
  return result;
}

QuaternionG QuaternionG::Integrate(const QuaternionG& rotation, const Vector3G& angularVelocity, float dt) {
  const QuaternionG spin = QuaternionG(angularVelocity.x, angularVelocity.y, angularVelocity.z, 0.0f) * rotation;
  return (rotation + spin * (dt * 0.5f)).normalized();
}

std::string QuaternionG::ToString() const {
  std::string out = "(";
  math_text::AppendNumber(out, x);
  out += ", ";
  math_text::AppendNumber(out, y);
  out += ", ";
  math_text::AppendNumber(out, z);
  out += ", ";
  math_text::AppendNumber(out, w);
  out += ")";
  return out;
}
