#pragma once
// Number formatting and parsing shared by the text forms of the math types.
//
// Numbers are written in the shortest form that reads back to the same float
// (std::to_chars without a precision): 1 -> "1", 2.5 -> "2.5", 1e-5 -> "1e-05",
// -0 -> "-0". Reading is locale-independent (std::from_chars), so a save file
// or scene written on one phone reads the same on any other.

#include <optional>
#include <string>
#include <string_view>

namespace math_text {

// Appends the shortest round-trip text of `value`.
void AppendNumber(std::string& out, float value);

// Reads a whole entry as a number: surrounding blanks and one leading '+' are
// allowed, anything else left over makes the entry unreadable (nullopt).
// Values beyond float range read as +/-infinity, values below it as zero.
std::optional<float> ParseNumber(std::string_view text);

}  // namespace math_text
