/*
 * Builds immutable sound clips from raw samples and reads them back. Both factories check the
 * format first and give null when it fails, so a clip that exists has whole frames and one or two
 * channels. Only the vector matching the format is filled, and the readers choose it by format_.
 */
#include "engine/audio/audio_clip.h"

#include "engine/base/log.h"

namespace engine {

bool AudioClip::Valid(const std::string& name, int sampleRate, int channels, size_t samples) {
  if (channels < 1 || channels > 2) {
    Log::Error("Audio clip '" + name + "': " + std::to_string(channels) + " channels (only mono and stereo play)");
    return false;
  }
  if (sampleRate < 8000 || sampleRate > 192000) {
    Log::Error("Audio clip '" + name + "': sample rate " + std::to_string(sampleRate) + " Hz is out of range");
    return false;
  }
  // The channel count is checked above, so this never divides by zero. Stereo with 7 samples
  // fails: the last frame would lack its right side.
  if (samples % static_cast<size_t>(channels) != 0) {
    Log::Error("Audio clip '" + name + "': the samples do not fill whole frames");
    return false;
  }
  return true;
}

AudioClipPtr AudioClip::FromInt16(std::string name, int sampleRate, int channels, std::vector<int16_t> samples,
                                  bool loopable) {
  if (!Valid(name, sampleRate, channels, samples.size())) return nullptr;
  // The constructor is private, which std::make_shared cannot reach.
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->sampleRate_ = sampleRate;
  c->channels_ = channels;
  c->format_ = SampleFormat::Int16;
  // Counted before the samples are moved away: 88200 stereo samples make 44100 frames.
  c->frames_ = static_cast<int64_t>(samples.size() / channels);
  c->loopable_ = loopable;
  c->int16_ = std::move(samples);
  return c;
}

AudioClipPtr AudioClip::FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples,
                                  bool loopable) {
  if (!Valid(name, sampleRate, channels, samples.size())) return nullptr;
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->sampleRate_ = sampleRate;
  c->channels_ = channels;
  c->format_ = SampleFormat::Float32;
  c->frames_ = static_cast<int64_t>(samples.size() / channels);
  c->loopable_ = loopable;
  c->float_ = std::move(samples);
  return c;
}

const void* AudioClip::data() const {
  return format_ == SampleFormat::Int16 ? static_cast<const void*>(int16_.data())
                                        : static_cast<const void*>(float_.data());
}

size_t AudioClip::byteSize() const {
  return format_ == SampleFormat::Int16 ? int16_.size() * sizeof(int16_t) : float_.size() * sizeof(float);
}

// Out-of-range positions read as silence. In stereo, frame 10 of channel 1 is sample 21; a 16-bit
// -32768 becomes -1.0, while 32767 stays just below 1.
float AudioClip::Sample(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
  const size_t i = static_cast<size_t>(frame) * channels_ + channel;
  return format_ == SampleFormat::Int16 ? static_cast<float>(int16_[i]) / 32768.0f : float_[i];
}

}  // namespace engine
