#pragma once
// A sound held in memory: 16-bit or float PCM, mono or stereo, with a name
// and a flag saying it was made to loop without a seam. Clips are shared and
// never change once made; the audio service copies them into the device's
// buffers the first time they play.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
  enum class SampleFormat { Int16, Float32 };

  // Samples interleaved (L R L R for stereo). Null, with the reason logged,
  // for 0 or more than 2 channels, a rate outside 8000..192000 Hz or a sample
  // count that is not a whole number of frames.
  static AudioClipPtr FromInt16(std::string name, int sampleRate, int channels, std::vector<int16_t> samples,
                                bool loopable = false);
  static AudioClipPtr FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples,
                                bool loopable = false);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  SampleFormat format() const { return format_; }
  int64_t frames() const { return frames_; }
  // Seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
  // Made to loop: the end runs into the start without a click.
  bool loopable() const { return loopable_; }

  const void* data() const;
  size_t byteSize() const;
  // One sample as -1..1 (for analysis and tools).
  float Sample(int64_t frame, int channel) const;

private:
  AudioClip() = default;
  static bool Valid(const std::string& name, int sampleRate, int channels, size_t samples);

  std::string name_;
  int sampleRate_ = 44100;
  int channels_ = 1;
  SampleFormat format_ = SampleFormat::Int16;
  int64_t frames_ = 0;
  bool loopable_ = false;
  std::vector<int16_t> int16_;
  std::vector<float> float_;
};

}  // namespace engine
