/*
 * Keeps a fuel count that regenerates over time, and saves the count and a time stamp in the
 * settings so both outlast the session. Loading is lazy: Fuel, SetFuel and OnUpdate call
 * EnsureLoaded before they use the state. SetFuel saves a new count, restarts the stamp while the
 * tank is not full and refreshes the widgets. OnUpdate measures the countdown from that stamp and
 * goes back through SetFuel to add a unit.
 */
#include "progress/fuel_man.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

ENGINE_DEFINE_COMPONENT(FuelMan)

void FuelMan::Declare(engine::ComponentDecl<FuelMan>& d) {
  d.Field("fuelText", &FuelMan::fuelText);
  d.Field("fuelTimerText", &FuelMan::fuelTimerText);
  d.Field("fuelImg", &FuelMan::fuelImg);
}

namespace {

std::function<FuelMan::TimePoint()>& ClockSlot() {
  static std::function<FuelMan::TimePoint()> clock;
  return clock;
}

}  // namespace

void FuelMan::SetClock(std::function<TimePoint()> now) { ClockSlot() = std::move(now); }

FuelMan::TimePoint FuelMan::Now() {
  const auto& clock = ClockSlot();
  // An empty function in the slot selects the real clock, so SetClock with an empty function
  // restores it.
  return clock ? clock() : WallClock::now();
}

std::string FuelMan::FormatTime(TimePoint t) {
  const std::time_t secs = WallClock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

bool FuelMan::ParseTime(const std::string& text, TimePoint& out) {
  std::tm utc{};
  int used = 0;
  // %n stores the characters consumed and is not part of the 6. Comparing it with the length
  // rejects trailing text, and a missing Z leaves used at 0.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                  &utc.tm_min, &utc.tm_sec, &used) != 6 ||
      used != static_cast<int>(text.size())) {
    return false;
  }
  if (utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 ||
      utc.tm_min > 59 || utc.tm_sec > 60) {
    return false;
  }
  // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm reads the fields as UTC, matching gmtime_r in FormatTime; mktime would shift the result
  // by the local time zone.
  out = WallClock::from_time_t(timegm(&utc));
  return true;
}

// ---- the count ----

void FuelMan::EnsureLoaded() {
  if (loaded) return;
  // Set before loading because SetFuel below calls EnsureLoaded again and would otherwise recurse
  // without end.
  loaded = true;
  engine::SettingsStore& s = gameObject()->engine().settings();
  const TimePoint now = Now();
  // Read before the count is set: a count of 4 or less restarts the stored time.
  const std::string stored = s.GetString(FUEL_TIME_KEY, FormatTime(now));
  SetFuel(s.GetInt(FUEL_KEY, START_FUEL));
  TimePoint stamp;
  // SetFuel may just have marked the present time as a valid stamp, so a failed parse has to clear
  // the flag again.
  if (!ParseTime(stored, stamp)) {
    // The next regeneration step reports it.
    timeStampValid = false;
    unreadableTime = stored;
    return;
  }
  // A clock set back since then must not hold the countdown for ages.
  SetTimeStamp(stamp > now ? now : stamp);
}

int FuelMan::Fuel() {
  EnsureLoaded();
  return _fuel;
}

void FuelMan::SetFuel(int value) {
  EnsureLoaded();
  if (value < 0) value = 0;
  _fuel = value;
  gameObject()->engine().settings().SetInt(FUEL_KEY, value);
  if (value <= MAX_FUEL - 1) SetTimeStamp(Now());
  countdownVisible = value < MAX_FUEL;
  ShowFuel();
}

void FuelMan::SetTimeStamp(TimePoint t) {
  fuelTimeStamp = t;
  timeStampValid = true;
  gameObject()->engine().settings().SetString(FUEL_TIME_KEY, FormatTime(t));
}

void FuelMan::ShowFuel() {
  if (engine::Text* t = fuelText.get()) t->SetText(std::to_string(_fuel));
  if (engine::Image* i = fuelImg.get()) i->SetFillAmount(GaugeFill());
  if (engine::Text* t = fuelTimerText.get()) {
    t->SetText(countdownText);
    t->gameObject()->SetActive(countdownVisible);
  }
}

// ---- first frame, regeneration ----

void FuelMan::OnFirstFrame() { EnsureLoaded(); }

void FuelMan::OnUpdate() {
  EnsureLoaded();
  // A full tank has no countdown; the next SetFuel below MAX_FUEL stamps a fresh start.
  if (_fuel > MAX_FUEL - 1) return;
  if (!timeStampValid) {
    engine::Log::Error("FuelMan: the time of the last fuel unit (\"" + unreadableTime +
                       "\") cannot be read; the fuel is set to " + std::to_string(MAX_FUEL));
    // Filling the tank makes the check above return on later frames, so the error is not logged
    // every frame.
    SetFuel(MAX_FUEL);
    return;
  }
  const TimePoint now = Now();
  const auto remaining = newLifeInterval - (now - fuelTimeStamp);
  remainingTime = std::chrono::duration_cast<std::chrono::seconds>(remaining);
  const long long left = std::max<long long>(remainingTime.count(), 0);
  char text[24];
  // 125 seconds left shows as 2:05.
  std::snprintf(text, sizeof text, "%lld:%02lld", left / 60, left % 60);
  countdownText = text;
  // Tests the unrounded duration: with 0.4 s left the text already reads 0:00, but the unit is not
  // added yet.
  if (remaining.count() <= 0) {
    if (_fuel + 1 <= MAX_FUEL) SetFuel(_fuel + 1);
    // SetFuel does not stamp when it reaches MAX_FUEL, so the stamp is set here for that case too.
    SetTimeStamp(now);
  }
  ShowFuel();
}
