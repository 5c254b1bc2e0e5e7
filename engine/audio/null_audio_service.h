#pragma once
// The silent backend: no device, no samples, but every voice keeps its
// playback clock on real time (times pitch), so playing, looping, stopping
// at the clip's end and seeking behave as with a speaker. Used with no
// output device and in headless runs.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_service.h"

namespace engine {

class NullAudioService : public AudioService {
public:
  NullAudioService();
  ~NullAudioService() override;

  bool hasOutput() const override { return false; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetVoiceClip(VoiceId voice, const AudioClipPtr& clip) override;
  void SetVoiceSettings(VoiceId voice, const VoiceSettings& settings) override;
  void SetVoicePosition(VoiceId voice, const Vector3G& position) override;
  void PlayVoice(VoiceId voice) override;
  void PauseVoice(VoiceId voice) override;
  void StopVoice(VoiceId voice) override;
  VoiceState GetVoiceState(VoiceId voice) const override;
  float GetVoiceTime(VoiceId voice) const override;
  void SetVoiceTime(VoiceId voice, float seconds) override;

  int voiceCount() const { return live_; }

protected:
  void ApplyListener(const Vector3G&, const Vector3G&, const Vector3G&) override {}
  void ApplyMasterVolume(float) override {}
  void ApplyPaused(bool) override {}
  void Advance(float seconds) override;

private:
  struct Voice {
    AudioClipPtr clip;
    VoiceSettings settings;
    VoiceState state = VoiceState::Initial;
    double time = 0.0;
    double pendingTime = -1.0;
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  // Voices live in slots that are reused once destroyed, so a pooled
  // object taking a voice at each spawn allocates nothing. A voice's id is
  // its slot (low 16 bits, from 1) and the slot's use count above that: an
  // old id never finds the slot's next voice.
  struct Slot {
    VoiceId id = 0;  // 0: free
    uint32_t uses = 0;
    Voice voice;
  };
  static constexpr uint32_t kSlotBits = 16;
  static constexpr size_t kSlotsRoom = 256;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  int live_ = 0;
};

}  // namespace engine
