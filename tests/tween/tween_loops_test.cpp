// Loops: values at the loop ends for each loop type, endless loops, and
// frames long enough to cross several loop ends.

#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace {

using engine::LoopType;

class TweenLoops : public TweenFixture {};

TEST_F(TweenLoops, ValuesAtLoopEnds) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    // Value at 0.5, 1.0 (first loop end), 1.5, 2.0, 2.75 and at the end.
    float at[6];
  };
  const Case cases[] = {
      {"restart", LoopType::Restart, 3, {5, 0, 5, 0, 7.5f, 10}},
      {"yoyo", LoopType::Yoyo, 3, {5, 10, 5, 0, 7.5f, 10}},
      {"yoyo even", LoopType::Yoyo, 4, {5, 10, 5, 0, 7.5f, 0}},
      {"incremental", LoopType::Incremental, 3, {5, 10, 15, 20, 27.5f, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    int steps = 0, completes = 0;
    engine::Tween t = TweenValue(10.0f, 1.0f)
                          .SetLoops(c.loops, c.type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completes; });
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[0]);
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[1]);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[2]);
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[3]);
    Steps(3, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[4]);
    EXPECT_EQ(completes, 0);
    Steps(4 * c.loops, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[5]);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenLoops, AnEndlessLoopNeverCompletes) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
    SCOPED_TRACE(static_cast<int>(type));
    value = 0.0f;
    int steps = 0, completes = 0;
    engine::Tween t = TweenValue(1.0f, 0.5f)
                          .SetLoops(-1, type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completes; });
    Steps(40, 0.25);
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsActive());
    // Complete on an endless loop stops at the end of the current loop and
    // still says nothing about completion.
    Step(0.125);
    t.Complete();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(value, type == LoopType::Incremental ? 21.0f : 1.0f);
  }
}

TEST_F(TweenLoops, OneLongFrameCrossesEveryLoopEndInIt) {
  int steps = 0, completes = 0;
  TweenValue(1.0f, 0.125f)
      .SetLoops(4, LoopType::Incremental)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  Step(0.3125);
  EXPECT_EQ(steps, 2);
  EXPECT_FLOAT_EQ(value, 2.5f);
  Step(0.25);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(value, 4.0f);
}

TEST_F(TweenLoops, DelayComesOnceBeforeTheFirstLoop) {
  TweenValue(10.0f, 0.5f).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo);
  Step(0.25);
  EXPECT_EQ(sets, 0);
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(value, 5.0f);
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(value, 5.0f);  // on the way back, with no second delay
  Step(0.25);
  EXPECT_EQ(value, 0.0f);
}

}  // namespace
