#pragma once
// CutSceneController: on each cut-scene object. Showing the object starts
// the cut-scene (the overlay bars, frozen controls, the player's cut-scene
// camera, door animations, objects and passengers switched on after their
// times); hiding it ends it (controls back, a win for a win cut-scene, the
// next message). The cut-scene's Timeline hides the object when it is over.
//
// EnableObjectAfterDelay: the same timed showing and hiding of objects,
// without the rest.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
class PassangerMove;

enum class CutSceneName { NON = 0, MainCutSceneOnlyPlayFirstTime = 1, CutSceneTriminal = 2 };

// Shows and hides objects after their times (real seconds), every wait at
// once. An object listed twice waits the time of its first entry for both.
class TimedObjects {
public:
  using List = std::vector<engine::Ref<engine::GameObject>>;
  static void Start(engine::Component& owner, const List& enable, const std::vector<float>& enableTime,
                    const List& disable, const std::vector<float>& disableTime);
  // The wait for position i's object: the time of its first entry (0 and a
  // warning when the time list is shorter).
  static float TimeFor(const List& list, const std::vector<float>& times, size_t i, const char* what,
                       const engine::Component& owner);
};

class CutSceneController : public engine::Component {
  ENGINE_COMPONENT(CutSceneController)
public:
  bool isDisableAllControls = false;
  bool isEnableAllControlsOnCutSceneEnd = false;
  bool isEnableEnginStartBtn = false;
  bool isDisablePlayerRigidbodyKinatic = false;
  bool isNotDisablePlayerRigidbody = false;
  bool isEnablePlayerCutSceneCamera = false;
  bool isDisableHeliFireBtn = false;
  bool isDisableFillerBar = false;
  bool isEnableLifterON = false;
  bool isPlayDirectCutScenefromEnvirnment = false;
  CutSceneName cutscenePlay = CutSceneName::NON;
  bool isDoorOpen = false;
  float doorOpenTime = 0.0f;
  bool isDoorClose = false;
  float doorCloseTime = 0.0f;
  bool isShowMessageAfterCutSceneComplete = false;
  int messageIndex = 0;
  bool isStartCutScene = false, isWinCutScene = false, isOtherCutScene = false;
  std::vector<engine::Ref<PassangerMove>> ScritpsPassanerEnable;
  std::vector<float> passanagerEnableTime;
  bool isPassanagerDrop = false;
  TimedObjects::List EnableObjects;
  std::vector<float> EnableTime;
  TimedObjects::List DisableObjects;
  std::vector<float> DisableTime;
  bool isEnableObjectOnDisable = false;
  engine::Ref<engine::GameObject> EnableobjectOndisable;
  bool isshowTutOnDisable = false;

  void OnEnable() override;
  void OnDisable() override;
  // How many times this cut-scene has ended (tests: a win cut-scene wins once).
  int ends() const { return ends_; }

private:
  void BindTimeline();
  engine::Routine DoorAfter(float seconds, const char* trigger);
  engine::Routine PassengerAfter(engine::Ref<PassangerMove> passenger, float seconds);
  int ends_ = 0;
};

class EnableObjectAfterDelay : public engine::Component {
  ENGINE_COMPONENT(EnableObjectAfterDelay)
public:
  TimedObjects::List EnableObjects;
  std::vector<float> EnableTime;
  TimedObjects::List DisableObjects;
  std::vector<float> DisableTime;
  bool isEnableObjectOnDisable = false;
  engine::Ref<engine::GameObject> EnableobjectOndisable;

  void OnEnable() override;
  void OnDisable() override;
};
