#pragma once
// The OpenAL Soft backend of the audio service (kept out of the public
// headers so game code never includes OpenAL).

#include <memory>
#include <string>

namespace engine {

class AudioService;

// Null with `why` filled when no device opens.
std::unique_ptr<AudioService> OpenOpenALDevice(std::string& why);
std::unique_ptr<AudioService> OpenOpenALLoopback(int frequency, std::string& why);

}  // namespace engine
