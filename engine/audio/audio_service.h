#pragma once
// The audio service: sound output behind one interface with two backends,
// OpenAL Soft (a real device, or the loopback device tests render by hand)
// and a silent one (no device, headless runs). Components never see the
// backend: AudioSource and AudioListener talk to "voices" (one playing
// sound each) through the calls below, so game code behaves the same with or
// without sound; the silent backend even keeps each voice's playback clock,
// so "is it still playing?" answers as it would with a speaker.
//
// Each frame, after the components' late update (cameras have moved), it
// places the listener, moves 3D sources to their objects' positions and
// retires finished temporary voices (one-shots and PlayClipAtPoint). Audio
// runs on real time: the time scale neither slows nor stops it.
//
// Coordinates: the game's left-handed frame (z forward) is mirrored into
// OpenAL's right-handed one (-z forward), so +x stays on the right.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "math/vector3g.h"

namespace engine {

class AudioSource;
class AudioListener;

using VoiceId = uint32_t;  // 0: none

enum class VoiceState { Initial, Playing, Paused, Stopped };

struct VoiceSettings {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool spatial = false;  // false: plain stereo, no position, no roll-off
  Vector3G position{0, 0, 0};
  // Linear roll-off: full volume up to minDistance, silent from maxDistance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

class AudioService : public Service {
public:
  // The default output device, or (with its one log line) the silent
  // backend when there is none or `headless` is set. Never null.
  static std::unique_ptr<AudioService> Open(bool headless = false);
  // OpenAL's loopback device at `frequency`: nothing plays until
  // RenderSamples is called. Null when the extension is missing.
  static std::unique_ptr<AudioService> CreateLoopback(int frequency = 44100);
  static std::unique_ptr<AudioService> CreateSilent();

  // The current engine's audio service, or null.
  static AudioService* Current();
  // Whether the phone plays its own music (the game then keeps its music
  // quiet). No platform here reports it.
  static bool IsDeviceMusicPlaying() { return false; }

  ~AudioService() override;

  void OnLateUpdate() override;
  int order() const override { return 100; }  // after cameras

  virtual bool hasOutput() const = 0;
  // Loopback only: mixes the next `frames` stereo frames and returns them
  // interleaved (L R L R ...), as floats. Empty for other backends.
  virtual std::vector<float> RenderSamples(int frames);

  // A temporary 3D voice that plays `clip` once at `position` and retires.
  void PlayClipAtPoint(const AudioClipPtr& clip, const Vector3G& position, float volume = 1.0f);
  // The whole mix (0..1).
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  // Holds every sound where it is (the app went to the background).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // One-shots and PlayClipAtPoint voices not yet retired.
  int temporaryVoiceCount() const { return static_cast<int>(temporaries_.size()); }
  static constexpr int kMaxTemporaryVoices = 32;

  // ---- voices (for AudioSource) ----
  // 0 when the backend is out of voices.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  // Stops the voice first.
  virtual void SetVoiceClip(VoiceId voice, const AudioClipPtr& clip) = 0;
  virtual void SetVoiceSettings(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void SetVoicePosition(VoiceId voice, const Vector3G& position) = 0;
  // From the start, or from a paused voice's place.
  virtual void PlayVoice(VoiceId voice) = 0;
  virtual void PauseVoice(VoiceId voice) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual VoiceState GetVoiceState(VoiceId voice) const = 0;
  // Seconds into the clip; 0 when stopped. Setting it on a voice that is not
  // playing takes effect when it next plays.
  virtual float GetVoiceTime(VoiceId voice) const = 0;
  virtual void SetVoiceTime(VoiceId voice, float seconds) = 0;

  // ---- for the components ----
  void RegisterSource(AudioSource* source);
  void UnregisterSource(AudioSource* source);
  void PlayOneShot(AudioSource* owner, const AudioClipPtr& clip, float volume);
  // Pause (true) / resume (false) / stop the one-shots a source started.
  void PauseOneShots(const AudioSource* owner, bool pause);
  void StopOneShots(const AudioSource* owner);
  void ListenerEnabled(AudioListener* listener);
  void ListenerDisabled(AudioListener* listener);
  AudioListener* activeListener() const;

protected:
  AudioService() = default;
  // Backend hooks.
  virtual void ApplyListener(const Vector3G& position, const Vector3G& forward, const Vector3G& up) = 0;
  virtual void ApplyMasterVolume(float volume) = 0;
  virtual void ApplyPaused(bool paused) = 0;
  // Silent backend: move the voices' clocks on by real time.
  virtual void Advance(float /*seconds*/) {}
  // Derived destructors call this while their backend still works.
  void ReleaseTemporaries();

private:
  struct Temporary {
    VoiceId voice;
    Ref<AudioSource> owner;  // none for PlayClipAtPoint
    bool owned;
  };
  VoiceId StartTemporary(const AudioClipPtr& clip, const VoiceSettings& settings);

  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  std::vector<Temporary> temporaries_;
  float masterVolume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace engine
