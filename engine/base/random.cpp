/*
 * Generates pseudo-random numbers from 128 bits of state and keeps two process-wide generators.
 * SplitMix stretches a seed into that state, and NextU32 supplies the bits that the other draws
 * turn into integers, floats and directions. Both shared generators start from the clock until
 * SeedAll reseeds them. From then on NewSeed draws from the second one, so asking for seeds does
 * not shift the sequence of the shared source.
 */
#include "engine/base/random.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// `k` must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

struct GlobalState {
  Random source{ClockSeed()};
  Random seeds{ClockSeed() ^ 0xA5A5A5A5ull};
  bool seeded = false;
  uint64_t seedings = 0;
};

GlobalState& Globals() {
  static GlobalState g;
  return g;
}

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  uint64_t st = seed;
  uint64_t a = SplitMix(st);
  uint64_t b = SplitMix(st);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would only ever produce zeros, so one bit is forced on.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
  // The result comes from the state before this step; the lines below prepare the next draw.
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first because the difference can overflow an int: the full int range gives a span of
  // 4294967295.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Lemire's multiply-shift with rejection: unbiased for every span.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  // Only a low half below the span can be biased, so the costly modulo is mostly skipped. For a
  // span of 6 the threshold is 4, and products whose low half is 0 to 3 are drawn again.
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  // The high half is already in 0 to span - 1, so adding `min` stays below `maxExclusive`.
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

UnitVector3 Random::OnUnitSphere() {
  // Equal slices of height cover equal areas of a sphere, so a uniform z with a uniform angle
  // favours no region.
  const float z = Range(-1.0f, 1.0f);
  const float angle = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Random& Random::Global() { return Globals().source; }

void Random::SeedAll(uint64_t seed) {
  GlobalState& g = Globals();
  g.source.Seed(seed);
  // The constant gives the seed stream a different start, so it does not repeat the shared source.
  g.seeds.Seed(seed ^ 0xC0FFEEull);
  g.seeded = true;
  ++g.seedings;
}

uint64_t Random::NewSeed() {
  GlobalState& g = Globals();
  if (g.seeded) return (static_cast<uint64_t>(g.seeds.NextU32()) << 32) | g.seeds.NextU32();
  return ClockSeed();
}

bool Random::IsSeeded() { return Globals().seeded; }

uint64_t Random::Seedings() { return Globals().seedings; }

}  // namespace engine
