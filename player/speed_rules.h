#pragma once
// The player car's two speed rules as plain functions of the car's state,
// so each can be read and tested on its own: the top speed it may reach
// this step, and the forward push (a velocity change) it gets towards it.
// PlayerDynamics::OnFixedStep fills these records from its fields.

struct TopSpeedState {
  float maxSpeedKmh = 0.0f;      // the current top speed (it grows during a run)
  float nitroSpeedKmh = 0.0f;
  float draftDeltaKmh = 0.0f;    // added to the top speed while drafting
  float nitroRatio = 0.0f;       // the nitro gauge, 0..1
  bool nitroActive = false;
  bool backwashOn = false;       // the backwash boost counts as nitro
  bool draftOn = false;
  bool justStarted = false;      // the ready-go creep
};

// Metres per second: the start creep right after the signal; nitro (or the
// backwash boost) with at least a quarter of the gauge; the top speed plus
// the draft bonus while drafting; the top speed otherwise.
float TopSpeedMetersPerSecond(const TopSpeedState& s, float startSpeedKmh);

struct PushState {
  float speed = 0.0f;            // forward velocity, m/s
  float topSpeed = 0.0f;         // m/s, from TopSpeedMetersPerSecond
  float dt = 0.0f;               // the step, s
  float forwardAcc = 0.0f;       // m/s^2; negative once a car's time is up and it brakes
  float forwardAccNitro = 0.0f;
  float backwardAcc = 0.0f;      // m/s^2 (negative) well above the top speed
  float draftAcceleration = 0.0f;
  bool altBackwash = false;      // the alternative draft option of the progress store
  bool nitroActive = false;
  bool backwashOn = false;
  bool draftOn = false;
  bool isStopping = false;
};

// The velocity change along the road for this step: accelerate below the
// top speed (by nitro, draft or the plain acceleration, as the draft option
// says), roll between the top speed and 10 m/s above it, brake beyond. A
// stopping car brakes whatever its speed.
float ForwardPush(const PushState& s);
