#pragma once
// Player tests: the endless road fixture's engine with physics, tweens and
// input, its straight road along +z from the origin, a level root holding
// the main camera and the run-controller object (each of the three with a
// probe that counts the messages it hears), and a stand-in for the rest of
// the run (RunLink). MakeCar() builds the player car as the templates do -
// body, dynamics, draft detector, inputs, road tracking, collider on
// "player/ROOT" - and starts it running on the road. Frames are 20 ms: one
// physics step each.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/input/input_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "math/mathg.h"
#include "math/utils.h"
#include "player/endless_player.h"
#include "player/player_backwash.h"
#include "player/player_dynamics.h"
#include "player/player_inputs.h"
#include "player/run_link.h"
#include "road/mark.h"
#include "test_support/endless_road_fixture.h"
#include "test_support/player_car.h"

// The rest of the run, as the tests want it.
class FakeRun : public RunLink {
public:
  bool racing = true;
  bool started = true;
  int wrongFromLane = 99;  // traffic lanes from this one on run against the car
  float protection = 1.0f;
  bool alt = false;
  bool hasLevels = false;
  CarLevels levels;
  int resistance = 10;
  engine::GameObject* controller = nullptr;

  int hits = 0, backwash = 0, score = -1, meters = -1, dipperLane = -1;
  int wrongUp = 0, wrongReset = 0, scoreUp = 0, scoreReset = 0;
  int levelReads = 0;
  int refills = 0, nitroFired = 0;
  int maxCombo = 4;

  bool IsRacing() const override { return racing; }
  bool GameplayStarted() const override { return started; }
  bool IsInWrongDirection(int lane) const override { return lane >= wrongFromLane; }
  float CollisionProtectionTime() const override { return protection; }
  void AddRunHit() override { ++hits; }
  void AddRunBackwash() override { ++backwash; }
  void SetRunScore(int s) override { score = s; }
  engine::GameObject* RunControllerObject() const override { return controller; }
  bool ReadCarLevels(CarId, CarLevels& out) override {
    ++levelReads;
    out = levels;
    return hasLevels;
  }
  int ResistanceLevel(CarId) override { return resistance; }
  bool AltBackwashActive() const override { return alt; }
  void RecordRunMeters(int m) override { meters = m; }
  void IncreaseWrongDirectionMultiplier() override { ++wrongUp; }
  void ResetWrongDirectionMultiplier() override { ++wrongReset; }
  void IncreaseScoreMultiplier() override { ++scoreUp; }
  void ResetScoreMultiplier() override { ++scoreReset; }
  void ActivateSuperDipper(int lane) override { dipperLane = lane; }
  void RefillCountdown() override { ++refills; }
  void FireNitroBooster() override { ++nitroFired; }
  int MaxBackwashMultiplier() const override { return maxCombo; }
};

// Counts what reaches its object.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
public:
  std::map<std::string, int> heard;
  int lastLanes = -1;
  bool lastFlag = false;
  engine::Collider* lastCollider = nullptr;

  int Count(const std::string& name) const {
    auto it = heard.find(name);
    return it == heard.end() ? 0 : it->second;
  }
  void Note(const char* name) { ++heard[name]; }
  void Flag(const char* name, bool on) {
    Note(name);
    lastFlag = on;
    flags[name] = on;
  }
  // The flag the message of that name last carried.
  bool FlagOf(const std::string& name) const {
    auto it = flags.find(name);
    return it != flags.end() && it->second;
  }
  std::map<std::string, bool> flags;

  void LaneChanged(int lanes) {
    Note("OnLaneChanged");
    lastLanes = lanes;
  }
  void PlayerIsDead() { Note("PlayerIsDead"); }
  void OnNitroEnd() { Note("OnNitroEnd"); }
  void BackToDefaultCar() { Note("BackToDefaultCar"); }
  void EndExtendGameplay() { Note("EndExtendGameplay"); }
  void ActivateNitro() { Note("ActivateNitro"); }
  void StopShakeCamera() { Note("StopShakeCamera"); }
  void OnNitroCameraEvent(bool on) { Flag("OnNitroCameraEvent", on); }
  void PlayPlayerSound(PlayerSoundsType) { Note("PlayPlayerSound"); }
  void OnPlayerWithShieldCollison(engine::Collider* c) {
    Note("OnPlayerWithShieldCollison");
    lastCollider = c;
  }
  void GoToOffgame() { Note("GoToOffgame"); }
  void OnBlockChanged() { Note("OnBlockChanged"); }
  void OnBranchChanged() { Note("OnBranchChanged"); }
  void OnLeftInputDown() { Note("OnLeftInputDown"); }
  void OnLeftInputUp() { Note("OnLeftInputUp"); }
  void OnRightInputDown() { Note("OnRightInputDown"); }
  void OnRightInputUp() { Note("OnRightInputUp"); }
  void ActivateHorn() { Note("ActivateHorn"); }
  void ActivateDipper() { Note("ActivateDipper"); }
  void ActivateNitroFx(bool on) { Flag("ActivateNitroFx", on); }
  void ActivateShieldFx(bool on) { Flag("ActivateShieldFx", on); }
  void ActivateDraftFx(bool on) { Flag("ActivateDraftFx", on); }
  void OnStartRunning() { Note("OnStartRunning"); }
  void OnEndRunning() { Note("OnEndRunning"); }
  void OnChangeLaneDipper() { Note("OnChangeLaneDipper"); }
};

class PlayerFixture : public EndlessRoadFixture {
protected:
  static constexpr float kLaneWidth = kRoadWidth;

  void SetUp() override {
    EndlessRoadFixture::SetUp();
    RegisterRunComponentTypes();
    engine::ComponentRegistry::Register<Probe>();
    AddPhysics();
    inputService = AddTweensAndInput();

    auto fake = std::make_unique<FakeRun>();
    run = fake.get();
    RunLink::Override(std::move(fake));

    OneWorldSetup(false);

    root = MakeLevelRoot(false);
    LevelRootLink::Set(root);
    rootProbe = root->AddComponent<Probe>();
    controllerObject = MakeController(root);
    controllerProbe = controllerObject->AddComponent<Probe>();
    run->controller = controllerObject;
    // Under the level root, as in the scene: it hears "OnChangePlayerCar".
    camera = engine().CreateObject("Main Camera", root);
    camera->SetTag("MainCamera");
    cameraProbe = camera->AddComponent<Probe>();

    MakeRoadBranch();
  }

  void TearDown() override {
    LevelRootLink::Clear(root);
    RunLink::Override(nullptr);
    EndlessRoadFixture::TearDown();
  }

  // A player car as the templates make it, not yet past its first frame;
  // it becomes the car the fixture's members name.
  engine::GameObject* BuildCar(const std::string& name = "Player") {
    engine::GameObject* o = BuildTemplatePlayerCar(engine(), name, root);
    o->SetTag("Player");
    car = o;
    body = o->GetComponent<engine::Rigidbody>();
    tracker = o->GetComponent<EndlessPlayer>();
    dynamics = o->GetComponent<PlayerDynamics>();
    backwash = o->GetComponent<PlayerBackwash>();
    inputs = o->GetComponent<PlayerInputs>();
    carProbe = o->AddComponent<Probe>();
    collider = o->Find("player/ROOT")->GetComponent<engine::BoxCollider>();
    return o;
  }

  // The player car at `z` in the middle lane, running at `speed` m/s, its
  // first frame done. With `startRunning` false it waits for the run as a
  // new car of a run not yet begun does.
  PlayerDynamics* MakeCar(float z = 20.0f, float speed = 0.0f, bool startRunning = true) {
    BuildCar();
    Place(Vector3G(LaneCentre(PlayerDynamics::kMiddleLane), 0.0f, z), speed);
    if (startRunning) tracker->StartRunning(&blocks);
    Step(kFrame);
    return dynamics;
  }

  using EndlessRoadFixture::Place;
  void Place(const Vector3G& p, float speed) { EndlessRoadFixture::Place(car, p, speed); }

  // A solid box of mass 1000 on the road, moving at `speed` along +z.
  engine::Rigidbody* MakeBlocker(const Vector3G& at, float speed, const std::string& name = "Traffic") {
    engine::GameObject* o = engine().CreateObject(name);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(1000.0f);
    rb->SetUseGravity(false);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3G(2.0f, 1.5f, 4.5f));
    box->SetCenter(Vector3G(0.0f, 0.75f, 0.0f));
    rb->SetVelocity(Vector3G(0.0f, 0.0f, speed));
    return rb;
  }

  float X() const { return body->position().x; }
  float Vz() const { return body->velocity().z; }
  static float LaneCentre(int lane) { return kLaneWidth * 0.5f * PlayerDynamics::LaneCoefficient(lane); }

  FakeRun* run = nullptr;
  engine::InputService* inputService = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* controllerObject = nullptr;
  engine::GameObject* camera = nullptr;
  Probe* rootProbe = nullptr;
  Probe* controllerProbe = nullptr;
  Probe* cameraProbe = nullptr;
  Probe* carProbe = nullptr;

  engine::GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  EndlessPlayer* tracker = nullptr;
  PlayerDynamics* dynamics = nullptr;
  PlayerBackwash* backwash = nullptr;
  PlayerInputs* inputs = nullptr;
  engine::BoxCollider* collider = nullptr;
};
