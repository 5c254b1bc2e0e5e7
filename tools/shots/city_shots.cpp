// shots city: pictures of the city for looking at it: an overview, a street
// by day and by night (a truck with its head lights on), the fire station
// and the helipad.
//
//   shots city [--out FOLDER]

#include <cstdlib>
#include <memory>
#include <string>

#include "career/city/city_builder.h"
#include "career/city/register_city_components.h"
#include "career/city/tools/preview_truck.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"

using namespace engine;

namespace {

// Renders the city twice, by day and by night, each pass with its own engine, and saves PNG
// pictures from one camera that is moved from view to view. CityShots registers the components
// once, then per pass creates the window, hands the render service to the engine, loads the city
// scene and takes its camera places from the CityBuilder's layout. Truck sets a preview vehicle on
// a road pose, and Shot aims the camera, runs a few frames and writes the picture.
GameObject* Truck(Engine& e, const CityPose& pose, bool lights) {
  GameObject* t = MakePreviewTruck(e, lights, MaterialLibrary::Get("CitySolid"));
  t->transform().SetPosition(pose.position);
  t->transform().SetRotation(pose.rotation());
  return t;
}

// The position is set before LookAt, which aims from where the camera stands. Three frames pass so
// the move is in effect when the picture is taken. A failed screenshot only leaves out the log
// line; the exit code stays the same.
void Shot(Engine& e, RenderService& render, GameObject* cam, const Vector3G& at, const Vector3G& lookAt,
          const std::string& path) {
  cam->transform().SetPosition(at);
  cam->transform().LookAt(lookAt);
  for (int i = 0; i < 3; ++i) e.Tick();
  if (render.Screenshot(path)) Log::Info("wrote " + path);
}

}  // namespace

int CityShots(int /*argc*/, char** argv) {
  // The last argument, 0, keeps a driver already set in the environment. This has to come before
  // the window is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string dir = argv[1];
  RegisterRenderComponents();
  RegisterCityComponents();
  for (int pass = 0; pass < 2; ++pass) {
    const bool night = pass == 1;
    EngineConfig config;
    config.seeded = true;
    Engine e(config);
    std::string error;
    auto window = Window::Create({}, &error);
    if (!window) {
      Log::Error("no GL context: " + error);
      return 1;
    }
    auto service = std::make_unique<RenderService>(std::move(window));
    // The reference is taken before the engine becomes the owner: moving the unique_ptr leaves the
    // service itself in place, so render stays valid as long as the engine keeps it.
    RenderService& render = *service;
    e.AddService(std::move(service));
    if (!e.scenes().LoadNow(night ? 4 : 3)) return 1;
    CityBuilder* city = e.FindObjectOfType<CityBuilder>();
    if (city == nullptr || city->layout() == nullptr) return 1;
    const CityLayout& layout = *city->layout();
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    e.Tick();

    // A street through town: from the depot's road towards the market.
    const CityLandmark* market = layout.Landmark("market");
    const CityPose street = layout.NodePose(layout.Junction(1, 2));
    (void)market;
    CityPose truckPose{layout.nodes()[static_cast<size_t>(layout.Junction(1, 2))].position + Vector3G(8, 0, 0), 90.0f};
    // right() depends on the heading set above, so the sideways step goes from the road's middle
    // line into the lane for that direction.
    truckPose.position = truckPose.position + truckPose.right() * layout.laneOffset();
    Truck(e, truckPose, night);
    // The eye is 11 behind and 4.2 above the truck, the target 30 ahead at 1.5, so the view drops
    // 2.7 over 41, about 4 degrees.
    const Vector3G behind = truckPose.position - truckPose.forward() * 11.0f + Vector3G(0, 4.2f, 0);
    Shot(e, render, cam, behind, truckPose.position + truckPose.forward() * 30.0f + Vector3G(0, 1.5f, 0),
         dir + (night ? "/city_street_night.png" : "/city_street_day.png"));
    (void)street;

    const CityLandmark* fire = layout.Landmark("fire_station");
    const Vector3G fireFront = fire->stop.position + CitySideDirection(fire->faces) * 12.0f + Vector3G(0, 5.0f, 0) -
                               fire->stop.forward() * 6.0f;
    Shot(e, render, cam, fireFront, layout.LandmarkPoint(*fire, 0, 18, 4.0f),
         dir + (night ? "/city_fire_station_night.png" : "/city_fire_station.png"));

    const CityLandmark* helipad = layout.Landmark("helipad");
    Shot(e, render, cam, helipad->stop.position + CitySideDirection(helipad->faces) * 6.0f + Vector3G(0, 22.0f, 0),
         helipad->landing.position, dir + (night ? "/city_helipad_night.png" : "/city_helipad.png"));

    // This comes last in the pass because the fog, camera fitting and far plane it changes would
    // also alter the closer views.
    if (!night) {
      // The overview wants to see the whole town: thin the haze for it.
      RenderSettings::current().fogDensity = 0.0018f;
      city->fitCameras = false;
      camera->farClipPlane = 1500;
      // The eye is about 394 from its target (240, 200 and 240 along the axes), so the far plane
      // of 1500 leaves ample room behind the town.
      Shot(e, render, cam, Vector3G(-230, 200, 230), Vector3G(10, 0, -10), dir + "/city_overview.png");
    }
  }
  return 0;
}
