#pragma once
// LevelController: on each level object. At the level's start it registers
// itself, shows the first objective, hands control to the start role and
// places (and freezes) the player at the start point; it keeps the restart
// point that checkpoints move, and shows the level's cut-scenes and objects.

#include <string>
#include <vector>

#include "career/control_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class LevelController : public engine::Component {
  ENGINE_COMPONENT(LevelController)
public:
  engine::Ref<engine::GameObject> fireParent;
  engine::Ref<engine::GameObject> Startposition;
  bool isCutSceneOnstart = false;
  std::vector<std::string> objective;
  engine::Ref<engine::GameObject> player;
  std::vector<engine::Ref<engine::GameObject>> CutScenes;
  bool isFirstTimCutScene = false;
  engine::Ref<engine::GameObject> FirstTimeCutScene;
  float levelTime = 180.0f;
  controlType startControls = controlType::CarControls;
  bool isDirectIndexofCars = false;
  int indexofcars = 1;
  bool isDirectIndexofthirdperson = false;
  int indexofthirdperson = 0;
  bool isDirectIndexofHeli = false;
  int indexofHeli = 0;
  bool isEnableNextPlayer = false;
  controlType nextPlayer = controlType::Thirdperson;
  engine::Ref<engine::GameObject> nextPlayerPosition;
  bool isUsedLevelObjects = false;
  std::vector<engine::Ref<engine::GameObject>> levelObjects;
  int indexOfObjects = 0;
  bool isTpsCameraStartValue = false;
  float mouseX = 0.0f, mouseY = 0.0f;

  void OnCreate() override;
  void OnFirstFrame() override;

  void Respwon();
  void EnableCutScenes(int index);
  void DisableEnableLevelObjects(int index, bool state);
  void DisableAllLevelObjects();
  void EnableAllLevelObjects();
  // True once the start placement has run.
  bool placed() const { return placed_; }

private:
  engine::Routine PlaceAtStart();
  bool placed_ = false;
};
