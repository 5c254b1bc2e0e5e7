#pragma once
// The figures of `game --bench career|endless`: the autopilot plays in a
// window on a simulated clock (every run draws the same frames), and the
// wall time of each frame is measured with the GPU waited for, so the
// figures hold under any driver. After the loading and a short warm-up it
// records a fixed number of frames and prints one JSON line: frames per
// second, frame time median, P90 and P99 in ms, draw calls and triangles per
// frame, heap allocations per frame and the peak memory of the process.
// With GAME_BENCH_TRACE_EVERY=N in the environment it also keeps the call
// stacks of one in N allocations of the measured frames and prints them to
// stderr with the line (resolve them with addr2line -f -C -e <game>).

#include <chrono>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class FrameBench {
public:
  // `frames`: how many to measure; `warmUp`: frames skipped once measuring
  // may start (caches fill, the first pictures are made).
  FrameBench(std::string what, int frames, int warmUp = 60);

  // Opens the window's wait for the GPU; call once the engine has its services.
  void Attach(engine::Engine& engine);
  // From now on frames count (after the warm-up).
  void StartMeasuring() { started_ = true; }
  bool started() const { return started_; }
  bool done() const { return static_cast<int>(ms_.size()) >= frames_; }

  // Runs one frame (`tick` steps the engine) and records it when measuring.
  template <class Tick>
  void Frame(Tick&& tick) {
    const bool record = started_ && warmUpLeft_ <= 0 && !done();
    if (started_ && warmUpLeft_ > 0) --warmUpLeft_;
    const long allocationsBefore = Allocations();
    if (record) Trace(true);
    const auto t0 = std::chrono::steady_clock::now();
    tick();
    const auto t1 = std::chrono::steady_clock::now();
    if (record) Trace(false);
    if (record) Record(std::chrono::duration<double, std::milli>(t1 - t0).count(), Allocations() - allocationsBefore);
  }

  // The JSON line; `fields` is put in as it stands (e.g. "\"mode\":1,").
  std::string Json(const std::string& fields) const;

private:
  static long Allocations();
  void Trace(bool on) const;
  void Record(double ms, long allocations);

  std::string what_;
  int frames_;
  int warmUpLeft_;
  bool started_ = false;
  engine::Engine* engine_ = nullptr;
  std::vector<double> ms_;
  double drawCalls_ = 0, triangles_ = 0, sceneScale_ = 0;
  long allocations_ = 0;
  long framesAllocating_ = 0;
  long traceEvery_ = 0;  // 0: no call stacks kept
};

// Seconds from the start of this process (its start time as the kernel
// keeps it) to now; -1 where that cannot be read.
double SecondsSinceProcessStart();
// The peak resident memory of the process, in MB.
double PeakMemoryMb();
