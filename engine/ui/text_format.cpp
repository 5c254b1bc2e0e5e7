/*
 * Expands placeholders of the form {index,width:spec} into text. FormatTextArgs parses the string
 * and pads each result, FormatValue picks a standard letter format or a custom pattern, and the
 * numeric formats mostly work on a Decimal, a string of digits with a movable point. Rounding and
 * percent scaling are done on those digits, so no binary error creeps in after the first
 * conversion. Bad placeholders are logged and copied to the output as they stand.
 */
#include "engine/ui/text_format.h"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/base/log.h"

namespace engine {

namespace {

// |value| = 0.digits x 10^intDigits, i.e. the point sits after the first
// intDigits digits (which may be fewer than, or beyond, the digits held).
struct Decimal {
  // 12.5 is held as "125" with intDigits 2, and 0.05 as "5" with intDigits -1. Infinity is finite
  // false with nan false, its sign in negative.
  bool negative = false;
  std::string digits;  // no leading zeros, except the lone "0"
  int intDigits = 0;
  bool finite = true;
  bool nan = false;
};

Decimal FromUnsigned(uint64_t v, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(v);
  d.intDigits = static_cast<int>(d.digits.size());
  // Zero is held as no digits at all, which is what IsZero tests.
  if (v == 0) {
    d.digits = "";
    d.intDigits = 0;
  }
  return d;
}

// Takes the shortest digits that read back as the same number: 1234.5 prints as 1.2345e+03, giving
// "12345" and intDigits 3 + 1 = 4. A float must be narrowed first, or 0.1f would show the extra
// digits of its double form.
Decimal FromReal(double v, bool isFloat) {
  Decimal d;
  if (std::isnan(v)) {
    d.finite = false;
    d.nan = true;
    return d;
  }
  d.negative = std::signbit(v);
  if (std::isinf(v)) {
    d.finite = false;
    return d;
  }
  v = std::fabs(v);
  // Returns after the sign is set, so General can still write "-0".
  if (v == 0.0) return d;
  char buf[64];
  auto res = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific)
                     : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  int exp = std::atoi(std::string(text.substr(e + 1)).c_str());
  d.intDigits = exp + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

Decimal ToDecimal(const FormatArg& a) {
  switch (a.kind()) {
    case FormatArg::Kind::Integer: {
      const int64_t v = a.integer();
      // Negating the lowest int64 would overflow, so it is raised by one before negation and the
      // one is added back unsigned.
      const uint64_t mag = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1u : static_cast<uint64_t>(v);
      return FromUnsigned(mag, v < 0);
    }
    case FormatArg::Kind::Unsigned: return FromUnsigned(a.unsignedValue(), false);
    case FormatArg::Kind::Float: return FromReal(a.real(), true);
    case FormatArg::Kind::Double: return FromReal(a.real(), false);
    default: return Decimal{};
  }
}

bool IsZero(const Decimal& d) { return d.digits.empty(); }

// Half away from zero at `fraction` digits after the point.
void RoundTo(Decimal& d, int fraction) {
  // The number of leading digits that survive: 12.345 at 2 places keeps 4 of "12345", and the 5
  // that follows lifts the result to 12.35. Because the digits are the shortest decimal form,
  // 2.675 becomes 2.68 although its binary value lies slightly below.
  const int keep = d.intDigits + fraction;
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The first digit lies beyond the one that decides the rounding, so the value is zero at this
  // precision: 0.004 at 1 place gives keep -1.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    // Carries through nines: 9.96 at 1 place goes from "99" to "00", then gains a leading 1 and
    // one more integer digit, making 10. With keep 0 the loop is skipped and 0.6 at 0 places
    // becomes 1.
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
      d.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.intDigits;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.intDigits = 0;
}

// Puts back zeros that were trimmed from the end: 1200.0 is held as "12" with intDigits 4. Values
// below 1 give an empty string, and callers add a "0" where they want one.
std::string IntegerDigits(const Decimal& d) {
  std::string s;
  for (int i = 0; i < d.intDigits; ++i) {
    s.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0');
  }
  return s;
}

std::string FractionDigits(const Decimal& d, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    // A negative index is a zero between the point and the first digit: 0.05 has intDigits -1, so
    // its places read '0', then '5'.
    const int k = d.intDigits + i;
    s.push_back(k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(k)] : '0');
  }
  return s;
}

std::string Group(const std::string& intDigits) {
  std::string out;
  const int n = static_cast<int>(intDigits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(intDigits[static_cast<size_t>(i)]);
  }
  return out;
}

std::string NonFinite(const Decimal& d) {
  if (d.nan) return "NaN";
  return d.negative ? "-Infinity" : "Infinity";
}

// Takes its Decimal by value because rounding changes it. The sign is decided after rounding, so
// -0.004 at 2 places prints 0.00 without a minus.
std::string Fixed(Decimal d, int decimals, bool grouped) {
  if (!d.finite) return NonFinite(d);
  RoundTo(d, decimals);
  std::string ip = IntegerDigits(d);
  if (ip.empty()) ip.push_back('0');
  std::string out;
  if (d.negative && !IsZero(d)) out.push_back('-');
  out += grouped ? Group(ip) : ip;
  if (decimals > 0) {
    out += '.';
    out += FractionDigits(d, decimals);
  }
  return out;
}

// The value's own text: shortest round trip, in exponent form past the
// type's precision as the game's original number texts did.
std::string General(const FormatArg& a) {
  switch (a.kind()) {
    case FormatArg::Kind::Bool: return a.boolean() ? "True" : "False";
    case FormatArg::Kind::String: return std::string(a.string());
    case FormatArg::Kind::Integer: return std::to_string(a.integer());
    case FormatArg::Kind::Unsigned: return std::to_string(a.unsignedValue());
    default: break;
  }
  const Decimal d = FromReal(a.real(), a.kind() == FormatArg::Kind::Float);
  if (!d.finite) return NonFinite(d);
  if (IsZero(d)) return d.negative ? "-0" : "0";
  // Plain notation covers exponents from -4 up to precision - 1: 0.0001 stays as it is and 0.00001
  // becomes 1E-05, while a float of 10000000 becomes 1E+07.
  const int precision = a.kind() == FormatArg::Kind::Float ? 7 : 15;
  const int exponent = d.intDigits - 1;
  std::string out;
  if (d.negative) out.push_back('-');
  if (exponent > -5 && exponent < precision) {
    std::string ip = IntegerDigits(d);
    out += ip.empty() ? "0" : ip;
    const int frac = static_cast<int>(d.digits.size()) - d.intDigits;
    if (frac > 0) {
      out += '.';
      out += FractionDigits(d, frac);
    }
    return out;
  }
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1, std::string::npos);
  }
  const int mag = std::abs(exponent);
  out += exponent < 0 ? "E-" : "E+";
  if (mag < 10) out.push_back('0');
  out += std::to_string(mag);
  return out;
}

bool IsIntegral(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::Integer || a.kind() == FormatArg::Kind::Unsigned;
}

// Custom patterns: 0 # . , % and literals.
std::string Custom(const FormatArg& a, std::string_view spec) {
  // Split into the integer and fraction sections, noting placeholders.
  // Literals are views into the pattern, and the lists keep their room from
  // call to call: a display refreshed every frame allocates nothing here.
  struct Token {
    char kind;  // '0', '#', or 'L' (literal)
    std::string_view text;
  };
  // The views left in these lists point into this call's pattern and digits, so they are cleared
  // on entry and must not be read after the call returns.
  thread_local std::vector<Token> intPart, fracPart;
  thread_local std::vector<std::string_view> pieces;
  intPart.clear();
  fracPart.clear();
  pieces.clear();
  bool seenPoint = false, grouping = false;
  int percent = 0;
  std::vector<Token>* cur = &intPart;
  for (size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    if (c == '\'' || c == '"') {
      const size_t close = spec.find(c, i + 1);
      // An unclosed quote makes the rest of the pattern literal.
      const size_t stop = close == std::string_view::npos ? spec.size() : close;
      cur->push_back({'L', spec.substr(i + 1, stop - i - 1)});
      i = stop;
    } else if (c == '\\' && i + 1 < spec.size()) {
      cur->push_back({'L', spec.substr(++i, 1)});
    } else if (c == '0' || c == '#') {
      cur->push_back({c, {}});
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      cur = &fracPart;
    } else if (c == ',' && !seenPoint) {
      grouping = true;
    } else if (c == '%') {
      // Each percent sign, wherever it stands, scales by 100 and is also printed.
      ++percent;
      cur->push_back({'L', spec.substr(i, 1)});
    } else {
      cur->push_back({'L', spec.substr(i, 1)});
    }
  }

  Decimal d = ToDecimal(a);
  if (!d.finite) return NonFinite(d);
  // Moves the point before rounding, so that the places asked for apply to the scaled number:
  // 0.256 under 0.0% gives 25.6%.
  if (!IsZero(d)) d.intDigits += 2 * percent;
  int minFrac = 0, maxFrac = 0;
  for (const Token& t : fracPart) {
    // Places up to the last '0' are always written and later '#' places only when needed: 0.0##
    // gives a minimum of 1 and a maximum of 3.
    if (t.kind == '0') minFrac = maxFrac + 1;
    if (t.kind != 'L') ++maxFrac;
  }
  RoundTo(d, maxFrac);

  // Integer digits laid right to left into the placeholders; the leftmost
  // one takes whatever is left over.
  int minInt = 0, placeholders = 0;
  bool zeroSeen = false;
  for (const Token& t : intPart) {
    // From the leftmost '0' onwards every placeholder demands a digit, so #0# needs at least two.
    if (t.kind == '0') zeroSeen = true;
    if (t.kind != 'L') {
      ++placeholders;
      if (zeroSeen) ++minInt;
    }
  }
  std::string digits = IntegerDigits(d);
  while (static_cast<int>(digits.size()) < minInt) digits.insert(digits.begin(), '0');
  // Grouping follows the zero padding so that the zeros are grouped too: 12 under 0,000 gives
  // 0,012.
  if (grouping) digits = Group(digits);
  std::string intText;
  {
    int remaining = static_cast<int>(digits.size());
    int seen = 0;
    // Pieces are gathered from the right and joined in reverse below. Under 00:00, 1234 gives
    // 12:34 and 12345 gives 123:45, the first placeholder taking both leftover digits.
    for (size_t k = intPart.size(); k-- > 0;) {
      const Token& t = intPart[k];
      if (t.kind == 'L') {
        pieces.push_back(t.text);
        continue;
      }
      ++seen;
      if (seen == placeholders) {
        pieces.push_back(std::string_view(digits).substr(0, static_cast<size_t>(std::max(0, remaining))));
        remaining = 0;
      } else if (remaining > 0) {
        // A group mark travels with the digit to its right.
        size_t take = 1;
        if (remaining >= 2 && digits[static_cast<size_t>(remaining - 2)] == ',') take = 2;
        pieces.push_back(std::string_view(digits).substr(static_cast<size_t>(remaining) - take, take));
        remaining -= static_cast<int>(take);
      }
    }
    for (size_t k = pieces.size(); k-- > 0;) intText += pieces[k];
  }

  std::string frac = FractionDigits(d, maxFrac);
  // Trims optional zeros only: 2.5 under 0.0## starts as "500" and ends as "5".
  int used = maxFrac;
  while (used > minFrac && frac[static_cast<size_t>(used - 1)] == '0') --used;
  std::string fracText;
  int placed = 0;
  for (const Token& t : fracPart) {
    if (t.kind == 'L') {
      fracText += t.text;
    } else {
      // Unused places print nothing, but literals among them stay: 3 under "0.## m" gives "3 m",
      // and the point is left out as well.
      if (placed < used) fracText.push_back(frac[static_cast<size_t>(placed)]);
      ++placed;
    }
  }
  std::string out;
  if (d.negative && !IsZero(d)) out.push_back('-');
  out += intText;
  if (used > 0) out += ".";
  out += fracText;
  return out;
}

// Accepts digits only and stops before a value could pass 999, so it cannot overflow. On failure
// out is untouched, which lets callers keep their default.
bool ParseCount(std::string_view s, int& out) {
  if (s.empty()) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9' || v > 99) return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

// A single letter, alone or followed by a count, is a standard format; anything else is a custom
// pattern. Strings and booleans ignore the spec, and count stays -1 when none is given.
std::string FormatValue(const FormatArg& a, std::string_view spec) {
  if (spec.empty() || a.kind() == FormatArg::Kind::String || a.kind() == FormatArg::Kind::Bool) return General(a);
  const char letter = spec[0];
  int count = -1;
  const bool standard = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) &&
                        (spec.size() == 1 || ParseCount(spec.substr(1), count));
  if (!standard) return Custom(a, spec);
  switch (letter) {
    case 'D':
    case 'd': {
      if (!IsIntegral(a)) {
        Log::Error("FormatText: D" + std::string(spec.substr(1)) + " needs a whole number; rounding " + General(a));
        // Lets the custom pattern do the rounding: 3.7 with D3 becomes 004. At least one zero is
        // needed for a digit to appear.
        return Custom(a, std::string(static_cast<size_t>(std::max(1, count)), '0'));
      }
      Decimal d = ToDecimal(a);
      std::string digits = IntegerDigits(d);
      if (digits.empty()) digits.push_back('0');
      while (static_cast<int>(digits.size()) < count) digits.insert(digits.begin(), '0');
      // The sign is added after padding and is not counted: -5 with D3 gives -005.
      if (d.negative) digits.insert(digits.begin(), '-');
      return digits;
    }
    case 'F':
    case 'f': return Fixed(ToDecimal(a), count < 0 ? 2 : count, false);
    case 'N':
    case 'n': return Fixed(ToDecimal(a), count < 0 ? 2 : count, true);
    case 'P':
    case 'p': {
      Decimal d = ToDecimal(a);
      // Multiplies by 100 by moving the point: 0.256 with P1 gives "25.6 %".
      if (!IsZero(d)) d.intDigits += 2;
      return Fixed(d, count < 0 ? 2 : count, false) + " %";
    }
    case 'X':
    case 'x': {
      if (!IsIntegral(a)) return General(a);
      // Negative numbers show their 64-bit two's complement, so -1 becomes sixteen F digits.
      const uint64_t v = a.kind() == FormatArg::Kind::Integer ? static_cast<uint64_t>(a.integer()) : a.unsignedValue();
      char buf[32];
      auto res = std::to_chars(buf, buf + sizeof buf, v, 16);
      std::string s(buf, res.ptr);
      if (letter == 'X') {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      while (static_cast<int>(s.size()) < count) s.insert(s.begin(), '0');
      return s;
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r': return General(a);
    default: return Custom(a, spec);
  }
}

std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;  // most displays fit the string's own room: no reserve
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A doubled brace stands for one, and a lone closing brace is accepted as text.
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') ++i;
      out.push_back('}');
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    // The first closing brace ends the placeholder, even inside quotes. The first colon starts the
    // spec, so later colons belong to the pattern.
    const size_t close = format.find('}', i);
    const std::string_view body =
        close == std::string_view::npos ? format.substr(i + 1) : format.substr(i + 1, close - i - 1);
    const size_t colon = body.find(':');
    const std::string_view head = body.substr(0, colon);
    const std::string_view spec = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
    const size_t comma = head.find(',');
    int index = -1, width = 0;
    bool ok = close != std::string_view::npos && ParseCount(head.substr(0, comma), index);
    if (ok && comma != std::string_view::npos) {
      std::string_view w = head.substr(comma + 1);
      while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
      // A minus sign means left-aligned: 2.5 under {0,6:F1} gets three spaces in front, under
      // {0,-6:F1} three behind.
      const bool left = !w.empty() && w.front() == '-';
      if (left) w.remove_prefix(1);
      ok = ParseCount(w, width);
      if (left) width = -width;
    }
    if (!ok || index >= static_cast<int>(args.size())) {
      const std::string_view raw = close == std::string_view::npos ? format.substr(i) : format.substr(i, close - i + 1);
      Log::Error("FormatText: bad placeholder " + std::string(raw) + " in \"" + std::string(format) + "\"");
      out += raw;
      // With no closing brace, the raw text already holds the rest of the format.
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    std::string value = FormatValue(args[static_cast<size_t>(index)], spec);
    // Width is a minimum counted in bytes; longer values are never cut.
    const size_t pad = static_cast<size_t>(std::abs(width));
    if (value.size() < pad) {
      if (width > 0) value.insert(0, pad - value.size(), ' ');
      else value.append(pad - value.size(), ' ');
    }
    out += value;
    i = close;
  }
  return out;
}

}  // namespace engine
