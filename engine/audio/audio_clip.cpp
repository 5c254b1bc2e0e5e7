/*
 * Builds sound clips from ready samples or from a function that makes them later, and reads them
 * back. The factories check their input through Valid and return null when it fails. The readers
 * data(), byteSize() and Sample() go through Prepare(), which fills a deferred clip once and
 * returns at once for the others, whose made_ starts out true.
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
  // The channel check above must come first, as it rules out a division by zero here. Five stereo
  // samples leave a remainder of 1 and are refused.
  if (samples % static_cast<size_t>(channels) != 0) {
    Log::Error("Audio clip '" + name + "': the samples do not fill whole frames");
    return false;
  }
  return true;
}

AudioClipPtr AudioClip::FromInt16(std::string name, int sampleRate, int channels, std::vector<int16_t> samples,
                                  bool loopable) {
  if (!Valid(name, sampleRate, channels, samples.size())) return nullptr;
  // The constructor is private, which std::make_shared could not reach, hence the plain new.
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->sampleRate_ = sampleRate;
  c->channels_ = channels;
  c->format_ = SampleFormat::Int16;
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

AudioClipPtr AudioClip::Deferred(std::string name, int sampleRate, int64_t frames, bool loopable, Maker make) {
  // Zero samples pass the frame check, since the real count is known only in Prepare(). A negative
  // length or an empty maker gives null without a log line.
  if (!Valid(name, sampleRate, 1, 0) || frames < 0 || !make) return nullptr;
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->sampleRate_ = sampleRate;
  c->channels_ = 1;
  c->format_ = SampleFormat::Int16;
  c->frames_ = frames;
  c->loopable_ = loopable;
  c->make_ = std::move(make);
  c->made_ = false;
  return c;
}

void AudioClip::Prepare() const {
  // Pairs with the release store below: a thread that sees true also sees the finished int16_, and
  // skips call_once.
  if (made_.load(std::memory_order_acquire)) return;
  std::call_once(once_, [this] {
    std::vector<int16_t> samples = make_();
    if (static_cast<int64_t>(samples.size()) != frames_) {
      Log::Error("Audio clip '" + name_ + "': made " + std::to_string(samples.size()) + " samples, not the " +
                 std::to_string(frames_) + " it was said to have");
      // With 1000 frames promised, 900 samples gain 100 zeros and 1200 lose their last 200;
      // Sample() relies on this when it checks only against frames_.
      samples.resize(static_cast<size_t>(frames_), 0);
    }
    int16_ = std::move(samples);
    // Frees whatever the maker captured, as it is not needed again.
    make_ = nullptr;
    made_.store(true, std::memory_order_release);
  });
}

bool AudioClip::prepared() const { return made_.load(std::memory_order_acquire); }

const void* AudioClip::data() const {
  Prepare();
  return format_ == SampleFormat::Int16 ? static_cast<const void*>(int16_.data())
                                        : static_cast<const void*>(float_.data());
}

size_t AudioClip::byteSize() const {
  Prepare();
  return format_ == SampleFormat::Int16 ? int16_.size() * sizeof(int16_t) : float_.size() * sizeof(float);
}

float AudioClip::Sample(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
  Prepare();
  // Frame 3, channel 1 of a stereo clip is sample 7. Dividing by 32768 maps -32768 to exactly -1,
  // while 32767 stays just below 1.
  const size_t i = static_cast<size_t>(frame) * channels_ + channel;
  return format_ == SampleFormat::Int16 ? static_cast<float>(int16_[i]) / 32768.0f : float_[i];
}

}  // namespace engine
