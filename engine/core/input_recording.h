#pragma once
// Recording the input of one launch, and playing it back.
//
// Input reaches the game from outside its frames through a few doors: the
// input service's events (keys, mouse, touches, gamepads, window notices;
// from SDL or injected), synthetic pointers on the widgets, the action
// layer's holds and injections, and button presses. Each door reports what
// passes through it here.
//
// While recording, every call from outside a frame (and every event the
// input service handles) is kept with the frame it belongs to: the number
// of frames completed when it came. Calls the game makes inside its own
// frame (on-screen controls setting actions, a key pressing a button) are
// consequences of earlier input and are not kept.
//
// While replaying, the live doors are shut: a call from outside a frame is
// dropped, SDL is not read. At the start of each frame the recorded calls
// of that frame go in again through the same doors, in the order they came.
// Whatever drove the launch (a player, an autopilot) can keep running: it
// sees the same game, but only the recording moves it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class GameObject;

class InputRecording {
public:
  enum class Mode { Off, Recording, Replaying };

  static Mode mode();
  static bool recording() { return mode() == Mode::Recording; }
  static bool replaying() { return mode() == Mode::Replaying; }

  // Starts keeping events; `header` says what was launched (seed, build,
  // the command's choices, the settings it started from).
  static void StartRecording(nlohmann::json header);
  // Writes the header line, one line per event and an end line with the
  // frame count, then stops. False (with `error`) when the file cannot be
  // written.
  static bool FinishRecording(const std::string& path, std::string& error);

  // Reads a recording; its header, or nothing (with `error`).
  static std::optional<nlohmann::json> Load(const std::string& path, std::string& error);
  // Plays the loaded events back through `dispatch`, called at the start of
  // the frame each belongs to.
  static void StartReplay(std::function<void(const nlohmann::json& event)> dispatch);
  // Events of the recorded frames not yet played (0 at the end of a
  // faithful replay).
  static size_t pendingEvents();
  // The frame count the recording ended at.
  static uint64_t recordedFrames();
  static void Stop();

  // ---- the doors ----
  // Whether a call from outside the game may pass: false while replaying,
  // unless it is the replay itself. Inside a frame, everything passes.
  static bool Admit();
  // Keeps an event (while recording, for a call that was admitted from
  // outside a frame, or any input-service event).
  static void Note(nlohmann::json event, bool evenInsideAFrame = false);

  // Where an object is, for a call on it: its path ("UI/Map/Worlds/
  // WorldItem/Button") and, for each step, which of the siblings of that
  // name it is (0 for the first), so that lists of items with one name are
  // told apart. FindObject reads both back (the first of each name when
  // `nth` is null, as Engine::Find).
  static void NoteObject(const GameObject& object, nlohmann::json& event);
  static GameObject* FindObject(Engine& engine, const nlohmann::json& event);

  // While a replayed call is played: the real-time clock reading it was
  // recorded with (Time::realtimeSinceStartup gives this then).
  static std::optional<double> ClockAtCall();

  // The frame loop calls this at the start of each frame (replays play the
  // frame's events here).
  static void BeginFrame();
  // Game code runs between these (a frame, a scene load, the engine's
  // teardown): calls made there are the game's own, neither kept nor shut.
  static void EnterGame();
  static void LeaveGame();
  struct GameScope {
    GameScope() { EnterGame(); }
    ~GameScope() { LeaveGame(); }
    GameScope(const GameScope&) = delete;
    GameScope& operator=(const GameScope&) = delete;
  };
};

}  // namespace engine
