/*
 * Prepares an engine in three steps: register the component types, install the services, then
 * choose the scene's drawing quality. The types must be known before a scene that names them is
 * loaded, and the quality step looks up the render service, so it comes after the services. The
 * contents of ServiceSetup decide between a real window and the null renderer, and between given,
 * silent and real audio. The engine takes ownership of each service added here, and the window
 * passes on to the render service.
 */
#include "app/engine_setup.h"

#include "app/demo/engine_demo.h"
#include "app/demo/foundation_demo.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/register_audio_components.h"
#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_service.h"
#include "engine/render/window.h"
#include "engine/touch/touch_button.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "career/city/register_city_components.h"
#include "career/models/register_model_components.h"
#include "career/register_career_components.h"
#include "endless_ui/register_endless_ui_components.h"
#include "engine/character/register_character_components.h"
#include "engine/helicopter/register_helicopter_components.h"
#include "engine/minimap/register_minimap_components.h"
#include "engine/path/register_path_components.h"
#include "engine/vehicle/register_vehicle_components.h"
#include "framework/register_components.h"
#include "menu/register_menu_components.h"
#include "player/register_player_components.h"
#include "road/register_road_components.h"
#include "run/register_run_components.h"

void RegisterGameComponents() {
  // A vehicle or body with its wheels, lamps and parts casts one soft shadow.
  engine::BlobShadow::SetRootTest(
      [](const engine::GameObject& o) { return o.GetComponent<engine::Rigidbody>() != nullptr; });
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterUiComponents();
  engine::RegisterTouchComponents();
  engine::RegisterPathComponents();
  engine::RegisterMinimapComponents();
  engine::RegisterVehicleComponents();
  engine::RegisterCharacterComponents();
  engine::RegisterHelicopterComponents();
  RegisterFrameworkComponents();
  RegisterRoadComponents();
  RegisterPlayerComponents();
  RegisterRunComponents();
  RegisterEndlessUiComponents();
  RegisterMenuComponents();
  RegisterCityComponents();
  RegisterModelComponents();
  RegisterCareerComponents();
  RegisterDemoComponents();
  RegisterEngineDemoComponents();
}

// The setup is taken by value because its window and audio are moved out of it; the caller gives
// both up.
void InstallServices(engine::Engine& engine, ServiceSetup setup) {
  engine::InputServiceConfig input;
  input.useSdl = setup.readSdlInput;
  input.bindingsFile = engine.DataPath("input/bindings.json");
  if (setup.window) {
    // The drawable size is used here. Without a window the config keeps its own default size.
    input.screenWidth = setup.window->drawableWidth();
    input.screenHeight = setup.window->drawableHeight();
  }
  auto inputService = std::make_unique<engine::InputService>(input);
  // The plain pointer is kept because ownership goes to the engine on the next line, while the
  // window part below still has to reach the input service.
  engine::InputService* in = inputService.get();
  engine.AddService(std::move(inputService));

  engine.AddService(std::make_unique<engine::PhysicsWorld>());
  engine::TweenService::Install(engine);
  // A given audio service wins over the silent flag, which is looked at only when none was passed
  // in.
  if (setup.audio) {
    engine.AddService(std::move(setup.audio));
  } else {
    engine.AddService(setup.silent ? engine::AudioService::CreateSilent() : engine::AudioService::Open(false));
  }

  if (setup.window) {
    // The pointer is taken before the window is moved into the render service. The move changes
    // the owner but not the object, so the resize listener can go on using it for as long as the
    // render service keeps the window.
    engine::Window* window = setup.window.get();
    in->AttachWindow(window->sdlWindow());
    in->SetResizeListener([window](int w, int h) { window->OnResized(w, h); });
    engine.AddService(std::make_unique<engine::RenderService>(std::move(setup.window)));
  } else {
    engine.AddService(std::make_unique<engine::NullRenderService>());
  }
  engine.AddService(std::make_unique<engine::UiSystem>(&engine));
}

void ApplyGraphicsQuality(engine::Engine& engine, std::optional<int> quality, bool followPlayerSetting) {
  auto* render = engine.GetService<engine::RenderService>();
  if (render == nullptr) return;
  // An explicit quality switches following off, even when the caller asks for it. With no quality
  // given, the caller's flag decides.
  render->FollowGraphicsSetting(!quality && followPlayerSetting);
  // Without an explicit quality this sets High, whether or not the player's setting is followed.
  render->SetGraphicsQuality(quality ? engine::SceneResolution::FromSetting(*quality) : engine::GraphicsQuality::High);
}
