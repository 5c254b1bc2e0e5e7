#pragma once
// FuelMan: the endless mode's fuel. One unit is spent to start a run; below
// five units one unit comes back every ten minutes of wall-clock time (one
// per expiry however long the game was away), and the top bar shows the
// count, a gauge and the countdown to the next unit.
//
// The count is kept under "FUELKEY"; the moment the countdown started is
// kept under "FUELTIMEKEY" (UTC, ISO 8601 text) so that the countdown also
// runs while the game is closed.
//
// Who talks to it: starting a run spends fuel, a fuel pick-up and the fuel
// pop-up add to it; the top bar's widgets are given to it by the scene.

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "framework/singleton.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FuelMan : public Singleton<FuelMan> {
  ENGINE_COMPONENT(FuelMan)
public:
  using WallClock = std::chrono::system_clock;
  using TimePoint = WallClock::time_point;

  static constexpr std::chrono::minutes newLifeInterval{10};
  static constexpr const char* FUEL_KEY = "FUELKEY";
  static constexpr const char* FUEL_TIME_KEY = "FUELTIMEKEY";
  static constexpr int START_FUEL = 10;
  static constexpr int MAX_FUEL = 5;

  // Editor data: the top bar's fuel text, countdown text and gauge (any may
  // be absent; the values below are kept either way).
  engine::Ref<engine::Text> fuelText;
  engine::Ref<engine::Text> fuelTimerText;
  engine::Ref<engine::Image> fuelImg;

  int Fuel();
  // Negative values become 0; there is no upper bound. At 4 or less the
  // countdown restarts from now.
  void SetFuel(int value);

  // ---- what the top bar shows ----
  std::chrono::seconds RemainingTime() const { return remainingTime; }
  const std::string& CountdownText() const { return countdownText; }
  bool CountdownVisible() const { return countdownVisible; }
  float GaugeFill() const { return static_cast<float>(_fuel) / static_cast<float>(MAX_FUEL); }
  TimePoint FuelTimeStamp() const { return fuelTimeStamp; }

  // The wall clock; tests give their own (null: the system clock).
  static void SetClock(std::function<TimePoint()> now);
  static TimePoint Now();
  static std::string FormatTime(TimePoint t);
  // False for text that is not a time this class wrote.
  static bool ParseTime(const std::string& text, TimePoint& out);

  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  // Reads the stored count and time once, on first need.
  void EnsureLoaded();
  void SetTimeStamp(TimePoint t);
  void ShowFuel();

  std::chrono::seconds remainingTime{0};
  int _fuel = 0;
  TimePoint fuelTimeStamp{};
  bool timeStampValid = true;
  std::string unreadableTime;
  bool loaded = false;
  std::string countdownText;
  bool countdownVisible = false;
};
