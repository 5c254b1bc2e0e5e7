#pragma once
// Makes AudioSource and AudioListener known to scene files.

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
