// The widgets read the input service's pointers: touches injected there
// press and click buttons, a cancelled touch ends a press without a click,
// and the mouse hovering a button highlights it.

#include <gtest/gtest.h>

#include "engine/input/input_service.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "ui_fixture.h"

namespace {

// Injects touches and mouse events into an input service and checks how two buttons respond. SetUp
// hands the service to the engine, builds the buttons and attaches listeners that count into the
// fixture's fields. Injected input reaches the widgets in the Frame() that follows it, so the
// tests run a frame after each phase before checking the counters or the button's state.
class InputServiceTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::InputServiceConfig config;
    config.useSdl = false;
    auto service = std::make_unique<engine::InputService>(config);
    // Take the raw pointer before the move: afterwards the engine owns the service and the local
    // unique_ptr is null.
    input = service.get();
    engine().AddService(std::move(service));
    canvas = engine::ui::MakeCanvas(engine(), "Canvas");
    throttle = engine::ui::MakeButton(canvas, "Throttle", "GO", {1, 0}, {220, 220}, {-40, 40});
    brake = engine::ui::MakeButton(canvas, "Brake", "STOP", {0, 0}, {220, 220}, {40, 40});
    throttle->onClick.AddListener([this] { ++clicks; });
    throttle->onPointerDown.AddListener([this] { ++downs; });
    throttle->onPointerUp.AddListener([this] { ++ups; });
    brake->onPointerDown.AddListener([this] { ++brakeDowns; });
    Frame();
  }

  engine::InputService* input = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::Button* throttle = nullptr;
  engine::Button* brake = nullptr;
  int clicks = 0, downs = 0, ups = 0, brakeDowns = 0;
};

TEST_F(InputServiceTest, TouchesFromTheInputServicePressAndClick) {
  const engine::Vector2 t = Center(throttle->gameObject());
  const engine::Vector2 b = Center(brake->gameObject());
  // Two fingers land in the same frame. Their ids keep them apart, so lifting 101 later must not
  // release the brake held by 202.
  input->InjectTouch(101, t, engine::TouchPhase::Began);
  input->InjectTouch(202, b, engine::TouchPhase::Began);
  Frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(brakeDowns, 1);
  // A shift of 10 is small against the button's width of 220, so the finger is still on it when
  // lifted and the click counts.
  input->InjectTouch(101, {t.x + 10, t.y}, engine::TouchPhase::Moved);
  Frame();
  input->InjectTouch(101, {t.x + 10, t.y}, engine::TouchPhase::Ended);
  Frame();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(brake->heldPointers(), 1);  // the other finger still holds it
}

TEST_F(InputServiceTest, ACancelledTouchEndsThePressWithoutAClick) {
  const engine::Vector2 t = Center(throttle->gameObject());
  input->InjectTouch(7, t, engine::TouchPhase::Began);
  Frame();
  // Same place and same id as the press, so only the phase decides that this ends without a click.
  input->InjectTouch(7, t, engine::TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputServiceTest, TheMouseHighlightsAndClicks) {
  const engine::Vector2 t = Center(throttle->gameObject());
  input->InjectMouseMove(t);
  Frame();
  EXPECT_EQ(throttle->state(), engine::SelectionState::Highlighted);
  input->InjectMouseButton(0, true);
  Frame();
  EXPECT_EQ(throttle->state(), engine::SelectionState::Pressed);
  input->InjectMouseButton(0, false);
  Frame();
  EXPECT_EQ(clicks, 1);
  // This point lies clear of the throttle, which sits in a corner of the canvas, so the highlight
  // has to go.
  input->InjectMouseMove({640, 360});
  Frame();
  EXPECT_EQ(throttle->state(), engine::SelectionState::Normal);
}

}  // namespace
