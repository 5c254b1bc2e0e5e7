// The number patterns the displays use, with the invariant culture.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/log.h"
#include "engine/ui/text_format.h"

namespace {

using engine::FormatText;

// Each row holds an already formatted string and the text it must equal. The loop uses EXPECT_EQ,
// so a wrong row does not hide the rows after it.
TEST(TextFormatTest, PatternsTheDisplaysUse) {
  struct Case {
    // FormatText runs while the array is being built, so all rows are formatted before the first
    // one is compared.
    std::string got, want;
  };
  // D2 gives the least number of digits without counting the minus sign, so -5 becomes "-05" and
  // 123 keeps all three. As a float, 2.675 lies slightly below 2.675; rounding its shortest
  // decimal form gives "2.68" where the exact binary value would give "2.67". A negative that
  // rounds to zero loses its sign. The smallest long long is spelled as a subtraction because its
  // magnitude does not fit the type.
  const Case cases[] = {
      // Timers and counters.
      {FormatText("{0:D2}", 7), "07"},
      {FormatText("{0:D2}", 15), "15"},
      {FormatText("{0:D2}", 123), "123"},
      {FormatText("{0:D2}", -5), "-05"},
      {FormatText("{0:D1}:{1:D2}", 3, 5), "3:05"},
      {FormatText("{0:00}:{1:00}", 4, 9), "04:09"},
      {FormatText("{0:000000}", 1234), "001234"},
      {FormatText("{0:000000}", 12345678), "12345678"},
      {FormatText("{0:000000}", 0), "000000"},
      // Fractions, rounded half away from zero on the shortest decimal form.
      {FormatText("{0:0.0}", 2.25f), "2.3"},
      {FormatText("{0:0.0}", -2.25f), "-2.3"},
      {FormatText("{0:0.0}", 0.04f), "0.0"},
      {FormatText("{0:0.0}", -0.04f), "0.0"},
      {FormatText("{0:0.0}", 9.96), "10.0"},
      {FormatText("{0:0.00}", 2.675f), "2.68"},
      {FormatText("{0:0.0}", 3), "3.0"},
      {FormatText("{0:0.0}%", 57.25f), "57.3%"},
      {FormatText("{0:0}%", 99.5f), "100%"},
      {FormatText("{0:#.##}", 1.5), "1.5"},
      {FormatText("{0:#.##}", 1.0), "1"},
      {FormatText("{0:0.##}", 0.125), "0.13"},
      {FormatText("{0:#,0}", 1234567), "1,234,567"},
      {FormatText("{0:0%}", 0.57f), "57%"},
      {FormatText("{0:'x'0}", 5), "x5"},
      // Standard formats.
      {FormatText("{0:F2}", 3.14159), "3.14"},
      {FormatText("{0:F0}", 2.5), "3"},
      {FormatText("{0:N0}", 1234567.8), "1,234,568"},
      {FormatText("{0:N2}", 1234.5f), "1,234.50"},
      {FormatText("{0:P1}", 0.5f), "50.0 %"},
      {FormatText("{0:X4}", 255), "00FF"},
      // Plain values.
      {FormatText("{0}", 42), "42"},
      {FormatText("{0}", 2.5), "2.5"},
      {FormatText("{0}", 0.1f), "0.1"},
      {FormatText("{0}", 1e-5), "1E-05"},
      {FormatText("{0}", 0.0001), "0.0001"},
      {FormatText("{0}", 1e20f), "1E+20"},
      {FormatText("{0}", 123456.0f), "123456"},
      {FormatText("{0}", true), "True"},
      {FormatText("Stage {0} Completed", 3), "Stage 3 Completed"},
      {FormatText("{0} of {1} {2}", 2, 5, "Meters"), "2 of 5 Meters"},
      {FormatText("{1}{0}", "a", std::string("b")), "ba"},
      {FormatText("{0,5}|{0,-5}|", 42), "   42|42   |"},
      {FormatText("{{{0}}}", 1), "{1}"},
      {FormatText("{0}", std::numeric_limits<double>::infinity()), "Infinity"},
      {FormatText("{0:0.0}", std::nan("")), "NaN"},
      {FormatText("{0:D2}", static_cast<long long>(-9223372036854775807LL - 1)), "-9223372036854775808"},
      {FormatText("{0:D3}", 7u), "007"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormatTest, MalformedPlaceholdersAreLoggedAndLeftAsTheyStand) {
  // The capture has to exist before the first bad call, since the count below covers all three.
  engine::LogCapture cap;
  // With one argument only index 0 exists, so "{1}" stays in the text as written.
  EXPECT_EQ(FormatText("{1}", 5), "{1}");
  EXPECT_EQ(FormatText("time {0", 5), "time {0");
  EXPECT_EQ(FormatText("{x}"), "{x}");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 3);
  // D is for whole numbers; a real value is rounded, with a complaint.
  cap.Clear();
  EXPECT_EQ(FormatText("{0:D2}", 7.6f), "08");
  // The value still prints: 7.6 rounds to 8 and is padded to "08". Because the capture was cleared
  // first, this message can only come from that call.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "D2 needs a whole number"));
}

}  // namespace
