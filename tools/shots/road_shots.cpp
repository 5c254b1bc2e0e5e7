// shots road: pictures of the endless road at a fork, from above and from
// behind the test driver, written as PNGs.
//
//   shots road [--out FOLDER] [world] [preferred exit]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "framework/register_components.h"
#include "road/block_records.h"
#include "road/endless_block.h"
#include "road/endless_track.h"
#include "road/mark.h"
#include "road/register_road_components.h"
#include "road/road_mesh.h"
#include "road/testing/road_test_driver.h"
#include "road/shape_mesh.h"
#include "road/track_branch.h"

namespace {

// The nearest fork ahead of the driver on its own branch, and where it starts.
EndlessBlock* ForkAhead(RoadTestDriver* driver, float& forkStart) {
  // The search starts with the block the driver is on, so a fork already entered is found before a
  // later one. Its start then lies behind the driver, and the caller's test on the gap turns it
  // down. forkStart is on the same scale as TrackPos and is written only when a fork is found.
  BlocksBranch* branch = driver->ActiveBranch();
  for (BlockNode* n = driver->ActiveBlock(); n != nullptr; n = n->next) {
    EndlessBlock* b = n->component.get();
    if (b != nullptr && b->IsFork()) {
      forkStart = branch->trackBranch->GetTrackPosition(b->firstToken.get(), 0);
      return b;
    }
  }
  return nullptr;
}

// Places a vehicle by l and lane on one given token instead of by a distance from the car, so it
// can also stand on either road beyond the fork. The direction t from the token turns it along the
// road there.
engine::GameObject* Traffic(engine::Engine& e, const char* templ, Mark* token, float l, float lane) {
  engine::GameObject* car = e.Instantiate(engine::TemplateRef(templ));
  if (car == nullptr) return nullptr;
  Vector3G p, t;
  token->TokenToWorld(l, lane, p, t);
  car->transform().SetPositionAndRotation(p, QuaternionG::LookRotation(t.normalized(), Vector3G::up));
  return car;
}

}  // namespace

int RoadShots(int argc, char** argv) {
  const std::string out = argv[1];
  const int worldId = argc > 2 ? std::atoi(argv[2]) : 0;
  const int exit = argc > 3 ? std::atoi(argv[3]) : 1;
  // An existing driver setting wins, as the overwrite argument is 0, and it must be in place
  // before the window is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seeded = true;
  // Each world gets its own fixed seed, for instance 13 for world 2, so a repeated run starts from
  // the same random state.
  config.seed = 11 + static_cast<uint64_t>(worldId);
  engine::Engine engine(config);
  RegisterFrameworkComponents();
  RegisterRoadComponents();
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
    std::fprintf(stderr, "road_shots: no window: %s\n", error.c_str());
    return 1;
  }
  auto service = std::make_unique<engine::RenderService>(std::move(w));
  engine::RenderService* render = service.get();
  engine.AddService(std::move(service));

  engine::RenderSettings::ApplyDayLook();
  engine::GameObject* sunObject = engine.CreateObject("Sun");
  sunObject->transform().SetEulerAngles(Vector3G(50, -35, 0));
  auto* sun = sunObject->AddComponent<engine::Light>();
  sun->type = engine::LightType::Directional;
  sun->color = engine::RenderSettings::current().sunColor;
  sun->intensity = engine::RenderSettings::current().sunIntensity;

  GameCore* core = GameCore::Instance();
  core->gameWorldTemplate = engine::TemplateRef("endless_world");
  core->SetCurrentWorld(worldId);
  engine::GameObject* car = engine.CreateObject("Player");
  car->SetTag("Player");
  auto* driver = car->AddComponent<RoadTestDriver>();
  // The loops below call Advance themselves, once before each tick. Left on, the driver would also
  // move by itself in every tick and the step lengths reckoned with here would no longer hold.
  driver->driveEachFrame = false;
  driver->preferredExit = exit;
  driver->trasversal = 0.3f;
  engine::GameObject* body = engine.Instantiate(engine::TemplateRef("car_01"), car);
  // The look is put exactly on the car object, whatever pose its template gives it, since the
  // camera is later placed from the car's own transform.
  if (body != nullptr) body->transform().SetLocalPositionAndRotation(Vector3G::zero, QuaternionG::identity);

  engine::GameObject* world = core->CreateWorld(worldId);
  if (world == nullptr) return 1;
  engine::SendMessage(world, msg::OnStartGame);

  // Drive until a fork lies a little way ahead, frame by frame, as a run would.
  float forkStart = 0;
  EndlessBlock* fork = nullptr;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    // The step is 25 / 60 * 3 = 1.25 a frame, three times the pace of 25 a second. The accepted
    // gap of 25 to 45 is 20 wide, or about 16 steps, so the driver cannot jump over it. The 7200
    // frames allow for 9000 of road at most.
    driver->Advance(25.0f / 60.0f * 3.0f);
    clock.Advance(1.0 / 60.0);
    engine.Tick();
    fork = ForkAhead(driver, forkStart);
    // The driver must be past 400 and the fork's start more than 25 but less than 45 ahead. At 500
    // with a fork at 540 the gap is 40 and the drive stops; at 480 it is 60 and the drive goes on.
    if (fork != nullptr && driver->TrackPos() > 400 && forkStart - driver->TrackPos() < 45 &&
        forkStart - driver->TrackPos() > 25) {
      break;
    }
    // A fork at the wrong distance is forgotten, so that after the loop a fork that is not null
    // can only be one that passed the test.
    fork = nullptr;
  }
  if (fork == nullptr) {
    std::fprintf(stderr, "road_shots: no fork came up\n");
    return 1;
  }

  // Some traffic on the lanes around the fork.
  Mark* token = driver->Token();
  Traffic(engine, "pool_traffic_van", token, 0.9f, -0.55f);
  Mark* forkToken = fork->firstToken.get();
  Traffic(engine, "pool_traffic_sedan", forkToken, 0.3f, 0.0f);
  Traffic(engine, "pool_traffic_truck", forkToken, 0.7f, 0.55f);
  if (EndlessBlockLink* left = fork->Exit(0)) {
    (void)left;
    // Exit(0) serves only as the check that the fork is linked to its exits; the vehicles go on
    // the tokens that follow the fork's first one, one on each road.
    Traffic(engine, "pool_traffic_sedan", fork->firstToken->nextLinks[0].get(), 0.6f, -0.3f);
    Traffic(engine, "pool_traffic_van", fork->firstToken->nextLinks[1].get(), 0.4f, 0.4f);
  }

  engine::GameObject* eye = engine.CreateObject("MainCamera");
  eye->SetTag("MainCamera");
  auto* cam = eye->AddComponent<engine::Camera>();
  cam->fieldOfView = 55;
  cam->farClipPlane = 1500;

  const Vector3G forkPos = fork->transform().position();
  auto shoot = [&](const std::string& name) {
    const std::string path = out + "/" + name;
    // The clock and the engine move on by one frame to draw the picture, but Advance is not
    // called, so the driver is not sent further along the road between pictures.
    render->RequestScreenshot(path);
    clock.Advance(1.0 / 60.0);
    engine.Tick();
    std::printf("%s\n", path.c_str());
  };
  // From above: the fork and both roads leaving it; no haze from up there.
  engine::EnvironmentSettings& look = engine::RenderSettings::current();
  // look refers to the live settings, so this copy is what brings back the fog and the ground
  // colour after the view from above.
  const engine::EnvironmentSettings saved = look;
  look.fog = false;
  // The land goes on past the road's end.
  if (RoadMesh* mesh = fork->GetComponent<RoadMesh>()) look.skyGroundColor = mesh->fieldColor;
  // Looking down at 74 degrees from 190 up, the line of sight meets level ground 190 / tan 74,
  // about 54, further on. With the 55 of the offset, the picture centres some 109 past the fork's
  // position, where the roads have parted.
  eye->transform().SetPositionAndRotation(forkPos + Vector3G(0, 190, 55), QuaternionG::Euler(74, 0, 0));
  shoot("road_fork_above_w" + std::to_string(worldId) + ".png");
  look = saved;
  // From behind the car, as the chase camera sees it.
  const Vector3G p = car->transform().position();
  const Vector3G f = car->transform().forward();
  // The eye is 11 behind the car and 4.2 up, aimed at a point 25 ahead and 1 up: a drop of 3.2
  // over 36, about 5 degrees on a level road.
  eye->transform().SetPosition(p - f * 11.0f + Vector3G(0, 4.2f, 0));
  eye->transform().LookAt(p + f * 25.0f + Vector3G(0, 1.0f, 0));
  shoot("road_fork_behind_w" + std::to_string(worldId) + ".png");
  // Past the fork, on the branch taken: the other road has gone.
  for (int frame = 0; frame < 60 * 6; ++frame) {
    // 360 steps of 1.25 make 450, and the fork began less than 45 ahead, so the car ends over 400
    // beyond its start.
    driver->Advance(25.0f / 60.0f * 3.0f);
    clock.Advance(1.0 / 60.0);
    engine.Tick();
  }
  // Position and heading are read afresh, as p and f still hold the place before the fork.
  const Vector3G q = car->transform().position();
  const Vector3G g = car->transform().forward();
  eye->transform().SetPosition(q - g * 11.0f + Vector3G(0, 4.2f, 0));
  eye->transform().LookAt(q + g * 25.0f + Vector3G(0, 1.0f, 0));
  shoot("road_after_fork_w" + std::to_string(worldId) + ".png");
  return 0;
}
