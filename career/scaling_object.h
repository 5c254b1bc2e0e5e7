#pragma once
// ScalingObjectFromEnvirnment: a filling animation. When shown it waits,
// grows its object to endScale, fills its bar, waits, shrinks back (and
// again, with isLoop); the object can be the environment's fuel bar.
// Hidden, the object is back at its start scale at once.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class ScalingObjectFromEnvirnment : public engine::Component {
  ENGINE_COMPONENT(ScalingObjectFromEnvirnment)
public:
  bool isGetFromEnvirnment = false;
  engine::Ref<engine::GameObject> scalingObject;
  float startWaitTime = 0.2f, endWaitTime = 3.0f;
  Vector3G startScale{1, 1, 1}, endScale{1.2f, 1.2f, 1.2f};
  float scalingSpeed = 2.0f;
  bool isLoop = false, isFillbar = false;
  engine::Ref<engine::Image> firbarimage;
  float fillbarSpeed = 2.0f;
  bool Directfillwithwaitofend = false;

  void OnEnable() override;
  void OnDisable() override;
  void startToEndScale();
  void backtoEndScale();

private:
  engine::Routine Cycle();
  engine::Routine FillAfterWait();
  void Fill();
};
