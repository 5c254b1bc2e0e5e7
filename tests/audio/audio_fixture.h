#pragma once
// Audio on OpenAL's loopback device: nothing plays in real time, and the
// test pulls the mixed output with Render. A listener sits at the origin
// looking along +z (on a "Camera" object), as the game's camera would.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "test_support/engine_fixture.h"

// Sum of squares of the left and right channels of interleaved stereo.
struct StereoEnergy {
  double left = 0, right = 0;
  double total() const { return left + right; }
};

inline StereoEnergy Energy(const std::vector<float>& stereo, size_t fromFrame = 0) {
  StereoEnergy e;
  for (size_t i = fromFrame * 2; i + 1 < stereo.size(); i += 2) {
    e.left += double(stereo[i]) * stereo[i];
    e.right += double(stereo[i + 1]) * stereo[i + 1];
  }
  return e;
}

inline float Peak(const std::vector<float>& stereo) {
  float m = 0;
  for (float v : stereo) m = std::max(m, std::fabs(v));
  return m;
}

// A mono sine of `seconds` at `hz`, amplitude 0.5.
inline engine::AudioClipPtr Tone(double seconds, double hz = 440.0, const char* name = "tone") {
  const int n = static_cast<int>(std::lround(seconds * 44100));
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / 44100.0));
  return engine::AudioClip::FromFloat(name, 44100, 1, std::move(s));
}

class LoopbackFixture : public EngineFixture {
protected:
  static constexpr int kRate = 44100;

  void SetUp() override {
    EngineFixture::SetUp();
    std::unique_ptr<engine::AudioService> audio = engine::AudioService::CreateLoopback(kRate);
    if (audio == nullptr) GTEST_SKIP() << "OpenAL loopback device unavailable";
    audio_ = audio.get();
    engine().AddService(std::move(audio));
    camera_ = engine().CreateObject("Camera");
    camera_->AddComponent<engine::AudioListener>();
    Frame();
  }

  engine::AudioService& audio() { return *audio_; }
  engine::GameObject* camera() { return camera_; }
  void Frame() { Step(1.0 / 60.0); }

  // A source on its own object, not playing yet.
  engine::AudioSource* MakeSource(const engine::AudioClipPtr& clip, const Vector3G& at = Vector3G(0, 0, 0),
                                  bool spatial = false) {
    engine::GameObject* o = engine().CreateObject("Speaker");
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(clip);
    s->SetSpatialBlend(spatial ? 1.0f : 0.0f);
    return s;
  }

  std::vector<float> Render(double seconds) {
    return audio_->RenderSamples(static_cast<int>(std::lround(seconds * kRate)));
  }
  // Renders in 10 ms slices until the source stops; the seconds it took.
  double SecondsUntilStopped(engine::AudioSource* s, double limit = 5.0) {
    double t = 0;
    while (s->isPlaying() && t < limit) {
      Render(0.01);
      t += 0.01;
    }
    return t;
  }

private:
  engine::AudioService* audio_ = nullptr;
  engine::GameObject* camera_ = nullptr;
};
