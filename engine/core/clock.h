#pragma once
// The real clock the engine reads once per frame. The steady clock runs the
// game; tests inject a manual clock and step frames with exact times.

#include <chrono>

namespace engine {

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds since some fixed start; only differences matter.
  virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

private:
  double now_ = 0.0;
};

}  // namespace engine
