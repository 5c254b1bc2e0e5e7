#pragma once
// A sound on a scene object: one clip it plays, pauses and stops, plus any
// number of overlapping one-shots. 3D sources (spatialBlend 1) follow their
// object and fade linearly from minDistance (full) to maxDistance (silent);
// 2D sources (spatialBlend 0) play straight to the speakers.
//
// Enabling the source plays its clip when playOnAwake is set; disabling it
// (or deactivating its object) stops everything it plays. Playback runs on
// real time: the time scale does not pause it (the game pauses sources
// itself when it needs to). Without an audio service every call does
// nothing and isPlaying() is false.
//
// Scene fields: "clip" (a sound's name), "volume", "pitch", "loop", "mute",
// "playOnAwake", "spatialBlend", "minDistance", "maxDistance".

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
public:
  ~AudioSource() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- playback ----
  // From the start (or from the time set while stopped). Refused, with a
  // warning, while the source is disabled.
  void Play();
  void Stop();
  void Pause();
  // Continues a paused source; nothing otherwise.
  void UnPause();
  // Plays `clip` over whatever else plays, at volume x volumeScale, once.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // The clip itself (not its one-shots); false while paused.
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  // ---- settings (take effect at once, also while playing) ----
  const AudioClipPtr& clip() const { return clip_; }
  // Stops what the source plays.
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // 0.01..10; 2 plays twice as fast and an octave up
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // 0 = 2D, 1 = 3D (values in between count as the nearer one).
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);

  // ---- for the service ----
  VoiceSettings Settings(float volumeScale = 1.0f) const;
  bool spatial() const { return spatialBlend_ >= 0.5f; }
  VoiceId voice() const { return voice_; }

private:
  AudioService* Service();
  bool EnsureVoice();
  void ReleaseVoice();
  void PushSettings();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;

  AudioService* service_ = nullptr;  // outlives every object of its engine
  VoiceId voice_ = 0;
  float pendingTime_ = -1.0f;  // set while not playing
  bool registered_ = false;
};

}  // namespace engine
