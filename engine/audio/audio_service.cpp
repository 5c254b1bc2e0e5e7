/*
 * Starts, tracks and retires sounds on top of a backend's voice calls, and picks that backend at
 * startup, falling back to silence when no device opens. Components register themselves here; each
 * late update moves the silent clocks, then the listener, then the 3D sources, and last sweeps the
 * temporary voices. Sources and listeners are held as Ref, which reads as null once its object is
 * gone, so dead entries are dropped or skipped. Backend destructors must release the temporary
 * voices themselves, since the base destructor runs too late to reach the backend.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_service.h"
#include "engine/audio/openal_backend.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

std::unique_ptr<AudioService> AudioService::Open(bool headless) {
  std::string why = "headless run";
  if (!headless) {
    if (std::unique_ptr<AudioService> device = OpenOpenALDevice(why)) return device;
  }
  Log::Info("Audio: no output device (" + why + "), running silent");
  return std::make_unique<NullAudioService>();
}

std::unique_ptr<AudioService> AudioService::CreateLoopback(int frequency) {
  std::string why;
  std::unique_ptr<AudioService> s = OpenOpenALLoopback(frequency, why);
  if (s == nullptr) Log::Warning("Audio: no loopback device (" + why + ")");
  return s;
}

std::unique_ptr<AudioService> AudioService::CreateSilent() { return std::make_unique<NullAudioService>(); }

AudioService* AudioService::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e != nullptr ? e->GetService<AudioService>() : nullptr;
}

AudioService::~AudioService() = default;

std::vector<float> AudioService::RenderSamples(int) { return {}; }

void AudioService::ReleaseTemporaries() {
  for (const Temporary& t : temporaries_) DestroyVoice(t.voice);
  temporaries_.clear();
}

void AudioService::OnLateUpdate() {
  // While paused the clocks stand still, so silent voices go on from the same place afterwards.
  if (!paused_) {
    Engine* e = Engine::CurrentOrNull();
    Advance(e != nullptr ? e->time().unscaledDeltaTime : 0.0f);
  }

  if (AudioListener* l = activeListener()) {
    const Transform& t = l->transform();
    ApplyListener(t.position(), t.forward(), t.up());
  } else {
    ApplyListener(Vector3G(0, 0, 0), Vector3G(0, 0, 1), Vector3G(0, 1, 0));
  }

  // Dead references go first, as the loop below uses each pointer unchecked.
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& s) { return !s; }),
                 sources_.end());
  for (const Ref<AudioSource>& r : sources_) {
    AudioSource* s = r.get();
    if (s->voice() != 0 && s->spatial()) SetVoicePosition(s->voice(), s->transform().position());
  }

  // One-shots follow their source; finished or orphaned voices retire
  // (the list is compacted in place: no allocation per frame).
  size_t kept = 0;
  for (size_t i = 0; i < temporaries_.size(); ++i) {
    Temporary& t = temporaries_[i];
    AudioSource* owner = t.owner.get();
    // An empty owner alone is not enough: PlayClipAtPoint voices never had one, and owned tells
    // the two cases apart.
    const bool orphaned = t.owned && owner == nullptr;
    const VoiceState state = GetVoiceState(t.voice);
    // Initial: it never started (the device refused its samples).
    if (orphaned || state == VoiceState::Stopped || state == VoiceState::Initial) {
      DestroyVoice(t.voice);
      continue;
    }
    if (owner != nullptr && owner->spatial()) SetVoicePosition(t.voice, owner->transform().position());
    // With A, B, C and B finished, C arrives with kept 1 and i 2 and moves into B's place. Order
    // is preserved, so the front stays the oldest.
    if (kept != i) temporaries_[kept] = std::move(t);
    ++kept;
  }
  temporaries_.erase(temporaries_.begin() + static_cast<std::ptrdiff_t>(kept), temporaries_.end());
}

VoiceId AudioService::StartTemporary(const AudioClipPtr& clip, const VoiceSettings& settings) {
  if (clip == nullptr) return 0;
  if (static_cast<int>(temporaries_.size()) >= kMaxTemporaryVoices) {
    // The oldest gives way: a burst of one-shots must not eat every voice.
    DestroyVoice(temporaries_.front().voice);
    temporaries_.erase(temporaries_.begin());
  }
  // Making room comes before this call, so the voice just freed can be handed out again.
  const VoiceId v = CreateVoice();
  if (v == 0) return 0;
  // Clip and settings go in before the start, so the sound begins with the right gain and
  // position.
  SetVoiceClip(v, clip);
  SetVoiceSettings(v, settings);
  PlayVoice(v);
  return v;
}

void AudioService::PlayClipAtPoint(const AudioClipPtr& clip, const Vector3G& position, float volume) {
  VoiceSettings s;
  s.gain = std::clamp(volume, 0.0f, 1.0f);
  s.spatial = true;
  s.position = position;
  if (const VoiceId v = StartTemporary(clip, s)) temporaries_.push_back(Temporary{v, nullptr, false});
}

void AudioService::PlayOneShot(AudioSource* owner, const AudioClipPtr& clip, float volume) {
  VoiceSettings s = owner->Settings(volume);
  // A looping source would otherwise pass its loop on, and the voice would not stop and retire by
  // itself.
  s.loop = false;
  s.position = owner->transform().position();
  if (const VoiceId v = StartTemporary(clip, s)) temporaries_.push_back(Temporary{v, owner, true});
}

void AudioService::PauseOneShots(const AudioSource* owner, bool pause) {
  for (const Temporary& t : temporaries_) {
    if (!t.owned || t.owner.get() != owner) continue;
    const VoiceState s = GetVoiceState(t.voice);
    if (pause && s == VoiceState::Playing) PauseVoice(t.voice);
    // Only a paused voice is resumed: playing a finished one would start it again from the
    // beginning.
    if (!pause && s == VoiceState::Paused) PlayVoice(t.voice);
  }
}

void AudioService::StopOneShots(const AudioSource* owner) {
  for (const Temporary& t : temporaries_) {
    if (t.owned && t.owner.get() == owner) StopVoice(t.voice);  // retired at the next late update
  }
}

void AudioService::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterVolume(masterVolume_);
}

void AudioService::SetPaused(bool paused) {
  // A second pause must not reach the backend: OpenAL's voice-by-voice fallback would clear its
  // list of held voices, find none playing, and later resume nothing.
  if (paused == paused_) return;
  paused_ = paused;
  ApplyPaused(paused);
}

void AudioService::RegisterSource(AudioSource* source) {
  for (const Ref<AudioSource>& s : sources_) {
    if (s.get() == source) return;
  }
  sources_.emplace_back(source);
}

void AudioService::UnregisterSource(AudioSource* source) {
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                [source](const Ref<AudioSource>& s) { return !s || s.get() == source; }),
                 sources_.end());
}

void AudioService::ListenerEnabled(AudioListener* listener) {
  // Removing it first avoids a duplicate, moves a listener enabled again to the back, and clears
  // dead entries from the count below.
  ListenerDisabled(listener);
  listeners_.emplace_back(listener);
  if (listeners_.size() > 1) {
    Log::Warning("Audio: " + std::to_string(listeners_.size()) + " audio listeners are enabled; only '" +
                 listener->name() + "' is heard");
  }
}

void AudioService::ListenerDisabled(AudioListener* listener) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [listener](const Ref<AudioListener>& l) { return !l || l.get() == listener; }),
                   listeners_.end());
}

AudioListener* AudioService::activeListener() const {
  // Back to front, so the one enabled last wins; when it is disabled, the one before it takes
  // over.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (AudioListener* l = it->get()) return l;
  }
  return nullptr;
}

}  // namespace engine
