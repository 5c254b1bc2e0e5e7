#pragma once
// Random numbers. `Random` is a small seeded generator (xoshiro128**), the
// same sequence on every machine for the same seed. `Random::Global()` is the
// engine's shared source; one call to `SeedAll` makes a whole run repeatable,
// including the generators that game code seeds "from the clock" through
// `NewSeed()`.

#include <cstdint>

namespace engine {

struct UnitVector3 {
  float x, y, z;
};

class Random {
public:
  explicit Random(uint64_t seed = 0x5eed);

  void Seed(uint64_t seed);
  uint32_t NextU32();

  // Integer in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1], both ends included.
  float Value();
  // A uniformly distributed point on the unit sphere.
  UnitVector3 OnUnitSphere();

  // The engine's shared source.
  static Random& Global();
  // Reseeds the shared source and the stream behind NewSeed().
  static void SeedAll(uint64_t seed);
  // A seed for a new generator: drawn from the seed stream after SeedAll,
  // otherwise from the clock.
  static uint64_t NewSeed();
  static bool IsSeeded();
  // How many times SeedAll ran in this process: a generator kept across
  // engines, seeded from NewSeed(), draws its seed again when this moved on.
  static uint64_t Seedings();

private:
  uint32_t s_[4];
};

}  // namespace engine
