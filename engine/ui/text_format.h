#pragma once
// Composite number formatting for on-screen texts, in the patterns the
// game's displays use, with the invariant culture (point as decimal mark,
// comma as group mark):
//
//   FormatText("{0:D2}", 7)              "07"
//   FormatText("{0:000000}", 1234)       "001234"
//   FormatText("{0:0.0}%", 57.25f)       "57.3%"
//   FormatText("{0:D1}:{1:D2}", 3, 5)    "3:05"
//   FormatText("{0}", 2.5)               "2.5"
//
// Placeholders are {index[,width][:format]}; "{{" and "}}" are braces.
// Formats: D[n] (integers, at least n digits), F[n], N[n] (grouped), P[n]
// (x100, " %"), X[n], and custom patterns of 0 # . , % and literals ('..'
// quotes, \ escapes). Rounding is half away from zero on the shortest
// decimal form of the value (2.675f -> "2.68"); a value that rounds to zero
// shows no minus sign. A malformed placeholder is logged and left as it
// stands.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class FormatArg {
public:
  enum class Kind { Integer, Unsigned, Float, Double, String, Bool };

  FormatArg(int v) : kind_(Kind::Integer), i_(v) {}
  FormatArg(long v) : kind_(Kind::Integer), i_(v) {}
  FormatArg(long long v) : kind_(Kind::Integer), i_(v) {}
  FormatArg(unsigned v) : kind_(Kind::Unsigned), u_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::Unsigned), u_(v) {}
  FormatArg(unsigned long long v) : kind_(Kind::Unsigned), u_(v) {}
  FormatArg(float v) : kind_(Kind::Float), d_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
  FormatArg(const char* v) : kind_(Kind::String), s_(v) {}
  FormatArg(std::string_view v) : kind_(Kind::String), s_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::String), s_(v) {}

  Kind kind() const { return kind_; }
  int64_t integer() const { return i_; }
  uint64_t unsignedValue() const { return u_; }
  double real() const { return d_; }
  bool boolean() const { return b_; }
  std::string_view string() const { return s_; }

private:
  Kind kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double d_ = 0;
  bool b_ = false;
  std::string_view s_;
};

std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args);

// One argument formatted alone: FormatValue(7, "D2") == "07".
std::string FormatValue(const FormatArg& value, std::string_view spec);

template <class... A>
std::string FormatText(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatTextArgs(format, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatTextArgs(format, list);
  }
}

}  // namespace engine
