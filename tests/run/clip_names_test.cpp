// Every sound the game's data names exists: the clips of the audio sources
// and of the two sound managers in every scene and template, and the worlds'
// music in "GameSetup". And the endless scene's sound manager has a clip in
// every one of its clip fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "engine/render/window.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "framework/game_setup.h"
#include "progress/player_data_persistant.h"
#include "progress/sounds_man.h"

namespace {

using Json = nlohmann::json;

struct ClipUse {
  std::string file, component, field, clip;
};

// The clip names of a component, by its type: every text of the sound
// managers (but the career one's two object paths), and an audio source's
// "clip".
void ClipsOf(const Json& component, const std::string& file, std::vector<ClipUse>& out) {
  const std::string type = component.value("type", "");
  const bool manager = type == "SoundsMan" || type == "soundManager";
  static const std::set<std::string> kPaths = {"type", "source", "sirenLoop"};
  for (const auto& [key, value] : component.items()) {
    const bool clipField = manager ? kPaths.count(key) == 0 : (type == "AudioSource" && key == "clip");
    if (!clipField) continue;
    if (value.is_string()) out.push_back({file, type, key, value.get<std::string>()});
    if (value.is_array()) {
      for (const Json& v : value) {
        if (v.is_string()) out.push_back({file, type, key, v.get<std::string>()});
      }
    }
  }
}

void Walk(const Json& j, const std::string& file, std::vector<ClipUse>& out) {
  if (j.is_object()) {
    if (j.contains("components") && j["components"].is_array()) {
      for (const Json& c : j["components"]) ClipsOf(c, file, out);
    }
    for (const auto& [key, value] : j.items()) Walk(value, file, out);
  } else if (j.is_array()) {
    for (const Json& v : j) Walk(v, file, out);
  }
}

TEST(ClipNames, EveryClipTheScenesTemplatesAndWorldsNameIsASound) {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.headless = true;
  engine::Engine e(config);
  const std::filesystem::path data = e.dataDir();

  std::vector<ClipUse> uses;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(data / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      const Json j = Json::parse(in, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << entry.path();
      Walk(j, entry.path().filename().string(), uses);
    }
  }
  std::ifstream setupFile(data / "resources" / "GameSetup.json");
  const Json setup = Json::parse(setupFile, nullptr, false);
  ASSERT_FALSE(setup.is_discarded());
  int worlds = 0;
  for (const Json& w : setup["data"].value("worldInfo", Json::array())) {
    uses.push_back({"GameSetup.json", "WorldInfo", "inGameMusic", w.value("inGameMusic", "")});
    ++worlds;
  }
  EXPECT_GE(worlds, 3);

  // The endless scene, the career scenes and the engine demo are all in.
  std::set<std::string> components;
  for (const ClipUse& u : uses) components.insert(u.component);
  EXPECT_EQ(components, (std::set<std::string>{"AudioSource", "SoundsMan", "soundManager", "WorldInfo"}));
  for (const ClipUse& u : uses) {
    EXPECT_NE(engine::AudioClipLibrary::Get(u.clip), nullptr)
        << u.file << ": " << u.component << "." << u.field << " names '" << u.clip << "'";
  }
}

TEST(ClipNames, TheEndlessSoundManagerHasEveryClip) {
  PlayerDataPersistant::DestroyInstance();
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.headless = true;
  config.seeded = true;
  engine::Engine e(config);
  RegisterGameComponents();
  InstallServices(e, ServiceSetup{});
  ASSERT_TRUE(e.scenes().LoadNow(e.scenes().BuildIndexOf("1-Main")));
  SoundsMan* sounds = e.FindObjectOfType<SoundsMan>();
  ASSERT_NE(sounds, nullptr);
  const auto clips = sounds->NamedClips();
  EXPECT_GE(clips.size(), 28u);  // 25 clip fields, three of them the hits
  for (const auto& [field, clip] : clips) EXPECT_NE(clip, nullptr) << field;
  e.NotifyAppQuit();
  PlayerDataPersistant::DestroyInstance();
  GameSetup::SetInstance(nullptr);
}

}  // namespace
