// One frame of the engine, in order. This is the one place that says when
// every hook, routine and service runs.
//
//  1. Time: read the real clock; unscaled delta = real step capped at
//     maximumDeltaTime; scaled delta = unscaled x time scale.
//  2. Services: frame begin: input reads the window's events and the
//     application notices (pause, focus, quit hooks run here); the widget
//     system lays out the canvases and delivers pointer presses, so button
//     clicks and their listeners run in this step; the physics world opens
//     the frame.
//  3. First-frame hooks of components enabled since the last pass.
//  4. Physics steps, 0..n, from the accumulator on scaled time (none at time
//     scale 0, at most maxStepsPerFrame, the backlog dropped beyond): for
//     each step, first-frame hooks of what was enabled since, then the
//     components' OnFixedStep, then the services' step (the physics world
//     moves and delivers collision and trigger hooks).
//  5. Routines waiting for the next frame, game or real seconds, or an
//     asynchronous operation.
//  6. First-frame hooks again (for what steps and routines enabled), then
//     OnUpdate, then the services' update (tweens).
//  7. OnLateUpdate, then the services' late update (listener, cameras; the
//     widgets are laid out again for drawing).
//  8. Rendering.
//  9. Routines waiting for the end of the frame, then OnEndOfFrame.
// 10. Scene load requests are applied; services' frame end (trigger exits
//     for colliders that were hidden, disabled or destroyed this frame are
//     delivered here, while their storage still exists).
// 11. Storage of objects destroyed during the frame is freed.

#include "engine/core/input_recording.h"
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/service.h"

namespace engine {

void Engine::Tick() {
  // Each engine reads its own time even when tests keep several alive.
  Engine* outer = MakeCurrent(this);
  InputRecording::BeginFrame();
  InputRecording::GameScope game;

  // 1. time
  const double now = clock_->Now();
  double realStep = now - time_.lastReal;
  if (!(realStep >= 0.0)) realStep = 0.0;
  time_.lastReal = now;
  time_.realTime = now - time_.startReal;
  const float unscaled = static_cast<float>(std::min<double>(realStep, time_.maximumDeltaTime));
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.gameTime += time_.deltaTime;
  ++time_.frameCount;

  // 2.
  for (auto& s : services_) s->OnFrameBegin();

  // 3.
  RunFirstFrames();

  // 4.
  RunFixedSteps();

  // 5.
  routines_.ResumeFrameWaits();

  // 6.
  RunFirstFrames();
  hooks_.ForEach(kUpdateList, [](Component* c) { c->OnUpdate(); });
  for (auto& s : services_) s->OnUpdate();

  // 7.
  hooks_.ForEach(kLateUpdateList, [](Component* c) { c->OnLateUpdate(); });
  for (auto& s : services_) s->OnLateUpdate();

  // 8.
  for (auto& s : services_) s->OnRender();

  // 9.
  routines_.ResumeEndOfFrameWaits();
  hooks_.ForEach(kEndOfFrameList, [](Component* c) { c->OnEndOfFrame(); });

  // 10.
  scenes_->ApplyRequests();
  for (auto& s : services_) s->OnFrameEnd();

  // 11.
  FreeDestroyed();
  MakeCurrent(outer);
}

void Engine::RunFixedSteps() {
  if (time_.timeScale <= 0.0f || !(time_.fixedDeltaTime > 0.0f)) return;
  time_.fixedAccumulator += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  while (time_.fixedAccumulator >= step - 1e-9) {
    if (steps == time_.maxStepsPerFrame) {
      time_.fixedAccumulator = 0.0;  // drop the backlog rather than spiral
      break;
    }
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    RunFirstFrames();
    hooks_.ForEach(kFixedStepList, [](Component* c) { c->OnFixedStep(); });
    for (auto& s : services_) s->OnFixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    ++steps;
  }
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Tick();
}

}  // namespace engine
