/*
 * Takes the loading bar from 50% to 100% once the scene is up. The first frame shows one half and
 * starts a routine, which has world 0 and its level made if none is there, polls the run
 * controller frame by frame until loading ends, then destroys this object.
 */
#include "endless_ui/splash_loader.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/game_core.h"
#include "run/game_play.h"

ENGINE_DEFINE_COMPONENT(SplashLoader)

void SplashLoader::Declare(engine::ComponentDecl<SplashLoader>& d) {
  d.Field("percText", &SplashLoader::percText);
  d.Field("fillBar", &SplashLoader::fillBar);
}

void SplashLoader::OnFirstFrame() {
  Show(0.5f);  // the scene itself is in
  StartRoutine(LoadingSequence());
}

void SplashLoader::Show(float progress) {
  progress_ = progress;
  // Whole per cents, as the menu's loading bar writes them ("50%"): the two
  // read as one bar.
  if (engine::Text* t = percText.get()) {
    t->SetText(std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%");
  }
  if (engine::Image* bar = fillBar.get()) bar->SetFillAmount(progress);
}

engine::Routine SplashLoader::LoadingSequence() {
  co_await engine::WaitForRealSeconds(0.1f);
  engine::Engine& e = gameObject()->engine();
  GamePlay* run = e.FindObjectOfType<GamePlay>();
  if (run == nullptr) {
    engine::Log::Error("SplashLoader: the scene has no run controller; no level is prepared");
    co_return;
  }
  // A level already loaded or on its way is left alone; otherwise the world is chosen and created
  // before its level is asked for.
  if (run->EnvLoadedId() < 0 && !run->IsLoadingLevel()) {
    GameCore* core = GameCore::Instance();
    core->SetCurrentWorld(0);
    core->CreateWorld(0);
    run->LoadNewLevel(true);
  }
  Show(0.9f);
  while (run->IsLoadingLevel()) co_await engine::NextFrame{};
  Show(1.0f);
  sessionHasBegun = true;
  co_await engine::WaitForRealSeconds(0.2f);
  // Goes last, as this object carries the routine.
  e.Destroy(gameObject());
}
