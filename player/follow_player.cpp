/*
 * Turns the car's position and speed into a camera pose once per follow step, while message
 * handlers only change what that step reads. Each view is a pair of offsets, one for the eye and
 * one for the aim point, kept in three stages: the default to return to, the goal being eased to,
 * and the last value used. Handlers set goals through StartEasing, and OnFollowCharaExec moves the
 * last values towards them and adds them to the car's position. Prepare has to run before any of
 * this, so each entry point that depends on it calls it first. Shake strength and the countdown
 * after a death are advanced at the end of the same step.
 */
#include "player/follow_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "engine/tween/tweens.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "math/easingg.h"
#include "player/player_dynamics.h"
#include "player/smooth_damp.h"

ENGINE_DEFINE_COMPONENT(FollowPlayer)

namespace {
const engine::Message<> kOnDeadCamera{"OnDeadCamera"};
const engine::Message<> kOnResetPivot{"OnResetPivot"};

// Steps towards the target without overshooting: once the gap is within maxDelta the target itself
// is returned. From 0.3 towards 0.1 with a maxDelta of 0.05 the result is 0.25.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

// Registers the editor data and the message handlers; running state such as goalSourceOffset is
// not registered. OnPlayerFly, StartEasing, RestoreDefaultCamera and ChangeCamera have no message
// here and are reached by direct calls.
void FollowPlayer::Declare(engine::ComponentDecl<FollowPlayer>& d) {
  d.Field("player", &FollowPlayer::player);
  d.Field("sourceOffset", &FollowPlayer::sourceOffset);
  d.Field("targetOffset", &FollowPlayer::targetOffset);
  d.Field("heightSmoothing", &FollowPlayer::heightSmoothing);
  d.Field("finalSourceOffset", &FollowPlayer::finalSourceOffset);
  d.Field("finalTargetOffset", &FollowPlayer::finalTargetOffset);
  d.Field("testNitroSourceOffset", &FollowPlayer::testNitroSourceOffset);
  d.Field("testNitroTargetOffset", &FollowPlayer::testNitroTargetOffset);
  d.Field("slideshowSourceOffset", &FollowPlayer::slideshowSourceOffset);
  d.Field("slideshowTargetOffset", &FollowPlayer::slideshowTargetOffset);
  d.Field("slideshowActive", &FollowPlayer::slideshowActive);
  d.Field("nitroCameraActive", &FollowPlayer::nitroCameraActive);
  d.Field("finalCameraActive", &FollowPlayer::finalCameraActive);
  d.Field("slideshowEnterTime", &FollowPlayer::slideshowEnterTime);
  d.Field("slideshowExitTime", &FollowPlayer::slideshowExitTime);
  d.Field("nitroCameraEnterTime", &FollowPlayer::nitroCameraEnterTime);
  d.Field("nitroCameraExitTime", &FollowPlayer::nitroCameraExitTime);
  d.Field("finalCameraEnterTime", &FollowPlayer::finalCameraEnterTime);
  d.Field("finalCameraExitTime", &FollowPlayer::finalCameraExitTime);
  d.Field("oldFov", &FollowPlayer::oldFov);
  d.Field("oldCamSourceOffset", &FollowPlayer::oldCamSourceOffset);
  d.Field("oldCamTargetOffset", &FollowPlayer::oldCamTargetOffset);
  d.Field("cameraIndex", &FollowPlayer::cameraIndex);
  d.Field("cameraFovs", &FollowPlayer::cameraFovs);
  d.Field("cameraSourceOffsets", &FollowPlayer::cameraSourceOffsets);
  d.Field("cameraTargetOffsets", &FollowPlayer::cameraTargetOffsets);
  d.Field("testNewNitroSourceOffset", &FollowPlayer::testNewNitroSourceOffset);
  d.Field("testNewNitroTargetOffset", &FollowPlayer::testNewNitroTargetOffset);
  d.Field("testNewFinalSourceOffset", &FollowPlayer::testNewFinalSourceOffset);
  d.Field("testNewFinalTargetOffset", &FollowPlayer::testNewFinalTargetOffset);

  d.Handle<&FollowPlayer::OnFollowCharaEnter>(msg::OnFollowCharaEnter);
  d.Handle<&FollowPlayer::OnFollowCharaExec>(msg::OnFollowCharaExec);
  d.Handle<&FollowPlayer::OnFollowCharaExit>(msg::OnFollowCharaExit);
  d.Handle<&FollowPlayer::NoFirstFrame>(msg::NoFirstFrame);
  d.Handle<&FollowPlayer::StartShakeCamera>(msg::StartShakeCamera);
  d.Handle<&FollowPlayer::StopShakeCamera>(msg::StopShakeCamera);
  d.Handle<&FollowPlayer::OnDeadCamera>(kOnDeadCamera);
  d.Handle<&FollowPlayer::OnResetPivot>(kOnResetPivot);
  d.Handle<&FollowPlayer::OnReset>(msg::OnReset);
  d.Handle<&FollowPlayer::OnResetCameraEvent>(msg::OnResetCameraEvent);
  d.Handle<&FollowPlayer::OnChangePlayerCar>(msg::OnChangePlayerCar);
  d.Handle<&FollowPlayer::OnNitroCameraEvent>(msg::OnNitroCameraEvent);
  d.Handle<&FollowPlayer::OnFinalCameraEvent>(msg::OnFinalCameraEvent);
  d.Handle<&FollowPlayer::OnSlideshowEvent>(msg::OnSlideshowEvent);
}

// The clock behind eases, shakes and the death countdown. Without a TimeManager it stands at 0, so
// none of them progresses, and deadTime never becomes positive.
float FollowPlayer::Now() const {
  TimeManager* time = TimeManager::Instance();
  return time != nullptr ? time->MasterSource()->TotalTime() : 0.0f;
}

// Sets are numbered from 1 but stored from 0, so cameraIndex 3 reads cameraFovs[2], which is 70 by
// default. Index 0 and any index out of range fall back to the old camera, the same rule as in
// ChangeCamera.
float FollowPlayer::CurrentFov() const {
  if (cameraIndex >= 1 && cameraIndex <= static_cast<int>(cameraFovs.size())) return cameraFovs[cameraIndex - 1];
  return oldFov;
}

// ---- first frame ----

void FollowPlayer::FindCar() {
  // A car that is already assigned is kept; the tag search only fills an empty reference.
  if (!player) player = engine::Engine::Current().FindWithTag("Player");
  engine::GameObject* car = player.get();
  kinematics = car != nullptr ? car->GetComponent<PlayerDynamics>() : nullptr;
  playerRoot = car != nullptr ? car->Find("player/ROOT") : nullptr;
}

// Runs its body once. The state machine's messages may come before the first frame, so
// OnFollowCharaEnter and OnFollowCharaExec call this as well as OnFirstFrame.
void FollowPlayer::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  FindCar();
  lastPivotHeight = 0.0f;
  defaultSourceOffset = lastSourceOffset = goalSourceOffset = sourceOffset;
  defaultTargetOffset = lastTargetOffset = goalTargetOffset = targetOffset;
  currentShakeData = ShakeData();
  mainCamera = gameObject()->GetComponent<engine::Camera>();
  // Comes last because it writes the field of view to mainCamera, and because the active set's
  // offsets must replace the ones copied above.
  ChangeCamera();
}

void FollowPlayer::OnFirstFrame() { Prepare(); }

// Switches sets as a cut, not a blend. An ease still running has no visible effect afterwards,
// since its start and its goal are now equal.
std::string FollowPlayer::ChangeCamera() {
  std::string said;
  // The bound comes from cameraFovs but also guards both offset arrays, so the three must keep the
  // same length.
  if (cameraIndex >= 1 && cameraIndex <= static_cast<int>(cameraFovs.size())) {
    const int i = cameraIndex - 1;
    if (mainCamera) mainCamera->fieldOfView = cameraFovs[i];
    sourceOffset = cameraSourceOffsets[i];
    targetOffset = cameraTargetOffsets[i];
    said = "camera " + std::to_string(cameraIndex) + " on";
  } else {
    if (mainCamera) mainCamera->fieldOfView = oldFov;
    sourceOffset = oldCamSourceOffset;
    targetOffset = oldCamTargetOffset;
    said = "Old camera on";
  }
  // Default, last and goal are set together. If the last value were left behind, a running ease
  // would drift from the old set's view; if the default were, RestoreDefaultCamera would return to
  // the old set.
  defaultSourceOffset = lastSourceOffset = goalSourceOffset = sourceOffset;
  defaultTargetOffset = lastTargetOffset = goalTargetOffset = targetOffset;
  return said;
}

// ---- following ----

void FollowPlayer::OnFollowCharaEnter(float /*time*/) {
  Prepare();
  if (engine::GameObject* car = player.get()) prevPlayerPivot = car->transform().position();
  // Makes the next follow step take the car's height directly instead of smoothing from wherever
  // the pivot was before.
  firstFrame = true;
  // A negative deadTime means no death view is counting down. Clearing actionTaken as well lets
  // the next death broadcast again.
  deadTime = -1.0f;
  actionTaken = false;
  currHeightSmoothing = heightSmoothing;
}

// Moves one offset towards its goal. The from argument is the previous step's result, not the
// value at the start of the ease, so each call covers the curve's share of the distance still
// left: halfway through the duration, one step closes half of the remaining gap. With no ease
// running, or a duration of 0 or less, the goal is returned at once.
Vector3G FollowPlayer::Ease(const Vector3G& from, const Vector3G& goal, float elapsed) const {
  if (!interpolating) return goal;
  if (!(easeTimeDuration > 0.0f)) return goal;
  // Held at the end: past its duration the curve would swing back.
  const float e = std::min(elapsed, easeTimeDuration);
  const Vector3G change = goal - from;
  return Vector3G(EasingG::EaseInOutQuad(e, from.x, change.x, easeTimeDuration),
                  EasingG::EaseInOutQuad(e, from.y, change.y, easeTimeDuration),
                  EasingG::EaseInOutQuad(e, from.z, change.z, easeTimeDuration));
}

float FollowPlayer::LateralBase(const Vector3G& carPosition) const {
  // 80 % of the car's offset from the road's centre line (the centre is at
  // x = 0 on the straight road, where this is 0.8 x).
  const float centre = kinematics ? kinematics->RoadCentreX() : 0.0f;
  // With the road's centre at 2 and the car at 5, this gives 2 + 0.8 * 3 = 4.4.
  return centre + 0.8f * (carPosition.x - centre);
}

// The order matters: height and offsets are brought up to date first, then the camera is placed,
// then the shake is advanced, so a change in noiseStrength shows one step later. Without a car the
// camera stays where it is.
void FollowPlayer::OnFollowCharaExec(float /*time*/) {
  Prepare();
  engine::GameObject* car = player.get();
  if (car == nullptr) return;
  const float dt = engine::Time::fixedDeltaTime();
  const Vector3G p = car->transform().position();
  if (firstFrame) {
    firstFrame = false;
    // Clearing the velocity along with the height keeps speed gathered before a jump from carrying
    // into the smoothing that resumes on the next step.
    heightVelocity = 0.0f;
    lastPivotHeight = p.y;
  } else {
    smoothTime = MoveTowards(smoothTime, 0.1f, 2.5f * dt);
    lastPivotHeight = SmoothDamp::Step(lastPivotHeight, p.y, heightVelocity, smoothTime, kHeightMaxRate, dt);
  }
  prevPlayerPivot = p;
  // Only z is ever non-zero. At a speed of 40 this is -20, so the aim point below moves back by 2,
  // and the eye by 1 when noiseStrength is 0.5.
  offset = Vector3G(0.0f, 0.0f, -0.5f * (kinematics ? kinematics->Speed() : 0.0f));

  const float now = Now();
  const float elapsed = now - startEaseTime;
  lastSourceOffset = Ease(lastSourceOffset, goalSourceOffset, elapsed);
  lastTargetOffset = Ease(lastTargetOffset, goalTargetOffset, elapsed);
  // Cleared after both offsets have been eased, so they finish in the same step. From then on Ease
  // returns the goals, and a change made directly to a goal shows at once.
  if (interpolating && elapsed >= easeTimeDuration) interpolating = false;

  const float x = LateralBase(p);
  // Height is taken from the smoothed pivot, not from p.y, so bumps in the car's path reach the
  // camera softened. The eye's pull back is scaled by noiseStrength and vanishes without a shake,
  // while the aim point's is not.
  const Vector3G eye(x + lastSourceOffset.x + 0.1f * offset.x * noiseStrength,
                     lastPivotHeight + lastSourceOffset.y + 0.1f * offset.y * noiseStrength,
                     p.z + lastSourceOffset.z + 0.1f * offset.z * noiseStrength);
  const Vector3G aim(x + lastTargetOffset.x + 0.1f * offset.x, lastPivotHeight + lastTargetOffset.y + 0.1f * offset.y,
                     p.z + lastTargetOffset.z + 0.1f * offset.z);
  transform().SetPosition(eye);
  transform().LookAt(aim, Vector3G::up);

  TimeManager* time = TimeManager::Instance();
  const bool paused = time != nullptr && time->MasterSource()->IsPaused();
  // A pause freezes both shake and fade. When ShakeStep ends a shake it sets noiseFadeLeft_, so
  // the fade takes its first step right away on the next line.
  if (!paused && shakeCameraActive) ShakeStep(dt);
  if (!paused && noiseFadeLeft_ > 0.0f) NoiseFadeStep(dt);

  // actionTaken is set before the broadcast so that it goes out once per death, although the time
  // condition stays true on later steps.
  if (deadTime > 0.0f && now - deadTime > kDeadViewSeconds && !actionTaken) {
    actionTaken = true;
    if (engine::GameObject* root = LevelRootLink::Object()) {
      engine::BroadcastMessage(root, msg::GoToOffgame, engine::Receivers::Optional);
    }
  }
}

// ---- shake ----

void FollowPlayer::StartShakeCamera(const ShakeData& data) {
  // A weaker shake does not interrupt a stronger one; an equal or stronger one replaces it and
  // restarts the clock. noiseStrength is left alone, so the new shake builds from the current
  // strength.
  if (shakeCameraActive && currentShakeData.noise > data.noise) return;
  // A fade-out still running would pull against the new shake.
  noiseFadeLeft_ = 0.0f;
  currentShakeData = data;
  shakeCameraActive = true;
  shakeStartTime = Now();
}

// Raises the strength towards the shake's noise until the duration is over, then hands over to the
// fade. A smoothTime of 0 or less applies the full noise at once.
void FollowPlayer::ShakeStep(float dt) {
  const float elapsed = Now() - shakeStartTime;
  if (elapsed <= currentShakeData.duration) {
    if (currentShakeData.smoothTime <= 0.0f) {
      noiseStrength = currentShakeData.noise;
    } else {
      noiseStrength = SmoothDamp::Step(noiseStrength, currentShakeData.noise, noiseStrengthVel,
                                       currentShakeData.smoothTime, kNoiseMaxRate, dt);
    }
  }
  if (elapsed >= currentShakeData.duration) StopShakeCamera();
}

void FollowPlayer::StopShakeCamera() {
  currentShakeData = ShakeData();
  shakeCameraActive = false;
  // The fade starts from the strength reached so far, which may be below the shake's full noise if
  // it was stopped early.
  noiseFadeFrom_ = noiseStrength;
  noiseFadeLeft_ = kNoiseFadeSeconds;
}

void FollowPlayer::NoiseFadeStep(float dt) {
  noiseFadeLeft_ = std::max(noiseFadeLeft_ - dt, 0.0f);
  // Computed from the stored start, so it ends at exactly 0. Starting at 0.5 with 0.6 s left, the
  // strength is 0.3.
  noiseStrength = noiseFadeFrom_ * noiseFadeLeft_ / kNoiseFadeSeconds;
}

// ---- eases ----

void FollowPlayer::StartEasing(const Vector3G& goalSource, const Vector3G& goalTarget, float duration) {
  interpolating = true;
  startEaseTime = Now();
  easeTimeDuration = duration;
  goalSourceOffset = goalSource;
  goalTargetOffset = goalTarget;
}

void FollowPlayer::RestoreDefaultCamera(float duration) {
  StartEasing(defaultSourceOffset, defaultTargetOffset, duration);
}

// Changes only the height of the eye's goal, to posChange over one second, keeping the x and z it
// had at the call. The shake starts with the tween; without a tween service the height is set and
// the shake sent immediately.
void FollowPlayer::OnPlayerFly(float posChange, float shakeDelay) {
  const Vector3G goal(goalSourceOffset.x, posChange, goalSourceOffset.z);
  auto shake = [this, shakeDelay] {
    engine::SendMessage(gameObject(), msg::StartShakeCamera, ShakeData(shakeDelay, 0.4f, 0.5f));
  };
  if (engine::TweenService::Current() == nullptr) {
    goalSourceOffset = goal;
    shake();
    return;
  }
  engine::Tweens::To(
      this, [this] { return goalSourceOffset; }, [this](Vector3G v) { goalSourceOffset = v; }, goal, 1.0f)
      .OnStart(shake);
}

void FollowPlayer::OnDeadCamera() {
  // Starts the countdown that OnFollowCharaExec checks against kDeadViewSeconds.
  deadTime = Now();
  StartEasing(defaultSourceOffset, Vector3G(0.0f, 0.22f, 0.0f), 1.0f);
}

void FollowPlayer::OnResetPivot() {
  if (engine::GameObject* car = player.get()) prevPlayerPivot = car->transform().position();
  // The height snaps to the car on the next step, while the offsets take a second to ease back.
  firstFrame = true;
  StartEasing(defaultSourceOffset, defaultTargetOffset, 1.0f);
}

void FollowPlayer::OnReset() {
  shakeCameraActive = false;
  interpolating = false;
  sourceOffset = defaultSourceOffset;
  targetOffset = defaultTargetOffset;
}

void FollowPlayer::OnResetCameraEvent() {
  // Makes the next final or slideshow event enter its view instead of leaving it.
  defaultPosition = true;
  sourceOffset = lastSourceOffset = defaultSourceOffset;
  targetOffset = lastTargetOffset = defaultTargetOffset;
}

void FollowPlayer::OnChangePlayerCar() {
  // Searches even when a car is already set; FindCar would keep the old one.
  player = engine::Engine::Current().FindWithTag("Player");
  engine::GameObject* car = player.get();
  kinematics = car != nullptr ? car->GetComponent<PlayerDynamics>() : nullptr;
}

void FollowPlayer::OnNitroCameraEvent(bool active) {
  // nitroCameraActive is the switch that enables this view, not a sign that it is showing; the
  // active argument says whether to enter or leave.
  if (!nitroCameraActive) return;
  if (active) {
    if (cameraIndex == 0) {
      StartEasing(testNitroSourceOffset, testNitroTargetOffset, nitroCameraEnterTime);
    } else {
      StartEasing(testNewNitroSourceOffset, testNewNitroTargetOffset, nitroCameraEnterTime);
    }
  } else {
    RestoreDefaultCamera(nitroCameraExitTime);
  }
}

// Each event toggles between entering the view and returning to the default, tracked by
// defaultPosition.
void FollowPlayer::OnFinalCameraEvent() {
  if (!finalCameraActive) return;
  if (defaultPosition) {
    Vector3G source = cameraIndex == 0 ? finalSourceOffset : testNewFinalSourceOffset;
    Vector3G target = cameraIndex == 0 ? finalTargetOffset : testNewFinalTargetOffset;
    const float carX = player ? player->transform().position().x : 0.0f;
    // Mirrors the view for a car left of x = 0. With the default new offsets, a car at 2 gives 2 -
    // 6.5 = -4.5 for the eye, and one at -2 gives -2 + 6.5 = 4.5. The car's x is read once, when
    // the event arrives.
    if (carX < 0.0f) {
      source.x = -source.x;
      target.x = -target.x;
    }
    StartEasing(Vector3G(carX + source.x, source.y, source.z), Vector3G(carX + target.x, target.y, target.z),
                finalCameraEnterTime);
  } else {
    RestoreDefaultCamera(finalCameraExitTime);
  }
  defaultPosition = !defaultPosition;
}

// Shares defaultPosition with OnFinalCameraEvent, so if both views are enabled, an event for one
// while the other is showing restores the default camera.
void FollowPlayer::OnSlideshowEvent() {
  if (!slideshowActive) return;
  if (defaultPosition) {
    StartEasing(slideshowSourceOffset, slideshowTargetOffset, slideshowEnterTime);
  } else {
    RestoreDefaultCamera(slideshowExitTime);
  }
  defaultPosition = !defaultPosition;
}
