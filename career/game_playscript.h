#pragma once
// GamePlayscript: the controller of one attempt at a career level. It adds
// the day or night environment, shows the level object chosen in the menu,
// owns the level's panels, runs the timer, decides win and failure, pays the
// reward, advances and unlocks levels, and answers the driving screen's
// buttons. The role switching of the three players lives in
// game_playscript_roles.cpp.

#include <functional>
#include <string>
#include <vector>

#include "career/control_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class PlayerController;

class GamePlayscript : public engine::Component {
  ENGINE_COMPONENT(GamePlayscript)
public:
  static GamePlayscript* instance() { return instance_.get(); }

  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  bool isTestMode = false;
  int levelNo = 1;
  int modeNo = 1;
  int carPlayerNo = 1;
  int thirdpersonNo = 1;
  int heliPlayerNo = 1;
  int additiveSceneIndex = 3;

  // Panels.
  engine::Ref<engine::GameObject> innerPanel, startPanel, pausePanel, levelCompletePanel, levelFailedPanel,
      loadingPanel, restartLoadingPanel, tutPanel;
  // The fly-past of the route behind the start panel (the level builder
  // gives it its shots); OK ends it.
  engine::Ref<engine::GameObject> startPreview;

  // Level objects by level number (element 0 unused).
  ObjectList levels, rescueLevel, NightLevels, heliLevel;
  // Player objects by role index.
  ObjectList carsPlayers, thirdpersonPlayers, heliPlayers;

  bool once = false;

  // Control groups.
  ObjectList carControls, ThirdPersonControls, Firebuttons, heliControls;
  engine::Ref<engine::GameObject> heliFirebutton, FireFighterControls;
  // On-foot controls that do nothing up in the fire truck's basket (the
  // walking stick, jump): hidden while its controls are up, so they do not
  // crowd the ladder's buttons and the map.
  ObjectList basketHidden;

  engine::Ref<engine::GameObject> minimap, fadeinout, cutSceneActiveimages;

  // Timer.
  float LevelTime = 0.0f;
  engine::Ref<engine::Text> Timetxt;

  // Reward.
  engine::Ref<engine::Text> LevelTimeCounter, rewardCollectedtxt, coinscollectedtxt, Failedtimetxt,
      totalCoinsCollectedtxt;
  bool oncevaluesetting = false;
  int totalcoins = 0;

  // Filler.
  engine::Ref<engine::GameObject> ParkingObject;
  engine::Ref<engine::Image> ParkingFillerImage;
  ObjectList ParkingStars;
  float FillingSpeed = 3.0f;
  engine::Ref<engine::GameObject> particles;
  bool onceFilling = false;

  engine::Ref<engine::GameObject> headlightbtn, Sound;

  // Seat belt.
  bool isSealtBelt = false;
  engine::Ref<engine::Image> sealtbelt, sealtbeltPopUp;
  std::string sealtbeltGreen, sealtbeltRed, sealtbeltOk, sealtbeltOpen;
  engine::Ref<engine::GameObject> seatBeltPanel;
  engine::Ref<engine::Text> seatBeltHeader, seatBeltDetail, seatBeltReward;

  bool isSirenPressed = false, hornplay = false, isDownPressed = false, isUpPressed = false;

  // Turn voice-over.
  float maxTime = 0.7f, rightTime = 0.0f, leftTime = 0.0f;
  bool rightPlay = false, leftPlay = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  // ---- driving screen and panels ----
  void OkBtnPressed();
  void StartEnginPressed();
  void PausebtnPressed();
  void ResumeBtnPressed();
  void Restartbtn();
  void homebtnpressed();
  void nextbtnpressed();
  void headlightbtnpressed();
  void sirenLoopButonPressed();
  void busHorn();
  void SeatBeltPressed();
  void ResponePositonPlayer();
  void resetPlayer();
  // The ladder and water buttons (game_playscript_tasks.cpp).
  void LiftUpBtnPressed(bool isPressed);
  void LiftDownBtnPressed(bool isPressed);
  void FireBtnPointerDown();
  void FireBtnPointerUp();

  // ---- used by the level's triggers ----
  void winGame();
  void FailedGame();
  void SetSeatBeltDetails();
  void ParkingStartFiller(engine::GameObject* activeobjectaftercomplete);
  void OnFillingComplete(engine::GameObject* activeobjectaftercomplete);
  void FireFillBar(float amount, engine::GameObject* nextObject, engine::GameObject* parent);
  void FireFillBar(float amount, engine::GameObject* parent) { FireFillBar(amount, nullptr, parent); }
  void HandleTurnLeftRightVoiceOver(float leftInput, float rightInput);
  void EnableDisableControls(bool state);
  void EnableDisableControls(bool state, bool IsStartEnginbtn);
  void DisableControlswithoutCamera(bool state);
  void enableMiniMap(bool state);
  void activeFaidinout(bool state);
  void CutSceneCanvas(bool state);
  void ActiveDisableFireFighterControls(bool state);
  void tutPanelSetting();
  void startTimeCounting();
  float fillAmount() const { return fill_; }
  // True once the start panel's OK was pressed (the start placement then
  // leaves the body free).
  bool startAccepted() const { return startAccepted_; }
  // Called when the filler's tweens are stopped, so the water jet can stop
  // its own (and nobody else's) with them.
  std::function<void()> fillerTweensKilled;

  // ---- roles (game_playscript_roles.cpp) ----
  void activeControlls(controlType type);
  void activeControlls(controlType type, int index, engine::GameObject* position, bool keepOthersVisible,
                       bool isEnableControls);
  void setNextPlayer(engine::GameObject* position, controlType type);
  void disableEnableCarControls(bool state);
  void disableEnableThirdPersonControls(bool state);
  void disableEnableHeliControls(bool state);
  void FireButtonStateActive(bool state);
  void LockTpsCameraanddisableControls(bool islocked);
  void settpsCameraLockedunlockedState(bool state);
  void CarControlsSetting();
  void ThirdPersonControlsSetting();
  void HeliControlsSetting();
  void CarControlsSetting(bool keepOthersVisible, bool isEnableControls);
  void ThirdPersonControlsSetting(bool keepOthersVisible, bool isEnableControls);
  void HeliControlsSetting(bool keepOthersVisible, bool isEnableControls);
  // The role's current player object (by the index in `constant`), or null.
  engine::GameObject* CurrentPlayerOf(controlType type) const;

private:
  void coinsSetting();
  void setValue();
  void SetStars();
  void RefreshIndexes();
  void RegisterPlayer(controlType type);
  void ShowRoleCamera(controlType type, engine::GameObject* player);
  engine::Routine TimeCounter();
  engine::Routine HornCooldown();
  engine::Routine HideAfterRealSeconds(engine::Ref<engine::GameObject> object, float seconds);
  engine::Routine FillerCompletion(engine::Ref<engine::GameObject> nextObject, engine::Ref<engine::GameObject> parent);
  engine::Routine LockStanceAgain();
  void KillFillerTweens();
  void SetObjects(const ObjectList& list, bool active);
  PlayerController* ActivePlayer() const;
  engine::GameObject* EnvironmentObject() const;

  static engine::Ref<GamePlayscript> instance_;
  engine::RoutineHandle timer_;
  float fill_ = 0.0f;  // the filler's own value: fires may push it past what the image shows
  engine::Tween fillerTween_;
  bool fillerCompleting_ = false;
  bool startAccepted_ = false;
  engine::RoutineHandle stanceRoutine_;
  bool fireParentWasActive_ = true;
};
