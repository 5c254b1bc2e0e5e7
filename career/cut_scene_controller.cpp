/*
 * Runs a cut-scene for as long as its component is enabled: enabling sets the stage and starts the
 * timed steps, disabling hands the game back and fires follow-ups such as the win or an objective
 * message. Doors, passengers and object switches run as separate routines, so their delays count
 * from the moment of enabling and not from one another. The game manager and gameplay script are
 * looked up afresh at both ends, and steps that need a missing one are skipped. A smaller
 * component at the end uses the same timed object lists without a cut-scene.
 */
#include "career/cut_scene_controller.h"

#include <array>
#include <utility>

#include "career/auto_typing.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/level_controller.h"
#include "career/lift_controller.h"
#include "career/passanger_move.h"
#include "career/player_controller.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/text.h"

// Has to stay above any code that would instantiate it for CutSceneName. The array size is written
// out: a new enumerator needs both a new pair and a higher count, and raising the count alone
// would leave an entry with a null name.
template <>
struct engine::EnumNames<CutSceneName> {
  static constexpr std::array<std::pair<CutSceneName, const char*>, 3> values{
      {{CutSceneName::NON, "NON"},
       {CutSceneName::MainCutSceneOnlyPlayFirstTime, "MainCutSceneOnlyPlayFirstTime"},
       {CutSceneName::CutSceneTriminal, "CutSceneTriminal"}}};
};

// ---- timed objects ----

namespace {

// The reference is held by value and resolved only after the wait, so an object that is gone by
// then is skipped.
engine::Routine SetActiveAfter(engine::Ref<engine::GameObject> object, float seconds, bool active) {
  co_await engine::WaitForRealSeconds(seconds);
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

// Times pair with the list by index, except that a repeated object takes the time of its first
// entry. With the list A, B, A and times 1, 2, 5, the entry at index 2 finds A at index 0 and gets
// 1, not 5. With the single time 1, both A entries still get 1, while B logs a warning and gets 0.
float TimedObjects::TimeFor(const List& list, const std::vector<float>& times, size_t i, const char* what,
                            const engine::Component& owner) {
  // The first entry of the same object decides (as a lookup by object would).
  size_t first = i;
  for (size_t k = 0; k < i; ++k) {
    if (list[k].get() == list[i].get()) {
      first = k;
      break;
    }
  }
  if (first >= times.size()) {
    engine::Log::Warning("'" + owner.name() + "': " + what + " entry " +
                         std::to_string(first) + " has no time; shown at once");
    return 0.0f;
  }
  return times[first];
}

void TimedObjects::Start(engine::Component& owner, const List& enable, const std::vector<float>& enableTime,
                         const List& disable, const std::vector<float>& disableTime) {
  for (size_t i = 0; i < enable.size(); ++i) {
    // An empty entry is skipped but keeps its index, so the times after it still match their
    // objects.
    if (!enable[i]) continue;
    owner.StartRoutine(SetActiveAfter(enable[i], TimeFor(enable, enableTime, i, "EnableObjects", owner), true));
  }
  // An object in both lists gets two independent routines, so the order of its switches depends on
  // the two times, not on the lists.
  for (size_t i = 0; i < disable.size(); ++i) {
    if (!disable[i]) continue;
    owner.StartRoutine(SetActiveAfter(disable[i], TimeFor(disable, disableTime, i, "DisableObjects", owner), false));
  }
}

// ---- cut-scene ----

ENGINE_DEFINE_COMPONENT(CutSceneController)
void CutSceneController::Declare(engine::ComponentDecl<CutSceneController>& d) {
  using C = CutSceneController;
  // The strings are the registered names and are independent of the C++ spelling, so renaming a
  // member does not rename its field; keep both in mind when changing either.
  d.Field("isDisableAllControls", &C::isDisableAllControls);
  d.Field("isEnableAllControlsOnCutSceneEnd", &C::isEnableAllControlsOnCutSceneEnd);
  d.Field("isEnableEnginStartBtn", &C::isEnableEnginStartBtn);
  d.Field("isDisablePlayerRigidbodyKinatic", &C::isDisablePlayerRigidbodyKinatic);
  d.Field("isNotDisablePlayerRigidbody", &C::isNotDisablePlayerRigidbody);
  d.Field("isEnablePlayerCutSceneCamera", &C::isEnablePlayerCutSceneCamera);
  d.Field("isDisableHeliFireBtn", &C::isDisableHeliFireBtn);
  d.Field("isDisableFillerBar", &C::isDisableFillerBar);
  d.Field("isEnableLifterON", &C::isEnableLifterON);
  d.Field("isPlayDirectCutScenefromEnvirnment", &C::isPlayDirectCutScenefromEnvirnment);
  d.Field("cutscenePlay", &C::cutscenePlay);
  d.Field("isDoorOpen", &C::isDoorOpen);
  d.Field("doorOpenTime", &C::doorOpenTime);
  d.Field("isDoorClose", &C::isDoorClose);
  d.Field("doorCloseTime", &C::doorCloseTime);
  d.Field("isShowMessageAfterCutSceneComplete", &C::isShowMessageAfterCutSceneComplete);
  d.Field("messageIndex", &C::messageIndex);
  d.Field("isStartCutScene", &C::isStartCutScene);
  d.Field("isWinCutScene", &C::isWinCutScene);
  d.Field("isOtherCutScene", &C::isOtherCutScene);
  d.Field("ScritpsPassanerEnable", &C::ScritpsPassanerEnable);
  d.Field("passanagerEnableTime", &C::passanagerEnableTime);
  d.Field("isPassanagerDrop", &C::isPassanagerDrop);
  d.Field("EnableObjects", &C::EnableObjects);
  d.Field("EnableTime", &C::EnableTime);
  d.Field("DisableObjects", &C::DisableObjects);
  d.Field("DisableTime", &C::DisableTime);
  d.Field("isEnableObjectOnDisable", &C::isEnableObjectOnDisable);
  d.Field("EnableobjectOndisable", &C::EnableobjectOndisable);
  d.Field("isshowTutOnDisable", &C::isshowTutOnDisable);
}

namespace {
// Gives null when there is no manager or no player, so callers must test it. The routines call it
// after their wait and so get the player registered at that moment.
PlayerController* RegistryPlayer() {
  GameManager* gm = GameManager::instance();
  return gm != nullptr ? gm->playerController.get() : nullptr;
}
}  // namespace

// Fills only the links that are still empty, so a camera or subtitle line already set is kept and
// a later enabling does not search for it again.
void CutSceneController::BindTimeline() {
  auto* timeline = GetComponent<engine::Timeline>();
  if (timeline == nullptr) return;
  // The level scene's cut-scene camera and subtitle line (both hidden until
  // a cut-scene shows them, so found under their shown parents).
  engine::Engine& e = gameObject()->engine();
  if (!timeline->camera) {
    if (engine::GameObject* cameras = e.Find("Cameras")) timeline->camera = cameras->Find("CutSceneCamera");
  }
  if (!timeline->subtitleText) {
    engine::GameObject* canvas = e.Find("Canvas");
    if (engine::GameObject* line = canvas != nullptr ? canvas->Find("CutSceneBars/Subtitle") : nullptr) {
      timeline->subtitleText = line->GetComponent<engine::Text>();
    }
  }
}

void CutSceneController::OnEnable() {
  BindTimeline();
  GamePlayscript* gameplay = GamePlayscript::instance();
  GameManager* gm = GameManager::instance();
  if (gameplay != nullptr) gameplay->CutSceneCanvas(true);
  if (isEnableLifterON && gm != nullptr && gm->liftcontroller) gm->liftcontroller->OpenFireTruckLift();
  if (isDisableAllControls && gameplay != nullptr) gameplay->EnableDisableControls(false);
  if (isEnablePlayerCutSceneCamera) {
    if (PlayerController* p = RegistryPlayer()) p->EnableDisableCutSceneCamera(true);
  }
  // Opening and closing are separate routines that both start now: with doorOpenTime 2 and
  // doorCloseTime 5 the door closes 3 seconds after it opens, not 5.
  if (isDoorOpen) StartRoutine(DoorAfter(doorOpenTime, "open"));
  if (isDoorClose) StartRoutine(DoorAfter(doorCloseTime, "close"));
  if (gameplay != nullptr) {
    if (isDisableFillerBar && gameplay->ParkingObject) gameplay->ParkingObject->SetActive(false);
    if (isDisableHeliFireBtn && gameplay->heliFirebutton) gameplay->heliFirebutton->SetActive(false);
  }
  TimedObjects::Start(*this, EnableObjects, EnableTime, DisableObjects, DisableTime);
  for (size_t i = 0; i < ScritpsPassanerEnable.size(); ++i) {
    if (!ScritpsPassanerEnable[i]) continue;
    float wait = 0.0f;
    // Unlike the object lists, each entry uses its own time even for a repeated passenger. The
    // same passenger listed twice with times 2 and 6 is sent at 2, and the entry at 6 can restart
    // the walk.
    if (i < passanagerEnableTime.size()) {
      wait = passanagerEnableTime[i];
    } else {
      engine::Log::Warning("CutSceneController '" + name() + "': passenger " + std::to_string(i) +
                           " has no time; sent at once");
    }
    StartRoutine(PassengerAfter(ScritpsPassanerEnable[i], wait));
  }
}

// The trigger is a bare pointer kept across the wait, so it must outlive the routine; the string
// literals passed by OnEnable do.
engine::Routine CutSceneController::DoorAfter(float seconds, const char* trigger) {
  co_await engine::WaitForSeconds(seconds);
  if (PlayerController* p = RegistryPlayer()) p->DoorOpenClose(trigger);
}

engine::Routine CutSceneController::PassengerAfter(engine::Ref<PassangerMove> passenger, float seconds) {
  co_await engine::WaitForRealSeconds(seconds);
  PassangerMove* move = passenger.get();
  if (move == nullptr) co_return;
  engine::GameObject* body = move->gameObject();
  // The move to the player's exit comes before the passenger is switched on, so the walk starts
  // from there. Without a player or an exit the passenger starts from where it already stands.
  if (isPassanagerDrop) {
    PlayerController* p = RegistryPlayer();
    if (engine::GameObject* exit = p != nullptr ? p->exitPosition.get() : nullptr) {
      body->transform().SetPositionAndRotation(exit->transform().position(), exit->transform().rotation());
    }
  }
  if (body->activeSelf() && move->enabled()) {
    // Already out: enabling it again starts the walk again.
    move->SetEnabled(false);
    move->SetEnabled(true);
  } else {
    // Reached when either the object or the component is off; both are set, so it does not matter
    // which one was.
    body->SetActive(true);
    move->SetEnabled(true);
  }
}

void CutSceneController::OnDisable() {
  ++ends_;
  GamePlayscript* gameplay = GamePlayscript::instance();
  GameManager* gm = GameManager::instance();
  if (isEnableObjectOnDisable) {
    if (engine::GameObject* o = EnableobjectOndisable.get()) o->SetActive(true);
  }
  if (isEnablePlayerCutSceneCamera) {
    if (PlayerController* p = RegistryPlayer()) p->EnableDisableCutSceneCamera(false);
  }
  if (gameplay != nullptr) {
    // The control calls run in order and a later one has the last word. A win scene switches the
    // controls off even if they were just switched on, and isOtherCutScene together with the
    // enabling flag switches them on at the end, also after the engine-start case.
    if (isEnableAllControlsOnCutSceneEnd) {
      if (isEnableEnginStartBtn) {
        gameplay->EnableDisableControls(false, false);
      } else {
        gameplay->EnableDisableControls(true);
      }
    }
    if (isWinCutScene) {
      gameplay->EnableDisableControls(false);
      gameplay->winGame();  // once: the level's own guard keeps a second end from paying again
    }
    if (isOtherCutScene && isEnableAllControlsOnCutSceneEnd) gameplay->EnableDisableControls(true);
  }
  // The first flag decides whether the player's frozen state is touched at all; the second is the
  // value handed to SetFrozen.
  if (isDisablePlayerRigidbodyKinatic) {
    if (PlayerController* p = RegistryPlayer()) p->SetFrozen(isNotDisablePlayerRigidbody);
  }
  if (gameplay != nullptr) gameplay->CutSceneCanvas(false);
  if (isShowMessageAfterCutSceneComplete && gm != nullptr && gm->autotyping) {
    LevelController* level = gm->currentlevel.get();
    // With three objectives the valid indices are 0 to 2; -1, 3 or a missing level shows nothing
    // and logs a warning. The size is cast to int to keep the comparison signed. A missing manager
    // or autotyping skips the message without a warning.
    if (level != nullptr && messageIndex >= 0 && messageIndex < static_cast<int>(level->objective.size())) {
      gm->autotyping->SetObjectiveText(level->objective[static_cast<size_t>(messageIndex)], messageIndex);
    } else {
      engine::Log::Warning("CutSceneController '" + name() + "': no objective " + std::to_string(messageIndex) +
                           " to show");
    }
  }
  if (isshowTutOnDisable && gameplay != nullptr) gameplay->tutPanelSetting();
}

// ---- timed objects alone ----

ENGINE_DEFINE_COMPONENT(EnableObjectAfterDelay)
void EnableObjectAfterDelay::Declare(engine::ComponentDecl<EnableObjectAfterDelay>& d) {
  using E = EnableObjectAfterDelay;
  d.Field("EnableObjects", &E::EnableObjects);
  d.Field("EnableTime", &E::EnableTime);
  d.Field("DisableObjects", &E::DisableObjects);
  d.Field("DisableTime", &E::DisableTime);
  d.Field("isEnableObjectOnDisable", &E::isEnableObjectOnDisable);
  d.Field("EnableobjectOndisable", &E::EnableobjectOndisable);
}

// Every enabling starts the full set of delays again from zero.
void EnableObjectAfterDelay::OnEnable() {
  TimedObjects::Start(*this, EnableObjects, EnableTime, DisableObjects, DisableTime);
}

void EnableObjectAfterDelay::OnDisable() {
  if (isEnableObjectOnDisable) {
    // Switched on at once, with no delay, and skipped if the reference is empty.
    if (engine::GameObject* o = EnableobjectOndisable.get()) o->SetActive(true);
  }
}
