#pragma once
// GameCore: owner of the choice of world. It knows which configured world is
// driven, makes that world's scene object from the one world template
// ("THISISWORLD" + id), and computes the lateral positions of the lanes: the
// player's 11 positions and the current world's traffic lanes (consumers
// multiply both by 8.75 m).
//
// It also keeps the endless progress in step with the application: loaded
// again when the application comes back, saved when it goes to the
// background. (Loading it at the scene's first frame and readying the
// road-object index are the run controller's part of the first frame: one
// touches the settings store, the other belongs to the road.)
//
// Who talks to it: the splash loader and the run controller create worlds;
// the road reads the current world's configuration and the default block;
// traffic and the player read the lanes.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template_ref.h"
#include "framework/game_setup.h"
#include "framework/singleton.h"
#include "framework/traffic_direction.h"

namespace engine {
class GameObject;
}

class GameCore : public Singleton<GameCore> {
  ENGINE_COMPONENT(GameCore)
public:
  static constexpr const char* GAME_WORLD_PREFIX = "THISISWORLD";

  // Editor data.
  engine::TemplateRef gameWorldTemplate;
  engine::TemplateRef defaultEndlessBlock;

  static std::vector<float> CalculateLanes();

  // Lateral positions of the current world's traffic lanes, -0.75 to 0.75.
  static inline std::vector<float> lanes;
  // The player car's 11 positions, -0.75 to 0.75 in steps of 0.15.
  static inline std::vector<float> playerLanes = CalculateLanes();

  TrafficDirection AskUserDir() const { return _askUser; }
  void SetAskUserDir(TrafficDirection direction) { _askUser = direction; }
  int CurrentWorld() const { return _currWorld; }
  // Also recomputes the traffic lanes.
  void SetCurrentWorld(int world);
  // The configuration of the current world. An index outside the world list
  // is reported and the nearest world is used.
  GameSetup::WorldInfo& CurrentWorldInfo() const;
  std::string TrackObjectName() const { return GAME_WORLD_PREFIX + std::to_string(_currWorld); }
  // Scale of the player car and traffic for the current world's lane count.
  float CurrScaleValue() const;

  // Instantiates the world template as "THISISWORLD" + id.
  engine::GameObject* CreateWorld(int id);
  std::vector<float> CalculateLanesNonPlayer() const;

  const std::string& PreviousWorldName() const { return previousWorldName; }
  engine::Ref<engine::GameObject> selectedCar;

  // 60 frames a second.
  void OnFirstFrame() override;
  // Paused: progress and cars saved. Resumed: progress loaded again.
  void OnAppPause(bool paused) override;
  void OnAppQuit() override {}

private:
  TrafficDirection _askUser = TrafficDirection::OneWay;
  int _currWorld = 0;
  std::string previousWorldName;
};
