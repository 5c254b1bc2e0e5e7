// Shakes: back exactly where they started, within their strength, fading
// out, and the same path for the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "tween_fixture.h"

namespace {

using engine::Tweens;
using engine::Vector2;

class Shakes : public TweenFixture {
protected:
  Vector2 anchor{100.0f, 50.0f};

  // Offsets from the start, one per frame, of an anchor shake.
  std::vector<Vector2> Run(float duration, float strength, engine::ShakeOptions options = {}) {
    const Vector2 origin = anchor;
    std::vector<Vector2> offsets;
    Tweens::Shake([this] { return anchor; }, [this](Vector2 v) { anchor = v; }, duration, strength, options)
        .OnUpdate([&] { offsets.push_back(anchor - origin); });
    Steps(static_cast<int>(std::lround(duration / 0.03125f)) + 2, 0.03125);
    return offsets;
  }
  static float MaxReach(const std::vector<Vector2>& v, size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, v[i].magnitude());
    return m;
  }
};

TEST_F(Shakes, EndsWhereItStartedAndStaysWithinStrength) {
  const Vector2 origin = anchor;
  const std::vector<Vector2> offsets = Run(1.0f, 8.0f);
  ASSERT_EQ(offsets.size(), 32u);
  EXPECT_EQ(anchor, origin);
  EXPECT_GT(MaxReach(offsets, 0, offsets.size()), 4.0f);
  for (const Vector2& o : offsets) EXPECT_LE(o.magnitude(), 8.0f + 1e-3f);
  // Fading: the last quarter reaches less than the first.
  EXPECT_LT(MaxReach(offsets, 24, 32), MaxReach(offsets, 0, 8) * 0.5f);

  // Without fading it keeps its reach to the end, and still ends at the start.
  const std::vector<Vector2> steady = Run(1.0f, 8.0f, {10, 90.0f, false});
  EXPECT_GT(MaxReach(steady, 24, 31), 6.0f);
  EXPECT_EQ(anchor, origin);
}

TEST_F(Shakes, TheSeedFixesThePath) {
  engine::Random::SeedAll(7);
  const std::vector<Vector2> a = Run(0.5f, 5.0f);
  engine::Random::SeedAll(7);
  const std::vector<Vector2> b = Run(0.5f, 5.0f);
  engine::Random::SeedAll(8);
  const std::vector<Vector2> c = Run(0.5f, 5.0f);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(Shakes, NoRandomnessShakesAlongOneLine) {
  const std::vector<Vector2> offsets = Run(1.0f, 5.0f, {10, 0.0f, true});
  const Vector2 first = offsets[1];
  ASSERT_GT(first.magnitude(), 0.1f);
  for (const Vector2& o : offsets) EXPECT_NEAR(first.x * o.y - first.y * o.x, 0.0f, 1e-2f);
}

TEST_F(Shakes, ShakePositionMovesTheLocalPositionAndPutsItBack) {
  engine::GameObject* parent = engine().CreateObject("camera rig");
  parent->transform().SetPosition(Vector3G(0, 10, 0));
  engine::GameObject* camera = engine().CreateObject("camera", parent);
  camera->transform().SetLocalPosition(Vector3G(1, 2, 3));
  float reach = 0.0f;
  engine::Tween shake = Tweens::ShakePosition(camera->transform(), 0.5f, Vector3G(1, 2, 0)).OnUpdate([&] {
    const Vector3G d = camera->transform().localPosition() - Vector3G(1, 2, 3);
    reach = std::max(reach, d.magnitude());
    EXPECT_EQ(d.z, 0.0f);  // no strength on z
  });
  Steps(24, 0.03125);
  EXPECT_GT(reach, 0.3f);
  EXPECT_EQ(camera->transform().localPosition(), Vector3G(1, 2, 3));
  EXPECT_FALSE(shake.IsActive());
  // It belongs to the object.
  Tweens::ShakePosition(camera->transform(), 0.5f, 1.0f);
  EXPECT_EQ(Tweens::Kill(camera), 1);
}

}  // namespace
