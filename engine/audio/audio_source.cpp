/*
 * Keeps a scene object's sound settings and maps its playback calls onto one service voice. The
 * voice is created by the first Play that needs it, reused by later ones and destroyed when the
 * source is disabled. Setters store the value and push all settings to the voice if there is one;
 * a voice created later reads the same fields. A seek made while nothing plays waits in
 * pendingTime_ for the next Play. One-shots bypass this voice: the service owns them and asks the
 * source only for settings and position.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip_field.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioSource)

void AudioSource::Declare(ComponentDecl<AudioSource>& d) {
  d.Field("clip", &AudioSource::clip_);
  d.Field("volume", &AudioSource::volume_);
  d.Field("pitch", &AudioSource::pitch_);
  d.Field("loop", &AudioSource::loop_);
  d.Field("mute", &AudioSource::mute_);
  d.Field("playOnAwake", &AudioSource::playOnAwake_);
  d.Field("spatialBlend", &AudioSource::spatialBlend_);
  d.Field("minDistance", &AudioSource::minDistance_);
  d.Field("maxDistance", &AudioSource::maxDistance_);
}

AudioSource::~AudioSource() { ReleaseVoice(); }

AudioService* AudioSource::Service() {
  // A failed lookup is tried again on the next call; a found service is kept.
  if (service_ == nullptr) service_ = AudioService::Current();
  return service_;
}

void AudioSource::OnEnable() {
  if (AudioService* s = Service()) {
    s->RegisterSource(this);
    registered_ = true;
  }
  if (playOnAwake_ && clip_ != nullptr) Play();
}

void AudioSource::OnDisable() {
  // One-shots belong to the service, so releasing voice_ alone would leave them sounding.
  if (service_ != nullptr) service_->StopOneShots(this);
  // The voice goes back to the device: pooled objects sit inactive for long.
  ReleaseVoice();
  pendingTime_ = -1.0f;
}

VoiceSettings AudioSource::Settings(float volumeScale) const {
  VoiceSettings s;
  // The product is clamped, not the factors: volume 0.4 at scale 2 gives 0.8, while 0.7 at scale 2
  // gives 1 instead of 1.4.
  s.gain = mute_ ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
  s.pitch = pitch_;
  s.loop = loop_;
  s.spatial = spatial();
  s.position = gameObject() != nullptr ? transform().position() : Vector3G(0, 0, 0);
  s.minDistance = minDistance_;
  s.maxDistance = maxDistance_;
  return s;
}

bool AudioSource::EnsureVoice() {
  if (voice_ != 0) return true;
  AudioService* s = Service();
  if (s == nullptr) return false;
  voice_ = s->CreateVoice();
  if (voice_ == 0) return false;
  // OnEnable registers only if the service existed at that moment. A service found later is caught
  // up here, or the late update would not move this voice.
  if (!registered_) {
    s->RegisterSource(this);
    registered_ = true;
  }
  s->SetVoiceClip(voice_, clip_);
  s->SetVoiceSettings(voice_, Settings());
  return true;
}

void AudioSource::ReleaseVoice() {
  if (service_ == nullptr) return;
  if (voice_ != 0) service_->DestroyVoice(voice_);
  // Both fields are reset, so a second call, such as the destructor's after OnDisable, does
  // nothing more.
  voice_ = 0;
  if (registered_) service_->UnregisterSource(this);
  registered_ = false;
}

void AudioSource::PushSettings() {
  if (voice_ != 0 && service_ != nullptr) service_->SetVoiceSettings(voice_, Settings());
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio: cannot play the disabled audio source on '" + name() + "'");
    return;
  }
  if (clip_ == nullptr || !EnsureVoice()) return;
  // PlayVoice alone would continue a paused voice from its place; stopping first makes Play start
  // over. The seek must follow the stop, so that it is taken as the start position of the coming
  // playback.
  service_->StopVoice(voice_);
  service_->SetVoiceSettings(voice_, Settings());
  // Negative means no seek is waiting, so a seek to 0 still counts. It is used once, and the Play
  // after this one starts from the beginning.
  if (pendingTime_ >= 0.0f) service_->SetVoiceTime(voice_, pendingTime_);
  pendingTime_ = -1.0f;
  service_->PlayVoice(voice_);
}

void AudioSource::Stop() {
  // A waiting seek is dropped even when there is no service to stop.
  pendingTime_ = -1.0f;
  if (service_ == nullptr) return;
  service_->StopOneShots(this);
  if (voice_ != 0) service_->StopVoice(voice_);
}

void AudioSource::Pause() {
  if (service_ == nullptr) return;
  service_->PauseOneShots(this, true);
  if (voice_ != 0 && service_->GetVoiceState(voice_) == VoiceState::Playing) service_->PauseVoice(voice_);
}

void AudioSource::UnPause() {
  if (service_ == nullptr) return;
  service_->PauseOneShots(this, false);
  // PlayVoice would start a stopped voice from the beginning, hence the check for Paused.
  if (voice_ != 0 && service_->GetVoiceState(voice_) == VoiceState::Paused) service_->PlayVoice(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio: cannot play the disabled audio source on '" + name() + "'");
    return;
  }
  if (clip == nullptr) return;
  if (AudioService* s = Service()) {
    if (!registered_) {
      s->RegisterSource(this);
      registered_ = true;
    }
    s->PlayOneShot(this, clip, volumeScale);
  }
}

bool AudioSource::isPlaying() const {
  return voice_ != 0 && service_ != nullptr && service_->GetVoiceState(voice_) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
  return voice_ != 0 && service_ != nullptr && service_->GetVoiceState(voice_) == VoiceState::Paused;
}

float AudioSource::time() const {
  if (voice_ != 0 && service_ != nullptr) {
    const VoiceState s = service_->GetVoiceState(voice_);
    if (s == VoiceState::Playing || s == VoiceState::Paused) return service_->GetVoiceTime(voice_);
  }
  // With nothing playing, the waiting seek is reported: SetTime(3) on a stopped source with a
  // longer clip reads back as 3.
  return pendingTime_ >= 0.0f ? pendingTime_ : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  seconds = std::max(0.0f, seconds);
  // A seek to 5 in a 2-second clip becomes 2. Without a clip there is no upper bound here, and the
  // backend clamps once a clip plays.
  if (clip_ != nullptr) seconds = std::min(seconds, clip_->length());
  if (voice_ != 0 && service_ != nullptr) {
    const VoiceState s = service_->GetVoiceState(voice_);
    if (s == VoiceState::Playing || s == VoiceState::Paused) {
      service_->SetVoiceTime(voice_, seconds);
      return;
    }
  }
  pendingTime_ = seconds;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  clip_ = std::move(clip);
  pendingTime_ = -1.0f;
  // Both backends stop the voice when its clip changes, so the new clip waits for Play.
  if (voice_ != 0 && service_ != nullptr) service_->SetVoiceClip(voice_, clip_);
}

void AudioSource::SetVolume(float volume) {
  // NaN or infinity keeps the old value, here and in the other numeric setters.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
  PushSettings();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 10.0f) : pitch_;
  PushSettings();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  PushSettings();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  PushSettings();
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : spatialBlend_;
  PushSettings();
}

void AudioSource::SetMinDistance(float distance) {
  minDistance_ = std::isfinite(distance) ? std::max(0.0f, distance) : minDistance_;
  // Keeps the minimum from exceeding the maximum by moving the far limit: from 1 and 500, a
  // minimum of 600 gives 600 and 600.
  maxDistance_ = std::max(maxDistance_, minDistance_);
  PushSettings();
}

void AudioSource::SetMaxDistance(float distance) {
  // Here the near limit holds: with a minimum of 10, asking for 5 gives 10.
  maxDistance_ = std::isfinite(distance) ? std::max(minDistance_, distance) : maxDistance_;
  PushSettings();
}

}  // namespace engine
