/*
 * Collects the cost of each measured frame and turns the sums into one JSON line. Attach links the
 * bench to an engine so that Record can add the renderer's statistics to the frame time and
 * allocation count; Json then divides the sums by the number of frames and sorts a copy of the
 * times for the percentiles. Two free functions read the process's age and peak memory from the
 * system.
 */
#include "app/frame_bench.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/heap_count.h"
#include "engine/core/engine.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"

// At least one frame is measured and the warm-up is never negative. A trace setting that is not a
// number reads as 0 and is raised to 1, so it traces every allocation.
FrameBench::FrameBench(std::string what, int frames, int warmUp)
    : what_(std::move(what)), frames_(std::max(frames, 1)), warmUpLeft_(std::max(warmUp, 0)) {
  ms_.reserve(static_cast<size_t>(frames_));
  if (const char* every = std::getenv("GAME_BENCH_TRACE_EVERY")) traceEvery_ = std::max(1L, std::atol(every));
}

void FrameBench::Attach(engine::Engine& engine) {
  engine_ = &engine;
  if (auto* render = engine.GetService<engine::RenderService>()) render->SetWaitForGpu(true);
}

long FrameBench::Allocations() { return heap_count::Allocations(); }

void FrameBench::Trace(bool on) const {
  if (traceEvery_ <= 0) return;
  if (on) {
    heap_count::StartTracing(traceEvery_);
  } else {
    heap_count::StopTracing();
  }
}

void FrameBench::Record(double ms, long allocations) {
  ms_.push_back(ms);
  allocations_ += allocations;
  if (allocations > 0) ++framesAllocating_;
  if (engine_ != nullptr) {
    if (auto* render = engine_->GetService<engine::RenderService>()) {
      drawCalls_ += render->stats().drawCalls;
      triangles_ += render->stats().triangles;
      sceneScale_ += render->stats().sceneScale;
    }
  }
}

std::string FrameBench::Json(const std::string& fields) const {
  std::vector<double> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  // Picks the value at position q times the count, rounded down and held inside the list. With 100
  // samples the median is entry 50 and P99 is entry 99, counted from 0; with no samples it gives
  // 0.
  auto at = [&sorted](double q) {
    if (sorted.empty()) return 0.0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
  };
  double total = 0;
  for (double v : ms_) total += v;
  // Never below 1, so a run without samples gives averages of 0 and no division by zero.
  const double n = static_cast<double>(std::max<size_t>(ms_.size(), 1));
  std::string renderer = "none";
  if (engine_ != nullptr) {
    auto* render = engine_->GetService<engine::RenderService>();
    if (render != nullptr && render->window() != nullptr && render->drawing()) renderer = render->window()->description();
  }
  if (traceEvery_ > 0) heap_count::PrintTraces(stderr);
  char allocs[64];
  // Writes null when allocations are not being counted, so that a reader cannot mistake it for a
  // true 0.
  if (heap_count::Counting()) {
    std::snprintf(allocs, sizeof allocs, "%.2f", static_cast<double>(allocations_) / n);
  } else {
    std::snprintf(allocs, sizeof allocs, "null");
  }
  char text[1024];
  // The caller's fields must end with their own comma, since the frame count follows directly. The
  // rate comes from the measured times alone: 600 frames taking 3000 ms in all give 200 frames per
  // second.
  std::snprintf(text, sizeof text,
                "{\"bench\":\"%s\",%s\"frames\":%zu,\"fps\":%.1f,\"medianMs\":%.2f,\"p90Ms\":%.2f,\"p99Ms\":%.2f,"
                "\"drawCalls\":%.0f,\"triangles\":%.0f,\"sceneScale\":%.2f,\"allocationsPerFrame\":%s,\"framesAllocating\":%ld,"
                "\"peakMemoryMb\":%.1f,\"renderer\":\"%s\"}",
                what_.c_str(), fields.c_str(), ms_.size(), total > 0 ? 1000.0 * static_cast<double>(ms_.size()) / total : 0.0,
                at(0.5), at(0.9), at(0.99), drawCalls_ / n, triangles_ / n, sceneScale_ / n, allocs, framesAllocating_, PeakMemoryMb(),
                renderer.c_str());
  return text;
}

double SecondsSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start in clock ticks since boot.
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1.0;
  // Skips the bracket and the space after it, so the first word read is field 3, which is where
  // the loop starts counting.
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i) {
    if (i == 22) startTicks = std::stoull(field);
  }
  const long hz = sysconf(_SC_CLK_TCK);
  timespec now{};
  // The boot-time clock matches the kernel's start ticks, as both count from boot. A start of
  // 12345 ticks at 100 per second is 123.45 s, so at 130 s after boot the process is 6.55 s old.
  if (startTicks == 0 || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
  const double bootSeconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  return bootSeconds - static_cast<double>(startTicks) / static_cast<double>(hz);
}

double PeakMemoryMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}
