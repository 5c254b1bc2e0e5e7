/*
 * Turns a launch into a recording header and back, and plays recorded events into the running
 * engine. StartInputRecording stores the options and a snapshot of the settings. LoadInputReplay
 * rebuilds the options and keeps the settings in a static, from which FillReplaySettings copies
 * them into a store, so loading has to come before filling. During a replay, InputRecording hands
 * events to a callback, and Dispatch picks the receiver by the event's "k" field.
 */
#include "app/input_replay.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <variant>

#include "endless_ui/in_game_ui_page.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/input_recording.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_service.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

#ifndef GAME_BUILD_ID
#define GAME_BUILD_ID "unknown"
#endif

namespace {

using Json = nlohmann::json;

// The settings of the replayed launch (null outside a replay).
Json& ReplaySettings() {
  static Json settings;
  return settings;
}

// Each setting becomes a small object whose key names its type: the int 3 is stored as {"i": 3},
// the float 0.5 as {"f": 0.5}. FillReplaySettings needs that key to call the matching setter. An
// empty path gives an empty object.
Json Snapshot(const std::string& path) {
  Json out = Json::object();
  if (path.empty()) return out;
  engine::SettingsStore store(path);
  store.ForEach([&](const std::string& key, const engine::SettingsStore::Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
      out[key] = {{"i", *i}};
    } else if (const float* f = std::get_if<float>(&v)) {
      out[key] = {{"f", *f}};
    } else {
      out[key] = {{"s", std::get<std::string>(v)}};
    }
  });
  return out;
}

// Leaves the key out when the option was not given, so that the contains tests in LoadInputReplay
// can tell an unset value from a zero.
template <class T>
void Put(Json& j, const char* key, const std::optional<T>& v) {
  if (v) j[key] = *v;
}

void Dispatch(engine::Engine& e, const Json& ev) {
  const std::string kind = ev.value("k", std::string());
  if (kind == "sdl") {
    auto* input = e.GetService<engine::InputService>();
    const std::string hex = ev.value("b", std::string());
    SDL_Event event{};
    // The hex text holds the bytes of a whole SDL_Event, two digits each. A text of any other
    // length, such as one from a platform where the struct has another size, is dropped, which
    // also keeps the loop below within both buffers.
    if (input == nullptr || hex.size() != 2 * sizeof event) return;
    auto* bytes = reinterpret_cast<unsigned char*>(&event);
    // Byte 3 comes from the characters at 6 and 7; "ff" there gives 255.
    for (size_t i = 0; i < sizeof event; ++i) bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    input->InjectRecorded(event, ev.value("c", false));
  } else if (kind == "pointer") {
    if (auto* ui = e.GetService<engine::UiSystem>()) {
      ui->InjectPointer(ev.value("id", 0), engine::Vector2(ev.value("x", 0.0f), ev.value("y", 0.0f)),
                        static_cast<engine::UiPointerPhase>(ev.value("p", 0)));
    }
  } else if (kind == "hold") {
    engine::InputActions::Hold(ev.value("a", std::string()), ev.value("v", 0.0f));
  } else if (kind == "inject") {
    engine::InputActions::Inject(ev.value("a", std::string()), ev.value("v", 0.0f));
  } else if (kind == "release") {
    engine::InputActions::Release(ev.value("a", std::string()));
  } else if (kind == "releaseAll") {
    engine::InputActions::ReleaseAllHolds();
  } else if (kind == "virtual") {
    engine::InputActions::SetVirtual(ev.value("a", std::string()), ev.value("s", 0), ev.value("v", 0.0f));
  } else if (kind == "unvirtual") {
    engine::InputActions::ReleaseVirtual(ev.value("s", 0));
  } else if (kind == "steer") {
    if (auto* page = e.FindObjectOfType<InGameUIPage>()) {
      if (ev.value("side", std::string()) == "left") {
        page->OnLeftPointer(ev.value("down", false));
      } else {
        page->OnRightPointer(ev.value("down", false));
      }
    }
  } else if (kind == "press") {
    const std::string path = ev.value("path", std::string());
    engine::GameObject* o = engine::InputRecording::FindObject(e, ev);
    engine::Button* b = o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
    // The object may be gone or have no Button if the replay has drifted from the recorded run.
    // The press is then skipped with a warning and the replay goes on.
    if (b == nullptr) {
      engine::Log::Warning("replay: no button at '" + path + "' to press");
      return;
    }
    b->Press();
  }
}

}  // namespace

const char* GameBuildId() { return GAME_BUILD_ID; }

void StartInputRecording(const GameOptions& o, const std::string& settingsPath) {
  Json header;
  header["build"] = GameBuildId();
  header["autoplay"] = o.autoplay;
  header["scene"] = o.scene;
  header["headless"] = o.headless;
  Put(header, "seed", o.seed);
  Put(header, "mode", o.mode);
  Put(header, "level", o.level);
  Put(header, "seconds", o.seconds);
  Put(header, "frames", o.frames);
  Put(header, "world", o.world);
  if (o.intoFailZone) header["intoFailZone"] = true;
  header["settings"] = Snapshot(settingsPath);
  engine::InputRecording::StartRecording(std::move(header));
}

bool FinishInputRecording(const std::string& path) {
  std::string error;
  if (engine::InputRecording::FinishRecording(path, error)) return true;
  engine::Log::Error(error);
  return false;
}

std::optional<GameOptions> LoadInputReplay(const std::string& path, std::string& error) {
  std::optional<Json> header = engine::InputRecording::Load(path, error);
  if (!header) return std::nullopt;
  GameOptions o;
  // A replay runs headless whatever the recorded launch did; the header's "headless" value is not
  // read back.
  o.headless = true;
  o.autoplay = header->value("autoplay", std::string());
  o.scene = header->value("scene", std::string());
  if (header->contains("seed")) o.seed = (*header)["seed"].get<uint64_t>();
  if (header->contains("mode")) o.mode = (*header)["mode"].get<int>();
  if (header->contains("level")) o.level = (*header)["level"].get<int>();
  if (header->contains("seconds")) o.seconds = (*header)["seconds"].get<double>();
  if (header->contains("frames")) o.frames = (*header)["frames"].get<int>();
  if (header->contains("world")) o.world = (*header)["world"].get<int>();
  o.intoFailZone = header->value("intoFailZone", false);
  const std::string build = header->value("build", std::string());
  // Another build is no reason to refuse the recording: it is loaded all the same, after a
  // warning.
  if (build != GameBuildId()) {
    engine::Log::Warning("replay: " + path + " was recorded by build " + build + ", this is " + GameBuildId() +
                         "; it may play out differently");
  }
  // Kept for FillReplaySettings, since GameOptions does not carry the settings. A header without
  // them gives an empty object.
  ReplaySettings() = header->value("settings", Json::object());
  return o;
}

void StartInputReplay() {
  engine::InputRecording::StartReplay([](const Json& ev) {
    // The engine is looked up anew for each event, so no pointer to it is held between frames. An
    // event that arrives while there is no engine is dropped.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) Dispatch(*e, ev);
  });
}

void FillReplaySettings(engine::SettingsStore& store) {
  // Outside a replay the settings are a null Json, which has no items, so the store is left as it
  // was.
  for (const auto& [key, v] : ReplaySettings().items()) {
    if (v.contains("i")) store.SetInt(key, v["i"].get<int>());
    if (v.contains("f")) store.SetFloat(key, v["f"].get<float>());
    if (v.contains("s")) store.SetString(key, v["s"].get<std::string>());
  }
}
