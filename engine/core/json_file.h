#pragma once
// Reading the game's JSON data files. Every file carries its kind and a
// format version: {"format": "scene", "version": 1, ...}.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// The parsed file, or nothing with `error` saying why (missing, unreadable,
// or a syntax error with its line and column).
std::optional<Json> ReadJsonFile(const std::string& path, std::string& error);
std::optional<Json> ParseJsonText(std::string_view text, const std::string& label, std::string& error);

// The whole number j holds, if it is one and fits in I (never wrapped:
// -2147483649 is not an int).
template <class I>
bool ReadWhole(const Json& j, I& out) {
  using L = std::numeric_limits<I>;
  if (j.is_number_unsigned()) {
    const unsigned long long u = j.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(L::max())) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    if constexpr (std::is_unsigned_v<I>) {
      // A negative number for a bit mask is its two's complement pattern
      // (-5: every layer but layer 2), within the width of the field.
      if (v < 0) {
        if (v < static_cast<long long>(std::numeric_limits<std::make_signed_t<I>>::min())) return false;
        out = static_cast<I>(static_cast<std::make_signed_t<I>>(v));
        return true;
      }
      if (static_cast<unsigned long long>(v) > static_cast<unsigned long long>(L::max())) return false;
    } else {
      if (v < static_cast<long long>(L::min()) || v > static_cast<long long>(L::max())) return false;
    }
    out = static_cast<I>(v);
    return true;
  }
  if (j.is_number_float()) {
    // 3.0 is a whole number; the range test comes before any conversion.
    const double d = j.get<double>();
    // (max + 1 is a power of two, exact as a double; max itself may not be.)
    if (!(d >= static_cast<double>(L::min()) && d < static_cast<double>(L::max()) + 1.0) || d != std::trunc(d)) {
      return false;
    }
    out = static_cast<I>(d);
    return true;
  }
  return false;
}

// A number that fits in R (a double beyond the float range is not a float).
template <class R>
bool ReadReal(const Json& j, R& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<R>::max())) return false;
  out = static_cast<R>(d);
  return true;
}

// Logs and returns false unless the document is an object of that format
// with a version we can read.
bool CheckFormat(const Json& doc, std::string_view format, int maxVersion, const std::string& file);

}  // namespace engine
