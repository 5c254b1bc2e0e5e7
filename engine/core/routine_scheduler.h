#pragma once
// Keeps the routines that are waiting and resumes them when their wait is
// over. Owned by the Engine; components reach it through StartRoutine.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

struct RoutineRecord {
  uint64_t id = 0;
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine now running or waiting
  Component* owner = nullptr;
  ObjectId ownerId;
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  uint64_t suspendedFrame = 0;
  std::shared_ptr<AsyncOperation> operation;
  bool running = false;
  bool stopRequested = false;
};

class RoutineScheduler {
public:
  RoutineScheduler();
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(Component* owner, RoutineHandle handle);
  void StopAll(Component* owner);

  // Frame phases: waits on frames, game and real time, async operations.
  void ResumeFrameWaits();
  void ResumeEndOfFrameWaits();

  size_t Count() const;
  // Ends every routine (engine teardown).
  void Clear();
  // The record of the routine that is running now (for the wait awaiters).
  static RoutineRecord* Running();

private:
  void Resume(RoutineRecord& r);
  bool Due(const RoutineRecord& r) const;
  void Compact();

  static constexpr size_t kRecordsRoom = 64;
  std::vector<std::unique_ptr<RoutineRecord>> records_;
  std::vector<std::unique_ptr<RoutineRecord>> spare_;  // ended, for reuse
  uint64_t nextId_ = 1;
  int walking_ = 0;
};

}  // namespace engine
