#pragma once
// The foundation demo: a traffic light run by a state machine on the master
// clock, cars arriving at random, and a director that pauses the game for a
// second of real time. It shows the run framework at work before any
// window exists, and prints what happened.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class FiniteStateMachine;

// Collects the demo's story lines; the app prints them.
class DemoJournal {
public:
  static void Note(const std::string& line);
  static const std::vector<std::string>& Lines();
  static void Clear();
};

class DemoTrafficLight : public engine::Component {
  ENGINE_COMPONENT(DemoTrafficLight)
public:
  // Seconds of game time in each state: green, amber, red.
  std::vector<float> durations{2.0f, 0.75f, 1.5f};
  std::vector<std::string> names{"green", "amber", "red"};

  void OnLightEnter(float time);
  void OnLightExec(float time);
  void OnLightExit(float time);
  bool IsGreen() const;
  int changes() const { return changes_; }

private:
  FiniteStateMachine* Machine();
  float enteredAt_ = 0.0f;
  float lastLength_ = -1.0f;  // how long the state just left lasted
  int changes_ = 0;
};

class DemoCars : public engine::Component {
  ENGINE_COMPONENT(DemoCars)
public:
  engine::Ref<DemoTrafficLight> light;
  float minGap = 0.3f;  // seconds between arrivals, drawn at random
  float maxGap = 1.2f;

  void OnFirstFrame() override;
  void OnUpdate() override;
  int passed() const { return passed_; }
  int waiting() const { return waiting_; }

private:
  float nextArrival_ = 0.0f;
  int waiting_ = 0;
  int passed_ = 0;
};

// Counts the pause messages the level root passes down.
class DemoPauseListener : public engine::Component {
  ENGINE_COMPONENT(DemoPauseListener)
public:
  void OnPause();
  void OnResume();
  int pauses = 0;
  int resumes = 0;
};

// Registers its object as the level root, then pauses the master clock once.
class DemoDirector : public engine::Component {
  ENGINE_COMPONENT(DemoDirector)
public:
  float pauseAt = 2.5f;       // game seconds
  float pauseFor = 1.0f;      // real seconds
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;

private:
  engine::Routine PauseOnce();
};

void RegisterDemoComponents();
