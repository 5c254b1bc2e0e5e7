#pragma once
// Process-wide facts about the application that game code may branch on:
// the platform it runs on and whether it keeps running in the background.
// The app sets them at start-up from its build; tests flip them directly.

namespace engine {

enum class Platform { Desktop, Android };

class Application {
public:
  // True when the app goes on updating while it has no focus (default false).
  static bool runInBackground();
  static void SetRunInBackground(bool run);

  static Platform platform();
  static void SetPlatform(Platform platform);
};

}  // namespace engine
