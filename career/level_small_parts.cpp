/*
 * A set of small components that work independently and share no state. Each does its work in an
 * engine callback, such as being enabled, the late update or a low-memory notice, or in an
 * operation declared by name. Their Declare functions list the fields and operations the engine
 * can reach, and RegisterLevelSmallParts at the end registers every one of the types.
 */
#include "career/level_small_parts.h"

#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_operations.h"

// ---- random object ----

ENGINE_DEFINE_COMPONENT(RondomObjectEnable)
void RondomObjectEnable::Declare(engine::ComponentDecl<RondomObjectEnable>& d) {
  d.Field("randomObject", &RondomObjectEnable::randomObject);
  d.Field("isRandomwithwait", &RondomObjectEnable::isRandomwithwait);
}

// Hides every candidate before showing one, so the previous pick cannot stay visible beside the
// new one. The list must not be empty, because the drawn number indexes it directly; OnEnable
// checks this before the first pick. An entry whose object is unset can still be drawn, and then
// nothing is shown.
void RondomObjectEnable::Pick() {
  for (auto& o : randomObject) {
    if (engine::GameObject* g = o.get()) g->SetActive(false);
  }
  shown_ = engine::Random::Global().Range(0, static_cast<int>(randomObject.size()));
  if (engine::GameObject* g = randomObject[static_cast<size_t>(shown_)].get()) g->SetActive(true);
}

void RondomObjectEnable::OnEnable() {
  if (randomObject.empty()) return;
  Pick();
  // The first pick is already visible while the routine waits; the second draw is independent and
  // may land on the same object again.
  if (isRandomwithwait) StartRoutine(PickAgainSoon());
}

engine::Routine RondomObjectEnable::PickAgainSoon() {
  co_await engine::WaitForRealSeconds(0.2f);
  Pick();
}

// ---- scrolling texture ----

ENGINE_DEFINE_COMPONENT(offsetRotation)
void offsetRotation::Declare(engine::ComponentDecl<offsetRotation>& d) {
  d.Field("scrollSpeed", &offsetRotation::scrollSpeed);
}

void offsetRotation::OnLateUpdate() {
  // The offset comes from the total time rather than a per-frame step, so scrolling speed does not
  // depend on the frame rate: at a scrollSpeed of 0.5, ten seconds give an offset of 5. Only the
  // horizontal offset moves.
  if (offsetMaterial) offsetMaterial->SetTextureOffset("_MainTex", engine::Vector2(engine::Time::time() * scrollSpeed, 0.0f));
}

// ---- frame rate and memory ----

ENGINE_DEFINE_COMPONENT(optimization)
void optimization::Declare(engine::ComponentDecl<optimization>&) {}

// The call is static, so the target applies to the whole game and not just to this object.
void optimization::OnEnable() { engine::Time::SetTargetFrameRate(60); }

void optimization::OnAppLowMemory() { gameObject()->engine().scenes().UnloadUnusedAssets(); }

// ---- canvas camera ----

ENGINE_DEFINE_COMPONENT(ChangeCanvasOverlay)
void ChangeCanvasOverlay::Declare(engine::ComponentDecl<ChangeCanvasOverlay>& d) {
  d.Field("disableCamera", &ChangeCanvasOverlay::disableCamera);
  d.Field("canvasCamera", &ChangeCanvasOverlay::canvasCamera);
  d.Field("canvas", &ChangeCanvasOverlay::canvas);
}

void ChangeCanvasOverlay::OnEnable() {
  // The old camera is switched off whether or not the canvas and its camera are set; those two are
  // needed together for the second half.
  if (engine::GameObject* c = disableCamera.get()) c->SetActive(false);
  // Our canvas draws over whichever camera draws last; showing its camera is
  // what puts it there.
  if (canvas && canvasCamera) canvasCamera->SetActive(true);
}

// ---- particle order ----

ENGINE_DEFINE_COMPONENT(ChangeSortingOrderParticles)
void ChangeSortingOrderParticles::Declare(engine::ComponentDecl<ChangeSortingOrderParticles>& d) {
  d.Field("NewSortingOrder", &ChangeSortingOrderParticles::NewSortingOrder);
}

void ChangeSortingOrderParticles::OnFirstFrame() {
  // The particle system must be on this same object, otherwise nothing happens. The order is
  // copied once, so changing NewSortingOrder after the first frame has no effect.
  if (auto* ps = GetComponent<engine::ParticleSystem>()) ps->sortingOrder = NewSortingOrder;
}

// ---- animation events ----

ENGINE_DEFINE_COMPONENT(DisableAnim)
void DisableAnim::Declare(engine::ComponentDecl<DisableAnim>& d) {
  // Callers reach the operation through this string, so it has to stay the same even if the method
  // is renamed.
  engine::DeclareOperation(d, "EndAnim", &DisableAnim::EndAnim);
}
// Hides the whole object, including its children, and not only the animation.
void DisableAnim::EndAnim() { gameObject()->SetActive(false); }

ENGINE_DEFINE_COMPONENT(AnimationEvents)
void AnimationEvents::Declare(engine::ComponentDecl<AnimationEvents>& d) {
  engine::DeclareOperation(d, "PassengerOff", &AnimationEvents::PassengerOff);
  engine::DeclareOperation(d, "PassengerOn", &AnimationEvents::PassengerOn);
  engine::DeclareOperation(d, "FrontDoorOpen", &AnimationEvents::FrontDoorOpen);
  engine::DeclareOperation(d, "FuelFiller", &AnimationEvents::FuelFiller);
  engine::DeclareOperation(d, "ColliderActiveForSit", &AnimationEvents::ColliderActiveForSit);
  engine::DeclareOperation(d, "AdShowFun", &AnimationEvents::AdShowFun);
  engine::DeclareOperation(d, "cruiseControllStop", &AnimationEvents::cruiseControllStop);
}

// A component added to this file needs its own line here as well as its define macro.
void RegisterLevelSmallParts() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<RondomObjectEnable>();
  ComponentRegistry::Register<offsetRotation>();
  ComponentRegistry::Register<optimization>();
  ComponentRegistry::Register<ChangeCanvasOverlay>();
  ComponentRegistry::Register<ChangeSortingOrderParticles>();
  ComponentRegistry::Register<DisableAnim>();
  ComponentRegistry::Register<AnimationEvents>();
}
