/*
 * Imitates playback without a device: each voice is a small state machine with a clock that
 * Advance moves on and that stops or wraps at the clip's length. Calls that take an id resolve it
 * through Find, so a stale or zero id does nothing or reads as stopped. Destroyed voices return
 * their slot to a free list for the next CreateVoice.
 */
#include "engine/audio/null_audio_service.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioService::NullAudioService() {
  slots_.reserve(kSlotsRoom);
  freeSlots_.reserve(kSlotsRoom);
}

NullAudioService::~NullAudioService() { ReleaseTemporaries(); }

NullAudioService::Voice* NullAudioService::Find(VoiceId voice) {
  const size_t slot = static_cast<size_t>(voice & ((1u << kSlotBits) - 1));
  // The stored id must match in full: after slot 3 is reused, the old id still points at slot 3
  // but differs in its use count. A free slot holds id 0 and matches nothing.
  if (voice == 0 || slot == 0 || slot > slots_.size() || slots_[slot - 1].id != voice) return nullptr;
  return &slots_[slot - 1].voice;
}

const NullAudioService::Voice* NullAudioService::Find(VoiceId voice) const {
  return const_cast<NullAudioService*>(this)->Find(voice);
}

VoiceId NullAudioService::CreateVoice() {
  size_t slot = 0;  // from 1
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else if (slots_.size() < (1u << kSlotBits) - 1) {
    slots_.emplace_back();
    slot = slots_.size();
  } else {
    return 0;  // every slot holds a voice
  }
  Slot& s = slots_[slot - 1];
  s.uses = (s.uses + 1) & ((1u << (32 - kSlotBits)) - 1);
  // The first voice in slot 3 gets (1 << 16) | 3 = 65539, the next one there 131075. Slots count
  // from 1, so an id is not 0 even when uses wraps to 0.
  s.id = (s.uses << kSlotBits) | static_cast<uint32_t>(slot);
  s.voice = Voice();
  ++live_;
  return s.id;
}

void NullAudioService::DestroyVoice(VoiceId voice) {
  if (Find(voice) == nullptr) return;
  const uint32_t slot = voice & ((1u << kSlotBits) - 1);
  Slot& s = slots_[slot - 1];
  s.id = 0;
  s.voice = Voice();  // lets go of the clip
  freeSlots_.push_back(slot);
  --live_;
}

void NullAudioService::SetVoiceClip(VoiceId voice, const AudioClipPtr& clip) {
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->time = 0.0;
    v->pendingTime = -1.0;
    v->clip = clip;
  }
}

void NullAudioService::SetVoiceSettings(VoiceId voice, const VoiceSettings& settings) {
  if (Voice* v = Find(voice)) v->settings = settings;
}

void NullAudioService::SetVoicePosition(VoiceId voice, const Vector3G& position) {
  if (Voice* v = Find(voice)) v->settings.position = position;
}

void NullAudioService::PlayVoice(VoiceId voice) {
  Voice* v = Find(voice);
  if (v == nullptr || v->clip == nullptr) return;
  if (v->state != VoiceState::Paused) v->time = 0.0;
  // A time set while the voice was not playing replaces the start at 0, for this play only.
  if (v->pendingTime >= 0.0) v->time = v->pendingTime;
  v->pendingTime = -1.0;
  // A clip without frames ends at once, so a temporary voice holding it retires at the next late
  // update.
  v->state = v->clip->frames() > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioService::PauseVoice(VoiceId voice) {
  if (Voice* v = Find(voice); v != nullptr && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioService::StopVoice(VoiceId voice) {
  if (Voice* v = Find(voice); v != nullptr && v->state != VoiceState::Initial) {
    v->state = VoiceState::Stopped;
    v->time = 0.0;
  }
}

VoiceState NullAudioService::GetVoiceState(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v != nullptr ? v->state : VoiceState::Stopped;
}

float NullAudioService::GetVoiceTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (v == nullptr) return 0.0f;
  if (v->state == VoiceState::Playing || v->state == VoiceState::Paused) return static_cast<float>(v->time);
  return 0.0f;
}

void NullAudioService::SetVoiceTime(VoiceId voice, float seconds) {
  Voice* v = Find(voice);
  if (v == nullptr || v->clip == nullptr) return;
  const double t = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
  if (v->state == VoiceState::Playing || v->state == VoiceState::Paused) {
    v->time = t;
  } else {
    v->pendingTime = t;
  }
}

void NullAudioService::Advance(float seconds) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(seconds > 0.0f)) return;
  for (Slot& slot : slots_) {
    Voice& v = slot.voice;
    if (slot.id == 0 || v.state != VoiceState::Playing) continue;
    const double length = v.clip->length();
    v.time += seconds * std::max(v.settings.pitch, 0.01f);
    if (v.time < length) continue;
    if (v.settings.loop && length > 0.0) {
      // The overshoot carries into the next round: at 1.9 s of a 2 s clip, a 0.05 s step at pitch
      // 4 gives 2.1, which wraps to 0.1.
      v.time = std::fmod(v.time, length);
    } else {
      v.state = VoiceState::Stopped;
      v.time = 0.0;
    }
  }
}

}  // namespace engine
