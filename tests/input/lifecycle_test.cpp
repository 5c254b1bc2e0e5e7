// Window and application events reach the engine (and so the components'
// OnAppPause / OnAppFocus / OnAppQuit hooks); resizes; reading SDL's own
// queue when SDL is there.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "input_fixture.h"

namespace {

// Pushes SDL events through an input service and checks which hooks fire, in what order, and what
// state is left behind. Each AppWatcher hook adds a word to the vector journal points at, which is
// the running fixture's own seen, and Take drains it between checks. Injected events wait until
// the next Frame, so a test injects, steps a frame and then looks. The final test builds its own
// engine and goes through SDL's real queue instead.
std::vector<std::string>* journal = nullptr;

class AppWatcher : public engine::Component {
  ENGINE_COMPONENT(AppWatcher)
public:
  void OnAppPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
  void OnAppFocus(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
  void OnAppQuit() override { journal->push_back("quit"); }
  void OnAppLowMemory() override { journal->push_back("low memory"); }
};
ENGINE_DEFINE_COMPONENT(AppWatcher)
void AppWatcher::Declare(engine::ComponentDecl<AppWatcher>&) {}

// For SDL_WINDOWEVENT_SIZE_CHANGED, data1 and data2 are the new width and height; the focus,
// minimise and restore events leave them at 0.
SDL_Event WindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

SDL_Event AppEvent(SDL_EventType type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class LifecycleTest : public InputFixture {
protected:
  void SetUp() override {
    InputFixture::SetUp();
    // Must come before the watcher is created: its hooks write through journal without a null
    // check.
    journal = &seen;
    engine().CreateObject("watcher")->AddComponent<AppWatcher>();
  }
  void TearDown() override {
    // seen goes away with this fixture object, so the file-level pointer is dropped first rather
    // than left dangling.
    journal = nullptr;
    InputFixture::TearDown();
  }
  std::vector<std::string> Take() {
    // The swap leaves seen empty, so each check compares only the hooks called since the previous
    // Take.
    std::vector<std::string> out;
    out.swap(seen);
    return out;
  }
  std::vector<std::string> seen;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, EventsBecomeHooksInOrder) {
  struct Case {
    std::vector<SDL_Event> events;
    Lines expected;
  };
  // The rows share one engine and build on each other, so their order matters. The second RESTORED
  // row expects nothing because the row before it already resumed, and the lone FOCUS_GAINED is no
  // news because the blur/focus row ended focused.
  const Case cases[] = {
      {{AppEvent(SDL_APP_WILLENTERBACKGROUND)}, {"pause"}},
      {{AppEvent(SDL_APP_DIDENTERFOREGROUND)}, {"resume"}},
      {{WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {"blur", "focus"}},
      {{WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}, {"pause"}},
      {{WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {"resume"}},
      // Restoring a window that was not minimised (un-maximise) is no resume.
      {{WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {}},
      // Minimised and sent to the background: one pause, and one resume once
      // both are over.
      {{WindowEvent(SDL_WINDOWEVENT_MINIMIZED), AppEvent(SDL_APP_WILLENTERBACKGROUND)}, {"pause"}},
      {{AppEvent(SDL_APP_DIDENTERFOREGROUND)}, {}},
      {{WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {"resume"}},
      // Repeated focus news is said once.
      {{WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
      // The system's low-memory warning, each time it comes.
      {{AppEvent(SDL_APP_LOWMEMORY), AppEvent(SDL_APP_LOWMEMORY)}, {"low memory", "low memory"}},
  };
  for (const Case& c : cases) {
    // A row's events all go in before a single frame, so a row with two events also checks that
    // they are handled in the order injected.
    for (const SDL_Event& e : c.events) input().InjectEvent(e);
    Frame();
    EXPECT_EQ(Take(), c.expected);
  }
}

TEST_F(LifecycleTest, QuitReachesHooksAndStopsTheLoop) {
  input().InjectEvent(AppEvent(SDL_QUIT));
  // Injecting only queues the event; the request to quit appears once a frame has processed it.
  EXPECT_FALSE(engine().quitRequested());
  Frame();
  EXPECT_EQ(Take(), Lines{"quit"});
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(LifecycleTest, HooksSeeTheFramesInputAlreadyReleased) {
  // No key-up is ever injected, so W can only read as up at the end because the pause let go of
  // it.
  input().InjectKey(engine::KeyCode::W, true);
  Frame();
  input().InjectEvent(AppEvent(SDL_APP_WILLENTERBACKGROUND));
  Frame();
  EXPECT_EQ(Take(), Lines{"pause"});
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));  // its release would never come
  EXPECT_TRUE(input().paused());
}

TEST_F(LifecycleTest, ResizeUpdatesScreenSizeAndTellsTheListener) {
  std::vector<std::pair<int, int>> told;
  // told gains one entry per call, so its length counts the notifications as well as recording the
  // sizes.
  input().SetResizeListener([&](int w, int h) { told.emplace_back(w, h); });
  input().InjectEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
  Frame();
  EXPECT_EQ(engine::Input::screenSize(), engine::Vector2(1024, 768));
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1024, 768}}));
  input().InjectEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
  Frame();
  EXPECT_EQ(told.size(), 1u);  // same size: no news
}

// SDL's own queue, with the event subsystem really initialised (it needs no
// video driver).
TEST(InputWithSdl, ReadsEventsFromSdlsQueue) {
  // Declared before the engine, which keeps a pointer to it, so that it is destroyed after the
  // engine.
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  engine::Engine engine(config);
  // Default settings, unlike the fixture, which turns SDL off. The raw pointer is taken before the
  // move because the engine owns the service from then on.
  auto service = std::make_unique<engine::InputService>();
  engine::InputService* input = service.get();
  engine.AddService(std::move(service));
  if (!input->sdlAvailable()) GTEST_SKIP() << "SDL's event subsystem is not available here";

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_H;
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on error.
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  clock.Advance(1.0 / 60);
  engine.Tick();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::H));
  // The same press must show up twice, as the raw key H and as the action bound to it.
  EXPECT_TRUE(engine::InputActions::WentDown("Horn"));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  clock.Advance(1.0 / 60);
  engine.Tick();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
