/*
 * Fades the screen overlay, holds the route arrow above the player, passes on how long the
 * steering buttons have been held and turns key presses into calls on the game script. The state
 * kept between frames is small: a fade's remaining time and two steering ramps. SteerVoiceOver and
 * LevelKeys reach the level through GamePlayscript, ArrowMount through GameManager, and they make
 * no call while that instance is null. RegisterLevelUiParts makes the four types known to the
 * component registry.
 */
#include "career/level_ui_parts.h"

#include <algorithm>

#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/player_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_actions.h"
#include "engine/touch/touch_button.h"
#include "engine/ui/image.h"

// ---- fade ----

ENGINE_DEFINE_COMPONENT(FadeInOut)
void FadeInOut::Declare(engine::ComponentDecl<FadeInOut>& d) { d.Field("seconds", &FadeInOut::seconds); }

void FadeInOut::OnEnable() {
  left_ = seconds;
  if (auto* image = GetComponent<engine::Image>()) image->SetAlpha(1.0f);
}

void FadeInOut::OnUpdate() {
  // Real time: the fade also plays over the result panels at time scale 0.
  left_ -= engine::Time::unscaledDeltaTime();
  // With seconds at 0.6 and 0.15 left the alpha is 0.25; the clamp catches the last frame, where
  // left_ falls below zero.
  if (auto* image = GetComponent<engine::Image>()) image->SetAlpha(std::clamp(left_ / seconds, 0.0f, 1.0f));
  if (left_ <= 0.0f) gameObject()->SetActive(false);
}

// ---- arrow ----

ENGINE_DEFINE_COMPONENT(ArrowMount)
void ArrowMount::Declare(engine::ComponentDecl<ArrowMount>& d) {
  d.Field("height", &ArrowMount::height);
  d.Field("ahead", &ArrowMount::ahead);
}

void ArrowMount::OnLateUpdate() {
  GameManager* gm = GameManager::instance();
  PlayerController* p = gm != nullptr ? gm->playerController.get() : nullptr;
  if (p == nullptr || !p->gameObject()->activeInHierarchy()) return;
  // On the road ahead of the player (the forward of a helicopter or a
  // walker too), where the eye already is.
  Vector3G forward = p->transform().forward();
  // Pitch is dropped so a nose-down helicopter does not pull the arrow towards the ground; the
  // division then brings the shortened vector back to `ahead` metres.
  forward.y = 0.0f;
  const float length = forward.magnitude();
  if (length > 1e-3f) forward = forward * (ahead / length);
  transform().SetPosition(p->transform().position() + forward + Vector3G(0, height, 0));
}

// ---- steering announcements ----

ENGINE_DEFINE_COMPONENT(SteerVoiceOver)
void SteerVoiceOver::Declare(engine::ComponentDecl<SteerVoiceOver>& d) {
  d.Field("left", &SteerVoiceOver::left);
  d.Field("right", &SteerVoiceOver::right);
  d.Field("rampSeconds", &SteerVoiceOver::rampSeconds);
}

void SteerVoiceOver::OnUpdate() {
  // With rampSeconds at 0.35 a frame of 0.07 s adds 0.2, so five frames reach 1. A ramp time of
  // zero or less gets there in one frame.
  const float step = rampSeconds > 0.0f ? engine::Time::deltaTime() / rampSeconds : 1.0f;
  auto ramp = [step](float v, bool held) { return held ? std::min(1.0f, v + step) : 0.0f; };
  left_ = ramp(left_, left && left->held());
  right_ = ramp(right_, right && right->held());
  if (left_ > 0.0f || right_ > 0.0f) {
    if (GamePlayscript* g = GamePlayscript::instance()) g->HandleTurnLeftRightVoiceOver(left_, right_);
  }
}

// A button still held when the component comes back ramps from 0 again.
void SteerVoiceOver::OnDisable() {
  left_ = 0.0f;
  right_ = 0.0f;
}

// ---- keys ----

ENGINE_DEFINE_COMPONENT(LevelKeys)
void LevelKeys::Declare(engine::ComponentDecl<LevelKeys>&) {}

void LevelKeys::OnUpdate() {
  GamePlayscript* g = GamePlayscript::instance();
  if (g == nullptr) return;
  auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
  // One press acts on the first match only. The engine start button is hidden after use, so the
  // next press does not start the engine again.
  if (engine::InputActions::WentDown("Submit")) {
    if (shown(g->startPanel)) {
      g->OkBtnPressed();
    } else if (shown(g->levelCompletePanel)) {
      g->nextbtnpressed();
    } else if (shown(g->levelFailedPanel)) {
      g->Restartbtn();
    } else if (g->innerPanel) {
      engine::GameObject* start = g->innerPanel->Find("EngineStart");
      if (start != nullptr && start->activeInHierarchy()) {
        g->StartEnginPressed();
        start->SetActive(false);
      }
    }
  }
  // Escape and the back button are also "Cancel": the panels' BackKeys
  // answer those (pause, resume, close), so only P and Start toggle here.
  if (engine::InputActions::WentDown("Pause") && !engine::InputActions::WentDown("Cancel") && !g->once) {
    if (shown(g->pausePanel)) {
      g->ResumeBtnPressed();
    } else if (!shown(g->startPanel)) {
      g->PausebtnPressed();
    }
  }
  // Comes after the Pause key is handled, so horn and lights follow the panel state which that key
  // left behind.
  if (shown(g->pausePanel) || g->once) return;
  if (engine::InputActions::WentDown("Horn")) g->busHorn();
  if (engine::InputActions::WentDown("Lights") && shown(g->headlightbtn)) g->headlightbtnpressed();
}

void RegisterLevelUiParts() {
  engine::ComponentRegistry::Register<LevelKeys>();
  engine::ComponentRegistry::Register<FadeInOut>();
  engine::ComponentRegistry::Register<ArrowMount>();
  engine::ComponentRegistry::Register<SteerVoiceOver>();
}
