/*
 * Builds the text form of an angle-axis rotation in one string, axis first and angle last, the
 * reverse of the constructor's order.
 */
#include "math/angle_axisg.h"

#include "math/number_text.h"

std::string AngleAxisG::ToString() const {
  std::string out = "(";
  math_text::AppendNumber(out, axis.x);
  out += ", ";
  math_text::AppendNumber(out, axis.y);
  out += ", ";
  math_text::AppendNumber(out, axis.z);
  out += ", ";
  math_text::AppendNumber(out, angle);
  out += ")";
  return out;
}
