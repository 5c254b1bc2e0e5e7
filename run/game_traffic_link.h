#pragma once
// The traffic's and the road stages' view of the run (TrafficLink,
// StageLink) wired to this game's managers: the run controller's state,
// nitro and magnet, the player car, the in-run display and the run's sounds.
// The run controller puts both in place when it is created and takes them
// away when it goes.

#include "engine/core/object.h"
#include "road/stage_link.h"
#include "traffic/traffic_link.h"

class GamePlay;
class PlayerDynamics;

class GameTrafficLink : public TrafficLink {
public:
  explicit GameTrafficLink(GamePlay* run) : run_(run) {}

  bool IsInWrongDirection(int trafficLane) const override;
  bool IsNitroActive() const override;
  bool MagnetActive() const override;
  bool IsOffgame() const override;
  bool GameplayStarted() const override;
  void OnCoinsForCollision(const Vector3G& position, int coins) override;
  void PlayExplosionSound(const Vector3G& position) override;

private:
  engine::Ref<GamePlay> run_;
};

class GameStageLink : public StageLink {
public:
  explicit GameStageLink(GamePlay* run) : run_(run) {}

  bool HasPlayer() const override;
  float PlayerDistance() const override;
  float PlayerZ() const override;
  bool InGamePageActive() const override;
  bool RunGoingOn() const override;
  bool IsOffgame() const override;
  void OnCheckpointEnter() override;

private:
  PlayerDynamics* Player() const;
  engine::Ref<GamePlay> run_;
};
