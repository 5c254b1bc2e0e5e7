// Touches in pixels with their phases over frames, finger numbering, the
// pointer list for widgets, and SDL's synthetic mouse/touch copies being
// ignored.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "input_fixture.h"

using engine::Input;
using engine::Pointer;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class TouchTest : public InputFixture {
protected:
  // Returns a pointer into the list that Input::pointers() gives, or null when no pointer has that
  // id. The list changes from frame to frame, so the tests look a pointer up again after each
  // Frame() instead of keeping the old one.
  const Pointer* PointerWithId(int id) {
    for (const Pointer& p : Input::pointers()) {
      if (p.id == id) return &p;
    }
    return nullptr;
  }
};

// SDL reports fingers as fractions of the window: 0.25 of 800 is 200 and 0.5 of 600 is 300.
TEST_F(TouchTest, NormalisedFingerPositionsBecomePixels) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 5;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  input().InjectEvent(e);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 200.0f);  // of 800 x 600
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 300.0f);

  input().SetScreenSize(1600, 1200);  // a resize: the next positions scale with it
  // The event keeps its ids and its fractions, so this is the same finger at the same relative
  // spot. The new size alone doubles the result to 400 and 600.
  e.type = SDL_FINGERMOTION;
  input().InjectEvent(e);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 400.0f);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 600.0f);
}

TEST_F(TouchTest, PhasesOverFrames) {
  input().InjectTouch(9, Vector2(100, 100), TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // A new touch has no earlier position, so its delta is zero and not the distance from the
  // screen's corner.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2());

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // From (100, 100) to (130, 90) the delta is (30, -10). Touch positions stay in pixels with Y
  // down, so moving up the screen is negative here, unlike on the Mouse Y axis.
  input().InjectTouch(9, Vector2(130, 90), TouchPhase::Moved);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 30.0f, 1e-3);
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, -10.0f, 1e-3);

  input().InjectTouch(9, Vector2(130, 90), TouchPhase::Ended);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);  // an ended touch is reported for one frame
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// Both phases arrive before the same frame. A touch shows one phase per frame, so Began is
// reported first and Ended waits for the next frame; otherwise a quick tap would go unseen.
TEST_F(TouchTest, TapBetweenFramesIsBeganThenEnded) {
  input().InjectTouch(1, Vector2(50, 60), TouchPhase::Began);
  input().InjectTouch(1, Vector2(50, 60), TouchPhase::Ended);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Pointers carry the small number given to the finger, 0 here, and not the id 1 that was
  // injected.
  const Pointer* p = PointerWithId(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->pressed);
  EXPECT_FALSE(p->released);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // In the delayed frame the pointer is still listed, now released and no longer held, so a widget
  // can complete its click.
  p = PointerWithId(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->released);
  EXPECT_FALSE(p->held);
}

TEST_F(TouchTest, FingersGetTheLowestFreeNumber) {
  input().InjectTouch(1000, Vector2(10, 10), TouchPhase::Began);
  input().InjectTouch(2000, Vector2(20, 20), TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

  input().InjectTouch(1000, Vector2(10, 10), TouchPhase::Ended);
  // Two frames are needed: the first still reports the ended touch and the second drops it, which
  // frees number 0.
  Frames(2);
  input().InjectTouch(3000, Vector2(30, 30), TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The index follows the order of arrival and the finger number does not: index 0 now holds
  // finger 1. Code that follows a finger over several frames has to compare fingerId, not the
  // index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // the second finger keeps its number
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the new one takes the freed number
  ASSERT_TRUE(Input::primaryPointer().has_value());
  EXPECT_EQ(Input::primaryPointer()->id, 1);  // the oldest finger
}

TEST_F(TouchTest, MouseAndTouchesAreAllPointers) {
  input().InjectMouseMove(Vector2(300, 200));
  input().InjectMouseButton(0, true);
  input().InjectTouch(4, Vector2(600, 500), TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::pointers().size(), 2u);
  // The mouse has an id of its own, apart from the finger numbers that start at 0, so both can be
  // in the list at once.
  const Pointer* mouse = PointerWithId(Pointer::kMouseId);
  const Pointer* finger = PointerWithId(0);
  ASSERT_NE(mouse, nullptr);
  ASSERT_NE(finger, nullptr);
  EXPECT_EQ(mouse->position, Vector2(300, 200));
  EXPECT_TRUE(mouse->pressed && mouse->held);
  EXPECT_TRUE(finger->pressed && finger->held);
  EXPECT_NEAR(finger->position.x, 600.0f, 1e-3);

  input().InjectMouseButton(0, false);
  Frame();
  // The mouse pointer is still listed in the frame of its release, with released set and held
  // cleared, just as a lifted finger is.
  mouse = PointerWithId(Pointer::kMouseId);
  ASSERT_NE(mouse, nullptr);
  EXPECT_TRUE(mouse->released);
  EXPECT_FALSE(mouse->held);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Pressed lasts one frame, while held goes on as long as the finger is down; the mouse release
  // has no effect on it.
  EXPECT_FALSE(PointerWithId(0)->pressed);
  EXPECT_TRUE(PointerWithId(0)->held);
}

TEST_F(TouchTest, SdlCopiesOfTouchAndMouseAreNotCountedTwice) {
  // A real finger, then the mouse events SDL makes from it, then a touch SDL
  // makes from a mouse: only the finger counts.
  input().InjectTouch(1, Vector2(400, 300), TouchPhase::Began);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  // SDL puts this id on mouse events it makes from touches, and SDL_MOUSE_TOUCHID on touches it
  // makes from the mouse. These two ids are how a copy is told from real input.
  e.motion.which = SDL_TOUCH_MOUSEID;
  e.motion.x = 400;
  e.motion.y = 300;
  // A large relative move, so that a copy slipping through would show up in the Mouse X check at
  // the end.
  e.motion.xrel = 400;
  input().InjectEvent(e);
  // SDL_Event is a union, so leftovers from the motion event would be read as button fields unless
  // it is zeroed first.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  input().InjectEvent(e);
  e = SDL_Event{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  e.tfinger.fingerId = 0;
  e.tfinger.x = 0.1f;
  input().InjectEvent(e);
  Frame();
  // One finger and no mouse: the copies add no touch and no pointer, and do not even mark a mouse
  // as present.
  EXPECT_EQ(Input::touchCount(), 1);
  ASSERT_EQ(Input::pointers().size(), 1u);
  EXPECT_EQ(Input::pointers()[0].id, 0);
  EXPECT_FALSE(Input::mousePresent());
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(TouchTest, FocusLossCancelsTouchesAndReleasesButtons) {
  input().InjectTouch(1, Vector2(10, 10), TouchPhase::Began);
  input().InjectMouseButton(0, true);
  input().InjectKey(engine::KeyCode::W, true);
  Frame();
  // No release is injected for the finger, the button or the key; every up reported below comes
  // from losing the focus.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input().InjectEvent(e);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  const Pointer* p = PointerWithId(0);
  ASSERT_NE(p, nullptr);
  // A cancel also sets released, so code that waits for a release still lets go. The canceled flag
  // tells it apart from a real lift, which should count as a click.
  EXPECT_TRUE(p->released && p->canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(engine::KeyCode::W));
  EXPECT_FALSE(Input::GetKey(engine::KeyCode::W));
  // The finger's later lift (if SDL still sends it) changes nothing.
  input().InjectTouch(1, Vector2(10, 10), TouchPhase::Ended);
  // The cancelled touch has had its one frame in the list, so the late Ended matches no finger and
  // must not bring one back.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, InjectedCancelEndsOnlyThatFinger) {
  input().InjectTouch(1, Vector2(10, 10), TouchPhase::Began);
  input().InjectTouch(2, Vector2(20, 20), TouchPhase::Began);
  Frame();
  input().InjectTouch(2, Vector2(20, 20), TouchPhase::Canceled);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Touches are listed in order of arrival, so index 0 is the finger injected as 1, still down and
  // not moving.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
}

}  // namespace
