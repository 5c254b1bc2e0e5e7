#pragma once
// The endless sound manager on an engine with a manual clock, the master
// clock, a level root (the sound manager below it, as in the endless scene)
// and a settings file of its own, so the switches survive MakeEngine (the
// game started again). With `loopback` the engine mixes through OpenAL's
// loopback device and Render pulls the output; otherwise sound is silent
// through the silent backend (whose sources keep
// their playing clocks).
//
// The clips are plain tones, one frequency each, so a test can tell them
// apart in the mix.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/level_root_link.h"
#include "framework/register_components.h"
#include "framework/time_manager.h"
#include "progress/register_progress_components.h"
#include "progress/sounds_man.h"

inline engine::AudioClipPtr TestTone(const char* name, double seconds, double hz, bool loop = false) {
  const int n = static_cast<int>(std::lround(seconds * 44100));
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / 44100.0));
  return engine::AudioClip::FromFloat(name, 44100, 1, std::move(s), loop);
}

// Mean square of interleaved stereo.
inline double MeanSquare(const std::vector<float>& stereo) {
  double sum = 0;
  for (float v : stereo) sum += double(v) * v;
  return stereo.empty() ? 0.0 : sum / static_cast<double>(stereo.size());
}

class SoundsFixture : public ::testing::Test {
protected:
  explicit SoundsFixture(bool loopback = false) : loopback_(loopback) {}

  void SetUp() override {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("sounds_man_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    RegisterFrameworkComponents();
    RegisterProgressComponents();
    MakeEngine();
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A new engine on the same settings file, with the scene built again.
  void MakeEngine() {
    engine_.reset();
    engine::EngineConfig config;
    config.clock = &clock_;
    config.seeded = true;
    config.seed = 7;
    config.settingsPath = (dir_ / "settings.db").string();
    engine_ = std::make_unique<engine::Engine>(config);
    audio_ = nullptr;
    std::unique_ptr<engine::AudioService> audio =
        loopback_ ? engine::AudioService::CreateLoopback(44100) : engine::AudioService::CreateSilent();
    if (audio == nullptr) GTEST_SKIP() << "OpenAL loopback device unavailable";
    if (loopback_) audio_ = audio.get();
    engine_->AddService(std::move(audio));
    engine::GameObject* camera = engine_->CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::AudioListener>();
    engine_->CreateObject("Managers")->AddComponent<TimeManager>();
    root_ = engine_->CreateObject("LevelRoot");
    LevelRootLink::Set(root_);
    engine::GameObject* holder = engine_->CreateObject("SoundsMan");
    holder->SetParent(root_, false);
    sounds_ = holder->AddComponent<SoundsMan>();
    sounds_->musicMainMenu = TestTone("menu", 4.0, 220.0, true);
    sounds_->ingameMusic = TestTone("run", 4.0, 330.0, true);
    sounds_->click = TestTone("click", 0.05, 2000.0);
    sounds_->go = TestTone("go", 0.5, 1300.0);
    sounds_->timeOutClip = TestTone("timeout", 3.0, 880.0);
    sounds_->pickupCoin = TestTone("coin", 0.4, 1000.0);
    sounds_->pickupMagnet = TestTone("magnet", 0.4, 1200.0);
    sounds_->explosion = TestTone("boom", 1.0, 90.0);
    Frame();
  }

  void Frame(double dt = 1.0 / 60.0) {
    clock_.Advance(dt);
    engine_->Tick();
  }
  void Seconds(double s, double dt = 1.0 / 60.0) {
    for (double t = 0; t < s - 1e-9; t += dt) Frame(dt);
  }
  std::vector<float> Render(double seconds) {
    return audio_ != nullptr ? audio_->RenderSamples(static_cast<int>(std::lround(seconds * 44100)))
                             : std::vector<float>{};
  }
  // The mix of the next 0.2 s, after 0.05 s for the device to take in
  // what changed.
  double Heard() {
    Render(0.05);
    return MeanSquare(Render(0.2));
  }
  TimeSource& Master() { return *TimeManager::Instance()->MasterSource(); }

  engine::Engine& engine() { return *engine_; }
  engine::AudioService* audio() { return audio_; }
  SoundsMan& sounds() { return *sounds_; }
  engine::GameObject* root() { return root_; }

  // A source of the scene's own (below the level root) that plays `clip`.
  engine::AudioSource* SceneSource(const engine::AudioClipPtr& clip, bool loop) {
    engine::GameObject* o = engine_->CreateObject("Speaker");
    o->SetParent(root_, false);
    auto* s = o->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetLoop(loop);
    s->SetClip(clip);
    return s;
  }

private:
  bool loopback_;
  std::filesystem::path dir_;
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_;
  engine::AudioService* audio_ = nullptr;
  engine::GameObject* root_ = nullptr;
  SoundsMan* sounds_ = nullptr;
};
