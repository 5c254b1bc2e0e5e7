#pragma once
// A platform service that plugs into the frame (physics, rendering, audio,
// input, tweening). Each is optional; a headless engine runs with null ones
// or none. The frame calls these at the points written in frame_loop.cpp.

namespace engine {

class Service {
public:
  virtual ~Service() = default;
  // Before anything else in the frame: input polling, window events.
  virtual void OnFrameBegin() {}
  // After the components' OnFixedStep of each physics step (the physics
  // world steps and reports its contacts here).
  virtual void OnFixedStep(float /*dt*/) {}
  // After the components' OnUpdate (tweens run here).
  virtual void OnUpdate() {}
  // After the components' OnLateUpdate (audio listener, cameras).
  virtual void OnLateUpdate() {}
  virtual void OnRender() {}
  // After the end-of-frame hooks, before destroyed objects are freed.
  virtual void OnFrameEnd() {}
  // Lower runs first within each phase.
  virtual int order() const { return 0; }
};

}  // namespace engine
