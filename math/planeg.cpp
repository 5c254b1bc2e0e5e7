#include "math/planeg.h"

#include "math/number_text.h"

void PlaneG::Normalize() {
  // Vector3G::Normalize reports 0 exactly when it left the normal alone (its
  // cut-off is SqrEpsilon on the squared length, i.e. Epsilon on the length),
  // so the distance is rescaled exactly when the normal was.
  const float length = normal.Normalize();
  if (length > 0.0f) distance /= length;
}

std::string PlaneG::ToString() const {
  std::string out = "( ";
  math_text::AppendNumber(out, normal.x);
  out += ", ";
  math_text::AppendNumber(out, normal.y);
  out += ", ";
  math_text::AppendNumber(out, normal.z);
  out += ", ";
  math_text::AppendNumber(out, distance);
  out += ")";
  return out;
}
