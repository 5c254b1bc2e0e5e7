// Ending tweens: by target, id or all, with and without completion; targets
// destroyed under a running tween; callbacks that kill or start tweens while
// the service is walking its list; handles that outlive their tweens.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component_decl.h"
#include "tween_fixture.h"

namespace {

using engine::Tweens;

class Lamp : public engine::Component {
  ENGINE_COMPONENT(Lamp)
public:
  float glow = 0.0f;
  int sets = 0;
};
ENGINE_DEFINE_COMPONENT(Lamp)
void Lamp::Declare(engine::ComponentDecl<Lamp>&) {}

class TweenKills : public TweenFixture {
protected:
  // A tween of the lamp's glow bound to the lamp, as widget fades are.
  engine::Tween Glow(Lamp* lamp, float end, float duration) {
    return Tweens::To(
        lamp, [lamp] { return lamp->glow; },
        [lamp](float v) {
          lamp->glow = v;
          ++lamp->sets;
        },
        end, duration);
  }
};

TEST_F(TweenKills, KillByTargetEndsOnlyThatTargetsTweensWithoutCompleting) {
  engine::GameObject* door = engine().CreateObject("door");
  engine::GameObject* sign = engine().CreateObject("sign");
  Lamp* lamp = door->AddComponent<Lamp>();
  int completes = 0;
  auto count = [&] { ++completes; };
  Tweens::LocalMoveY(door->transform(), 4.0f, 1.0f).OnComplete(count);
  Glow(lamp, 1.0f, 1.0f).OnComplete(count);  // a component of the door
  engine::TweenSequence pulse =
      Tweens::Sequence().AppendInterval(0.5f).Append(Tweens::ScaleY(door->transform(), 2.0f, 1.0f));
  engine::Tween other = Tweens::LocalMoveY(sign->transform(), 4.0f, 1.0f).OnComplete(count);
  Step(0.25);
  EXPECT_TRUE(Tweens::IsTweening(door));

  EXPECT_EQ(Tweens::Kill(door), 3);
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(door));
  Steps(6, 0.25);
  EXPECT_FLOAT_EQ(door->transform().localPosition().y, 1.0f);  // left where it was
  EXPECT_FLOAT_EQ(lamp->glow, 0.25f);
  EXPECT_EQ(door->transform().localScale().y, 1.0f);
  EXPECT_EQ(sign->transform().localPosition().y, 4.0f);
  EXPECT_EQ(completes, 1);  // the sign's
  EXPECT_FALSE(other.IsActive());

  // Killing a component's tweens leaves the object's own.
  Tweens::LocalMoveX(door->transform(), 1.0f, 1.0f);
  Glow(lamp, 0.0f, 1.0f);
  EXPECT_EQ(Tweens::Kill(lamp), 1);
  EXPECT_TRUE(Tweens::IsTweening(door));
}

TEST_F(TweenKills, KillWithCompleteJumpsToTheEnd) {
  int completes = 0;
  engine::GameObject* door = engine().CreateObject("door");
  Tweens::LocalMoveY(door->transform(), 4.0f, 1.0f).OnComplete([&] { ++completes; });
  TweenValue(3.0f, 1.0f).SetId("fill").OnComplete([&] { ++completes; });
  engine::Tween keep = TweenValue(3.0f, 1.0f).SetId("other");
  Step(0.25);
  EXPECT_EQ(Tweens::Kill(door, true), 1);
  EXPECT_EQ(door->transform().localPosition().y, 4.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::Kill("fill", true), 1);
  EXPECT_EQ(completes, 2);
  EXPECT_TRUE(keep.IsActive());
  EXPECT_EQ(Tweens::Kill("nothing"), 0);
  engine::TweenSequence s = Tweens::Sequence().Append(TweenValue(0.0f, 1.0f).SetId("jet"));
  EXPECT_EQ(Tweens::Kill("jet"), 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenKills, KillAllEndsEverythingAndRunsNoCompletion) {
  int completes = 0;
  for (int i = 0; i < 3; ++i) TweenValue(1.0f, 1.0f).OnComplete([&] { ++completes; });
  Tweens::Sequence().Append(TweenValue(2.0f, 1.0f)).OnComplete([&] { ++completes; });
  Tweens::DelayedCall(0.5f, [&] { ++completes; }, true);
  Step(0.25);
  EXPECT_EQ(Tweens::KillAll(), 5);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  const float frozen = value;
  Steps(8, 0.25);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(value, frozen);
}

TEST_F(TweenKills, ADestroyedTargetsTweensEndSilently) {
  engine::GameObject* door = engine().CreateObject("door");
  engine::GameObject* lampObject = engine().CreateObject("lamp");
  Lamp* lamp = lampObject->AddComponent<Lamp>();
  int calls = 0;
  auto count = [&] { ++calls; };
  engine::Tween move = Tweens::LocalMoveY(door->transform(), 4.0f, 1.0f).OnUpdate(count).OnComplete(count);
  Glow(lamp, 1.0f, 1.0f).SetLoops(-1).OnStepComplete(count).OnComplete(count);
  // Waiting in its delay when the target goes.
  Glow(lamp, 1.0f, 1.0f).SetDelay(0.5f).OnStart(count);
  // A sequence with a tween of the lamp ends as a whole.
  float other = 0.0f;
  Tweens::Sequence()
      .Append(Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f))
      .Append(Glow(lamp, 0.0f, 0.5f))
      .AppendCallback(count)
      .OnComplete(count);
  Step(0.25);
  calls = 0;
  engine().Destroy(door);
  engine().Destroy(lampObject);  // the lamp's storage stays until the frame ends
  Steps(8, 0.25);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenKills, ADestroyedComponentTargetStopsItsSetterAtOnce) {
  engine::GameObject* holder = engine().CreateObject("holder");
  Lamp* lamp = holder->AddComponent<Lamp>();
  Lamp* spare = holder->AddComponent<Lamp>();
  engine::Tween glow = Glow(lamp, 1.0f, 1.0f);
  Glow(spare, 1.0f, 1.0f);
  Step(0.25);
  engine().Destroy(lamp);  // freed at the end of this frame: a setter call would touch freed memory
  Steps(6, 0.25);
  EXPECT_FALSE(glow.IsActive());
  EXPECT_EQ(spare->glow, 1.0f);
}

TEST_F(TweenKills, CallbacksMayKillAndStartTweensWhileTheServiceRuns) {
  // Kills itself from its own step callback: no more updates, no completion.
  int steps = 0, completes = 0;
  engine::Tween self;
  self = TweenValue(1.0f, 0.25f)
             .SetLoops(-1)
             .OnStepComplete([&] {
               if (++steps == 2) self.Kill();
             })
             .OnComplete([&] { ++completes; });
  Steps(2, 0.25);
  const int setsAtKill = sets;
  Steps(4, 0.25);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(sets, setsAtKill);
  EXPECT_FALSE(self.IsActive());

  // Starts the next one from its OnComplete: the chain runs on, a frame apart.
  float chained = 0.0f;
  std::vector<float> ends;
  std::function<void()> next = [&] {
    ends.push_back(chained);
    if (ends.size() < 3) {
      Tweens::To([&] { return chained; }, [&](float v) { chained = v; }, chained + 1.0f, 0.25f).OnComplete(next);
    }
  };
  Tweens::To([&] { return chained; }, [&](float v) { chained = v; }, 1.0f, 0.25f).OnComplete(next);
  Steps(8, 0.25);
  EXPECT_EQ(ends, (std::vector<float>{1.0f, 2.0f, 3.0f}));

  // Kills everything, itself included, from an update; a later tween in the
  // same pass does not move again.
  float a = 0.0f, b = 0.0f;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnUpdate([] { Tweens::KillAll(); });
  engine::Tween later = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  Steps(3, 0.25);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(completes, 0);

  // Completes itself from its own update: the end value, OnComplete once.
  value = 0.0f;
  int done = 0;
  engine::Tween hurry;
  hurry = TweenValue(8.0f, 1.0f).OnUpdate([&] { hurry.Complete(); }).OnComplete([&] { ++done; });
  Step(0.25);
  EXPECT_EQ(value, 8.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(hurry.IsActive());
}

TEST_F(TweenKills, HandlesNeverReachAnotherTween) {
  engine::Tween first = TweenValue(1.0f, 0.25f);
  Steps(2, 0.25);  // completed, and its slot freed
  EXPECT_FALSE(first.IsActive());
  engine::Tween second = TweenValue(2.0f, 1.0f);
  EXPECT_EQ(second.id().index, first.id().index);  // the slot was reused
  first.Kill();
  first.Complete();
  first.SetDelay(3.0f).OnComplete([] { FAIL(); });
  EXPECT_TRUE(second.IsActive());
  Step(0.25);
  EXPECT_FLOAT_EQ(value, 1.25f);

  engine::Tween none;
  none.SetEase(engine::Ease::InQuad).Kill();
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.Elapsed(), 0.0f);
}

}  // namespace
