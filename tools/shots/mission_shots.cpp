// Pictures of the mission levels' tasks and the vehicle showroom, taken
// while the career autopilot plays the showcase levels (offscreen): the
// parking bay with its filler bar, a gate swinging open (for the truck, and
// for a delivery van leaving its yard), a passenger walking to the truck,
// the fire truck's ladder raised, water on a fire, a water bomb falling on
// a roof fire, a cut-scene with its subtitle, the start panel over the
// route's fly-past, the helicopter over the menu, and the showroom with a
// locked truck.
//
//   shots mission [--out FOLDER] [width] [height]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "career/career_autopilot.h"
#include "career/door_handler.h"
#include "career/fire_controls.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/lift_controller.h"
#include "career/passanger_move.h"
#include "career/player_controller.h"
#include "career/route_step.h"
#include "common/constant.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/path/path_follower.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menu/charcter_selection.h"
#include "menu/level_selection.h"
#include "menu/main_menu.h"

// Plays the game to a chosen moment in one level after another and saves a picture of each. The
// session lambda builds a fresh clock, engine, window and services, goes in through the menu, and
// ticks with the autopilot driving until the caller's ready test holds. It then lets a given
// number of frames pass and takes the screenshot. The play-through values in constant outlive each
// engine, so every session resets them before choosing its mode and level. A failed session is
// counted and the next one still runs.
int MissionShots(int argc, char** argv) {
  const std::string out = argv[1];
  const int width = argc > 2 ? std::atoi(argv[2]) : 960;
  const int height = argc > 3 ? std::atoi(argv[3]) : 540;
  int failures = 0;

  // One engine per picture's level: each starts from the menu's hand-over.
  auto session = [&](const char* what, int mode, int level, const std::function<bool(engine::Engine&)>& ready,
                     int after, const std::string& name, bool play = true) {
    // Declared before the engine, which keeps a pointer to it, so that on every return the engine
    // is destroyed first.
    engine::ManualClock clock;
    engine::EngineConfig config;
    config.clock = &clock;
    config.seeded = true;
    config.seed = 1;  // as `game --autoplay career` plays
    config.settingsPath = out + "/mission_shots.db";
    // Deleted before the engine is made, so that no settings or progress from an earlier session
    // change how this one plays.
    std::remove(config.settingsPath.c_str());
    engine::Engine engine(config);
    RegisterGameComponents();
    std::string error;
    engine::WindowConfig windowConfig;
    windowConfig.width = width;
    windowConfig.height = height;
    windowConfig.hidden = true;
    std::unique_ptr<engine::Window> window = engine::Window::Create(windowConfig, &error);
    if (!window) {
      std::fprintf(stderr, "mission shots: no window: %s\n", error.c_str());
      ++failures;
      return;
    }
    ServiceSetup setup;
    setup.window = std::move(window);
    InstallServices(engine, std::move(setup));
    auto* render = engine.GetService<engine::RenderService>();
    // Nothing is drawn on the way (drawing is what takes the time), every
    // frame from the moment the picture comes near.
    double step = 1.0 / 60.0;
    render->SetDrawFrames(false);
    auto frame = [&] {
      clock.Advance(step);
      engine.Tick();
    };
    constant::ResetPlayThrough();
    // Set after the reset, so that the reset cannot overwrite the chosen mode and level.
    constant::currentMode = mode;
    constant::currentLevel = level;
    constant::additiveSceneDayNightIndex = constant::kDayScene;
    // From the menu, as a player (and `game --autoplay career`) comes in.
    if (!engine.scenes().LoadNow(engine.scenes().BuildIndexOf("mainMenu"))) {
      ++failures;
      return;
    }
    for (int i = 0; i < 5; ++i) frame();
    if (mode != 0) {
      // Set again because the menu has run five frames since the first assignment and may have
      // written its own choice.
      constant::currentMode = mode;
      if (LevelSelection* levels = engine.FindObjectOfType<LevelSelection>(true)) levels->levelbtnclicked(level);
    }
    CareerAutopilot pilot;
    int frames = 0;
    bool seen = false;
    // The limit is 24000 frames, 400 seconds of simulated time, so it does not depend on how fast
    // the machine is.
    for (; frames < 60 * 400; ++frames) {
      if (mode != 0 && play) pilot.Drive(engine);
      frame();
      // Once seen is true, ready is not called again. The tests below rely on this: one creates
      // cameras just before it returns true, others count their own calls.
      if (!seen && ready(engine)) {
        seen = true;
        render->SetDrawFrames(true);
      }
      if (seen && --after <= 0) break;
    }
    if (!seen) {
      std::fprintf(stderr, "mission shots: %s never came (%s)\n", what, pilot.status().c_str());
      ++failures;
      return;
    }
    const std::string path = out + "/" + name;
    // This only places the request; the frame after it has to be drawn for the file to be written,
    // which is why drawing was switched on above.
    render->RequestScreenshot(path);
    frame();
    std::printf("%s  (%s)\n", path.c_str(), what);
    pilot.Release();
  };

  // Looked up on each call, because every session has its own engine and a pointer kept from an
  // earlier one would dangle.
  auto gameplay = [] { return GamePlayscript::instance(); };
  session("the parking bar half full", 1, 6, [&](engine::Engine&) {
    GamePlayscript* g = gameplay();
    return g != nullptr && g->ParkingObject && g->ParkingObject->activeInHierarchy() && g->ParkingFillerImage &&
           g->ParkingFillerImage->fillAmount() > 0.55f;
  }, 1, "mission_parking_filler.png");
  session("the gate swinging open", 1, 4, [&](engine::Engine& e) {
    auto* gate = e.FindObjectOfType<doorHandler>();
    GameManager* gm = GameManager::instance();
    return gate != nullptr && gate->isOpen() && gm != nullptr && gm->playerController && gm->playerController->enterGate;
  }, 24, "mission_gate_opening.png");
  session("a delivery van opening a gate", 1, 15, [&](engine::Engine& e) {
    auto* van = e.FindObjectOfType<Gateopen>();
    if (van == nullptr || !van->enterGate) return false;
    // The truck is still far off: a camera across the road looks on.
    std::vector<RouteStep*> steps;
    e.FindObjectsOfType<RouteStep>(steps);
    for (RouteStep* step : steps) {
      if (step->kind != "gate" || !step->goal || !step->approach) continue;
      const Vector3G through = step->goal->transform().position();
      const Vector3G in = step->goal->transform().forward(), along = step->approach->transform().forward();
      engine::GameObject* eye = e.CreateObject("Shot camera");
      eye->AddComponent<engine::Camera>()->depth = 50.0f;
      // With the gate at the origin facing +z and the approach along +x, the eye stands at (9, 6,
      // -22) and looks at (0, 1, -3), just in front of the gate.
      eye->transform().SetPosition(through - in * 22.0f + along * 9.0f + Vector3G(0, 6.0f, 0));
      eye->transform().LookAt(through - in * 3.0f + Vector3G(0, 1.0f, 0));
    }
    return true;
  }, 75, "mission_van_gate.png");
  session("a passenger walking to the truck", 1, 8, [&](engine::Engine& e) {
    std::vector<PassangerMove*> all;
    e.FindObjectsOfType<PassangerMove>(all);
    for (PassangerMove* m : all) {
      auto* f = m->GetComponent<engine::PathFollower>();
      // Past 2 along the path the passenger is clearly under way; one who has yet to set off, or
      // is being dropped, does not count.
      if (!m->isDropPassanger && f != nullptr && f->enabled() && f->distance() > 2.0f) return true;
    }
    return false;
  }, 1, "mission_passenger_walking.png");
  session("the ladder raised", 2, 4, [&](engine::Engine&) {
    GameManager* gm = GameManager::instance();
    return gm != nullptr && gm->liftcontroller && gm->liftcontroller->fullyRaised();
  }, 30, "mission_ladder_raised.png");
  session("water on a fire", 2, 4, [&](engine::Engine&) {
    GameManager* gm = GameManager::instance();
    PlayerController* p = gm != nullptr ? gm->playerController.get() : nullptr;
    return p != nullptr && p->fireParticles && p->fireParticles->activeInHierarchy();
  }, 70, "mission_water_on_fire.png");
  // The 16 frames are about a quarter of a second, so the bomb is caught soon after it appears.
  session("a water bomb falling on a roof fire", 3, 6, [&](engine::Engine& e) {
    engine::GameObject* bomb = e.Find("Heli_WaterBomb");
    return bomb != nullptr && bomb->activeInHierarchy();
  }, 16, "mission_water_bomb.png");
  session("the helicopter coming in over a roof fire", 3, 6, [&](engine::Engine& e) {
    GameManager* gm = GameManager::instance();
    std::vector<FireControls*> fires;
    e.FindObjectsOfType<FireControls>(fires);
    if (gm == nullptr || !gm->playerController) return false;
    for (FireControls* f : fires) {
      if (f->isFire || !f->gameObject()->activeInHierarchy()) continue;
      const Vector3G d = f->transform().position() - gm->playerController->transform().position();
      // Height is left out, so a helicopter high over the roof still counts as near: an offset of
      // (9, -40, 12) gives 15, which is under 30.
      if (std::hypot(d.x, d.z) < 30.0f) return true;
    }
    return false;
  }, 1, "mission_heli_roof_fire.png");
  // The autopilot is kept from driving here, so it cannot start the level while the 150 frames,
  // 2.5 seconds, of fly-past go by.
  session("the route flown past behind the start panel", 1, 8, [&](engine::Engine& e) {
    engine::GameObject* preview = e.Find("Cameras/Preview");
    return preview != nullptr && preview->activeInHierarchy();
  }, 150, "mission_start_preview.png", false);
  session("the helicopter crossing the menu's sky", 0, 1, [&](engine::Engine& e) {
    static int frames = 0;
    // The && counts only frames in which FlyOver exists, so the test holds on the 331st of them,
    // some 5.5 seconds into the flight.
    return e.Find("FlyOver") != nullptr && ++frames > 330;
  }, 1, "mission_menu_flyover.png");
  session("a cut-scene subtitle", 1, 9, [&](engine::Engine& e) {
    engine::GameObject* t = e.Find("Canvas/CutSceneBars/Subtitle");
    auto* text = t != nullptr && t->activeInHierarchy() ? t->GetComponent<engine::Text>() : nullptr;
    // The alpha test waits until the subtitle is almost opaque, so it is not pictured while faint.
    return text != nullptr && !text->text().empty() && text->color().a > 0.9f;
  }, 1, "mission_cutscene_subtitle.png");
  session("the showroom", 0, 1, [&](engine::Engine& e) {
    static int step = 0;
    MainMenu* menu = e.FindObjectOfType<MainMenu>();
    if (menu == nullptr) return false;
    if (step == 0) {
      constant::currentMode = 1;
      menu->disableEnablePanel("CharcterPanel");
      step = 1;
      return false;
    }
    // step moves on only while the showroom exists. It starts at 1, so the arrow is pressed on the
    // 30th such frame and the test holds on the 90th, leaving 60 frames for the next vehicle to
    // settle. If the showroom never appears, the session runs into its frame limit.
    if (auto* room = e.FindObjectOfType<charcterSelection>(); room != nullptr && step++ == 30) room->nextArrowPressed();
    return step > 90;
  }, 1, "mission_showroom.png");
  return failures == 0 ? 0 : 1;
}
