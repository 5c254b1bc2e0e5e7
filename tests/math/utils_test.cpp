/*
 * Checks that Utils::Shuffle keeps every element, repeats its order for a given seed and favours
 * no order. The overloads for vectors, arrays and spans are run from equal seeds and must agree,
 * and the form without a generator is compared with a local one. Drawing advances a generator, so
 * each shuffle being compared gets its own freshly seeded one.
 */
#include "math/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "engine/base/random.h"

namespace {

std::vector<int> Iota(int n) {
  std::vector<int> v(n);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

TEST(UtilsShuffle, IsAPermutationAndRepeatableForASeed) {
  for (int n : {0, 1, 2, 5, 50}) {
    SCOPED_TRACE(n);
    std::vector<int> a = Iota(n), b = Iota(n);
    engine::Random ra(42), rb(42);
    Utils::Shuffle(a, ra);
    Utils::Shuffle(b, rb);
    EXPECT_EQ(a, b);
    // Sorting a copy must give back 0 to n-1, which shows that nothing was lost or duplicated.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(n));
  }
  std::vector<int> a = Iota(50), b = Iota(50);
  engine::Random ra(1), rb(2);
  Utils::Shuffle(a, ra);
  Utils::Shuffle(b, rb);
  EXPECT_NE(a, b);
  EXPECT_NE(a, Iota(50));
}

TEST(UtilsShuffle, ListFormDrawsFromTheEngineSource) {
  std::vector<std::string> fromGlobal = {"a", "b", "c", "d", "e", "f", "g"};
  std::vector<std::string> fromLocal = fromGlobal;
  // Seed right before the shuffle: any other draw from the engine source in between would shift
  // the sequence away from that of the local generator.
  engine::Random::SeedAll(777);
  Utils::Shuffle(fromGlobal);
  engine::Random local(777);
  Utils::Shuffle(fromLocal, local);
  EXPECT_EQ(fromGlobal, fromLocal);
}

TEST(UtilsShuffle, ArrayAndSpanFormsMatchTheVectorForm) {
  std::vector<int> v = Iota(8);
  int array[8];
  std::copy(v.begin(), v.end(), array);
  std::array<int, 8> std_array;
  std::copy(v.begin(), v.end(), std_array.begin());
  engine::Random r1(5), r2(5), r3(5);
  Utils::Shuffle(v, r1);
  Utils::Shuffle(array, r2);
  Utils::Shuffle(std::span<int>(std_array), r3);
  EXPECT_TRUE(std::equal(v.begin(), v.end(), array));
  EXPECT_TRUE(std::equal(v.begin(), v.end(), std_array.begin()));
}

TEST(UtilsShuffle, EveryOrderIsEquallyLikely) {
  // Drawing j from [i, count) gives each of the 3! orders 1/6 of the time;
  // the usual slips (j from [0, count), or never swapping with the last item)
  // skew this badly or leave some orders out.
  engine::Random random(2024);
  std::map<std::vector<int>, int> seen;
  const int trials = 6000;
  for (int i = 0; i < trials; ++i) {
    std::vector<int> v = Iota(3);
    Utils::Shuffle(v, random);
    ++seen[v];
  }
  // With 6000 trials each order is expected 1000 times, with a standard deviation of about 29, so
  // the limits of 850 and 1150 lie about five deviations out.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

}  // namespace
