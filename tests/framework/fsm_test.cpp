// The generic state machine: enter/exec/exit order, unregistered keys, the
// time argument, and the clock it runs on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "framework/fsm.h"
#include "framework/time_manager.h"
#include "framework_fixture.h"

namespace {

class Machine : public FSM::Object<Machine, int> {
public:
  using FSM::Object<Machine, int>::Object;
  std::vector<std::string> log;

  void Add(int key) {
    auto note = [key](const char* what) {
      // Key and label are captured by value, because the machine keeps these callbacks after Add
      // has returned.
      return [key, what](Machine& self, float time) {
        self.log.push_back(std::string(what) + std::to_string(key) + "@" + std::to_string(time));
      };
    };
    AddState(key, note("enter"), note("exec"), note("exit"));
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

using Lines = std::vector<std::string>;

class FsmTest : public FrameworkFixture {
protected:
  // Formats the time with the same to_string call as the callbacks, so the expected text matches
  // digit for digit.
  std::string At(float t) { return "@" + std::to_string(t); }
};

TEST_F(FsmTest, StateChangesExitThenEnterWithTheClockTotalTime) {
  auto clock = std::make_shared<TimeSource>();
  Machine m(clock);
  m.Add(1);
  m.Add(2);
  // The local variable named clock hides the fixture's function, hence the explicit this.
  this->clock().Set(0.0625);
  clock->Update();  // total 0.0625
  const std::string t = At(clock->TotalTime());

  m.SetState(1);
  EXPECT_EQ(m.Take(), (Lines{"enter1" + t}));
  EXPECT_FALSE(m.HasPrevState());
  m.Update();
  m.Update();
  // Update does not advance the time source, so both execs carry the same time.
  EXPECT_EQ(m.Take(), (Lines{"exec1" + t, "exec1" + t}));

  this->clock().Advance(0.0625);
  clock->Update();
  const std::string t2 = At(clock->TotalTime());
  m.SetState(2);
  EXPECT_EQ(m.Take(), (Lines{"exit1" + t2, "enter2" + t2}));
  EXPECT_EQ(m.State(), 2);
  EXPECT_EQ(m.PrevState(), 1);

  m.SetState(2);  // the same key again re-runs exit and enter
  EXPECT_EQ(m.Take(), (Lines{"exit2" + t2, "enter2" + t2}));
  EXPECT_EQ(m.PrevState(), 2);
}

TEST_F(FsmTest, UnregisteredKeyExitsAndLeavesNoStateUntilAKnownOneIsSet) {
  auto clock = std::make_shared<TimeSource>();
  Machine m(clock);
  m.Add(1);
  m.SetState(1);
  m.Take();
  m.SetState(7);
  // This time source was never updated, so its total time is still zero.
  EXPECT_EQ(m.Take(), (Lines{"exit1" + At(0.0f)}));
  EXPECT_FALSE(m.HasState());
  m.Update();
  EXPECT_TRUE(m.Take().empty());
  m.SetState(1);  // no state to exit from
  EXPECT_EQ(m.Take(), (Lines{"enter1" + At(0.0f)}));
}

TEST_F(FsmTest, AKeyCanBeAddedOnlyOnce) {
  Machine m(std::make_shared<TimeSource>());
  m.Add(1);
  engine::LogCapture cap;
  // Had these null functions replaced the registered ones, the two log lines expected below would
  // be missing.
  EXPECT_FALSE(m.AddState(1, nullptr, nullptr, nullptr));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "added already"));
  m.SetState(1);
  m.Update();
  EXPECT_EQ(m.Take().size(), 2u);  // the first state's functions still run
}

TEST_F(FsmTest, DefaultMachineRunsOnTheMasterClockAndItCanBeSwapped) {
  Machine m;
  EXPECT_EQ(m.TimeSource(), TimeManager::Instance()->MasterSource());
  m.Add(1);
  // Moves the master clock off zero, so that its time can be told from that of the fresh source
  // swapped in below.
  Steps(3, 0.0625);
  m.SetState(1);
  EXPECT_EQ(m.Take(), (Lines{"enter1" + At(TimeManager::Instance()->MasterSource()->TotalTime())}));

  auto own = std::make_shared<TimeSource>();
  m.SetTimeSource(own);
  m.Update();
  // Changing the time source does not re-enter the state: the only new line is an exec with the
  // new source's time.
  EXPECT_EQ(m.Take(), (Lines{"exec1" + At(0.0f)}));
}

}  // namespace
