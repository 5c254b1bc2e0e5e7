// AudioSource and AudioListener from scene files: every field, clips by
// name, and the error for a sound that does not exist.

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/register_audio_components.h"
#include "engine/base/log.h"
#include "engine/core/json_file.h"
#include "engine/core/scene.h"

namespace {

// Loads small inline scenes and checks what the audio components made of them. Load parses the
// text and hands it to the scene loader under the name inline.json, the name that error messages
// then carry. The service is the silent one, so playing state can be checked without a sound
// device.
class AudioSceneTest : public EngineFixture {
protected:
  void SetUp() override {
    // The scene text names components by type, so the audio types have to be registered before a
    // test loads one.
    engine::RegisterAudioComponents();
    EngineFixture::SetUp();
    engine().AddService(engine::AudioService::CreateSilent());
  }
  void Load(const std::string& text) {
    std::string error;
    auto doc = engine::ParseJsonText(text, "inline.json", error);
    // A failed ASSERT leaves only this helper, not the calling test, which would carry on without
    // the scene.
    ASSERT_TRUE(doc.has_value()) << error;
    engine().scenes().LoadFromJson(*doc, "inline.json", engine::LoadMode::Single);
  }
};

TEST_F(AudioSceneTest, EveryFieldLoadsAndASirenPlaysOnAwake) {
  Load(R"({"format":"scene","version":1,"objects":[
    {"name":"Camera","components":[{"type":"AudioListener"}]},
    {"name":"Police","components":[{"type":"AudioSource","clip":"siren","volume":0.8,"pitch":1.2,"loop":true,
      "mute":false,"playOnAwake":true,"spatialBlend":1,"minDistance":3,"maxDistance":80}]},
    {"name":"Quiet","components":[{"type":"AudioSource","clip":null,"playOnAwake":true}]}]})");
  auto* s = engine().Find("Police")->GetComponent<engine::AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->clip(), nullptr);
  // The clip must be the very one the library returns for that name, not just one with equal
  // content.
  EXPECT_EQ(s->clip(), engine::AudioClipLibrary::Get("siren"));
  EXPECT_FLOAT_EQ(s->volume(), 0.8f);
  EXPECT_FLOAT_EQ(s->pitch(), 1.2f);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->spatial());
  EXPECT_FLOAT_EQ(s->minDistance(), 3.0f);
  EXPECT_FLOAT_EQ(s->maxDistance(), 80.0f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NE(engine().Find("Camera")->GetComponent<engine::AudioListener>(), nullptr);
  // Play on awake with a null clip loads normally and leaves the source stopped.
  EXPECT_FALSE(engine().Find("Quiet")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(AudioSceneTest, AnUnknownSoundNamesTheFileObjectAndField) {
  // Created before Load, because the errors are logged while the scene is being read.
  engine::LogCapture cap;
  Load(R"({"format":"scene","version":1,"objects":[
    {"name":"Car","components":[{"type":"AudioSource","clip":"enigne_hum"}]}]})");
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "inline.json: object 'Car'"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no sound named 'enigne_hum'"));
}

}  // namespace
