/*
 * The demo's parts meet in a state machine, the master clock and one shared journal. The state
 * machine calls the light's handlers by name; the light asks for the next state once its time is
 * up, and the cars read that state to decide whether they may pass. The director's routine stops
 * and restarts the master clock, and listeners count the messages this causes. Arrivals and
 * journal stamps read that same master clock, so game code sees one time line. Light, cars,
 * listeners and director add their lines to the journal for the app to print.
 */
#include <algorithm>
#include "app/demo/foundation_demo.h"

#include <cstdio>

#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "framework/finite_state_machine.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "framework/time_manager.h"

namespace {
// One list serves the whole process and is built on first use, so lines stay from one run to the
// next until Clear is called.
std::vector<std::string>& JournalLines() {
  static std::vector<std::string> lines;
  return lines;
}

std::string Stamp(const char* format, double a) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a);
  return buf;
}

float MasterTime() { return TimeManager::Instance()->MasterSource()->TotalTime(); }
}  // namespace

void DemoJournal::Note(const std::string& line) {
  JournalLines().push_back(Stamp("[%6.2f] ", MasterTime()) + line);
}
// This hands out the live list, not a copy: a later Note or Clear changes what the caller sees.
const std::vector<std::string>& DemoJournal::Lines() { return JournalLines(); }
void DemoJournal::Clear() { JournalLines().clear(); }

// ---- traffic light ----

ENGINE_DEFINE_COMPONENT(DemoTrafficLight)
void DemoTrafficLight::Declare(engine::ComponentDecl<DemoTrafficLight>& d) {
  d.Field("durations", &DemoTrafficLight::durations).Range(0.05, 3600).MaxCount(16);
  d.Field("names", &DemoTrafficLight::names).MaxCount(16);
  // The state machine names these in its data.
  d.HandleNamed<&DemoTrafficLight::OnLightEnter>("OnLightEnter");
  d.HandleNamed<&DemoTrafficLight::OnLightExec>("OnLightExec");
  d.HandleNamed<&DemoTrafficLight::OnLightExit>("OnLightExit");
}

FiniteStateMachine* DemoTrafficLight::Machine() { return GetComponent<FiniteStateMachine>(); }

bool DemoTrafficLight::IsGreen() const {
  const FiniteStateMachine* m = GetComponent<FiniteStateMachine>();
  return m != nullptr && m->State() == 0;
}

// The state is read back from the machine, so the name is right only if the machine already holds
// the new state here. A missing machine, or a state beyond the names, gives "dark". The first
// entry has no "after" part, because lastLength_ stays at -1 until OnLightExit has run.
void DemoTrafficLight::OnLightEnter(float time) {
  enteredAt_ = time;
  ++changes_;
  const int s = Machine() != nullptr ? Machine()->State() : -1;
  const std::string state =
      s >= 0 && s < static_cast<int>(names.size()) ? names[static_cast<size_t>(s)] : std::string("dark");
  DemoJournal::Note("light turns " + state + (lastLength_ >= 0 ? Stamp(" after %.2f s", lastLength_) : ""));
}

void DemoTrafficLight::OnLightExit(float time) { lastLength_ = time - enteredAt_; }

void DemoTrafficLight::OnLightExec(float time) {
  FiniteStateMachine* m = Machine();
  if (m == nullptr || durations.empty()) return;
  const int s = m->State();
  if (s < 0) return;
  const float length = durations[static_cast<size_t>(s) % durations.size()];
  // The modulo closes the cycle: with three durations, state 2 leads back to 0. The length of the
  // durations list, not that of the names, sets how many states are visited.
  if (time - enteredAt_ >= length) m->SetState((s + 1) % static_cast<int>(durations.size()));
}

// ---- cars ----

ENGINE_DEFINE_COMPONENT(DemoCars)
namespace {
// Same value as the lower bound that Declare sets for both gap fields.
constexpr float kShortestGap = 0.05f;
}

void DemoCars::Declare(engine::ComponentDecl<DemoCars>& d) {
  d.Field("light", &DemoCars::light);
  // A gap of 0 s would mean endless cars in one frame.
  d.Field("minGap", &DemoCars::minGap).Range(0.05, 600);
  d.Field("maxGap", &DemoCars::maxGap).Range(0.05, 600);
}

void DemoCars::OnFirstFrame() { nextArrival_ = engine::Random::Global().Range(minGap, maxGap); }

void DemoCars::OnUpdate() {
  const float now = MasterTime();
  while (now >= nextArrival_) {
    // The next arrival counts from the last one, not from now, so a long frame loses no cars. With
    // an arrival due at 1.0 s, gaps of 0.4 s and now at 2.0 s, cars come at 1.0, 1.4 and 1.8, and
    // the next is due at 2.2.
    ++waiting_;
    // The floor keeps the loop finite for gaps set by code, too.
    nextArrival_ += std::max(kShortestGap, engine::Random::Global().Range(minGap, maxGap));
  }
  if (light && light->IsGreen() && waiting_ > 0) {
    passed_ += waiting_;
    DemoJournal::Note(std::to_string(waiting_) + (waiting_ == 1 ? " car passes" : " cars pass"));
    waiting_ = 0;
  }
}

// ---- pause listener ----

ENGINE_DEFINE_COMPONENT(DemoPauseListener)
void DemoPauseListener::Declare(engine::ComponentDecl<DemoPauseListener>& d) {
  d.Handle<&DemoPauseListener::OnPause>(msg::OnPause);
  d.Handle<&DemoPauseListener::OnResume>(msg::OnResume);
}

void DemoPauseListener::OnPause() {
  ++pauses;
  DemoJournal::Note("'" + name() + "' hears OnPause");
}

void DemoPauseListener::OnResume() {
  ++resumes;
  DemoJournal::Note("'" + name() + "' hears OnResume");
}

// ---- director ----

ENGINE_DEFINE_COMPONENT(DemoDirector)
void DemoDirector::Declare(engine::ComponentDecl<DemoDirector>& d) {
  d.Field("pauseAt", &DemoDirector::pauseAt).Range(0, 3600);
  d.Field("pauseFor", &DemoDirector::pauseFor).Range(0, 3600);
}

void DemoDirector::OnEnable() { LevelRootLink::Set(gameObject()); }
void DemoDirector::OnDisable() { LevelRootLink::Clear(gameObject()); }
void DemoDirector::OnFirstFrame() { StartRoutine(PauseOnce()); }

engine::Routine DemoDirector::PauseOnce() {
  co_await engine::WaitForSeconds(pauseAt);
  const auto& clock = TimeManager::Instance()->MasterSource();
  clock->Pause();
  DemoJournal::Note(Stamp("master clock paused for %.1f s of real time (time scale 0)", pauseFor));
  // This wait has to count real time: game time stands still while the master clock is paused.
  co_await engine::WaitForRealSeconds(pauseFor);
  clock->Resume();
  DemoJournal::Note("master clock resumed");
}

void RegisterDemoComponents() {
  engine::ComponentRegistry::Register<DemoTrafficLight>();
  engine::ComponentRegistry::Register<DemoCars>();
  engine::ComponentRegistry::Register<DemoPauseListener>();
  engine::ComponentRegistry::Register<DemoDirector>();
}
