// State animations by bool and trigger parameters, read from a scene file.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget_animator.h"
#include "ui_fixture.h"

namespace {

// IsOpen moves the panel between Closed and Open, and "flash" leads only out of Open. The "pulse"
// and "hide" transitions name no source state, which lets the tests take hide straight from the
// looping Pulse. Flash sets no scale or alpha, only a colour, and passes on to Open by its "next".
const char* kPanelScene = R"({"format": "scene", "version": 1, "objects": [
  {"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pause", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 300]},
      {"type": "Image", "color": "#203050"},
      {"type": "CanvasGroup"},
      {"type": "WidgetAnimator", "initialState": "Closed",
       "states": [
         {"name": "Closed", "duration": 0.2, "ease": "Linear", "scale": [0.5, 0.5, 1], "alpha": 0},
         {"name": "Open", "duration": 0.4, "ease": "Linear", "scale": [1, 1, 1], "alpha": 1,
          "anchoredPosition": [0, 40]},
         {"name": "Flash", "duration": 0.1, "ease": "Linear", "color": "#FF0000", "next": "Open"},
         {"name": "Pulse", "duration": 0.5, "ease": "Linear", "scale": [1.2, 1.2, 1], "loop": true},
         {"name": "Gone", "duration": 0.1, "alpha": 0, "deactivateAtEnd": true}
       ],
       "transitions": [
         {"from": "Closed", "to": "Open", "bool": "IsOpen", "value": true},
         {"from": "Open", "to": "Closed", "bool": "IsOpen", "value": false},
         {"from": "Open", "to": "Flash", "trigger": "flash"},
         {"to": "Pulse", "trigger": "pulse"},
         {"to": "Gone", "trigger": "hide"}
       ]}]}]}]})";

class WidgetAnimatorTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The capture covers the load, so a scene field that logs an error fails here. A failed ASSERT
    // in SetUp also keeps the test body from running with null pointers.
    engine::LogCapture cap;
    ASSERT_NE(LoadScene(kPanelScene), nullptr);
    ASSERT_EQ(cap.Count(engine::LogLevel::Error), 0);
    panel = engine().Find("C/Pause");
    anim = panel->GetComponent<engine::WidgetAnimator>();
    group = panel->GetComponent<engine::CanvasGroup>();
  }
  // Reading x is enough, as the states that set a scale use the same value for x and y.
  float scale() const { return panel->transform().localScale().x; }

  engine::GameObject* panel = nullptr;
  engine::WidgetAnimator* anim = nullptr;
  engine::CanvasGroup* group = nullptr;
};

TEST_F(WidgetAnimatorTest, StartsSnappedToTheInitialStateAndFollowsABool) {
  EXPECT_EQ(anim->currentState(), "Closed");
  EXPECT_FLOAT_EQ(scale(), 0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

  anim->SetBool("IsOpen", true);
  engine::Time::SetTimeScale(0.0f);  // real time: runs while paused
  Step(0.2);
  EXPECT_EQ(anim->currentState(), "Open");
  // Open lasts 0.4 s and is linear, so 0.2 s is half way: 0.5 + 0.5 * 0.5 = 0.75. The transition
  // and its first 0.2 s happen in the same step.
  EXPECT_NEAR(scale(), 0.75f, 1e-4f);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
  Step(0.3);
  // 0.5 s have now passed in a 0.4 s state; the values stop at their targets instead of running
  // past them.
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(panel->GetComponent<engine::RectTransform>()->anchoredPosition().y, 40.0f);
  // Holding the bool does not restart the state.
  Step(0.1);
  EXPECT_FLOAT_EQ(anim->progress(), 1.0f);

  anim->SetBool("IsOpen", false);
  Step(0.1);
  EXPECT_EQ(anim->currentState(), "Closed");
  // Closed lasts 0.2 s, so 0.1 s takes the scale half way back from 1 to 0.5.
  EXPECT_NEAR(scale(), 0.75f, 1e-4f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(WidgetAnimatorTest, TriggersFireOnceAndStatesChainPingPongOrHide) {
  anim->SetBool("IsOpen", true);
  Steps(2, 0.25);  // frames longer than 1/3 s are capped
  // The flash transition starts only from Open, so nothing below would mean much in another state.
  ASSERT_EQ(anim->currentState(), "Open");
  // A trigger whose transition does not apply here yet waits for it.
  anim->SetTrigger("flash");
  Step(0.05);
  // Half of Flash's 0.1 s has run. The next step brings the total to 0.15 s, past its end, and
  // "next" takes over.
  EXPECT_EQ(anim->currentState(), "Flash");
  Step(0.1);
  EXPECT_EQ(anim->currentState(), "Open");  // "next" after the flash, trigger used up
  Steps(2, 0.25);  // frames longer than 1/3 s are capped
  EXPECT_EQ(anim->currentState(), "Open");

  anim->SetTrigger("pulse");
  Step(0.25);
  // Pulse starts from the current scale of 1 and takes 0.5 s each way, so quarter-second steps
  // read 1.1, 1.2, 1.1 and 1.0.
  EXPECT_NEAR(scale(), 1.1f, 1e-3f);
  Step(0.25);
  EXPECT_NEAR(scale(), 1.2f, 1e-3f);
  Step(0.25);
  EXPECT_NEAR(scale(), 1.1f, 1e-3f);  // on its way back
  Step(0.25);
  EXPECT_NEAR(scale(), 1.0f, 1e-3f);
  EXPECT_EQ(anim->currentState(), "Pulse");

  anim->SetTrigger("hide");
  // The two steps add up to 0.15 s, more than Gone's 0.1 s, so deactivateAtEnd has taken effect by
  // the check.
  Step(0.05);
  Step(0.1);
  EXPECT_FALSE(panel->activeSelf());
}

// A bool that no transition names is still stored and can be read back, while one that was never
// set reads as false.
TEST_F(WidgetAnimatorTest, ParametersUnknownToTheDataChangeNothing) {
  anim->SetBool("Missing", true);
  anim->SetTrigger("nothing");
  Steps(2, 0.25);  // frames longer than 1/3 s are capped
  EXPECT_EQ(anim->currentState(), "Closed");
  EXPECT_FALSE(anim->GetBool("IsOpen"));
  EXPECT_TRUE(anim->GetBool("Missing"));
}

}  // namespace
