/*
 * Registers the eight UI motion components with the engine's registry, which has to happen before
 * a scene that names them is loaded.
 */
#include "ui_motion/register_ui_motion_components.h"

#include "engine/core/component_type.h"
#include "engine/ui/ui_operations.h"
#include "ui_motion/button_scaling.h"
#include "ui_motion/currency_tweener.h"
#include "ui_motion/cutscene_tweener.h"
#include "ui_motion/sweeps.h"
#include "ui_motion/tween_manager.h"

void RegisterUiMotionComponents() {
  using engine::ComponentRegistry;
  // TransitionTween has no line here because it is a plain struct inside CutsceneTweener's list,
  // not a component.
  ComponentRegistry::Register<ButtonScaling>();
  ComponentRegistry::Register<TweenManager>();
  ComponentRegistry::Register<TweenManager3D>();
  ComponentRegistry::Register<ScaleTween>();
  ComponentRegistry::Register<btnShine>();
  ComponentRegistry::Register<PathTweener>();
  ComponentRegistry::Register<CurrencyTweener>();
  ComponentRegistry::Register<CutsceneTweener>();
}
