#pragma once
// RunDisplay: what the run controller asks of the endless interface - the
// in-run page (shown or not, the nitro gauge and count, the coins, the
// mission panel, the milestones), the shared display numbers, the booster page's
// level-loaded step and its equipped boosters. The interface's page manager
// puts itself in place while it exists; without one (a bare test road, a
// bench) the run controller goes on with nobody watching.

#include "math/vector3g.h"

namespace engine {
class GameObject;
}

class RunDisplay {
public:
  virtual ~RunDisplay() = default;

  // ---- the in-run page ----
  virtual bool InGamePageActive() const = 0;
  virtual void OnNitroActive(bool /*active*/) {}
  virtual void OnNitroBarUpdate(float /*ratio*/) {}
  virtual void SetNitroCount(int /*count*/) {}
  virtual void OnCoinsChanged(int /*coins*/) {}
  virtual void SetProgressBarVisibility(bool /*visible*/) {}
  virtual void OnChangePlayerCar() {}
  virtual void MissionCompleted() {}
  virtual void UpdateMissionPanel() {}
  // A hit that pays coins, or score at the current combo.
  virtual void OnCoinsForCollision(const Vector3G& /*position*/, int /*coins*/, bool /*effect*/) {}
  virtual void OnScoreForCollision(const Vector3G& /*position*/) {}
  // The player's car reached a milestone checkpoint: the countdown grows,
  // the spawner and the missions hear it, the next one is shown.
  virtual void OnCheckpointReached() {}

  // ---- the numbers the display shares with the run ----
  virtual void OnRestartRace() {}
  virtual void ResetScoreMultiplier() {}
  virtual void IncreaseScoreMultiplier() {}
  virtual void IncreaseWrongDirectionMultiplier() {}
  virtual void ResetWrongDirectionMultiplier() {}
  // The highest combo level.
  virtual int MaxComboIndex() const { return 4; }

  // ---- pages ----
  // Switches the interface to the in-run page.
  virtual void ShowRunPage() {}
  // Opens pop-up panel `panel` (0: not enough coins, 1: the fuel shop).
  virtual void OfferPurchase(int /*panel*/) {}
  virtual void RefreshTopBar() {}

  // ---- the booster page ----
  // The level the page asked for is ready: show the run and start it.
  virtual void LevelLoaded() {}
  // The ready-go start began: hand the bought boosters to the run.
  virtual void ActivateEquippedBoosters() {}

  // The object that hears "OnTimeEnded" besides the level root.
  virtual engine::GameObject* ManagerObject() const { return nullptr; }

  // The display in place, or null.
  static RunDisplay* Current() { return current_; }
  static void Set(RunDisplay* display) { current_ = display; }
  // Takes `display` away if it is the one in place.
  static void Clear(RunDisplay* display) {
    if (current_ == display) current_ = nullptr;
  }

private:
  static inline RunDisplay* current_ = nullptr;
};
