#pragma once
// Small components of the level objects and screens:
//   RondomObjectEnable          shows one of its objects at random (again
//                               0.2 s later with `isRandomwithwait`)
//   offsetRotation              scrolls a material's "_MainTex" along x with
//                               game time
//   optimization                frame rate 60; on a low-memory warning the
//                               assets nothing uses are let go
//   ChangeCanvasOverlay         swaps a camera for the canvas's own camera
//   ChangeSortingOrderParticles puts a particle effect in its drawing order
//   DisableAnim                 EndAnim() (an animation's last frame) hides it
//   AnimationEvents             receives the animation events of the level's
//                               people and vehicles; they ask nothing more

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
class GameObject;
class Material;
}  // namespace engine

class RondomObjectEnable : public engine::Component {
  ENGINE_COMPONENT(RondomObjectEnable)
public:
  std::vector<engine::Ref<engine::GameObject>> randomObject;
  bool isRandomwithwait = false;
  void OnEnable() override;
  int shown() const { return shown_; }

private:
  void Pick();
  engine::Routine PickAgainSoon();
  int shown_ = -1;
};

class offsetRotation : public engine::Component {
  ENGINE_COMPONENT(offsetRotation)
public:
  std::shared_ptr<engine::Material> offsetMaterial;
  float scrollSpeed = 0.5f;
  void OnLateUpdate() override;
};

class optimization : public engine::Component {
  ENGINE_COMPONENT(optimization)
public:
  void OnEnable() override;
  // The system's low-memory warning.
  void OnAppLowMemory() override;
};

class ChangeCanvasOverlay : public engine::Component {
  ENGINE_COMPONENT(ChangeCanvasOverlay)
public:
  engine::Ref<engine::GameObject> disableCamera, canvasCamera;
  engine::Ref<engine::Canvas> canvas;
  void OnEnable() override;
};

class ChangeSortingOrderParticles : public engine::Component {
  ENGINE_COMPONENT(ChangeSortingOrderParticles)
public:
  int NewSortingOrder = 0;
  void OnFirstFrame() override;
};

class DisableAnim : public engine::Component {
  ENGINE_COMPONENT(DisableAnim)
public:
  void EndAnim();
};

class AnimationEvents : public engine::Component {
  ENGINE_COMPONENT(AnimationEvents)
public:
  void PassengerOff() {}
  void PassengerOn() {}
  void FrontDoorOpen() {}
  void FuelFiller() {}
  void ColliderActiveForSit() {}
  void AdShowFun() {}
  void cruiseControllStop() {}
};

void RegisterLevelSmallParts();
