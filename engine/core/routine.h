#pragma once
// Resumable routines on C++20 coroutines.
//
//   Routine Blink(GameObject* light) {
//     for (int i = 0; i < 3; ++i) {
//       light->SetActive(false);
//       co_await WaitForSeconds(0.5f);       // game time: frozen at time scale 0
//       light->SetActive(true);
//       co_await WaitForRealSeconds(0.5f);   // real time: runs while paused
//     }
//   }
//   StartRoutine(Blink(lamp));
//
// A routine belongs to the component that started it. It runs at once up to
// its first wait; the engine resumes it in the routine phase of a later frame
// (end-of-frame waits: in the end-of-frame phase). It ends when its owner is
// destroyed or its owner's object is deactivated, and can be stopped one by
// one or all together. A routine can await another routine, which then runs
// to its end as part of the caller.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Component;
struct RoutineRecord;

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Async, Done };

// Anything a routine can wait for to finish (a scene load, say).
class AsyncOperation {
public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // When false, a scene load stops at 0.9 and waits.
  bool allowSceneActivation = true;

  void SetProgress(float p) { progress_ = p; }
  void MarkDone() {
    progress_ = 1.0f;
    done_ = true;
  }

private:
  float progress_ = 0.0f;
  bool done_ = false;
};

class Routine {
public:
  struct promise_type {
    // The record of the top-level routine; shared by every nested routine.
    RoutineRecord* record = nullptr;
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames are kept for reuse once a routine ends (RoutineFrames in
    // routine_scheduler.cpp): starting a routine in the middle of a run
    // allocates nothing once one of the same size has run before.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as part of the caller.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept;
  void await_resume() const noexcept {}

private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine, to stop it. Zero: none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Waits. Each records what the routine waits for in its record.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForRealSeconds {
  explicit WaitForRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the operation is done; a null operation does not wait.
struct WaitFor {
  explicit WaitFor(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return !operation || operation->isDone(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
