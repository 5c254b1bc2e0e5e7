// What a recording keeps of a call, so that its replay meets the same game:
// which object of a list of same-named ones was pressed, and the clock
// reading the call came at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/input_recording.h"
#include "test_support/engine_fixture.h"

namespace {

using nlohmann::json;

class InputRecordingTest : public EngineFixture {
protected:
  void TearDown() override {
    engine::InputRecording::Stop();
    EngineFixture::TearDown();
  }
};

TEST_F(InputRecordingTest, ObjectsOfOneNameAreToldApartByPlace) {
  engine::GameObject* ui = engine().CreateObject("UI");
  std::vector<engine::GameObject*> buttons;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* item = engine().CreateObject("Item", ui);
    buttons.push_back(engine().CreateObject("Button", item));
  }
  engine::GameObject* secondUi = engine().CreateObject("UI");
  engine::GameObject* other = engine().CreateObject("Button", engine().CreateObject("Item", secondUi));

  struct Case {
    engine::GameObject* object;
    json nth;
  };
  for (const Case& c : {Case{buttons[0], {0, 0, 0}}, Case{buttons[2], {0, 2, 0}}, Case{other, {1, 0, 0}}}) {
    json event;
    engine::InputRecording::NoteObject(*c.object, event);
    EXPECT_EQ(event["path"], "UI/Item/Button");
    EXPECT_EQ(event["nth"], c.nth);
    EXPECT_EQ(engine::InputRecording::FindObject(engine(), event), c.object);
  }

  // A recording from before the places were kept finds the first one.
  EXPECT_EQ(engine::InputRecording::FindObject(engine(), json{{"path", "UI/Item/Button"}}), buttons[0]);
  // A place that is not there (the list got shorter, the path is longer or
  // shorter than its places) finds nothing rather than a neighbour.
  for (const json& nth : {json{0, 3, 0}, json{0, 1}, json{0, 1, 0, 0}, json{0, -1, 0}}) {
    EXPECT_EQ(engine::InputRecording::FindObject(engine(), json{{"path", "UI/Item/Button"}, {"nth", nth}}), nullptr)
        << nth;
  }
  // An item on its way out no longer counts: the next one moves up.
  engine().Destroy(buttons[0]->parent());
  json event;
  engine::InputRecording::NoteObject(*buttons[2], event);
  EXPECT_EQ(event["nth"], json({0, 1, 0}));
}

TEST_F(InputRecordingTest, ACallBetweenFramesIsReplayedWithTheClockItCameAt) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("input-recording-" + std::to_string(::getpid()) + ".rec")).string();
  engine::InputRecording::StartRecording(json::object());
  Steps(3, 0.25);
  // Between frames 3 and 4: the clock still reads 0.75 s.
  engine::InputRecording::Note({{"k", "call"}});
  Steps(2, 0.25);
  std::string error;
  ASSERT_TRUE(engine::InputRecording::FinishRecording(file, error)) << error;
  ASSERT_TRUE(engine::InputRecording::Load(file, error)) << error;
  std::filesystem::remove(file);

  // The replay plays the call inside frame 4, after the clock moved on to
  // 1.0 s; what the call reads of the clock is the recorded moment.
  TearDown();
  SetUp();
  std::vector<double> readings;
  engine::InputRecording::StartReplay([&](const json&) { readings.push_back(engine::Time::realtimeSinceStartupAsDouble()); });
  Steps(5, 0.25);
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_DOUBLE_EQ(readings[0], 0.75);
  EXPECT_EQ(engine::InputRecording::pendingEvents(), 0u);
  // Outside the call the clock is the clock.
  EXPECT_DOUBLE_EQ(engine::Time::realtimeSinceStartupAsDouble(), 1.25);
}

}  // namespace
