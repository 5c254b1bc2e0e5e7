// The UI motion components: slides with their completions, the camera
// fly-through, paths, typewriters, fades and coins flying to the wallet.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween_service.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "test_support/engine_fixture.h"
#include "ui_motion/button_scaling.h"
#include "ui_motion/currency_tweener.h"
#include "ui_motion/cutscene_tweener.h"
#include "ui_motion/register_ui_motion_components.h"
#include "ui_motion/sweeps.h"
#include "ui_motion/tween_manager.h"
#include "ui_motion/tween_wrapper.h"

namespace {

// Shared set-up for the UI motion tests: an engine with the tween service installed and both sets
// of components registered. The tests run whole frames and then read the state of the objects, so
// they depend on elapsed frame time rather than on callbacks.
class UiMotionTest : public EngineFixture {
protected:
  // The base set-up runs first because the tween service is installed into engine(), which the
  // base fixture supplies.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::TweenService::Install(engine());
    engine::RegisterUiComponents();
    RegisterUiMotionComponents();
  }
  // A widget, hidden while its components are set, then shown.
  engine::GameObject* Widget(const char* name) {
    // The object comes back with just a RectTransform. Tests that need fields set before a
    // component starts call SetActive(false) themselves, add the component, then show the object.
    engine::GameObject* o = engine().CreateObject(name);
    o->AddComponent<engine::RectTransform>();
    return o;
  }
  // Adding 0.5 before the cast rounds to the nearest frame count, so 0.55 s gives 33 frames of
  // 1/60 s rather than losing one to floating-point error.
  void Seconds(double s) { Steps(static_cast<int>(s * 60.0 + 0.5), 1.0 / 60.0); }
};

// The x slide runs from 0 to 0.5 s; the y slide waits 0.5 s and then takes 1 s, ending at 1.5 s.
// The checks fall at 0.55, 1.05 and 1.6 s, on either side of those ends.
TEST_F(UiMotionTest, ButtonScalingWithBothAxesRunsTwoSlidesToOneEndAndShowsItsObjectAfterEach) {
  engine::GameObject* done = engine().CreateObject("Done");
  done->SetActive(false);
  engine::GameObject* w = Widget("Button");
  // Hidden before the component is added, so that showing the object starts the slides with the
  // fields already filled in.
  w->SetActive(false);
  auto* b = w->AddComponent<ButtonScaling>();
  b->Is_move = b->Is_x = b->Is_y = true;
  b->Start_X = -300;
  b->End_X = 0;
  b->X_Duration = 0.5f;
  b->Start_Y = 200;
  b->End_Y = 20;
  b->Y_Delay = 0.5f;
  b->Y_Duration = 1.0f;
  b->OnComplete_ObjectEnble = done;
  w->SetActive(true);
  auto* r = w->GetComponent<engine::RectTransform>();
  // No frame has run yet: showing the object puts both axes at their start values at once, the y
  // axis included although its slide is still waiting out its delay.
  EXPECT_FLOAT_EQ(r->anchoredPosition().x, -300.0f);
  EXPECT_FLOAT_EQ(r->anchoredPosition().y, 200.0f);
  Seconds(0.55);
  EXPECT_TRUE(done->activeSelf()) << "the x slide ended";
  // Hidden by hand so that the second completion can be told from the first; otherwise the object
  // would simply still be showing.
  done->SetActive(false);
  Seconds(0.5);
  EXPECT_FALSE(done->activeSelf()) << "the y slide is still on its way";
  Seconds(0.55);
  EXPECT_TRUE(done->activeSelf()) << "and the y slide's end shows it again";
  EXPECT_NEAR(r->anchoredPosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(r->anchoredPosition().y, 20.0f, 0.01f);
  // Hidden: its own looping pulse stops with it.
  b->Is_move = false;
  // With the slides switched off, a tween found on the object must be the looping scale. Hiding
  // and showing it makes the component start again with the new flags.
  b->Is_Scale = b->Is_Loop = true;
  w->SetActive(false);
  w->SetActive(true);
  EXPECT_TRUE(engine::Tweens::IsTweening(w));
  w->SetActive(false);
  EXPECT_FALSE(engine::Tweens::IsTweening(w));
}

// One 2 s shot from x = 0 to x = 10, sampled at 1.0, 2.1, 3.1 and 4.2 s: halfway, just after its
// end, early in the repeat, and after the fade is over.
TEST_F(UiMotionTest, CutsceneTweenerWithOneShotRepeatsItWithAFadeBetween) {
  engine::GameObject* cam = engine().CreateObject("Camera");
  engine::GameObject* a = engine().CreateObject("A");
  engine::GameObject* z = engine().CreateObject("Z");
  a->transform().SetPosition(Vector3G(0, 0, 0));
  z->transform().SetPosition(Vector3G(10, 0, 0));
  engine::GameObject* faderObject = Widget("Fader");
  auto* fader = faderObject->AddComponent<engine::Image>();
  // The fader starts hidden, so finding it active later shows that the tweener turned it on.
  faderObject->SetActive(false);
  engine::GameObject* flyer = engine().CreateObject("Flyer");
  flyer->SetActive(false);
  auto* c = flyer->AddComponent<CutsceneTweener>();
  c->cameraObject = cam;
  TransitionTween shot;
  shot.startingTransform = a;
  shot.endingTransform = z;
  shot.tweenDuration = 2.0f;
  c->CameraTransform = {shot};
  c->fader = fader;
  flyer->SetActive(true);
  Seconds(1.0);
  EXPECT_NEAR(cam->transform().position().x, 5.0f, 0.2f);
  Seconds(1.1);
  EXPECT_TRUE(faderObject->activeSelf()) << "the fade between shots";
  EXPECT_NEAR(cam->transform().position().x, 10.0f, 0.01f);
  Seconds(1.0);
  // With a single shot the index is 0 in both runs, so it cannot show a restart by itself; the
  // count of 2 and the camera being back near x = 0 do.
  EXPECT_EQ(c->index, 0) << "one shot: back to it";
  EXPECT_EQ(c->shotsStarted(), 2);
  EXPECT_LT(cam->transform().position().x, 1.0f) << "from its start again";
  Seconds(1.1);
  EXPECT_FALSE(faderObject->activeSelf()) << "faded away and hidden";
}

// An empty path must be accepted when the component starts, without moving the object. The same
// component is then given two points and started again by hiding and showing its object.
TEST_F(UiMotionTest, PathTweenerWithoutPointsLeavesTheObjectWhereItIs) {
  engine::GameObject* o = engine().CreateObject("Walker");
  o->transform().SetPosition(Vector3G(3, 0, 4));
  o->SetActive(false);
  o->AddComponent<PathTweener>();
  o->SetActive(true);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(o->transform().position().x, 3.0f);
  EXPECT_FLOAT_EQ(o->transform().position().z, 4.0f);

  // With two points: to the first, then (after its wait) to the second.
  engine::GameObject* p1 = engine().CreateObject("P1");
  engine::GameObject* p2 = engine().CreateObject("P2");
  p1->transform().SetPosition(Vector3G(10, 0, 0));
  p2->transform().SetPosition(Vector3G(10, 0, 10));
  // The path is filled while the object is hidden, because showing it is what begins the walk.
  o->SetActive(false);
  auto* path = o->GetComponent<PathTweener>();
  path->pathTransforms = {p1, p2};
  o->SetActive(true);
  Seconds(2.05);  // move and turn to point 1
  EXPECT_NEAR(o->transform().position().x, 10.0f, 0.01f);
  // 8.05 s in all since the restart, enough for the wait at the first point and the second leg.
  // Just z is checked, as the two points differ in nothing else.
  Seconds(6.0);
  EXPECT_NEAR(o->transform().position().z, 10.0f, 0.01f);
}

TEST_F(UiMotionTest, TypewritersFadesAndTogglesDoWhatTheySay) {
  engine::GameObject* w = Widget("Label");
  auto* text = w->AddComponent<engine::Text>();
  TweenWrapper::TypeWriter(text, std::string("HELLO"), 2.0f);  // twice as fast: 0.5 s
  Seconds(0.25);
  // Halfway through, 2.5 of the 5 letters are due, and the part letter is not shown.
  EXPECT_EQ(text->text().size(), 2u);
  Seconds(0.3);
  EXPECT_EQ(text->text(), "HELLO");
  // The number version takes the final value first and the starting value second: at half time it
  // reads 100 + 150 * 0.5 = 175, and it ends on 250.
  TweenWrapper::TypeWriter(text, 250, 100, 1.0f);
  Seconds(0.5);
  EXPECT_EQ(text->text(), "175");
  Seconds(0.6);
  EXPECT_EQ(text->text(), "250");
  TweenWrapper::Fade(text, 0.0f, 1.0f, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(text->color().a, 0.5f, 0.02f);
  engine::GameObject* o = engine().CreateObject("Later");
  // Asks for the object to be switched off after 0.5 s. The checks at 0.4 s and 0.6 s bracket that
  // moment.
  TweenWrapper::Toggle(o, 0, 0.5f);
  Seconds(0.4);
  EXPECT_TRUE(o->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(o->activeSelf());
}

// The scale tween is looked up by the game object and the shake by its RectTransform, so the two
// can be queried apart. The shake follows from the scale's completion, which a looping scale does
// not reach.
TEST_F(UiMotionTest, TweenManagerScalesInThenShakesOnceAndALoopNeverCompletes) {
  engine::GameObject* w = Widget("Panel");
  w->SetActive(false);
  auto* m = w->AddComponent<TweenManager>();
  m->isPosition = false;
  m->isScale = true;
  m->isShake = true;
  m->shakeDuration = 0.5f;
  w->SetActive(true);
  // The scale jumps to 2 as soon as the object is shown, then eases to 1 over about a second.
  EXPECT_FLOAT_EQ(w->transform().localScale().x, 2.0f);
  Seconds(1.05);
  EXPECT_NEAR(w->transform().localScale().x, 1.0f, 1e-3f);
  auto* r = w->GetComponent<engine::RectTransform>();
  Seconds(0.2);
  EXPECT_NE(r->anchoredPosition().x, 0.0f) << "shaking";
  // 1.75 s since showing: the 0.5 s shake that followed the scale is over, and it has to leave the
  // anchored position where it found it.
  Seconds(0.5);
  EXPECT_NEAR(r->anchoredPosition().x, 0.0f, 1e-3f) << "back where it was";
  EXPECT_FALSE(engine::Tweens::IsTweening(r));

  w->SetActive(false);
  m->isScaleLoop = true;
  w->SetActive(true);
  // Five seconds is several times the length of the single scale above, so a shake waiting on it
  // would have begun by now.
  Seconds(5.0);
  EXPECT_TRUE(engine::Tweens::IsTweening(w)) << "a looping scale never completes, so never shakes";
  EXPECT_FALSE(engine::Tweens::IsTweening(r));
}

}  // namespace

namespace {

// The target and the amount are both valid here, which leaves the absent template as the one
// reason for no coins.
TEST_F(UiMotionTest, CoinsWithoutTheirTemplateNeitherAppearNorFly) {
  engine::GameObject* wallet = Widget("Wallet");
  wallet->GetComponent<engine::RectTransform>()->SetAnchoredPosition(engine::Vector2(300, 200));
  engine::GameObject* burst = Widget("Burst");
  burst->SetActive(false);
  auto* c = burst->AddComponent<CurrencyTweener>();
  c->targetTransform = wallet->GetComponent<engine::RectTransform>();
  c->currencyTemplate = engine::TemplateRef("Coin");
  c->currencyAmount = 5;
  burst->SetActive(true);
  // No coin template in this engine's data: nothing is made, nothing flies.
  c->AddCurrency();
  // Time passes before the check so that coins made or sent after a delay would be noticed too.
  Seconds(2.0);
  EXPECT_EQ(c->sent(), 0);
  EXPECT_TRUE(c->currencyPool.empty());
}

}  // namespace
