// shots player: pictures of the player car on the endless road from its
// chase camera - at the start of a run and in nitro - written as PNGs.
//
//   shots player [--out FOLDER] [world]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/messaging.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "engine/tween/tween_service.h"
#include "framework/finite_state_machine.h"
#include "framework/game_core.h"
#include "framework/level_root_link.h"
#include "framework/messages.h"
#include "framework/register_components.h"
#include "framework/time_manager.h"
#include "math/utils.h"
#include "player/endless_player.h"
#include "player/follow_player.h"
#include "player/player_backwash.h"
#include "player/player_dynamics.h"
#include "player/player_inputs.h"
#include "player/register_player_components.h"
#include "road/block_records.h"
#include "road/mark.h"
#include "road/track_branch.h"
#include "road/register_road_components.h"

namespace {

// Traffic in a lane `ahead` metres further along the road than the car.
engine::GameObject* Traffic(engine::Engine& e, const char* templ, EndlessPlayer* car, float ahead, int lane) {
  // EvaluateAt turns a distance along the branch and a sideways coefficient into a point p and a
  // road direction t, so the vehicle stands on the road and faces along it in a bend too. The
  // distance counts from where the car is at the moment of the call: with TrackPos at 200 and
  // ahead at 45, the vehicle goes to 245. With no active branch, or when Instantiate gives
  // nothing, the result is null, and the calls below ignore it: the picture then lacks that
  // vehicle.
  BlocksBranch* branch = car->ActiveBranch();
  if (branch == nullptr || branch->trackBranch == nullptr) return nullptr;
  engine::GameObject* o = e.Instantiate(engine::TemplateRef(templ));
  if (o == nullptr) return nullptr;
  Vector3G p, t;
  branch->trackBranch->EvaluateAt(car->TrackPos() + ahead, PlayerDynamics::LaneCoefficient(lane), p, t);
  o->transform().SetPositionAndRotation(p, QuaternionG::LookRotation(t.normalized(), Vector3G::up));
  return o;
}

}  // namespace

int PlayerShots(int argc, char** argv) {
  // The shots main puts the output folder in argv[1] for every set, so only the world is optional.
  // Text that is not a number reads as 0 through atoi, the same as leaving it out.
  const std::string out = argv[1];
  const int worldId = argc > 2 ? std::atoi(argv[2]) : 0;
  // The last argument 0 keeps a driver already set in the environment. This has to come before
  // Window::Create, because SDL reads the variable when its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  // The engine is given a pointer to this clock, so the clock is declared before it and, being
  // destroyed in reverse order, outlives it.
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  config.seed = 21 + static_cast<uint64_t>(worldId);
  engine::Engine engine(config);
  RegisterFrameworkComponents();
  RegisterRoadComponents();
  RegisterPlayerComponents();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine.scenes().SetActiveScene(engine.scenes().CreateScene("Shots"));

  std::string error;
  engine::WindowConfig window;
  window.width = 1280;
  window.height = 720;
  window.hidden = true;
  auto w = engine::Window::Create(window, &error);
  if (!w) {
    std::fprintf(stderr, "player_shots: no window: %s\n", error.c_str());
    return 1;
  }
  engine.AddService(std::make_unique<engine::PhysicsWorld>());
  engine::TweenService::Install(engine);
  auto service = std::make_unique<engine::RenderService>(std::move(w));
  // The plain pointer is taken before the service moves into the engine, which owns it from then
  // on. It is good for as long as the engine lives, which covers every use in shoot below.
  engine::RenderService* render = service.get();
  engine.AddService(std::move(service));

  // The day look goes first, because the sun below takes its colour and intensity from the current
  // settings.
  engine::RenderSettings::ApplyDayLook();
  engine::GameObject* sunObject = engine.CreateObject("Sun");
  sunObject->transform().SetEulerAngles(Vector3G(50, -35, 0));
  auto* sun = sunObject->AddComponent<engine::Light>();
  sun->type = engine::LightType::Directional;
  sun->color = engine::RenderSettings::current().sunColor;
  sun->intensity = engine::RenderSettings::current().sunIntensity;

  engine::GameObject* managers = engine.CreateObject("Managers");
  managers->AddComponent<TimeManager>();
  GameCore* core = managers->AddComponent<GameCore>();
  core->gameWorldTemplate = engine::TemplateRef("endless_world");
  core->SetCurrentWorld(worldId);
  engine::GameObject* root = engine.CreateObject("LevelRoot");
  LevelRootLink::Set(root);

  // The player car as its template builds it: the body with its components,
  // the look (with its collider) on "player/ROOT".
  engine::GameObject* car = engine.CreateObject("Player", root);
  car->SetTag("Player");
  car->SetLayer(engine::Layers::NameToLayer("Player"));
  auto* body = car->AddComponent<engine::Rigidbody>();
  body->SetMass(100.0f);
  body->SetUseGravity(false);
  // With gravity off and height and rotation frozen, the physics step can neither drop the car nor
  // tip it over; forces can move it only along X and Z.
  body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
  auto* tracker = car->AddComponent<EndlessPlayer>();
  auto* dynamics = car->AddComponent<PlayerDynamics>();
  car->AddComponent<PlayerBackwash>();
  car->AddComponent<PlayerInputs>();
  engine::GameObject* look = engine.CreateObject("player", car);
  engine::GameObject* shape = engine.Instantiate(engine::TemplateRef("car_01"), look);
  // Without the template the run still goes on, with a car that has neither a look nor this
  // collider.
  if (shape != nullptr) {
    shape->SetName("ROOT");
    // Clear of the road's ground boxes, as the car templates have it.
    if (auto* box = shape->GetComponent<engine::BoxCollider>()) {
      // The underside lies at 0.7975 - 1.295 / 2 = 0.15 m above the shape's origin, and that gap
      // keeps it off the ground boxes. Change the height and the centre together, or the gap
      // changes too.
      box->SetSize(Vector3G(1.9f, 1.295f, 4.3f));
      box->SetCenter(Vector3G(0.0f, 0.7975f, 0.0f));
    }
  }

  engine::GameObject* eye = engine.CreateObject("Main Camera", root);
  eye->SetTag("MainCamera");
  auto* cam = eye->AddComponent<engine::Camera>();
  cam->farClipPlane = 1500;
  auto* follow = eye->AddComponent<FollowPlayer>();
  follow->player = car;
  // The chase view the endless scene gives the camera: the built-in set
  // stands on the roof of a car this size.
  follow->cameraSourceOffsets[2] = Vector3G(0.0f, 4.2f, -10.5f);
  follow->cameraTargetOffsets[2] = Vector3G(0.0f, 1.4f, 12.0f);
  auto* machine = eye->AddComponent<FiniteStateMachine>();
  machine->states = {{0, "OnFollowCharaEnter", "OnFollowCharaExec", "OnFollowCharaExit"}};
  // In LateUpdate the camera's state runs after the ordinary updates of the same frame, so it
  // follows where those have left the car.
  machine->updateFunction = FiniteStateMachine::UpdateFunction::LateUpdate;

  engine::GameObject* world = core->CreateWorld(worldId);
  if (world == nullptr) return 1;
  auto frame = [&] {
    clock.Advance(1.0 / 60.0);
    engine.Tick();
  };
  frame();
  // The run's start as the run controller plays it, then the road.
  engine::BroadcastMessage(root, msg::OnStartGame);
  engine::BroadcastMessage(root, msg::ShiftPlayerForward);
  engine::BroadcastMessage(root, msg::OnStartPlayerRun);
  engine::SendMessage(world, msg::OnStartGame);
  engine::SendMessage(car, msg::RaceStarted);
  // Half a second of game time for the start messages to take effect before traffic is placed from
  // the car's position.
  for (int i = 0; i < 30; ++i) frame();

  auto shoot = [&](const std::string& name) {
    const std::string path = out + "/" + name;
    // The request only names the file; the frame stepped right after it is the one drawn into it.
    // Each picture therefore shows the game 1/60 s later than the state at the call.
    render->RequestScreenshot(path);
    frame();
    std::printf("%s\n", path.c_str());
  };
  // Parked traffic (it has no driver yet) off the car's lane.
  Traffic(engine, "pool_traffic_van", tracker, 45.0f, 2);
  Traffic(engine, "pool_traffic_sedan", tracker, 80.0f, 9);
  Traffic(engine, "pool_traffic_truck", tracker, 140.0f, 1);
  frame();
  shoot("player_start_w" + std::to_string(worldId) + ".png");

  // Up to speed, then nitro with the run's shake.
  for (int i = 0; i < 60 * 6; ++i) frame();
  // The car and the camera are told separately: nitro goes to the car's components, the shake to
  // those on the camera object. Six seconds of driving lie before this and two more follow before
  // the picture.
  engine::SendMessage(car, msg::OnNitroActive, true);
  engine::SendMessage(eye, msg::StartShakeCamera, ShakeData(7.0f, 0.4f, 0.5f));
  for (int i = 0; i < 60 * 2; ++i) frame();
  // The car has driven on for eight seconds since the first vehicles were placed, so new ones are
  // set out from its present track position.
  Traffic(engine, "pool_traffic_sedan", tracker, 70.0f, 8);
  Traffic(engine, "pool_traffic_van", tracker, 130.0f, 2);
  frame();
  // The distance printed is the car's world Z, not its track position, so the two differ where the
  // road bends.
  std::printf("speed %.0f km/h, lane %d, %.0f m down the road\n", dynamics->Speed() * Utils::ToKmh, dynamics->CurrentLane(), car->transform().position().z);
  shoot("player_nitro_w" + std::to_string(worldId) + ".png");
  return 0;
}
