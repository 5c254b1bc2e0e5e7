/*
 * Plays voices through OpenAL: a voice id is the OpenAL source name itself, and voices_ lists the
 * live ones so that calls on unknown ids are ignored. SetVoiceClip uploads a clip's samples once
 * into a buffer that later voices share, and PlayVoice starts the source. OpenAL calls act on the
 * current context, so methods select this service's context before touching sources, buffers or
 * the listener. The two open functions at the end build the service for a real device or for a
 * loopback device, and report a failure through why.
 */
#include "engine/audio/openal_backend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/audio/clip_warmer.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// The game is left-handed with z forward; OpenAL is right-handed with -z
// forward. Mirroring z keeps x on the right and y up.
void ToAl(const Vector3G& v, ALfloat out[3]) {
  // (1, 2, 3) becomes (1, 2, -3); the game's forward (0, 0, 1) becomes OpenAL's (0, 0, -1).
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Owns the device and the context it is given and releases both in its destructor. Has guards the
// voice calls, so a destroyed voice reads as stopped and takes no commands.
class OpenALAudioService : public AudioService {
public:
  OpenALAudioService(ALCdevice* device, ALCcontext* context, bool loopback)
      : device_(device), context_(context), loopback_(loopback) {
    MakeCurrent();
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    // The loopback device always takes the voice-by-voice path in ApplyPaused; so does a real
    // device without the extension.
    canPause_ = !loopback_ && alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE;
    voices_.reserve(kVoicesRoom);
  }

  ~OpenALAudioService() override {
    warmer_.reset();
    MakeCurrent();
    ReleaseTemporaries();
    // Sources go before buffers: OpenAL refuses to delete a buffer that a source still uses.
    for (ALuint s : voices_) alDeleteSources(1, &s);
    voices_.clear();
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
    buffers_.clear();
    // A context must not be current when it is destroyed; another service's context is left alone.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool hasOutput() const override { return true; }

  std::vector<float> RenderSamples(int frames) override {
    if (!loopback_ || frames <= 0) return {};
    MakeCurrent();
    // Two floats per frame, so 100 frames fill 200 values; this matches the stereo float format
    // the loopback device is opened with.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    alcRenderSamplesSOFT(device_, out.data(), frames);
    return out;
  }

  VoiceId CreateVoice() override {
    MakeCurrent();
    // Clears any earlier error, so the check below judges alGenSources alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
      if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("Audio: out of voices (" + std::to_string(voices_.size()) + " playing); new sounds are dropped");
      }
      return 0;
    }
    // Inserted in order because Has and DestroyVoice use binary search: with 1, 2 and 4 live, a
    // new 3 goes before 4.
    voices_.insert(std::lower_bound(voices_.begin(), voices_.end(), s), s);
    return s;
  }

  void DestroyVoice(VoiceId voice) override {
    const auto it = std::lower_bound(voices_.begin(), voices_.end(), voice);
    if (it == voices_.end() || *it != voice) return;
    voices_.erase(it);
    MakeCurrent();
    ALuint s = voice;
    alSourceStop(s);
    alDeleteSources(1, &s);
    // A voice is free again, so the next shortage is worth a new warning.
    warnedFull_ = false;
  }

  void SetVoiceClip(VoiceId voice, const AudioClipPtr& clip) override {
    if (!Has(voice)) return;
    MakeCurrent();
    // OpenAL refuses a new buffer on a playing or paused source. If the upload fails, the buffer
    // is 0, PlayVoice does not start it, and a fresh temporary voice stays Initial until the late
    // update retires it.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, clip != nullptr ? static_cast<ALint>(BufferFor(clip)) : 0);
  }

  void SetVoiceSettings(VoiceId voice, const VoiceSettings& s) override {
    if (!Has(voice)) return;
    MakeCurrent();
    alSourcef(voice, AL_GAIN, std::max(0.0f, s.gain));
    alSourcef(voice, AL_PITCH, std::clamp(s.pitch, 0.01f, 10.0f));
    alSourcei(voice, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    if (s.spatial) {
      alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
      SetVoicePosition(voice, s.position);
      const float minD = std::max(0.0f, s.minDistance);
      alSourcef(voice, AL_REFERENCE_DISTANCE, minD);
      // Keeps the maximum from falling below the minimum. With 1 and 500, a sound 250.5 away plays
      // at 1 - 249.5 / 499 = 0.5 of its gain.
      alSourcef(voice, AL_MAX_DISTANCE, std::max(minD, s.maxDistance));
      alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
      // Glued to the listener with no roll-off: plain stereo.
      alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
      alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
    }
  }

  void SetVoicePosition(VoiceId voice, const Vector3G& position) override {
    if (!Has(voice)) return;
    MakeCurrent();
    ALfloat p[3];
    ToAl(position, p);
    alSourcefv(voice, AL_POSITION, p);
  }

  void PlayVoice(VoiceId voice) override {
    if (!Has(voice)) return;
    MakeCurrent();
    ALint buffer = 0;
    alGetSourcei(voice, AL_BUFFER, &buffer);
    if (buffer != 0) alSourcePlay(voice);
  }

  void PauseVoice(VoiceId voice) override {
    if (!Has(voice)) return;
    MakeCurrent();
    alSourcePause(voice);
  }

  void StopVoice(VoiceId voice) override {
    if (!Has(voice)) return;
    MakeCurrent();
    alSourceStop(voice);
  }

  VoiceState GetVoiceState(VoiceId voice) const override {
    if (!Has(voice)) return VoiceState::Stopped;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    switch (state) {
      case AL_INITIAL: return VoiceState::Initial;
      case AL_PLAYING: return VoiceState::Playing;
      case AL_PAUSED: return VoiceState::Paused;
      default: return VoiceState::Stopped;
    }
  }

  float GetVoiceTime(VoiceId voice) const override {
    if (!Has(voice)) return 0.0f;
    MakeCurrent();
    ALfloat t = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &t);
    return t;
  }

  void SetVoiceTime(VoiceId voice, float seconds) override {
    if (!Has(voice)) return;
    MakeCurrent();
    ALint buffer = 0, size = 0, bits = 16, channels = 1, freq = 44100;
    alGetSourcei(voice, AL_BUFFER, &buffer);
    if (buffer == 0) return;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &freq);
    // Bytes over bytes per frame: 176400 bytes of 16-bit stereo are 176400 / 4 = 44100 frames, so
    // at 44100 Hz the last frame lies at 44099 / 44100 s. An empty buffer gives 0.
    const ALint frames = size / std::max(1, bits / 8 * channels);
    // An offset at or past the end is refused by OpenAL; the last frame is
    // as far as a seek goes.
    const float last = static_cast<float>(std::max(0, frames - 1)) / static_cast<float>(std::max(1, freq));
    alSourcef(voice, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, last));
  }

protected:
  void ApplyListener(const Vector3G& position, const Vector3G& forward, const Vector3G& up) override {
    MakeCurrent();
    ALfloat p[3];
    ToAl(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat o[6];
    ToAl(forward, o);
    // Forward fills the first three values and up the last three, the order AL_ORIENTATION takes.
    ToAl(up, o + 3);
    alListenerfv(AL_ORIENTATION, o);
  }

  void ApplyMasterVolume(float volume) override {
    MakeCurrent();
    alListenerf(AL_GAIN, volume);
  }

  void ApplyPaused(bool paused) override {
    if (canPause_) {
      if (paused) {
        alcDevicePauseSOFT(device_);
      } else {
        alcDeviceResumeSOFT(device_);
      }
      return;
    }
    // No device pause: pause the voices that play and resume the same ones.
    MakeCurrent();
    if (paused) {
      heldByPause_.clear();
      for (ALuint s : voices_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // Voices the game had paused itself are not listed, so resuming the app does not start
        // them.
        if (state == AL_PLAYING) {
          alSourcePause(s);
          heldByPause_.push_back(s);
        }
      }
    } else {
      for (ALuint s : heldByPause_) {
        // A held voice may have been destroyed or stopped meanwhile; only one still paused goes
        // on.
        if (!Has(s)) continue;
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(s);
      }
      heldByPause_.clear();
    }
  }

private:
  bool Has(VoiceId voice) const { return std::binary_search(voices_.begin(), voices_.end(), voice); }

  // Several services may live in one process (tests); OpenAL has one
  // current context.
  void MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALuint BufferFor(const AudioClipPtr& clip) {
    // One buffer per clip, made at the first SetVoiceClip and kept until the service is destroyed.
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
    ALenum format = 0;
    const bool stereo = clip->channels() == 2;
    if (clip->format() == AudioClip::SampleFormat::Int16) {
      format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    } else {
      format = stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    }
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, format, clip->data(), static_cast<ALsizei>(clip->byteSize()), clip->sampleRate());
    // One check covers both the buffer's creation and its upload. A failure is not remembered, so
    // the next voice with this clip tries again.
    if (alGetError() != AL_NO_ERROR) {
      Log::Error("Audio: the device refused the samples of '" + clip->name() + "'");
      alDeleteBuffers(1, &b);
      return 0;
    }
    // The map keeps the clip alive, so its address stays a valid key.
    buffers_.emplace(clip.get(), std::make_pair(clip, b));
    return b;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  bool canPause_ = false;
  bool warnedFull_ = false;
  // Sorted. Room for many voices up front: pooled objects take a voice at
  // each spawn and give it back when put away.
  std::vector<ALuint> voices_;
  static constexpr size_t kVoicesRoom = 256;
  std::vector<ALuint> heldByPause_;
  std::unordered_map<const AudioClip*, std::pair<AudioClipPtr, ALuint>> buffers_;

public:
  // A device that plays: the made sounds are made on a worker from now on.
  std::unique_ptr<ClipWarmer> warmer_;
};

// Takes over the device: a failed context closes it here, otherwise the service closes it in its
// destructor.
std::unique_ptr<AudioService> Finish(ALCdevice* device, const ALCint* attributes, bool loopback, std::string& why) {
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr) {
    why = "the device has no usable context";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenALAudioService>(device, context, loopback);
}

}  // namespace

std::unique_ptr<AudioService> OpenOpenALDevice(std::string& why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    why = "no sound device";
    return nullptr;
  }
  const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  std::unique_ptr<AudioService> s = Finish(device, nullptr, false, why);
  // The cast holds because Finish makes no other type. Only this path sets a warmer; a loopback
  // service has no worker making samples ahead of time.
  if (s != nullptr) static_cast<OpenALAudioService*>(s.get())->warmer_ = std::make_unique<ClipWarmer>(ClipWarmer::MadeSounds());
  if (s != nullptr) Log::Info(std::string("Audio: playing on ") + (name != nullptr ? name : "the default device"));
  return s;
}

std::unique_ptr<AudioService> OpenOpenALLoopback(int frequency, std::string& why) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    why = "ALC_SOFT_loopback is missing";
    return nullptr;
  }
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (device == nullptr) {
    why = "the loopback device did not open";
    return nullptr;
  }
  // Float output: exact zeros for silence (16-bit output carries dither).
  const ALCint attributes[] = {ALC_FREQUENCY,        frequency,       ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,  ALC_HRTF_SOFT,            ALC_FALSE,
                               0};
  // The device is still this function's own until Finish, so a refused format must close it here.
  if (alcIsRenderFormatSupportedSOFT(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    why = "float stereo at " + std::to_string(frequency) + " Hz is not supported";
    alcCloseDevice(device);
    return nullptr;
  }
  return Finish(device, attributes, true, why);
}

}  // namespace engine
