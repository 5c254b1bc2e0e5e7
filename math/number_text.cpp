#include "math/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace math_text {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

void AppendNumber(std::string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::optional<float> ParseNumber(std::string_view text) {
  text = Trim(text);
  // from_chars rejects a leading '+', which hand-written data often carries.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();

  float value = 0.0f;
  auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc() && result.ptr == last) return value;
  if (result.ec != std::errc::result_out_of_range) return std::nullopt;

  // Out of float range: read it as a double to learn whether it overflowed or
  // underflowed, then saturate the way a float conversion would.
  double wide = 0.0;
  result = std::from_chars(first, last, wide);
  if (result.ptr != last) return std::nullopt;
  const bool negative = text.front() == '-';
  if (result.ec == std::errc()) {
    if (std::fabs(wide) > std::numeric_limits<float>::max()) {
      return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(wide);
  }
  // Even out of double range: the exponent sign tells which way it went.
  const std::string_view digits = negative ? text.substr(1) : text;
  const auto e = digits.find_first_of("eE");
  const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
  if (tiny) return negative ? -0.0f : 0.0f;
  return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
}

}  // namespace math_text
