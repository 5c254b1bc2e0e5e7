#include "engine/core/input_recording.h"

#include <algorithm>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct State {
  InputRecording::Mode mode = InputRecording::Mode::Off;
  nlohmann::json header;
  std::vector<nlohmann::json> events;
  size_t next = 0;  // replay: the next event to play
  uint64_t frames = 0;  // frames begun since recording or replay started
  uint64_t endFrame = 0;
  int inGame = 0;  // depth of game code under way
  bool dispatching = false;
  std::optional<double> clockAtCall;  // replay: the clock reading of the call being played
  std::function<void(const nlohmann::json&)> dispatch;
};

State& S() {
  static State s;
  return s;
}

// The objects a path step can name: the children of `parent`, or the root
// objects of every loaded scene and then of the kept one. Objects on their
// way out do not count.
template <class F>
void ForEachSibling(Engine& engine, const GameObject* parent, F&& f) {
  if (parent != nullptr) {
    for (GameObject* c : parent->children()) {
      if (!c->isDestroyed()) f(c);
    }
    return;
  }
  auto roots = [&](const Scene* scene) {
    if (scene == nullptr) return;
    for (GameObject* r : scene->roots()) {
      if (!r->isDestroyed()) f(r);
    }
  };
  for (const auto& scene : engine.scenes().loaded()) roots(scene.get());
  roots(engine.scenes().persistentScene());
}

}  // namespace

InputRecording::Mode InputRecording::mode() { return S().mode; }

void InputRecording::StartRecording(nlohmann::json header) {
  State& s = S();
  s = State{};
  s.mode = Mode::Recording;
  s.header = std::move(header);
}

bool InputRecording::FinishRecording(const std::string& path, std::string& error) {
  State& s = S();
  std::ofstream out(path, std::ios::trunc);
  if (out) {
    nlohmann::json header = s.header;
    header["format"] = "input-recording";
    header["version"] = 1;
    out << header.dump() << "\n";
    for (const nlohmann::json& e : s.events) out << e.dump() << "\n";
    out << nlohmann::json{{"end", s.frames}, {"events", s.events.size()}}.dump() << "\n";
  }
  const bool ok = static_cast<bool>(out);
  if (!ok) error = path + ": cannot write the recording";
  Stop();
  return ok;
}

std::optional<nlohmann::json> InputRecording::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the recording";
    return std::nullopt;
  }
  State& s = S();
  s = State{};
  std::string line;
  int number = 0;
  std::optional<nlohmann::json> header;
  bool ended = false;
  while (std::getline(in, line)) {
    ++number;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      error = path + ": line " + std::to_string(number) + " is not a JSON object";
      return std::nullopt;
    }
    if (!header) {
      if (j.value("format", std::string()) != "input-recording" || j.value("version", 0) != 1) {
        error = path + ": not an input recording of version 1";
        return std::nullopt;
      }
      header = std::move(j);
    } else if (j.contains("end")) {
      if (!j["end"].is_number_unsigned()) break;
      s.endFrame = j["end"].get<uint64_t>();
      ended = true;
      break;
    } else if (!j.contains("f") || !j["f"].is_number_unsigned() || !j.contains("k") || !j["k"].is_string()) {
      error = path + ": line " + std::to_string(number) + " is not an input event";
      return std::nullopt;
    } else {
      s.events.push_back(std::move(j));
    }
  }
  if (!header || !ended) {
    error = path + ": the recording is cut off (no end line)";
    return std::nullopt;
  }
  s.header = *header;
  return header;
}

void InputRecording::StartReplay(std::function<void(const nlohmann::json& event)> dispatch) {
  State& s = S();
  s.mode = Mode::Replaying;
  s.next = 0;
  s.frames = 0;
  s.dispatch = std::move(dispatch);
}

size_t InputRecording::pendingEvents() {
  // Calls after the last frame (releasing what was held) have no frame to
  // be played in; only those of the recorded frames count.
  const State& s = S();
  size_t pending = 0;
  for (size_t i = s.next; i < s.events.size(); ++i) pending += s.events[i]["f"].get<uint64_t>() < s.endFrame ? 1 : 0;
  return pending;
}
uint64_t InputRecording::recordedFrames() { return S().endFrame; }

void InputRecording::Stop() {
  State& s = S();
  s.mode = Mode::Off;
  s.dispatch = nullptr;
  s.inGame = 0;
}

bool InputRecording::Admit() {
  const State& s = S();
  return s.mode != Mode::Replaying || s.inGame > 0 || s.dispatching;
}

void InputRecording::Note(nlohmann::json event, bool evenInsideAFrame) {
  State& s = S();
  if (s.mode != Mode::Recording || (s.inGame > 0 && !evenInsideAFrame)) return;
  // Inside a frame, the frame under way; outside, the one to come.
  event["f"] = s.inGame > 0 && s.frames > 0 ? s.frames - 1 : s.frames;
  // A call from outside a frame comes between two frames, before the clock
  // moves on for the next one; the replay plays it inside that next frame,
  // so it gives the call back the reading it had (a pause notes the moment
  // it began by the clock itself).
  if (s.inGame == 0 && Engine::CurrentOrNull() != nullptr) event["t"] = Time::realtimeSinceStartupAsDouble();
  s.events.push_back(std::move(event));
}

void InputRecording::BeginFrame() {
  State& s = S();
  if (s.mode == Mode::Replaying && s.dispatch) {
    s.dispatching = true;
    while (s.next < s.events.size() && s.events[s.next]["f"].get<uint64_t>() <= s.frames) {
      const nlohmann::json& event = s.events[s.next];
      if (const auto t = event.find("t"); t != event.end() && t->is_number()) s.clockAtCall = t->get<double>();
      s.dispatch(event);
      s.clockAtCall.reset();
      ++s.next;
    }
    s.dispatching = false;
  }
  ++s.frames;
}

void InputRecording::NoteObject(const GameObject& object, nlohmann::json& event) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) chain.push_back(o);
  std::reverse(chain.begin(), chain.end());
  std::string path;
  nlohmann::json nth = nlohmann::json::array();
  for (const GameObject* o : chain) {
    int before = 0;
    bool seen = false;
    ForEachSibling(object.engine(), o->parent(), [&](const GameObject* sibling) {
      if (sibling == o) seen = true;
      if (!seen && sibling->name() == o->name()) ++before;
    });
    if (!path.empty()) path += '/';
    path += o->name();
    nth.push_back(before);
  }
  event["path"] = path;
  event["nth"] = std::move(nth);
}

GameObject* InputRecording::FindObject(Engine& engine, const nlohmann::json& event) {
  const std::string path = event.value("path", std::string());
  const auto nth = event.find("nth");
  if (nth == event.end() || !nth->is_array()) return engine.Find(path);
  GameObject* at = nullptr;
  size_t step = 0;
  for (size_t start = 0; start <= path.size(); ++step) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view name(path.data() + start, end - start);
    if (step >= nth->size() || !(*nth)[step].is_number_integer() || (*nth)[step].get<int64_t>() < 0) return nullptr;
    uint64_t skip = (*nth)[step].get<uint64_t>();
    GameObject* found = nullptr;
    ForEachSibling(engine, at, [&](GameObject* sibling) {
      if (found == nullptr && sibling->name() == name && skip-- == 0) found = sibling;
    });
    if (found == nullptr) return nullptr;
    at = found;
    start = end + 1;
  }
  return step == nth->size() ? at : nullptr;
}

std::optional<double> InputRecording::ClockAtCall() { return S().clockAtCall; }

void InputRecording::EnterGame() { ++S().inGame; }
void InputRecording::LeaveGame() { --S().inGame; }

}  // namespace engine
