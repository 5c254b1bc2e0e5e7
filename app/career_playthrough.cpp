/*
 * Plays the career by calling the menu's and the levels' own handlers, one simulated frame at a
 * time, and checks the saved coins after each win. RunCareerPlaythrough builds a headless engine
 * and a frame function, gives both to PlayThrough and, if that succeeds and a truck is affordable,
 * to BuyAndDrive. Scene changes finish some frames after the press that asks for them, so each
 * stage polls with WaitFor before it touches the next scene. The first check that fails ends the
 * run with a text saying why.
 */
#include "app/career_playthrough.h"

#include <cstdio>

#include "app/engine_setup.h"
#include "career/career_autopilot.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/player_controller.h"
#include "career/level_controller.h"
#include "common/constant.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "menu/charcter_selection.h"
#include "menu/level_selection.h"
#include "menu/main_menu.h"
#include "menu/mode_selection.h"

namespace {

// 1800 frames, which is 30 s at the 1/60 s step used below.
constexpr int kLoadFrames = 60 * 30;      // a scene change takes far less
// 54000 frames, or 900 s at that step. A pilot still playing at this bound counts as not having
// won.
constexpr int kLevelFrames = 60 * 900;    // no level is that long

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more at the end, so the effect of the last frame still counts.
bool WaitFor(const std::function<void()>& frame, const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

// Both halves are needed: as long as a level's script exists, the menu does not count as reached.
bool InMenu(engine::Engine& e) {
  return GamePlayscript::instance() == nullptr && e.FindObjectOfType<MainMenu>(false) != nullptr;
}

// A level scene that has just opened on `level`: its start panel is up.
bool LevelStarting(int level) {
  // Comparing the level number keeps the level just finished from passing for the next one: while
  // level 4's script is still there, a wait for level 5 goes on.
  GamePlayscript* gp = GamePlayscript::instance();
  return gp != nullptr && !gp->once && gp->levelNo == level && gp->startPanel && gp->startPanel->activeInHierarchy();
}

// Through the menu's panels to the mode's level panel, then the level's
// button; false (with why) when the mode or the level is still locked.
bool OpenFromMenu(engine::Engine& e, int mode, int level, std::string& why) {
  MainMenu* menu = e.FindObjectOfType<MainMenu>(false);
  if (menu == nullptr) {
    why = "no menu";
    return false;
  }
  // These handlers are called directly and not through their buttons, so nothing here stops at a
  // lock by itself; the mode and the level are checked explicitly before they are opened.
  menu->PlaybtnPressed();
  menu->DayandNightSelection(1);
  // Mode 1 has no lock to check. For the others the proof is that the mode's unlocked look is
  // active in the hierarchy; a missing selection panel counts as locked.
  if (mode != 1) {
    modeSelection* modes = e.FindObjectOfType<modeSelection>(false);
    engine::GameObject* look = modes == nullptr ? nullptr
                               : mode == 2     ? modes->resquemodeUnlocked.get()
                                               : modes->airmodeUnlocked.get();
    if (look == nullptr || !look->activeInHierarchy()) {
      why = "mode " + std::to_string(mode) + " is still locked";
      return false;
    }
  }
  menu->ModetnPressed(mode);
  // Air rescue has no truck to choose: its button goes straight to the levels.
  if (mode == 3) {
    menu->disableEnablePanel("LevelPanel");
  } else {
    menu->CharcterPlaybtnPressed();
  }
  // The list is indexed by the level number itself, so level 1 is element 1 and the size must be
  // greater than the level. An empty entry is reported like a missing one.
  LevelSelection* levels = e.FindObjectOfType<LevelSelection>(false);
  if (levels == nullptr || level >= static_cast<int>(levels->unlocklevels.size()) ||
      !levels->unlocklevels[static_cast<size_t>(level)]) {
    why = "no level button " + std::to_string(level);
    return false;
  }
  auto* button = levels->unlocklevels[static_cast<size_t>(level)]->GetComponent<engine::Button>();
  // Tested before pressing, so that a locked level is named as the cause and does not show up
  // later as a level that never opened.
  if (button == nullptr || !button->IsInteractable()) {
    why = "level " + std::to_string(level) + " is still locked";
    return false;
  }
  button->Press();
  return true;
}

}  // namespace

PlaythroughReport PlayThrough(engine::Engine& e, const std::function<void()>& frame,
                              const std::vector<PlaythroughLeg>& legs) {
  PlaythroughReport report;
  // Ends the run from any point: the levels played so far stay in the report, and the wallet is
  // read as it stands now.
  auto fail = [&](const std::string& why) {
    report.failure = why;
    report.walletAfter = constant::getSavedInt(constant::coins);
    return report;
  };
  if (!e.scenes().LoadNow(e.scenes().BuildIndexOf("mainMenu"))) return fail("the menu did not load");
  // The result is not needed here: if the menu never comes, the first level's wait below reports
  // it. The wallet is read only after these frames because the menu seeds the career keys.
  WaitFor(frame, [&] { return InMenu(e); }, kLoadFrames);
  report.walletBefore = constant::getSavedInt(constant::coins);
  // The balance expected from the level changes alone, starting at walletBefore; it is compared
  // with the saved coins after each win.
  int wallet = report.walletBefore;
  for (const PlaythroughLeg& leg : legs) {
    const int mode = leg.mode;
    for (int level = leg.first; level <= leg.last; ++level) {
      const std::string label = "mode " + std::to_string(mode) + " level " + std::to_string(level);
      PlaythroughLevel played;
      played.mode = mode;
      played.level = level;
      // Up to level 10 Next opened this level already; otherwise the menu.
      if (!WaitFor(frame, [&] { return LevelStarting(level) || InMenu(e); }, kLoadFrames)) {
        return fail(label + ": neither the level nor the menu came up");
      }
      if (InMenu(e)) {
        std::string why;
        if (!OpenFromMenu(e, mode, level, why)) return fail(label + ": " + why);
      }
      // When Next has already opened the level this holds at once and no frame passes.
      if (!WaitFor(frame, [&] { return LevelStarting(level); }, kLoadFrames)) return fail(label + ": the level did not open");
      played.open = true;
      // A fresh pilot for each level, so that its result starts at Playing again.
      CareerAutopilot pilot;
      const int walletAtStart = constant::getSavedInt(constant::coins);
      for (int i = 0; i < kLevelFrames && pilot.result() == CareerAutopilot::Result::Playing; ++i) {
        pilot.Drive(e);
        frame();
        // Read after the frame, so it adds the game time of the frame just run.
        played.seconds += engine::Time::deltaTime();
      }
      pilot.Release();
      GamePlayscript* gp = GamePlayscript::instance();
      if (GameManager::instance() != nullptr && GameManager::instance()->currentlevel) {
        played.levelTime = GameManager::instance()->currentlevel->levelTime;
      }
      played.won = pilot.result() == CareerAutopilot::Result::Won;
      played.status = pilot.status();
      played.paid = gp != nullptr ? gp->totalcoins : 0;
      played.wallet = constant::getSavedInt(constant::coins);
      // Stored before the checks, so that a level that fails them is in the report too.
      report.levels.push_back(played);
      if (!played.won) return fail(label + ": not won (" + played.status + ")");
      if (played.seconds > played.levelTime) return fail(label + ": won after the level's time ran out");
      // The wallet moved by the win's pay, and by the seat-belt check's
      // reward or fine on the way.
      const int belt = played.wallet - walletAtStart - played.paid;
      // The level was copied into the report above, so the belt has to be written to that copy.
      report.levels.back().belt = belt;
      // From 1000 coins to 1600 with 500 paid leaves a belt of 100, which passes; 1450 leaves -50,
      // which passes too; 1520 leaves 20 and fails.
      if (belt != 0 && belt != 100 && belt != -50) {
        return fail(label + ": the wallet moved by " + std::to_string(played.wallet - walletAtStart) +
                    " for a win that paid " + std::to_string(played.paid));
      }
      // Only changes within levels are added, so coins that move between two levels show up. If
      // one level ends at 1600 and the next goes from 1550 to 2050, the sum is 2100 and the check
      // below fails.
      wallet += played.wallet - walletAtStart;
      if (played.wallet != wallet) return fail(label + ": coins were lost between levels");
      // Pressed after the leg's last level as well, which is why the wait after the loop looks for
      // level last + 1 or the menu.
      gp->nextbtnpressed();
    }
    // A leg that stops short of level 10 leaves the next level loading: back
    // to the menu for the next leg, as Home on its start panel would.
    if (!WaitFor(frame, [&] { return LevelStarting(leg.last + 1) || InMenu(e); }, kLoadFrames)) {
      return fail("after mode " + std::to_string(mode) + " level " + std::to_string(leg.last) +
                  ": neither the level nor the menu came up");
    }
    // Without a level script the menu is already up and there is nothing to leave.
    if (GamePlayscript* gp = GamePlayscript::instance()) gp->homebtnpressed();
  }
  WaitFor(frame, [&] { return InMenu(e); }, kLoadFrames);
  report.walletAfter = constant::getSavedInt(constant::coins);
  return report;
}

std::string BuyAndDrive(engine::Engine& e, const std::function<void()>& frame, int truck) {
  // The play-through or a test may have left a scene change under way.
  if (!WaitFor(frame, [&] { return InMenu(e); }, kLoadFrames)) return "the menu did not come up";
  MainMenu* menu = e.FindObjectOfType<MainMenu>(false);
  if (menu == nullptr) return "no menu";
  menu->PlaybtnPressed();
  menu->DayandNightSelection(1);
  menu->ModetnPressed(1);
  charcterSelection* showroom = e.FindObjectOfType<charcterSelection>(false);
  if (showroom == nullptr) return "no showroom on the vehicle panel";
  // The arrows walk round the trucks; the showroom opens at truck 1.
  for (int i = 0; i < showroom->count() && showroom->currectchar != truck; ++i) showroom->nextArrowPressed();
  // The loop also stops after one full round of presses, so reaching the truck has to be checked
  // again.
  if (showroom->currectchar != truck) return "the arrows never reach truck " + std::to_string(truck);
  if (truck >= static_cast<int>(showroom->prices.size())) return "truck " + std::to_string(truck) + " has no price";
  const int price = showroom->prices[static_cast<size_t>(truck)];
  const int before = constant::getSavedInt(constant::coins);
  showroom->BuybtnPressed();
  frame();
  // Both effects are read back from the saved values: the truck's owned flag, then the coins. With
  // 9200 before and a price of 9000, exactly 200 must be left.
  if (constant::getSavedInt(constant::unlockCharcter, truck) != 1) return "truck " + std::to_string(truck) + " was not bought";
  if (constant::getSavedInt(constant::coins) != before - price) {
    return "buying cost " + std::to_string(before - constant::getSavedInt(constant::coins)) + ", not " +
           std::to_string(price);
  }
  menu->CharcterPlaybtnPressed();
  LevelSelection* levels = e.FindObjectOfType<LevelSelection>(false);
  // Element 1 is career level 1, hence at least two entries.
  if (levels == nullptr || levels->unlocklevels.size() < 2 || !levels->unlocklevels[1]) return "no level panel";
  auto* button = levels->unlocklevels[1]->GetComponent<engine::Button>();
  if (button == nullptr || !button->IsInteractable()) return "career level 1 is locked";
  button->Press();
  if (!WaitFor(frame, [&] { return LevelStarting(1); }, kLoadFrames)) return "career level 1 did not open";
  // The level hands the start role's player over at its first frames.
  WaitFor(frame, [] { return GameManager::instance() != nullptr && GameManager::instance()->playerController; }, 60);
  GamePlayscript* gp = GamePlayscript::instance();
  GameManager* gm = GameManager::instance();
  // The truck number also indexes the level's vehicles. The comparison below is by object, so a
  // level that hands over another vehicle is caught even if it looks the same.
  engine::GameObject* bought =
      truck < static_cast<int>(gp->carsPlayers.size()) ? gp->carsPlayers[static_cast<size_t>(truck)].get() : nullptr;
  if (bought == nullptr || gm == nullptr || !gm->playerController || gm->playerController->gameObject() != bought) {
    return "the level did not hand the bought truck to the player (truck " +
           std::to_string(constant::CarcurrentPlayer) + ", player '" +
           (gm != nullptr && gm->playerController ? gm->playerController->gameObject()->name() : std::string("none")) + "')";
  }
  CareerAutopilot pilot;
  // Only the win counts here; time and pay are not checked as they are in PlayThrough.
  for (int i = 0; i < kLevelFrames && pilot.result() == CareerAutopilot::Result::Playing; ++i) {
    pilot.Drive(e);
    frame();
  }
  pilot.Release();
  if (pilot.result() != CareerAutopilot::Result::Won) return "not won with truck " + std::to_string(truck) + " (" + pilot.status() + ")";
  return "";
}

int RunCareerPlaythrough(const GameOptions& options) {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.headless = true;
  config.dataDir = options.dataDir;
  config.settingsPath = options.settingsPath;
  config.seeded = true;
  config.seed = options.seed.value_or(1);
  engine::Engine engine(config);
  RegisterGameComponents();
  InstallServices(engine, ServiceSetup{});
  // The clock moves before the tick, so that the tick sees a step of 1/60 s.
  auto frame = [&] {
    clock.Advance(1.0 / 60.0);
    engine.Tick();
  };
  // Only the mode is given; first and last keep their defaults, levels 1 to 20.
  std::vector<PlaythroughLeg> legs = {{1}, {2}, {3}};
  if (options.mode) legs = {{*options.mode}};
  const PlaythroughReport report = PlayThrough(engine, frame, legs);
  // Then the dearest truck the career's coins buy, driven in career level 1.
  int truck = 0;
  std::string drove;
  if (report.ok()) {
    const int wallet = constant::getSavedInt(constant::coins);
    // Dearest first, skipping trucks already owned. With 6000 coins truck 4 at 9000 is out of
    // reach and truck 3 at 5000 is taken; if none fits, truck stays 0 and nothing is bought.
    for (int n : {4, 3, 2}) {
      static constexpr int kPrices[] = {0, 0, 2500, 5000, 9000};
      if (wallet >= kPrices[n] && constant::getSavedInt(constant::unlockCharcter, n) != 1) {
        truck = n;
        break;
      }
    }
    if (truck > 0) drove = BuyAndDrive(engine, frame, truck);
  }
  for (const PlaythroughLevel& l : report.levels) {
    std::printf("mode %d level %2d  %-4s %6.1f s of %4.0f  paid %3d  belt %+4d  wallet %6d\n", l.mode, l.level,
                l.won ? "won" : "lost", l.seconds, l.levelTime, l.paid, l.belt, l.wallet);
  }
  engine.NotifyAppQuit();
  // The text is empty after a won drive and also when no truck was bought, so a career that cannot
  // pay for one still passes.
  const bool ok = report.ok() && drove.empty();
  const std::string failure = !report.ok() ? report.failure : drove;
  // The last three strings open, fill and close the failure member; on success all three are empty
  // and the member is left out.
  std::printf("{\"autoplay\":\"playthrough\",\"levels\":%zu,\"walletBefore\":%d,\"walletAfter\":%d,\"bought\":%d,"
              "\"walletAfterBuying\":%d,\"result\":\"%s\"%s%s%s}\n",
              report.levels.size(), report.walletBefore, report.walletAfter, truck,
              constant::getSavedInt(constant::coins), ok ? "won" : "failed", ok ? "" : ",\"failure\":\"",
              failure.c_str(), ok ? "" : "\"");
  return ok ? 0 : 1;
}
