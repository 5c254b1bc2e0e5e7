#pragma once
// Utils: the unit factors shared by the run code (speeds are configured in
// km/h, distances shown to the player are "car metres") and list shuffling.

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/random.h"

struct Utils {
  static constexpr float ToKmh = 3.6f;                // m/s -> km/h
  static constexpr float ToMetersPerSecs = 0.2777778f;  // km/h -> m/s (1 / 3.6)
  static constexpr float ToCarMeters = 0.6666667f;      // world distance -> metres shown (2/3)
  static constexpr float ToRealMeters = 1.5f;           // metres shown -> world distance

  // Overrides where the game looks for its data; empty means the default.
  static inline std::string forcedDataPath;

  // In-place forward shuffle with the engine's shared random source: for each
  // position i but the last, swap in an item drawn uniformly from [i, count).
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(list, engine::Random::Global());
  }

  // The same with a caller-owned generator, for repeatable sequences.
  template <typename T>
  static void Shuffle(std::span<T> items, engine::Random& random) {
    ShuffleRange(items, random);
  }
  template <typename T>
  static void Shuffle(std::vector<T>& items, engine::Random& random) {
    ShuffleRange(items, random);
  }
  template <typename T, std::size_t N>
  static void Shuffle(T (&items)[N], engine::Random& random) {
    ShuffleRange(items, random);
  }

 private:
  template <typename Range>
  static void ShuffleRange(Range& items, engine::Random& random) {
    const int count = static_cast<int>(std::size(items));
    // Counting in int keeps "count - 2" from wrapping for 0 or 1 items.
    for (int i = 0; i <= count - 2; ++i) {
      const int j = random.Range(i, count);
      if (j != i) {
        using std::swap;
        swap(items[i], items[j]);
      }
    }
  }
};
