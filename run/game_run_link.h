#pragma once
// GameRunLink: the player car's view of the run (RunLink) wired to this
// game's managers - the run controller's state and counters, the progress
// store's car levels and best distance, the display's score multipliers. The run controller puts it in place
// when it is created and takes it away when it goes.

#include "engine/core/object.h"
#include "player/run_link.h"

class GamePlay;

class GameRunLink : public RunLink {
public:
  explicit GameRunLink(GamePlay* run) : run_(run) {}

  bool IsRacing() const override;
  bool GameplayStarted() const override;
  bool IsInWrongDirection(int trafficLane) const override;
  float CollisionProtectionTime() const override;
  void AddRunHit() override;
  void AddRunBackwash() override;
  void AddShieldHit() override;
  void SetRunScore(int score) override;
  engine::GameObject* RunControllerObject() const override;
  void RefillCountdown() override;
  void FireNitroBooster() override;
  engine::ParticleSystem* BackwashFxEntry() const override;

  bool ReadCarLevels(CarId car, CarLevels& out) override;
  int ResistanceLevel(CarId car) override;
  bool AltBackwashActive() const override;
  void RecordRunMeters(int shownMeters) override;

  void IncreaseWrongDirectionMultiplier() override;
  void ResetWrongDirectionMultiplier() override;
  void IncreaseScoreMultiplier() override;
  void ResetScoreMultiplier() override;
  int MaxBackwashMultiplier() const override;

  void ActivateSuperDipper(int trafficLane) override;

  GamePlay* Run() const { return run_.get(); }

private:
  engine::Ref<GamePlay> run_;
};
