/*
 * Runs routines as records kept in a list: a record holds the outermost coroutine and the
 * innermost one, which is where it goes on. An await writes what it waits for into the record and
 * suspends; the two frame phases walk the list, resume the records whose wait is over and then
 * take out the ended ones. Only a suspended coroutine may be destroyed, so stopping a running one
 * leaves a mark that is acted on when control comes back.
 */
#include "engine/core/routine_scheduler.h"

#include <array>
#include <exception>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {
RoutineRecord* runningRecord = nullptr;

// Routine frames by size class (64-byte steps up to 2 KB), each class with
// the frames given back, for the next routine of that size. Held for the
// process's life. Under AddressSanitizer a kept frame is poisoned, so a use
// after its routine ended is still caught.
class RoutineFrames {
public:
  static constexpr size_t kStep = 64;
  static constexpr size_t kClasses = 32;
  static constexpr size_t kKeptPerClass = 64;

  // Blocks are allocated at the full size of their class, so a reused one fits whatever frame of
  // that class comes next: 200 bytes fall in class 3 and get 256.
  static void* Take(size_t size) {
    const size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    {
      std::lock_guard<std::mutex> lock(mutex());
      std::vector<void*>& free = lists()[c];
      if (!free.empty()) {
        void* frame = free.back();
        free.pop_back();
        Unpoison(frame, (c + 1) * kStep);
        return frame;
      }
    }
    return ::operator new((c + 1) * kStep);
  }

  // The size must be the one given to Take, since it alone picks the list and the block size.
  static void Give(void* frame, size_t size) noexcept {
    const size_t c = ClassOf(size);
    if (c >= kClasses) {
      ::operator delete(frame, size);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex());
    std::vector<void*>& free = lists()[c];
    if (free.size() < free.capacity()) {  // never grows here: no allocation while freeing
      free.push_back(frame);
      Poison(frame, (c + 1) * kStep);
      return;
    }
    ::operator delete(frame, (c + 1) * kStep);
  }

private:
  // Sizes 1 to 64 give class 0 and 65 gives 1; 2048 gives 31, the last class with a list, and 2049
  // gives 32, which goes straight to the heap.
  static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
#if defined(__SANITIZE_ADDRESS__)
  static void Poison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
  static void Unpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
  static void Poison(void*, size_t) {}
  static void Unpoison(void*, size_t) {}
#endif
  // Never destroyed: a routine may end during the process's exit.
  static std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
  }
  static std::array<std::vector<void*>, kClasses>& lists() {
    static auto* l = [] {
      auto* made = new std::array<std::vector<void*>, kClasses>;
      for (std::vector<void*>& v : *made) v.reserve(kKeptPerClass);
      return made;
    }();
    return *l;
  }
};
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return RoutineFrames::Take(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Give(frame, size); }

// ---- Routine and its awaiters ----

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // The parent is the innermost routine again and runs on within the same resume call; its next
    // wait must find it as the leaf.
    if (p.record != nullptr) p.record->leaf = p.parent;
    return p.parent;
  }
  if (p.record != nullptr) p.record->wait = WaitKind::Done;
  return std::noop_coroutine();
}

// Rethrows the current exception to sort it by type. Once logged it is gone, so the coroutine ends
// normally and a routine awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine ended with an error: ") + e.what());
  } catch (...) {
    Log::Error("A routine ended with an unknown error");
  }
}

// Links the child to its caller and starts it at once by returning its handle. Both share one
// record, so a wait inside the child holds up the whole chain and Resume goes back in at the
// child.
std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
  promise_type& child = handle_.promise();
  child.parent = caller;
  child.record = caller.promise().record;
  if (child.record != nullptr) child.record->leaf = handle_;
  return handle_;
}

namespace {
void SetWait(Routine::Handle h, WaitKind kind, double until) {
  RoutineRecord* r = h.promise().record;
  if (r == nullptr) return;
  r->wait = kind;
  r->until = until;
  r->suspendedFrame = Time::frameCount();
  r->operation.reset();
}
}  // namespace

// At game time 10.0 a wait of 0.5 stores 10.5, which Due compares with the same clock.
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, WaitKind::GameSeconds, static_cast<double>(Time::time()) + seconds);
}
void WaitForRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, WaitKind::RealSeconds, Time::realtimeSinceStartupAsDouble() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { SetWait(h, WaitKind::NextFrame, 0.0); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, WaitKind::EndOfFrame, 0.0);
}
void WaitFor::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, WaitKind::Async, 0.0);
  if (RoutineRecord* r = h.promise().record) r->operation = operation;
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler() {
  records_.reserve(kRecordsRoom);
  spare_.reserve(kRecordsRoom);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& r : records_) {
    if (r && r->root) r->root.destroy();
  }
  records_.clear();
}

RoutineRecord* RoutineScheduler::Running() { return runningRecord; }

// Takes over the coroutine; an invalid routine gives the zero handle. Ids only go up, so a handle
// to an ended routine cannot match a record that was reused.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  std::unique_ptr<RoutineRecord> record;
  if (!spare_.empty()) {
    record = std::move(spare_.back());
    spare_.pop_back();
    *record = RoutineRecord();
  } else {
    record = std::make_unique<RoutineRecord>();
  }
  record->id = nextId_++;
  record->root = routine.release();
  record->leaf = record->root;
  record->owner = owner;
  record->ownerId = owner->objectId();
  record->root.promise().record = record.get();
  RoutineRecord& r = *record;
  // Listed before its first run, since that run may start or stop routines. The list may grow
  // meanwhile, but r stays valid because the record has its own allocation.
  records_.push_back(std::move(record));
  const uint64_t id = r.id;
  Resume(r);  // runs to its first wait, like a plain call
  return RoutineHandle{id};
}

void RoutineScheduler::Resume(RoutineRecord& r) {
  RoutineRecord* outer = runningRecord;
  runningRecord = &r;
  r.running = true;
  r.wait = WaitKind::None;
  r.leaf.resume();
  r.running = false;
  runningRecord = outer;
  // The coroutine is suspended again here, so it can be destroyed. The record stays listed with an
  // empty root until Compact takes it out.
  if (r.stopRequested || r.wait == WaitKind::Done) {
    if (r.root) r.root.destroy();
    r.root = {};
    r.leaf = {};
    r.wait = WaitKind::Done;
  }
}

// Both id and owner must match. Clearing the root marks the record as ended without removing it,
// so a walk in progress keeps its indices.
void RoutineScheduler::Stop(Component* owner, RoutineHandle handle) {
  for (auto& r : records_) {
    if (!r || r->id != handle.id || r->owner != owner || !r->root) continue;
    if (r->running) {
      r->stopRequested = true;  // destroyed once it next waits
    } else {
      r->root.destroy();
      r->root = {};
      r->wait = WaitKind::Done;
    }
  }
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& r : records_) {
    if (!r || r->owner != owner || !r->root) continue;
    if (r->running) {
      r->stopRequested = true;
    } else {
      r->root.destroy();
      r->root = {};
      r->wait = WaitKind::Done;
    }
  }
}

// The frame check makes even a wait of 0 seconds last until a later frame; an async wait has no
// such check and ends once its operation is done. End-of-frame waits answer false because they
// have their own phase.
bool RoutineScheduler::Due(const RoutineRecord& r) const {
  if (!r.root || r.running) return false;
  switch (r.wait) {
    case WaitKind::NextFrame:
      return Time::frameCount() > r.suspendedFrame;
    case WaitKind::GameSeconds:
      return Time::frameCount() > r.suspendedFrame && static_cast<double>(Time::time()) >= r.until;
    case WaitKind::RealSeconds:
      return Time::frameCount() > r.suspendedFrame && Time::realtimeSinceStartupAsDouble() >= r.until;
    case WaitKind::Async:
      return !r.operation || r.operation->isDone();
    case WaitKind::EndOfFrame:
    case WaitKind::None:
    case WaitKind::Done:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrameWaits() {
  ++walking_;
  // Routines started during the walk may enlarge the list, hence the index; they lie past this
  // count and wait for a later walk.
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord* r = records_[i].get();
    if (r == nullptr || !Due(*r)) continue;
    if (!ObjectRegistry::IsAlive(r->ownerId)) {
      r->root.destroy();
      r->root = {};
      continue;
    }
    Resume(*r);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  ++walking_;
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord* r = records_[i].get();
    // There is no frame check, so a routine that began this wait earlier in the frame resumes now.
    // One that waits so again during the walk has been passed and resumes on the next call.
    if (r == nullptr || !r->root || r->running || r->wait != WaitKind::EndOfFrame) continue;
    if (!ObjectRegistry::IsAlive(r->ownerId)) {
      r->root.destroy();
      r->root = {};
      continue;
    }
    Resume(*r);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::Compact() {
  // Removing records now would shift the indices of a walk still under way further up the stack.
  if (walking_ > 0) return;
  // Ended records are kept for the next routines.
  for (std::unique_ptr<RoutineRecord>& r : records_) {
    if (r && !r->root) spare_.push_back(std::move(r));
  }
  std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& r) { return !r; });
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  // Ended records not yet compacted are left out.
  for (const auto& r : records_) n += (r && r->root) ? 1 : 0;
  return n;
}

}  // namespace engine
