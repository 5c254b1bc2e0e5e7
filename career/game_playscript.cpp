/*
 * Carries a level attempt from scene load to the choice of the next level. OnCreate registers the
 * instance and loads the environment scene, OnEnable resets the screen and shows the level picked
 * in `constant`, OkBtnPressed frees the player and StartEnginPressed starts the countdown. Fire
 * hits enter through FireFillBar, and a full bar runs FillerCompletion, which goes on to the next
 * object or to winGame. Winning and failing share the flag `once`, so the first of them settles
 * the attempt. Pause and both results stop the global time scale, so waits that must outlast them
 * count real seconds. setValue writes the next level to `constant`, where the next attempt's
 * OnEnable reads it.
 */
#include "career/game_playscript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "career/auto_typing.h"
#include "career/career_sounds.h"
#include "career/envirnment_controller.h"
#include "career/game_manager.h"
#include "career/level_controller.h"
#include "career/player_controller.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_operations.h"
#include "ui_motion/currency_tweener.h"
#include "common/constant.h"

engine::Ref<GamePlayscript> GamePlayscript::instance_;

ENGINE_DEFINE_COMPONENT(GamePlayscript)
void GamePlayscript::Declare(engine::ComponentDecl<GamePlayscript>& d) {
  using G = GamePlayscript;
  // Names are given as strings, so renaming a member does not rename its declared field; whatever
  // refers to the old string must be changed with it. State that is worked out while running, such
  // as levelNo, LevelTime, totalcoins and fill_, is not declared.
  d.Field("isTestMode", &G::isTestMode);
  d.Field("innerPanel", &G::innerPanel);
  d.Field("startPanel", &G::startPanel);
  d.Field("pausePanel", &G::pausePanel);
  d.Field("levelCompletePanel", &G::levelCompletePanel);
  d.Field("levelFailedPanel", &G::levelFailedPanel);
  d.Field("loadingPanel", &G::loadingPanel);
  d.Field("restartLoadingPanel", &G::restartLoadingPanel);
  d.Field("tutPanel", &G::tutPanel);
  d.Field("startPreview", &G::startPreview);
  d.Field("levels", &G::levels);
  d.Field("rescueLevel", &G::rescueLevel);
  d.Field("NightLevels", &G::NightLevels);
  d.Field("heliLevel", &G::heliLevel);
  d.Field("carsPlayers", &G::carsPlayers);
  d.Field("thirdpersonPlayers", &G::thirdpersonPlayers);
  d.Field("heliPlayers", &G::heliPlayers);
  d.Field("carControls", &G::carControls);
  d.Field("ThirdPersonControls", &G::ThirdPersonControls);
  d.Field("Firebuttons", &G::Firebuttons);
  d.Field("heliControls", &G::heliControls);
  d.Field("heliFirebutton", &G::heliFirebutton);
  d.Field("FireFighterControls", &G::FireFighterControls);
  d.Field("basketHidden", &G::basketHidden);
  d.Field("minimap", &G::minimap);
  d.Field("fadeinout", &G::fadeinout);
  d.Field("cutSceneActiveimages", &G::cutSceneActiveimages);
  d.Field("Timetxt", &G::Timetxt);
  d.Field("LevelTimeCounter", &G::LevelTimeCounter);
  d.Field("rewardCollectedtxt", &G::rewardCollectedtxt);
  d.Field("coinscollectedtxt", &G::coinscollectedtxt);
  d.Field("Failedtimetxt", &G::Failedtimetxt);
  d.Field("totalCoinsCollectedtxt", &G::totalCoinsCollectedtxt);
  d.Field("ParkingObject", &G::ParkingObject);
  d.Field("ParkingFillerImage", &G::ParkingFillerImage);
  d.Field("ParkingStars", &G::ParkingStars);
  d.Field("FillingSpeed", &G::FillingSpeed);
  d.Field("particles", &G::particles);
  d.Field("headlightbtn", &G::headlightbtn);
  d.Field("Sound", &G::Sound);
  d.Field("sealtbelt", &G::sealtbelt);
  d.Field("sealtbeltGreen", &G::sealtbeltGreen);
  d.Field("sealtbeltRed", &G::sealtbeltRed);
  d.Field("sealtbeltPopUp", &G::sealtbeltPopUp);
  d.Field("sealtbeltOk", &G::sealtbeltOk);
  d.Field("sealtbeltOpen", &G::sealtbeltOpen);
  d.Field("seatBeltPanel", &G::seatBeltPanel);
  d.Field("seatBeltHeader", &G::seatBeltHeader);
  d.Field("seatBeltDetail", &G::seatBeltDetail);
  d.Field("seatBeltReward", &G::seatBeltReward);
  d.Field("maxTime", &G::maxTime);
  // Operations are declared by string as well. The ladder and water ones among them have their
  // bodies in game_playscript_tasks.cpp.
  engine::DeclareOperation(d, "OkBtnPressed", &GamePlayscript::OkBtnPressed);
  engine::DeclareOperation(d, "StartEnginPressed", &GamePlayscript::StartEnginPressed);
  engine::DeclareOperation(d, "PausebtnPressed", &GamePlayscript::PausebtnPressed);
  engine::DeclareOperation(d, "ResumeBtnPressed", &GamePlayscript::ResumeBtnPressed);
  engine::DeclareOperation(d, "Restartbtn", &GamePlayscript::Restartbtn);
  engine::DeclareOperation(d, "homebtnpressed", &GamePlayscript::homebtnpressed);
  engine::DeclareOperation(d, "nextbtnpressed", &GamePlayscript::nextbtnpressed);
  engine::DeclareOperation(d, "headlightbtnpressed", &GamePlayscript::headlightbtnpressed);
  engine::DeclareOperation(d, "sirenLoopButonPressed", &GamePlayscript::sirenLoopButonPressed);
  engine::DeclareOperation(d, "busHorn", &GamePlayscript::busHorn);
  engine::DeclareOperation(d, "SeatBeltPressed", &GamePlayscript::SeatBeltPressed);
  engine::DeclareOperation(d, "ResponePositonPlayer", &GamePlayscript::ResponePositonPlayer);
  engine::DeclareOperation(d, "resetPlayer", &GamePlayscript::resetPlayer);
  engine::DeclareOperation(d, "LiftUpBtnPressed", &GamePlayscript::LiftUpBtnPressed);
  engine::DeclareOperation(d, "LiftDownBtnPressed", &GamePlayscript::LiftDownBtnPressed);
  engine::DeclareOperation(d, "FireBtnPointerDown", &GamePlayscript::FireBtnPointerDown);
  engine::DeclareOperation(d, "FireBtnPointerUp", &GamePlayscript::FireBtnPointerUp);
  // EnableDisableControls has two overloads, so the cast is needed to pick the one that takes a
  // single bool; without it the member pointer is ambiguous and does not compile.
  engine::DeclareOperation(d, "EnableDisableControls", static_cast<void (GamePlayscript::*)(bool)>(&GamePlayscript::EnableDisableControls));
  engine::DeclareOperation(d, "enableMiniMap", &GamePlayscript::enableMiniMap);
  engine::DeclareOperation(d, "activeFaidinout", &GamePlayscript::activeFaidinout);
  engine::DeclareOperation(d, "CutSceneCanvas", &GamePlayscript::CutSceneCanvas);
  engine::DeclareOperation(d, "tutPanelSetting", &GamePlayscript::tutPanelSetting);
}

namespace {
// Accepts an empty reference and does nothing, which lets the methods below switch optional panels
// without testing each one.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
  if (engine::GameObject* g = o.get()) g->SetActive(active);
}
// Gives null both for an index outside the list and for an entry that is empty, so callers need
// one test for either case. With 11 entries, indexes 0 to 10 are looked up and 11 gives null.
engine::GameObject* Entry(const GamePlayscript::ObjectList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)].get();
}
void SetScale(const engine::Ref<engine::GameObject>& o, float s) {
  if (engine::GameObject* g = o.get()) g->transform().SetLocalScale(Vector3G(s, s, s));
}
}  // namespace

void GamePlayscript::SetObjects(const ObjectList& list, bool active) {
  for (const auto& o : list) SetActive(o, active);
}

// Looked up through GameManager at each call rather than kept, because the active player changes
// when the role does. Callers must handle null, which comes back when there is no manager or no
// registered player.
PlayerController* GamePlayscript::ActivePlayer() const {
  GameManager* gm = GameManager::instance();
  return gm != nullptr ? gm->playerController.get() : nullptr;
}

// Each link of the chain may be missing, so null here means that no environment is known at the
// moment, and callers simply skip their step.
engine::GameObject* GamePlayscript::EnvironmentObject() const {
  GameManager* gm = GameManager::instance();
  EnvirnmentController* env = gm != nullptr ? gm->envirnmentconroller.get() : nullptr;
  return env != nullptr ? env->Envirnment.get() : nullptr;
}

// ---- level start ----

void GamePlayscript::OnCreate() {
  instance_ = this;
  // The time scale is global and outlives a scene. Pausing, winning and failing leave it at 0, so
  // a new attempt has to set it back or it would begin frozen.
  engine::Time::SetTimeScale(1.0f);
  // Must be set before OnEnable runs, since OnEnable decides from it whether the headlight button
  // is shown.
  additiveSceneIndex = constant::additiveSceneDayNightIndex;
  gameObject()->engine().scenes().LoadScene(additiveSceneIndex, engine::LoadMode::Additive);
}

void GamePlayscript::OnDestroy() {
  // Clears the pointer only if it still names this object. When the next attempt's controller has
  // registered itself before this one is destroyed, an unconditional clear would drop the new one.
  if (instance_.get() == this) instance_ = nullptr;
}

void GamePlayscript::OnEnable() {
  SetActive(headlightbtn, additiveSceneIndex == 4);
  SetActive(tutPanel, false);
  totalcoins = 0;
  if (engine::Text* t = Timetxt.get()) t->SetText("00:00");
  isSealtBelt = false;
  if (engine::Image* belt = sealtbelt.get()) belt->SetSprite(sealtbeltRed);
  once = false;
  SetActive(cutSceneActiveimages, false);
  SetActive(ParkingObject, false);
  if (engine::Image* fillImage = ParkingFillerImage.get()) fillImage->SetFillAmount(0.0f);
  // fill_ and the image's fill amount are separate values, so both are reset; clearing only the
  // image would let the next hit jump back to the old total.
  fill_ = 0.0f;
  SetObjects(ParkingStars, false);
  SetActive(particles, false);
  SetActive(startPanel, true);
  SetObjects(levels, false);
  SetObjects(carsPlayers, false);
  SetObjects(heliLevel, false);
  SetActive(FireFighterControls, false);
  isTestMode = false;
  // These are copies for the length of the attempt. setValue later changes constant::currentLevel,
  // while levelNo goes on naming the level that was played, and nextbtnpressed depends on that.
  carPlayerNo = constant::CarcurrentPlayer;
  levelNo = constant::currentLevel;
  heliPlayerNo = constant::HeliCurrentPlayer;
  modeNo = constant::currentMode;

  // Modes 1 and 5 share one list. A mode that matches none of the tests leaves the list null, and
  // the whole lookup, including the return to the menu, is skipped.
  const ObjectList* list = nullptr;
  if (modeNo == 1 || modeNo == 5) list = &levels;
  if (modeNo == 2) list = &rescueLevel;
  if (modeNo == 3) list = &heliLevel;
  if (list != nullptr) {
    if (engine::GameObject* level = Entry(*list, levelNo)) {
      level->SetActive(true);
    } else {
      // A level that could not be built (its script is broken: said above)
      // would leave the player in an empty city: back to the menu instead.
      engine::Log::Error("GamePlayscript: there is no level object for level " + std::to_string(levelNo) +
                         " of mode " + std::to_string(modeNo) + "; back to the menu");
      gameObject()->engine().scenes().LoadScene("mainMenu");
    }
  }
  SetActive(heliFirebutton, false);
}

// ---- buttons ----

void GamePlayscript::OkBtnPressed() {
  CareerSounds::Click();
  if (PlayerController* p = ActivePlayer()) p->SetFrozen(false);
  // Stays set for the rest of this object's life; OnEnable does not clear it. The start placement
  // reads it through startAccepted() to know that the body must be left free.
  startAccepted_ = true;
  GameManager* gm = GameManager::instance();
  if (LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr) {
    if (level->isCutSceneOnstart) level->EnableCutScenes(0);
  }
  SetActive(startPanel, false);
  SetActive(startPreview, false);
}

void GamePlayscript::StartEnginPressed() {
  CareerSounds::Play(CareerSounds::Clip::enginstart);
  SetScale(minimap, 1.0f);
  // The countdown begins here and not at OK, so time spent between the two buttons costs the
  // player nothing.
  startTimeCounting();
}

void GamePlayscript::PausebtnPressed() {
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  if (level != nullptr) {
    if (engine::GameObject* fires = level->fireParent.get()) {
      // Remembered so Resume gives back exactly what was there: fires that
      // have not started yet must stay hidden.
      fireParentWasActive_ = fires->activeSelf();
      fires->SetActive(false);
    }
  }
  CareerSounds::Click();
  CareerSounds::Siren(false);
  engine::Time::SetTimeScale(0.0f);
  SetActive(pausePanel, true);
}

void GamePlayscript::ResumeBtnPressed() {
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  if (level != nullptr) {
    // Uses the state saved by PausebtnPressed, so this is meant to follow a pause. With no pause
    // before it, the initial value true would switch the fires on.
    if (engine::GameObject* fires = level->fireParent.get()) fires->SetActive(fireParentWasActive_);
  }
  CareerSounds::Click();
  engine::Time::SetTimeScale(1.0f);
  SetActive(pausePanel, false);
}

void GamePlayscript::Restartbtn() {
  CareerSounds::Click();
  // The time scale is left as it is, possibly 0 after a pause or a result; OnCreate of the next
  // attempt sets it to 1.
  SetActive(restartLoadingPanel, true);
}

void GamePlayscript::homebtnpressed() {
  CareerSounds::Click();
  // The pause and result panels hold the time scale at 0; the home loader
  // waits on real time, so the paused level stays paused under it.
  SetActive(loadingPanel, true);
}

void GamePlayscript::nextbtnpressed() {
  CareerSounds::Click();
  engine::Time::SetTimeScale(1.0f);
  // Guards setValue against a second press, which would advance again: from level 3, two presses
  // would store 5 instead of 4.
  if (oncevaluesetting) return;
  oncevaluesetting = true;
  setValue();
  // Tests the level just played, not the one setValue has stored. Level 9 goes on through the
  // loading panel, while level 10 returns to the menu with the advance already saved.
  if (levelNo >= 10) {
    gameObject()->engine().scenes().LoadScene("mainMenu");
  } else {
    SetActive(restartLoadingPanel, true);
  }
}

void GamePlayscript::headlightbtnpressed() {
  CareerSounds::Click();
  if (PlayerController* p = ActivePlayer()) p->headlightsControls();
}

void GamePlayscript::sirenLoopButonPressed() {
  isSirenPressed = !isSirenPressed;
  CareerSounds::Siren(isSirenPressed);
}

void GamePlayscript::busHorn() {
  // Presses during the cooldown are dropped, not queued. HornCooldown clears the flag after one
  // real second, so the horn clip cannot be started over itself by quick tapping.
  if (hornplay) return;
  hornplay = true;
  CareerSounds::Play(CareerSounds::Clip::bushorn);
  StartRoutine(HornCooldown());
}

engine::Routine GamePlayscript::HornCooldown() {
  co_await engine::WaitForRealSeconds(1.0f);
  hornplay = false;
}

void GamePlayscript::SeatBeltPressed() {
  isSealtBelt = !isSealtBelt;
  if (engine::Image* belt = sealtbelt.get()) belt->SetSprite(isSealtBelt ? sealtbeltGreen : sealtbeltRed);
  if (engine::Image* popup = sealtbeltPopUp.get()) {
    popup->SetSprite(isSealtBelt ? sealtbeltOk : sealtbeltOpen);
    popup->gameObject()->SetActive(true);
    // The wait counts real time, so the popup also disappears while the game is paused.
    StartRoutine(HideAfterRealSeconds(popup->gameObject(), 3.0f));
  }
}

// Takes a reference instead of a raw pointer because the object may be destroyed during the wait;
// the reference then reads null and nothing is touched.
engine::Routine GamePlayscript::HideAfterRealSeconds(engine::Ref<engine::GameObject> object, float seconds) {
  co_await engine::WaitForRealSeconds(seconds);
  if (engine::GameObject* o = object.get()) o->SetActive(false);
}

void GamePlayscript::ResponePositonPlayer() {
  GameManager* gm = GameManager::instance();
  // The level chooses where the player returns to; resetPlayer, in contrast, only shifts the
  // player from the present spot.
  if (LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr) level->Respwon();
}

void GamePlayscript::resetPlayer() {
  activeFaidinout(true);
  if (PlayerController* p = ActivePlayer()) {
    engine::Transform& t = p->transform();
    // The offset is added along fixed axes, whichever way the player faces, and the rotation is
    // kept. From (10, 0, 20) the player lands at (15, 1, 25); the rise of 1 lifts it off the
    // ground it may be stuck on.
    p->PlaceAt(t.position() + Vector3G(5, 1, 5), t.rotation());
  }
}

// ---- win, failure, reward, advance ----

void GamePlayscript::winGame() {
  // Covers a repeated win as well as a win that arrives after a failure, for example from a
  // FillerCompletion that was still waiting. Without it the coins would be paid again.
  if (once) return;
  SetActive(levelCompletePanel, true);
  GameManager* gm = GameManager::instance();
  if (gm != nullptr) {
    // The level, player and environment objects are switched off, not destroyed, so references to
    // them stay valid under the result panel.
    if (LevelController* level = gm->currentlevel.get()) level->gameObject()->SetActive(false);
    if (PlayerController* p = gm->playerController.get()) p->gameObject()->SetActive(false);
    if (engine::GameObject* env = EnvironmentObject()) env->SetActive(false);
  }
  CareerSounds::Siren(false);
  once = true;
  // Has to come before AddCurrency below, so that the total is already worked out, saved and
  // written to its text when the coins start to fly.
  coinsSetting();
  engine::Time::SetTimeScale(0.0f);
  // Confetti over the result, and the reward's coins flying to its total.
  SetActive(particles, true);
  if (engine::GameObject* panel = levelCompletePanel.get()) {
    if (auto* coins = panel->GetComponentInChildren<CurrencyTweener>()) coins->AddCurrency();
  }
}

void GamePlayscript::coinsSetting() {
  engine::Random& rng = engine::Random::Global();
  const int a = rng.Range(10, 20);
  const int b = rng.Range(100, 300);
  const int c = rng.Range(30, 50);
  // The three parts are drawn at random and do not depend on the time left or on how the level was
  // driven. Draws of 12, 250 and 40 pay 302, which is added to the saved coins, while the panel
  // shows the parts and this sum.
  totalcoins = a + b + c;
  constant::setSavedInt(constant::coins, constant::getSavedInt(constant::coins) + totalcoins);
  if (engine::Text* t = coinscollectedtxt.get()) t->SetText(std::to_string(a));
  if (engine::Text* t = rewardCollectedtxt.get()) t->SetText(std::to_string(b));
  if (engine::Text* t = Failedtimetxt.get()) t->SetText(std::to_string(c));
  if (engine::Text* t = totalCoinsCollectedtxt.get()) t->SetText(std::to_string(totalcoins));
}

void GamePlayscript::FailedGame() {
  if (once) return;
  // Blocks any later winGame, so a failed attempt pays nothing even if a fill completes
  // afterwards.
  once = true;
  engine::Time::SetTimeScale(0.0f);
  SetActive(levelFailedPanel, true);
  if (PlayerController* p = ActivePlayer()) p->gameObject()->SetActive(false);
}

void GamePlayscript::setValue() {
  const int L = constant::currentLevel;
  const int T = constant::totallevel;
  const int m = constant::currentMode;
  // Levels below the last advance and unlock the next one; from the last
  // level (or beyond) a random earlier level is next. Testing L < T rather
  // than L <= T keeps level 20 from asking for a 21st.
  if (L < T) {
    constant::currentLevel = L + 1;
    // Finishing level 4 of mode 1 gives L + 1 = 5, so modeName is saved as 1 for entry 3;
    // finishing level 3 gives 4 and does not. The test also holds for later levels, which just
    // save the same value again.
    if (m == 1 && L + 1 > 4) constant::setSavedInt(constant::modeName, 1, 3);
    // The unlock is stored per mode, with m as part of what is saved, so progress in one mode does
    // not open levels in another.
    constant::setSavedInt(constant::unlockLevel, L + 1, m, 1);
    return;
  }
  constant::currentLevel = engine::Random::Global().Range(1, T);
}

// ---- seat belt ----

void GamePlayscript::SetSeatBeltDetails() {
  const engine::Color good(0, 1, 0, 1), bad(1, 0, 0, 1);
  // Read once, so that texts, colours, coins and sound all agree on the belt's state at the moment
  // of the call.
  const bool on = isSealtBelt;
  if (engine::Text* t = seatBeltHeader.get()) {
    t->SetText(on ? "A Good Driver" : "Traffic Violation");
    t->SetColor(on ? good : bad);
  }
  if (engine::Text* t = seatBeltDetail.get()) t->SetText(on ? "Driving with Seat Belt" : "Driving without Seat Belt");
  if (engine::Text* t = seatBeltReward.get()) {
    t->SetText(on ? "Reward: $100" : "Fined: $50");
    t->SetColor(on ? good : bad);
  }
  // Saved at once and apart from the win reward, so the bonus or fine stands even if the level is
  // failed later. With 500 coins the result is 600 belted or 450 unbelted.
  constant::setSavedInt(constant::coins, constant::getSavedInt(constant::coins) + (on ? 100 : -50));
  CareerSounds::Play(on ? CareerSounds::Clip::goodJob : CareerSounds::Clip::trafficViolation);
  if (engine::GameObject* panel = seatBeltPanel.get()) {
    panel->SetActive(true);
    StartRoutine(HideAfterRealSeconds(panel, 3.0f));
  }
}

// ---- turn voice-over ----

void GamePlayscript::HandleTurnLeftRightVoiceOver(float leftInput, float rightInput) {
  // Meant to be called once per frame, since each call adds one frame's time. Each side has its
  // own timer and flag: input held at 1 or more builds up time, the clip plays once when 0.7 s is
  // reached, and any lower input resets both. At 0.25 s per frame the third call reaches 0.75 and
  // plays it.
  const float dt = engine::Time::deltaTime();
  auto side = [&](float input, float& timer, bool& played, CareerSounds::Clip clip) {
    // maxTime only stops the timer from growing during a long turn. It must not be set well below
    // the 0.7 used in the test that follows: at 0.5 with small frames the timer halts just past
    // 0.5 and the clip never plays.
    if (input >= 1.0f && timer <= maxTime) timer += dt;
    if (input < 1.0f) {
      played = false;
      timer = 0.0f;
    }
    if (timer >= 0.7f && !played) {
      played = true;
      CareerSounds::Play(clip);
    }
  };
  side(rightInput, rightTime, rightPlay, CareerSounds::Clip::rightTurn);
  side(leftInput, leftTime, leftPlay, CareerSounds::Clip::leftTurn);
}

// ---- timer ----

void GamePlayscript::startTimeCounting() {
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  // With no level registered the time is 0, and the first pass of TimeCounter then shows 00:00 and
  // ends.
  LevelTime = level != nullptr ? level->levelTime : 0.0f;
  // A second engine start restarts the countdown rather than running two.
  StopRoutine(timer_);
  timer_ = StartRoutine(TimeCounter());
}

engine::Routine GamePlayscript::TimeCounter() {
  for (;;) {
    co_await engine::WaitForSeconds(0.01f);
    // Fetched again after each wait, because the text may have been destroyed while the routine
    // was suspended.
    engine::Text* text = Timetxt.get();
    if (LevelTime <= 0.0f) {
      if (text != nullptr) text->SetText("00:00");
      co_return;
    }
    // Clamped at 0: the last step must not show "-01:-01".
    LevelTime = std::max(0.0f, LevelTime - engine::Time::deltaTime());
    // Both parts are rounded down: 125.4 s gives 2 minutes and 5.4 seconds, shown as 02:05. A
    // level of exactly 60 s therefore shows 00:59 as soon as the first step is taken off.
    const int minutes = static_cast<int>(std::floor(LevelTime / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(LevelTime, 60.0f)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    if (text != nullptr) text->SetText(buf);
  }
}

// ---- parking fill and filler bar ----

void GamePlayscript::ParkingStartFiller(engine::GameObject* activeobjectaftercomplete) {
  SetActive(ParkingObject, true);
  // Held as a reference because completion comes later, when the object may no longer exist;
  // OnFillingComplete accepts the null that this gives.
  engine::Ref<engine::GameObject> next(activeobjectaftercomplete);
  engine::Image* image = ParkingFillerImage.get();
  // ParkingFillerImage has to be set for a parking spot to complete, since OnFillingComplete is
  // called from the tween that drives this image.
  if (image == nullptr) return;
  image->SetFillAmount(0.0f);
  engine::Ref<GamePlayscript> self(this);
  engine::Ref<engine::Image> img(image);
  // The callbacks capture references, not `this` or the raw image, so a tween that outlives the
  // scene finds null and does nothing. It moves only the image; fill_, which counts fire hits, is
  // not changed by parking.
  fillerTween_ = engine::Tweens::To(
                     image, [img] { return img ? img->fillAmount() : 0.0f; },
                     [img](float f) {
                       if (img) img->SetFillAmount(f);
                     },
                     1.0f, FillingSpeed)
                     .OnComplete([self, next] {
                       if (GamePlayscript* g = self.get()) g->OnFillingComplete(next.get());
                     });
}

void GamePlayscript::OnFillingComplete(engine::GameObject* activeobjectaftercomplete) {
  SetActive(ParkingObject, false);
  if (activeobjectaftercomplete != nullptr) activeobjectaftercomplete->SetActive(true);
}

void GamePlayscript::SetStars() {
  const float thresholds[] = {0.3f, 0.6f, 0.9f};
  // Only switches stars on; OnEnable and FillerCompletion switch them off. A fill of 0.5 lights
  // the first star and 1.0 lights all three. The size test allows a list with fewer than three
  // entries.
  for (size_t i = 0; i < 3 && i < ParkingStars.size(); ++i) {
    if (fill_ >= thresholds[i]) SetActive(ParkingStars[i], true);
  }
}

void GamePlayscript::FireFillBar(float amount, engine::GameObject* nextObject, engine::GameObject* parent) {
  // The sum is not clamped, only the image is. Two hits of 0.5 reach 1.0 and start the completion;
  // a third during the wait makes fill_ 1.5 while the image stays full.
  fill_ += amount;
  if (engine::Image* image = ParkingFillerImage.get()) image->SetFillAmount(std::clamp(fill_, 0.0f, 1.0f));
  SetStars();
  // One completion per fill: hits during the 3 s wait must not start more.
  if (fill_ >= 1.0f && !fillerCompleting_) {
    // The hit that fills the bar also decides which nextObject and parent are used; those passed
    // by later hits are ignored until the flag is cleared.
    fillerCompleting_ = true;
    StartRoutine(FillerCompletion(nextObject, parent));
  }
}

void GamePlayscript::KillFillerTweens() {
  // Only the filler's own tweens: a ladder, gate or parking move elsewhere
  // must be left to finish.
  fillerTween_.Kill();
  // An empty std::function throws when called, so the test is needed for levels where nobody has
  // set the callback.
  if (fillerTweensKilled) fillerTweensKilled();
}

engine::Routine GamePlayscript::FillerCompletion(engine::Ref<engine::GameObject> nextObject,
                                                 engine::Ref<engine::GameObject> parent) {
  // Runs in two stages. After 3 real seconds the finished parent is hidden; if there is a next
  // object the bar is emptied for it and the routine ends, otherwise the particles show for 3 more
  // seconds and the level is won. The waits go on during a pause.
  KillFillerTweens();
  co_await engine::WaitForRealSeconds(3.0f);
  if (engine::GameObject* p = parent.get()) p->SetActive(false);
  if (nextObject) {
    // Stopped a second time because a tween may have begun during the wait, and it would write its
    // old value over the reset below.
    KillFillerTweens();
    onceFilling = false;
    fill_ = 0.0f;
    if (engine::Image* image = ParkingFillerImage.get()) image->SetFillAmount(0.0f);
    SetObjects(ParkingStars, false);
    // Cleared before the next object is switched on, so that hits on it can start a completion of
    // their own. Hits counted during the wait are discarded with fill_.
    fillerCompleting_ = false;
    if (engine::GameObject* n = nextObject.get()) n->SetActive(true);
    co_return;
  }
  SetActive(particles, true);
  co_await engine::WaitForRealSeconds(3.0f);
  fillerCompleting_ = false;
  winGame();
}

// ---- controls, fade, minimap ----

void GamePlayscript::EnableDisableControls(bool state) {
  // The fade is switched on for either value of state, as controls are both given and taken away
  // behind it. A true state unfreezes the player, then shows the active role's own controls and
  // the minimap.
  activeFaidinout(true);
  if (PlayerController* p = ActivePlayer()) p->SetFrozen(!state);
  GameManager* gm = GameManager::instance();
  // Without a GameManager the car controls are assumed, so the switch has a role to work on.
  const controlType type = gm != nullptr ? gm->controltype : controlType::CarControls;
  switch (type) {
    case controlType::CarControls: disableEnableCarControls(state); break;
    case controlType::Thirdperson: disableEnableThirdPersonControls(state); break;
    case controlType::helicontrols: disableEnableHeliControls(state); break;
  }
  // Hidden by scaling to 0 instead of being deactivated, so the minimap object stays active while
  // it cannot be seen.
  SetScale(minimap, state ? 1.0f : 0.0f);
}

// Freezes or frees the player and hides or shows the map like the one-argument overload, but
// leaves the role's control groups untouched. The second argument only selects this overload.
void GamePlayscript::EnableDisableControls(bool state, bool /*IsStartEnginbtn*/) {
  activeFaidinout(true);
  SetScale(minimap, state ? 1.0f : 0.0f);
  if (PlayerController* p = ActivePlayer()) p->SetFrozen(!state);
}

void GamePlayscript::DisableControlswithoutCamera(bool state) {
  activeFaidinout(true);
  if (PlayerController* p = ActivePlayer()) p->SetFrozen(!state);
  SetScale(minimap, state ? 1.0f : 0.0f);
}

void GamePlayscript::enableMiniMap(bool /*state*/) { SetScale(minimap, 1.0f); }

void GamePlayscript::activeFaidinout(bool state) { SetActive(fadeinout, state); }
void GamePlayscript::CutSceneCanvas(bool state) { SetActive(cutSceneActiveimages, state); }
void GamePlayscript::ActiveDisableFireFighterControls(bool state) {
  SetActive(FireFighterControls, state);
  // Done only when the basket's controls come up. Passing false does not bring the hidden controls
  // back, so the caller that leaves the basket must show them through the on-foot controls.
  if (state) SetObjects(basketHidden, false);
}

void GamePlayscript::tutPanelSetting() {
  // Only reads the saved value, so the panel appears on each call until something else stores a
  // value other than 0 under that key.
  SetActive(tutPanel, constant::getSavedInt("oncetut") == 0);
}
