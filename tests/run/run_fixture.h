/*
 * Lets a test drive GamePlay without the shipped scene and read back which messages it sent, and
 * where. The fixture's constructor writes the template folder, SetUp builds the objects and wires
 * them into GamePlay by hand, and a test then calls MakeCar and StartCountdown as it needs them.
 * Messages are bound to RunProbe's methods at the end, and each arrival is added to that object's
 * own list, so a test can tell whether the root, controller, camera, world or car heard it.
 */
#pragma once
// Run tests: the endless road fixture's engine with physics, tweens and
// input; its one-world setup, master clock and level root holding the
// run-controller object (GamePlay); a main camera, a world object and the
// root, each with a probe that writes down what it hears; and its straight
// road along +z that a code-built player car (body, dynamics, draft
// detector, inputs, road tracking) follows. Frames are 20 ms: one physics
// step each.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_components.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "progress/player_data_persistant.h"
#include "player/endless_player.h"
#include "player/player_backwash.h"
#include "player/player_dynamics.h"
#include "player/player_inputs.h"
#include "road/mark.h"
#include "run/game_play.h"
#include "run/register_run_components.h"
#include "test_support/endless_road_fixture.h"
#include "test_support/player_car.h"

// Writes down, in order, the messages that reach its object.
class RunProbe : public engine::Component {
  ENGINE_COMPONENT(RunProbe)
public:
  // Message names in order of arrival, repeats included, so both order and count can be checked.
  std::vector<std::string> heard;
  std::vector<MissionType> missions;
  // The z values of the save and restore messages together, in order; the names in heard tell
  // which is which.
  std::vector<float> positions;
  // Shared by every message that carries a bool, so it holds the value of the latest one only.
  bool lastFlag = false;
  ShakeData lastShake;

  // Matches the whole name and gives 0 for a message that never came.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& h : heard) n += h == name ? 1 : 0;
    return n;
  }
  void Note(const char* name) { heard.emplace_back(name); }
  void Flag(const char* name, bool on) {
    Note(name);
    lastFlag = on;
  }

  void OnGameover() { Note("OnGameover"); }
  void OnStartGame() { Note("OnStartGame"); }
  void ShiftPlayerForward() { Note("ShiftPlayerForward"); }
  void OnStartPlayerRun() { Note("OnStartPlayerRun"); }
  void RestartEnemiesManager(bool on) { Flag("RestartEnemiesManager", on); }
  void OnTimeEnded() { Note("OnTimeEnded"); }
  void SaveDistancesForSpecialCar(float z) {
    Note("SaveDistancesForSpecialCar");
    positions.push_back(z);
  }
  void RestoreDistancesForSpecialCar(float z) {
    Note("RestoreDistancesForSpecialCar");
    positions.push_back(z);
  }
  void ActivateBlink(bool on) { Flag("ActivateBlink", on); }
  void ActivateMagnetFx(bool on) { Flag("ActivateMagnetFx", on); }
  void StartShakeCamera(ShakeData d) {
    Note("StartShakeCamera");
    lastShake = d;
  }
  void RegisterMissionEvent(MissionType t) {
    Note("RegisterMissionEvent");
    missions.push_back(t);
  }
  void OnChangePlayerCar() { Note("OnChangePlayerCar"); }
  void OnChangeVehicleSpawnData() { Note("OnChangeVehicleSpawnData"); }
  void OnChangePlayerEffect() { Note("OnChangePlayerEffect"); }
  void PlayerIsResurrected() { Note("PlayerIsResurrected"); }
  void OnSlideshowEvent() { Note("OnSlideshowEvent"); }
  void OnResetCameraEvent() { Note("OnResetCameraEvent"); }
  void OnNitroCameraEvent(bool on) { Flag("OnNitroCameraEvent", on); }
  void StopShakeCamera() { Note("StopShakeCamera"); }
  void PlayerIsDead() { Note("PlayerIsDead"); }
  void OnNitroEnd() { Note("OnNitroEnd"); }
};

// Adds the run's objects to the road fixture. A test gets no player car until it calls MakeCar.
class RunFixture : public EndlessRoadFixture {
protected:
  // A scratch data folder with one car template, built as BuildCar builds.
  RunFixture() {
    // The process id keeps test programs running side by side apart, and the counter keeps
    // fixtures within one process apart, as in run_test_1234_0 and run_test_1234_1.
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("run_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_ / "templates");
    // An empty scene list: the tests build their objects in code, so only the template is loaded
    // from this folder.
    std::ofstream(dir_ / "build.json") << R"({"format": "build", "version": 1, "scenes": []})";
    // The box sits on the road: its centre at 0.72 less half its height of 1.45 puts the bottom at
    // about 0. The RunProbe lets a car that the run creates itself be listened to as well.
    std::ofstream(dir_ / "templates" / "test_car.json") << R"({"format": "template", "version": 1, "object": {
      "name": "TestCar", "components": [
        {"type": "Rigidbody", "mass": 100, "useGravity": false, "constraints": "FreezePositionY | FreezeRotation"},
        {"type": "EndlessPlayer"}, {"type": "PlayerDynamics"}, {"type": "PlayerBackwash"}, {"type": "PlayerInputs"},
        {"type": "RunProbe"}],
      "children": [{"name": "player", "children": [{"name": "ROOT", "components": [
        {"type": "BoxCollider", "size": [1.9, 1.45, 4.3], "center": [0, 0.72, 0]}]}]}]}})";
  }
  ~RunFixture() override {
    // With an error code, remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string DataDir() const override { return dir_.string(); }

  void SetUp() override {
    // The base makes the engine, so it comes first. The component types follow before any object
    // is built, because the template names its components, RunProbe included, by text.
    EndlessRoadFixture::SetUp();
    RegisterRunComponentTypes(&RegisterRunComponents);
    engine::RegisterUiComponents();
    engine::ComponentRegistry::Register<RunProbe>();
    AddPhysics();
    AddTweensAndInput();
    PlayerDataPersistant::DestroyInstance();

    GameSetup::WorldInfo& w = OneWorldSetup(true);
    // Nothing is asked for the only world, so no test has to earn experience or coins first.
    w.xpNeededToUnlock = 0;
    w.coinsNeededToUnlock = 0;

    root = MakeLevelRoot(true);
    rootProbe = root->AddComponent<RunProbe>();
    controller = MakeController(root);
    run = controller->AddComponent<GamePlay>();
    controllerProbe = controller->AddComponent<RunProbe>();
    camera = engine().CreateObject("Main Camera", root);
    camera->SetTag("MainCamera");
    cameraProbe = camera->AddComponent<RunProbe>();
    world = engine().CreateObject("THISISWORLD0");
    worldProbe = world->AddComponent<RunProbe>();
    // These links are set by hand, as no scene file fills them in. The name test_car matches the
    // template file written in the constructor.
    run->EnvironmentSceneGo = world;
    run->cameraManager = camera;
    run->car1 = engine::TemplateRef("test_car");

    MakeRoadBranch();
  }

  void TearDown() override {
    // The engine's side is taken down first, so that the saved-player singleton is still there for
    // anything that uses it on the way out.
    EndlessRoadFixture::TearDown();
    PlayerDataPersistant::DestroyInstance();
  }

  // A player car built as the car templates are, not yet tagged or running.
  engine::GameObject* BuildCar(const std::string& name = "Car") {
    engine::GameObject* o = BuildTemplatePlayerCar(engine(), name, root);
    o->AddComponent<RunProbe>();
    return o;
  }

  // The player car at `z` in the middle lane at `speed` m/s, running on the
  // road, its first frame done.
  PlayerDynamics* MakeCar(float z = 20.0f, float speed = 0.0f) {
    engine::GameObject* o = BuildCar("Player");
    // The tag is given here and not in BuildCar, so a test can build further cars without having
    // two tagged as the player.
    o->SetTag("Player");
    car = o;
    // The car is placed before it starts running on the fixture's blocks, and GamePlay is given it
    // before the frame is stepped, so that first frame already sees a complete setup.
    Place(o, Vector3G(0, 0, z), speed);
    o->GetComponent<EndlessPlayer>()->StartRunning(&blocks);
    run->player = o->GetComponent<PlayerDynamics>();
    Step(kFrame);
    return run->player.get();
  }

  // Runs the countdown as a race start does (no ready-go wait).
  void StartCountdown() { engine::SendMessage(controller, msg::RaceStarted); }

  // Plain pointers to objects the engine owns. The car stays null until MakeCar.
  engine::GameObject* root = nullptr;
  engine::GameObject* controller = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* world = nullptr;
  engine::GameObject* car = nullptr;
  GamePlay* run = nullptr;
  RunProbe* rootProbe = nullptr;
  RunProbe* controllerProbe = nullptr;
  RunProbe* cameraProbe = nullptr;
  RunProbe* worldProbe = nullptr;

private:
  std::filesystem::path dir_;
};

// Inline because this header may be included by several test files of one program, which would
// otherwise each define the same functions.
inline ENGINE_DEFINE_COMPONENT(RunProbe)
inline void RunProbe::Declare(engine::ComponentDecl<RunProbe>& d) {
  // A message is noted only if it is bound here, so a new one needs both a method above, taking
  // what the message carries, and a line in this list.
  d.Handle<&RunProbe::OnGameover>(msg::OnGameover);
  d.Handle<&RunProbe::OnStartGame>(msg::OnStartGame);
  d.Handle<&RunProbe::ShiftPlayerForward>(msg::ShiftPlayerForward);
  d.Handle<&RunProbe::OnStartPlayerRun>(msg::OnStartPlayerRun);
  d.Handle<&RunProbe::RestartEnemiesManager>(msg::RestartEnemiesManager);
  d.Handle<&RunProbe::OnTimeEnded>(msg::OnTimeEnded);
  d.Handle<&RunProbe::SaveDistancesForSpecialCar>(msg::SaveDistancesForSpecialCar);
  d.Handle<&RunProbe::RestoreDistancesForSpecialCar>(msg::RestoreDistancesForSpecialCar);
  d.Handle<&RunProbe::ActivateBlink>(msg::ActivateBlink);
  d.Handle<&RunProbe::ActivateMagnetFx>(msg::ActivateMagnetFx);
  d.Handle<&RunProbe::StartShakeCamera>(msg::StartShakeCamera);
  d.Handle<&RunProbe::RegisterMissionEvent>(msg::RegisterMissionEvent);
  d.Handle<&RunProbe::OnChangePlayerCar>(msg::OnChangePlayerCar);
  d.Handle<&RunProbe::OnChangeVehicleSpawnData>(msg::OnChangeVehicleSpawnData);
  d.Handle<&RunProbe::OnChangePlayerEffect>(msg::OnChangePlayerEffect);
  d.Handle<&RunProbe::PlayerIsResurrected>(msg::PlayerIsResurrected);
  d.Handle<&RunProbe::OnSlideshowEvent>(msg::OnSlideshowEvent);
  d.Handle<&RunProbe::OnResetCameraEvent>(msg::OnResetCameraEvent);
  d.Handle<&RunProbe::OnNitroCameraEvent>(msg::OnNitroCameraEvent);
  d.Handle<&RunProbe::StopShakeCamera>(msg::StopShakeCamera);
  d.Handle<&RunProbe::PlayerIsDead>(msg::PlayerIsDead);
  d.Handle<&RunProbe::OnNitroEnd>(msg::OnNitroEnd);
}
