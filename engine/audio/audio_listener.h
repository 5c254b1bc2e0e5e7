#pragma once
// Where the player hears from: put one on the camera. The service places the
// listener at this object's position and orientation after every late
// update. Only one listener is heard: when several are enabled, the one
// enabled last (with a warning). With none, the listener stays at the
// origin looking along +z.
//
// It also holds every sound while the app is paused (sent to the background
// or minimised), and lets it go on resuming.

#include "engine/core/component.h"

namespace engine {

class AudioService;

class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)
public:
  void OnEnable() override;
  void OnDisable() override;
  void OnAppPause(bool paused) override;

private:
  AudioService* service_ = nullptr;
};

}  // namespace engine
