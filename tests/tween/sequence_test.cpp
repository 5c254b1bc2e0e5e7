// Sequences: placement (append with the tween's own delay, join, insert,
// prepend, intervals, callbacks), looping, nesting and building rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tween_fixture.h"

namespace {

using engine::LoopType;
using engine::Tweens;

// Plays sequences over two floats and a text log in quarter-second steps, and checks values at
// times that can be worked out by hand. Tweens read their start through a getter and write through
// a setter, so an entry picks up what an earlier one on the same float left. Callbacks add to the
// log or to counters, which shows their order and any repeats.
class Sequences : public TweenFixture {
protected:
  float other = 0.0f;
  engine::Tween TweenOther(float end, float duration) {
    return Tweens::To([this] { return other; }, [this](float v) { other = v; }, end, duration);
  }
  std::string log;
  // The callback keeps the pointer, not a copy of the text, so the text must outlive the sequence;
  // the string literals passed here do. Each run appends again, so a callback fired twice shows as
  // a doubled letter.
  std::function<void()> Note(const char* text) {
    return [this, text] { log += text; };
  }
};

TEST_F(Sequences, AppendedTweensRunInTurnAfterTheirOwnDelays) {
  // As a path follower builds it: leg i waits i x 0.5 s, then moves.
  engine::TweenSequence s = Tweens::Sequence()
                                .Append(TweenValue(10.0f, 0.5f))
                                .Append(TweenValue(20.0f, 0.5f).SetDelay(0.5f))
                                .Append(TweenValue(30.0f, 0.5f).SetDelay(1.0f))
                                .OnComplete(Note("done"));
  // Each append starts where the previous entry ends, and its own delay adds to the length: 0.5 +
  // (0.5 + 0.5) + (1.0 + 0.5) = 3.0. The moves therefore run from 0 to 0.5, 1.0 to 1.5 and 2.5 to
  // 3.0.
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 5.0f);
  Steps(2, 0.25);  // 0.75: second leg waiting
  EXPECT_FLOAT_EQ(value, 10.0f);
  // The writes came at 0.25 and 0.5; a waiting leg writes nothing.
  EXPECT_EQ(sets, 2);
  Steps(2, 0.25);  // 1.25: second leg half way, starting from the first's end
  EXPECT_FLOAT_EQ(value, 15.0f);
  Steps(6, 0.25);  // 2.75: third leg half way
  EXPECT_FLOAT_EQ(value, 25.0f);
  EXPECT_EQ(log, "");
  Step(0.25);
  EXPECT_EQ(value, 30.0f);
  EXPECT_EQ(log, "done");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, JoinIntervalCallbackInsertAndPrepend) {
  engine::TweenSequence s = Tweens::Sequence()
                                .Append(TweenValue(10.0f, 1.0f))   // 0.5 .. 1.5 after the prepend
                                .Join(TweenOther(4.0f, 0.5f))      // alongside it
                                .AppendInterval(0.5f)              // 1.5 .. 2.0
                                .AppendCallback(Note("a"))         // 2.0
                                .Append(TweenValue(0.0f, 0.5f))    // 2.0 .. 2.5
                                .InsertCallback(0.25f, Note("i"))  // 0.75 after the prepend
                                .Prepend(TweenOther(-2.0f, 0.5f));  // 0 .. 0.5
  // The join shares its start with the append before it and ends sooner, so it adds no length: 0.5
  // prepended + 1.0 + 0.5 interval + 0.5 = 2.5.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Step(0.25);
  EXPECT_FLOAT_EQ(other, -1.0f);
  EXPECT_EQ(value, 0.0f);
  Steps(2, 0.25);  // 0.75
  EXPECT_FLOAT_EQ(value, 2.5f);
  // The joined tween reads its start only when it begins at 0.5, finding the -2 the prepended one
  // left, so half way to 4 is 1.
  EXPECT_FLOAT_EQ(other, -2.0f + 6.0f * 0.5f);
  EXPECT_EQ(log, "i");
  Steps(3, 0.25);  // 1.5
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(other, 4.0f);
  Step(0.25);  // 1.75: the interval
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(log, "i");
  Step(0.25);  // 2.0
  EXPECT_EQ(log, "ia");
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 5.0f);
  // The first step reaches the end at 2.5; the other two go past it to show that no callback fires
  // again.
  Steps(3, 0.25);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(log, "ia");
}

TEST_F(Sequences, LoopingSequences) {
  struct Case {
    const char* name;
    LoopType type;
    // One pass lasts 2 s, so 2.5 is half a second into the second pass: 5 when it restarts, 15
    // when it runs back from 20.
    float at[5];  // at 0.5, 1.0, 1.5, 2.5 and at the end (two loops)
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"restart", LoopType::Restart, {5, 10, 15, 5, 20}, {"S0", "E0", "S1", "E1"}},
      // Yoyo runs the timeline back, passing the start callback on its way.
      {"yoyo", LoopType::Yoyo, {5, 10, 15, 15, 0}, {"S0", "E0", "S1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    int loop = 0, completes = 0;
    std::vector<std::string> calls;
    // The loop number is read when the callback fires, so E0 and the yoyo's S1 show that callbacks
    // at the end of a pass run before OnStepComplete counts it. The lambdas refer to locals of
    // this iteration, so the sequence has to finish within it: 18 steps give 4.5 s for a length of
    // 4 s.
    auto note = [&](std::string name) { return [&, name] { calls.push_back(name + std::to_string(loop)); }; };
    Tweens::Sequence()
        .AppendCallback(note("S"))
        .Append(TweenValue(10.0f, 1.0f))
        .Append(TweenValue(20.0f, 1.0f))
        .AppendCallback(note("E"))
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++loop; })
        .OnComplete([&] { ++completes; });
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[0]);
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[1]);
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[2]);
    Steps(4, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[3]);
    EXPECT_EQ(completes, 0);
    Steps(8, 0.25);
    EXPECT_FLOAT_EQ(value, c.at[4]);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(loop, 2);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(Sequences, YoyoRunsBackThroughAnEntrysDelay) {
  Tweens::Sequence().Append(TweenValue(10.0f, 1.0f).SetDelay(0.5f)).SetLoops(2, LoopType::Yoyo);
  // A start read too early would be 3 and spoil the later checks.
  value = 3.0f;
  Step(0.25);
  EXPECT_EQ(sets, 0);
  value = 0.0f;  // read when the entry starts, after its delay
  Steps(5, 0.25);
  EXPECT_EQ(value, 10.0f);
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(value, 5.0f);
  Steps(2, 0.25);
  EXPECT_EQ(value, 0.0f);
  // Moved off 0 so that the next check can tell a fresh write of the start from no write at all.
  value = 7.0f;
  Step(0.25);  // back inside the entry's delay: it shows its start
  EXPECT_EQ(value, 0.0f);
  Step(0.25);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(service().ActiveCount(), 0);
}

TEST_F(Sequences, RestartRewindsEverythingAndPlaysItAgain) {
  engine::TweenSequence s = Tweens::Sequence()
                                .AppendCallback(Note("s"))
                                .Append(TweenValue(10.0f, 1.0f))
                                .Join(TweenOther(1.0f, 0.5f))
                                .Append(TweenValue(20.0f, 1.0f));
  Steps(6, 0.25);
  EXPECT_FLOAT_EQ(value, 15.0f);
  s.Restart();
  // Both entries write value, the first starting at 0 and the second at 10, so the first's start
  // has to be written last. Restart does this at once, with no step in between.
  EXPECT_EQ(value, 0.0f);  // the first entry's start wins over the second's
  EXPECT_EQ(other, 0.0f);
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(log, "ss");
  Steps(7, 0.25);
  EXPECT_EQ(value, 20.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, AnEndlessPulseOnRealTimeKeepsGoingWhileTheGameIsPaused) {
  int completes = 0;
  engine::TweenSequence pulse = Tweens::Sequence()
                                    .Append(TweenValue(2.0f, 0.5f))
                                    .Append(TweenValue(1.0f, 0.5f))
                                    .SetLoops(-1, LoopType::Restart)
                                    .SetUpdate(true)
                                    .OnComplete([&] { ++completes; });
  // Set before the first step, when the entry reads its start: the pulse goes from 1 to 2 and
  // back, so restarting makes no jump.
  value = 1.0f;
  engine::Time::SetTimeScale(0.0f);
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 1.5f);
  Steps(3, 0.25);
  EXPECT_FLOAT_EQ(value, 1.0f);
  // 40 steps are 10 s, ten whole passes of 1 s, so the value is back at 1.
  Steps(40, 0.25);
  EXPECT_FLOAT_EQ(value, 1.0f);
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 1.5f);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(pulse.IsActive());
}

TEST_F(Sequences, TheSequenceAloneDrivesWhatIsInIt) {
  // The inner tween's own clock settings do not apply inside a sequence.
  int innerStarts = 0, innerCompletes = 0;
  Tweens::Sequence().SetDelay(0.5f).Append(TweenValue(10.0f, 1.0f)
                                                .SetUpdate(true)
                                                .SetTimeScale(4.0f)
                                                .OnStart([&] { ++innerStarts; })
                                                .OnComplete([&] { ++innerCompletes; }));
  // The inner tween asked for real time, which would run on at scale 0; the lack of writes shows
  // that it follows the sequence's scaled clock.
  engine::Time::SetTimeScale(0.0f);
  Steps(4, 0.25);
  EXPECT_EQ(sets, 0);
  engine::Time::SetTimeScale(1.0f);
  Steps(3, 0.25);  // 0.25 into the tween, after the sequence's delay
  // At its own scale of 4 the tween would be done by now; at the sequence's pace it is a quarter
  // of the way.
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(innerStarts, 1);
  Steps(3, 0.25);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(innerCompletes, 1);
  EXPECT_EQ(service().ActiveCount(), 0);

  // A sequence inside a sequence.
  value = 0.0f;
  engine::TweenSequence inner = Tweens::Sequence().Append(TweenValue(1.0f, 0.5f)).Append(TweenValue(2.0f, 0.5f));
  Tweens::Sequence().Append(TweenValue(-1.0f, 0.5f)).Append(inner);
  // The outer entry takes value to -1 by 0.5, then the inner legs run from -1 to 1 and from 1 to
  // 2. At 0.75 the first of them is half way, at 0.
  Steps(3, 0.25);
  EXPECT_FLOAT_EQ(value, 0.0f);
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(value, 1.5f);
  EXPECT_TRUE(inner.IsActive());
  inner.Complete();  // driven by its sequence: refused
  inner.Pause();
  EXPECT_TRUE(inner.IsPlaying());
  // The outer sequence ends a quarter second from here; a pause that took hold would leave value
  // short of 2.
  Steps(2, 0.25);
  EXPECT_EQ(value, 2.0f);
}

TEST_F(Sequences, EmptySequenceCompletesAtOnceAndTouchesNothing) {
  int completes = 0;
  engine::TweenSequence s = Tweens::Sequence().OnComplete([&] { ++completes; });
  EXPECT_EQ(s.Duration(), 0.0f);
  Step(0.25);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(sets, 0);
}

TEST_F(Sequences, CompleteRunsWhatIsLeft) {
  int completes = 0;
  engine::TweenSequence s = Tweens::Sequence()
                                .Append(TweenValue(10.0f, 1.0f))
                                .AppendCallback(Note("a"))
                                .Append(TweenOther(5.0f, 1.0f))
                                .OnComplete([&] { ++completes; });
  Step(0.25);
  // Reaches the end inside the call, with no further step: the running tween jumps to 10, the
  // callback fires, and the tween that has not begun still lands on 5.
  s.Complete();
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(other, 5.0f);
  EXPECT_EQ(log, "a");
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, BuildingRules) {
  engine::LogCapture capture;
  // A tween that has played on its own stays on its own.
  engine::Tween playing = TweenValue(10.0f, 1.0f);
  Step(0.25);
  // The append is refused, so the sequence stays empty and the tween carries on alone: 2.5 after
  // the first step, 5 after the second.
  engine::TweenSequence s = Tweens::Sequence().Append(playing);
  EXPECT_EQ(s.Duration(), 0.0f);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "before it has played"));
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 5.0f);

  // One sequence per tween; an endless loop inside plays once.
  engine::Tween endless = TweenOther(1.0f, 0.5f).SetLoops(-1);
  // An endless loop has no finite length to add, so one pass of 0.5 s counts. The second append
  // finds the tween already taken and adds nothing.
  engine::TweenSequence a = Tweens::Sequence().Append(endless);
  engine::TweenSequence b = Tweens::Sequence().Append(endless);
  EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
  EXPECT_EQ(b.Duration(), 0.0f);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "plays once"));

  // Entries come before the sequence plays.
  Step(0.25);
  engine::Tween late = TweenOther(2.0f, 1.0f);
  a.Append(late);
  EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "before it plays"));
  EXPECT_TRUE(late.IsActive());  // refused, so it plays on its own
  // This tween writes other too, so left running it would disturb the final check on the value a
  // leaves.
  late.Kill();
  Step(0.25);
  EXPECT_EQ(other, 1.0f);
  EXPECT_FALSE(a.IsActive());
}

}  // namespace
