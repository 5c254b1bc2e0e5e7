// The parameter animator: bools, floats and triggers, how triggers are used
// up (by a reader, a listener or a reset), which changes listeners hear, and
// listeners that go with their owner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/character_fixture.h"

namespace {

using AnimatorTest = CharacterFixture;

// A door that opens on "open" and closes on "close", as game code would
// write one.
class TestDoor : public engine::Component {
  ENGINE_COMPONENT(TestDoor)
public:
  bool open = false;
  // Counts each event heard, including the bools and floats that the handler then ignores.
  int heard = 0;
  void Listen(engine::Animator* a) {
    // Passing this as owner ties the listener to the door's lifetime. The lambda captures the
    // door, so it must not be called after the door is destroyed.
    a->AddListener(this, [this](engine::AnimatorEvent& e) {
      ++heard;
      if (e.type != engine::AnimatorParameterType::Trigger) return;
      if (e.name == "open") {
        open = true;
        // The event comes by reference, so setting consumed reaches the animator, which then
        // clears the trigger. Other listeners still hear it.
        e.consumed = true;
      } else if (e.name == "close") {
        open = false;
        e.consumed = true;
      }
    });
  }
};
ENGINE_DEFINE_COMPONENT(TestDoor)
void TestDoor::Declare(engine::ComponentDecl<TestDoor>&) {}

TEST_F(AnimatorTest, ParametersReadBackAndUnknownOnesReadAsNothing) {
  auto* a = engine().CreateObject("Thing")->AddComponent<engine::Animator>();
  EXPECT_FALSE(a->GetBool("walk"));
  EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(a->HasParameter("walk"));
  a->SetBool("FireStart", true);
  a->SetFloat("Speed", 2.5f);
  EXPECT_TRUE(a->GetBool("FireStart"));
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.5f);
  EXPECT_TRUE(a->HasParameter("FireStart", engine::AnimatorParameterType::Bool));
  // A parameter is looked up together with its type, so reading a float as a bool gives false even
  // though its value is 2.5.
  EXPECT_FALSE(a->GetBool("Speed")) << "a float is not a bool";
  a->SetBool("FireStart", false);
  EXPECT_FALSE(a->GetBool("FireStart"));
  a->applyRootMotion = true;
  EXPECT_TRUE(a->applyRootMotion);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilConsumedOnceOrReset) {
  auto* a = engine().CreateObject("Passenger")->AddComponent<engine::Animator>();
  EXPECT_FALSE(a->ConsumeTrigger("walk")) << "never set";
  a->SetTrigger("walk");
  EXPECT_TRUE(a->IsTriggerSet("walk"));
  Frames(3);
  EXPECT_TRUE(a->IsTriggerSet("walk")) << "frames alone don't use it up";
  EXPECT_TRUE(a->ConsumeTrigger("walk"));
  EXPECT_FALSE(a->ConsumeTrigger("walk")) << "once per SetTrigger";
  a->SetTrigger("upbus");
  a->SetTrigger("upbus");  // twice before a reader: still one
  EXPECT_TRUE(a->ConsumeTrigger("upbus"));
  EXPECT_FALSE(a->ConsumeTrigger("upbus"));
  a->SetTrigger("downbus");
  a->ResetTrigger("downbus");
  EXPECT_FALSE(a->IsTriggerSet("downbus"));
  EXPECT_FALSE(a->ConsumeTrigger("downbus"));
}

TEST_F(AnimatorTest, ListenersHearTriggersAndChangesAndMayUseTriggersUp) {
  engine::RegisterCharacterComponents();
  RegisterModelComponents();
  engine::GameObject* truck = engine().CreateObject("Truck");
  auto* a = truck->AddComponent<engine::Animator>();
  auto* door = truck->AddComponent<TestDoor>();
  door->Listen(a);
  std::vector<std::string> log;
  // With no owner this listener stays until RemoveListener is called with its id. It writes down
  // each event, with + or - for triggers and bools; a trigger arrives with boolValue true.
  const int id = a->AddListener(nullptr, [&log](engine::AnimatorEvent& e) {
    std::string line(e.name);
    if (e.type == engine::AnimatorParameterType::Float) {
      line += '=';
      line += std::to_string(e.floatValue);
    } else {
      line += e.boolValue ? '+' : '-';
    }
    log.push_back(line);
  });
  EXPECT_EQ(a->listenerCount(), 2);

  a->SetTrigger("open");
  EXPECT_TRUE(door->open);
  EXPECT_FALSE(a->IsTriggerSet("open")) << "the door used it up";
  a->SetTrigger("close");
  EXPECT_FALSE(door->open);
  a->SetTrigger("honk");  // nobody uses it: it stays set for a reader
  EXPECT_TRUE(a->IsTriggerSet("honk"));

  a->SetBool("lights", true);
  a->SetBool("lights", true);  // no change: not heard
  a->SetFloat("Speed", 1.0f);
  a->SetFloat("Speed", 1.0f);
  a->SetBool("lights", false);
  // Eight calls give six lines, because the repeated lights and Speed values change nothing.
  // std::to_string prints a float with six decimals, hence 1.000000.
  EXPECT_EQ(log, (std::vector<std::string>{"open+", "close+", "honk+", "lights+", "Speed=1.000000", "lights-"}));
  EXPECT_EQ(door->heard, 6);

  // The door is destroyed: its listener goes with it; removed ones stop.
  engine().Destroy(door);
  // With the door gone nobody consumes the trigger, so it stays set. The logging listener still
  // hears it, which makes the seventh line.
  a->SetTrigger("open");
  EXPECT_TRUE(a->IsTriggerSet("open"));
  EXPECT_EQ(a->listenerCount(), 1);
  a->RemoveListener(id);
  // A real change, as lights was last false, so a listener still registered would have logged an
  // eighth line.
  a->SetBool("lights", true);
  EXPECT_EQ(log.size(), 7u);
  EXPECT_EQ(a->listenerCount(), 0);
}

TEST_F(AnimatorTest, AListenerMaySetParametersAndAddListenersWhileHearing) {
  auto* a = engine().CreateObject("Thing")->AddComponent<engine::Animator>();
  int late = 0;
  a->AddListener(nullptr, [a, &late](engine::AnimatorEvent& e) {
    // Each SetFloat below is itself a change and calls this listener again while it is running.
    // The name check ends those nested calls at once.
    if (e.name != "go") return;
    // Many new parameters move the storage while this runs.
    for (int i = 0; i < 32; ++i) {
      // Gives 32 distinct names, "0p" to "31p", so each call adds a parameter instead of changing
      // one.
      std::string name = std::to_string(i);
      name += 'p';
      a->SetFloat(name, 1.0f);
    }
    a->AddListener(nullptr, [&late](engine::AnimatorEvent&) { ++late; });
  });
  a->SetTrigger("go");
  EXPECT_EQ(late, 0) << "a listener added during a call hears the next event";
  EXPECT_TRUE(a->IsTriggerSet("go"));
  a->SetBool("next", true);
  EXPECT_EQ(late, 1);
}

TEST_F(AnimatorTest, ItsClockIsGameTimeOrRealTimeTimesSpeed) {
  auto* a = engine().CreateObject("Thing")->AddComponent<engine::Animator>();
  // Game time stands still, so the default clock reads 0 after a step of 0.02 s. With unscaledTime
  // the real step counts, times speed: 0.02 * 2 = 0.04.
  engine::Time::SetTimeScale(0);
  Step(0.02);
  EXPECT_EQ(a->deltaTime(), 0.0f);
  a->unscaledTime = true;
  a->speed = 2.0f;
  EXPECT_FLOAT_EQ(a->deltaTime(), 0.04f);
  // The time scale is global, so it is set back for the tests that run afterwards.
  engine::Time::SetTimeScale(1);
}

}  // namespace
