#pragma once
// WAV files in and out. Reads RIFF/WAVE with 8, 16 or 24-bit integer or
// 32-bit float samples, mono or stereo (also in the "extensible" header);
// 8 and 24-bit come in as 16-bit. A "smpl" chunk with a loop marks the clip
// loopable, and loopable clips are written with one. Writes 16-bit PCM.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Null with `error` saying why ("<label>: ..."): not a WAV, a format we do
// not read, chunks running past the end of the file.
AudioClipPtr ParseWav(const std::vector<uint8_t>& bytes, std::string name, const std::string& label,
                      std::string& error);
AudioClipPtr ReadWavFile(const std::string& path, std::string name, std::string& error);

std::vector<uint8_t> EncodeWav(const AudioClip& clip);
bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace engine
