/*
 * Turns polled input into messages on the component's own game object. One flag, stopInputs,
 * decides each frame whether input is read at all. The handlers bound in Declare mostly set flags,
 * and OnUpdate acts on them the next time it runs, which is also where a held lane key is
 * released. leftHeld_ and rightHeld_ carry the steering state from one frame to the next, so that
 * letting go can be noticed.
 */
#include "player/player_inputs.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/messaging.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "player/player_dynamics.h"

ENGINE_DEFINE_COMPONENT(PlayerInputs)

namespace {
const engine::Message<> kOnInitSession{"OnInitSession"};
const engine::Message<> kOnStartGameplay{"OnStartGameplay"};
const engine::Message<> kOnSlideShow{"OnSlideShow"};
const engine::Message<> kOnFinished{"OnFinished"};
const engine::Message<> kOnTimeout{"OnTimeout"};
const engine::Message<> kReturnFromPause{"ReturnFromPause"};

float MasterTime() {
  TimeManager* time = TimeManager::Instance();
  return time != nullptr ? time->MasterSource()->TotalTime() : 0.0f;
}
}  // namespace

void PlayerInputs::Declare(engine::ComponentDecl<PlayerInputs>& d) {
  d.Handle<&PlayerInputs::OnReset>(msg::OnReset);
  d.Handle<&PlayerInputs::OnInitSession>(kOnInitSession);
  d.Handle<&PlayerInputs::OnStartGameplay>(kOnStartGameplay);
  d.Handle<&PlayerInputs::OnStartRunning>(msg::OnStartRunning);
  d.Handle<&PlayerInputs::OnResume>(msg::OnResume);
  d.Handle<&PlayerInputs::OnSlideShow>(kOnSlideShow);
  d.Handle<&PlayerInputs::OnDead>(msg::OnDead);
  d.Handle<&PlayerInputs::OnPause>(msg::OnPause);
  d.Handle<&PlayerInputs::OnFinished>(kOnFinished);
  d.Handle<&PlayerInputs::OnTimeout>(kOnTimeout);
  d.Handle<&PlayerInputs::ReturnFromPause>(kReturnFromPause);
}

// running_ keeps its value, so after a reset that comes before the first frame, OnFirstFrame still
// stops the inputs unless the car is already running.
void PlayerInputs::OnReset() {
  isFinished = false;
  stopInputs = false;
  isTimeout = false;
}

void PlayerInputs::OnFinished() {
  engine::Log::Info("PlayerInputs - OnFinished");
  stopInputs = true;
  isFinished = true;
}

void PlayerInputs::OnTimeout() {
  isTimeout = true;
  // A time-out therefore sets isFinished as well; isTimeout is what tells the two endings apart.
  OnFinished();
}

void PlayerInputs::ReturnFromPause() {
  wasPaused = true;
  pauseTimer = MasterTime();
}

void PlayerInputs::OnFirstFrame() {
  playerKinematics = gameObject()->GetComponent<PlayerDynamics>();
  if (!running_) stopInputs = true;
}

void PlayerInputs::OnUpdate() {
  if (stopInputs) {
    // Let go of a lane key held when the inputs stopped, so the car does not
    // go on stepping lanes by itself.
    if (leftHeld_) engine::SendMessage(gameObject(), msg::OnLeftInputUp);
    if (rightHeld_) engine::SendMessage(gameObject(), msg::OnRightInputUp);
    // Clearing both makes the release go out once; later stopped frames send nothing.
    leftHeld_ = rightHeld_ = false;
    return;
  }
  const float steer = engine::InputActions::Value("Steer");
  // With the threshold at 0.5, a Steer of -0.7 counts as left and 0.3 as neither side; both can't
  // be true at once.
  const bool left = steer <= -kSteerThreshold;
  const bool right = steer >= kSteerThreshold;
  if (left) {
    engine::SendMessage(gameObject(), msg::OnLeftInputDown);
  } else if (leftHeld_) {
    engine::SendMessage(gameObject(), msg::OnLeftInputUp);
  }
  if (right) {
    engine::SendMessage(gameObject(), msg::OnRightInputDown);
  } else if (rightHeld_) {
    engine::SendMessage(gameObject(), msg::OnRightInputUp);
  }
  // Stored only after both sides are handled, because the branches above compare against the
  // previous frame.
  leftHeld_ = left;
  rightHeld_ = right;

  if (engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::InputActions::WentDown("Horn")) {
    engine::SendMessage(gameObject(), msg::ActivateHorn, engine::Receivers::Optional);
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::B) || engine::InputActions::WentDown("Lights")) {
    engine::SendMessage(gameObject(), msg::ActivateDipper);
  }
  newDirection = Vector3G(engine::Input::GetAxisRaw("Horizontal"), 0.0f, engine::Input::GetAxisRaw("Vertical"));

  // A pauseTimer of -1 means no wait is running. Stamped at 12.0 by ReturnFromPause, wasPaused
  // clears on the first frame past 12.1 that gets here, and frames with stopped inputs don't.
  if (wasPaused && pauseTimer > 0.0f && MasterTime() - pauseTimer > 0.1f) {
    pauseTimer = -1.0f;
    wasPaused = false;
  }
}
