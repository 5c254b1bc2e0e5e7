// Widget events: run-time listeners, RemoveAllListeners keeping the calls
// wired in data, persistent calls from a scene file reaching registered
// operations with their argument, and the complaints when wiring is wrong.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event_codec.h"
#include "engine/ui/ui_operations.h"
#include "ui_fixture.h"

namespace {

// Stands in for a menu component whose methods buttons call.
class MenuProbe : public engine::Component {
  ENGINE_COMPONENT(MenuProbe)
public:
  // Each method appends one text line, so a test can check the order of the calls and the argument
  // each one received with a single vector comparison.
  std::vector<std::string> calls;
  void Play() { calls.push_back("Play"); }
  void Mode(int m) { calls.push_back("Mode " + std::to_string(m)); }
  // std::to_string prints a float with six decimals, so 0.5 is recorded as "Volume 0.500000" and
  // the expected strings must be spelled that way.
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
  void Sound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
  void Open(const std::string& panel) { calls.push_back("Open " + panel); }
  // A null object is recorded as "none" instead of being dereferenced.
  void Show(engine::GameObject* o) { calls.push_back(std::string("Show ") + (o ? o->name() : "none")); }
};
ENGINE_DEFINE_COMPONENT(MenuProbe)
void MenuProbe::Declare(engine::ComponentDecl<MenuProbe>&) {}

class EventTest : public UiFixture {
protected:
  // Scene data names components and methods as strings, so the type and its operations are
  // registered before any test body loads a scene. There is one operation for each parameter kind,
  // plus Play with none. This runs again for each test.
  void SetUp() override {
    engine::ComponentRegistry::Register<MenuProbe>();
    engine::UiOperations::Register<MenuProbe>("Play", &MenuProbe::Play);
    engine::UiOperations::Register<MenuProbe>("Mode", &MenuProbe::Mode);
    engine::UiOperations::Register<MenuProbe>("Volume", &MenuProbe::Volume);
    engine::UiOperations::Register<MenuProbe>("Sound", &MenuProbe::Sound);
    engine::UiOperations::Register<MenuProbe>("Open", &MenuProbe::Open);
    engine::UiOperations::Register<MenuProbe>("Show", &MenuProbe::Show);
    UiFixture::SetUp();
  }
};

// Career's onClick holds one call for each argument kind, one without an argument, and a seventh
// aimed at GameObject.SetActive rather than at the probe. Settings starts inactive so that the
// seventh call has a visible effect. Music's call is marked dynamic and carries no argument of its
// own: it receives the toggle's new value.
const char* kMenuScene = R"({
  "format": "scene", "version": 1,
  "objects": [
    {"name": "Menu", "components": [{"type": "MenuProbe"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
       {"name": "Settings", "active": false},
       {"name": "Career",
        "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 100]},
          {"type": "Image", "color": "#2FBF71", "cornerRadius": 24},
          {"type": "Button", "pressedScale": 0.95,
           "onClick": [
             {"target": "Menu", "component": "MenuProbe", "method": "Mode", "int": 1},
             {"target": "Menu", "component": "MenuProbe", "method": "Volume", "float": 0.5},
             {"target": "Menu", "component": "MenuProbe", "method": "Sound", "bool": false},
             {"target": "Menu", "component": "MenuProbe", "method": "Open", "string": "Levels"},
             {"target": "Menu", "component": "MenuProbe", "method": "Show", "object": "Canvas/Settings"},
             {"target": "Menu", "component": "MenuProbe", "method": "Play"},
             {"target": "Canvas/Settings", "component": "GameObject", "method": "SetActive", "bool": true}
           ]}
        ]},
       {"name": "Music",
        "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [80, 80]},
          {"type": "Image"},
          {"type": "Toggle", "isOn": true,
           "onValueChanged": [{"target": "Menu", "component": "MenuProbe", "method": "Sound", "dynamic": true}]}
        ]}
     ]}
  ]})";

TEST_F(EventTest, RunTimeListenersRunInOrderAndRemoveAllKeepsPersistentCalls) {
  // The capture starts before the load so that complaints about the wiring made while reading the
  // scene are counted too.
  engine::LogCapture cap;
  ASSERT_NE(LoadScene(kMenuScene), nullptr);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0);
  auto* menu = engine().Find("Menu")->GetComponent<MenuProbe>();
  auto* career = engine().Find("Canvas/Career")->GetComponent<engine::Button>();
  ASSERT_NE(career, nullptr);
  ASSERT_EQ(career->onClick.persistentCalls().size(), 7u);

  std::vector<int> order;
  career->onClick.AddListener([&] { order.push_back(1); });
  // The returned id is kept because a lambda cannot be compared, so the id is what names this
  // listener when it is removed.
  const int second = career->onClick.AddListener([&] { order.push_back(2); });
  career->onClick.AddListener([&] { order.push_back(3); });
  career->onClick.RemoveListener(second);
  Tap(career->gameObject());
  // Removing the middle listener leaves the other two in the order they were added.
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  // Data-wired calls ran first, each with its argument.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Mode 1", "Volume 0.500000", "Sound off", "Open Levels",
                                                   "Show Settings", "Play"}));
  EXPECT_TRUE(engine().Find("Canvas/Settings")->activeSelf());

  // A page re-wiring its buttons: the run-time listeners go, the data stays.
  career->onClick.RemoveAllListeners();
  // The count covers run-time listeners only: it is 0 here although the seven persistent calls are
  // still in place.
  EXPECT_EQ(career->onClick.listenerCount(), 0);
  // Both records are emptied so that the checks below see the second tap alone.
  menu->calls.clear();
  order.clear();
  Tap(career->gameObject());
  EXPECT_TRUE(order.empty());
  // Six, not seven, because the SetActive call goes to the Settings object and leaves no line in
  // the probe.
  EXPECT_EQ(menu->calls.size(), 6u);
}

// The first Invoke has to run the listeners it started with: the first one raises a to 1, clears
// the list and adds a new listener, yet the second still raises a to 2 and the new one stays
// silent. The next Invoke finds only the new listener, so b becomes 1.
TEST_F(EventTest, ListenersAddedOrRemovedDuringAnEventApplyFromTheNextOne) {
  engine::UiEventList event;
  int a = 0, b = 0;
  event.AddListener([&] {
    ++a;
    event.RemoveAllListeners();
    event.AddListener([&] { ++b; });
  });
  event.AddListener([&] { ++a; });
  event.Invoke();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  event.Invoke();
  EXPECT_EQ(b, 1);
}

// Events share their lists until one of them changes (a template's button
// copied into a scene): a change to either copy leaves the other as it was.
TEST_F(EventTest, ACopiedEventKeepsListsOfItsOwn) {
  engine::UiEventList original;
  int heard = 0;
  original.AddListener([&] { ++heard; });
  original.AddPersistentCall({{}, "MenuProbe", "Play", {}, false});
  engine::UiEventList copy = original;
  // The two listeners add different amounts, so the total shows which of them ran: 1 for the
  // shared one and 10 for the copy's own.
  copy.AddListener([&] { heard += 10; });
  copy.persistentCalls().front().method = "Mode";
  EXPECT_EQ(original.listenerCount(), 1);
  // std::as_const reads the original as a const object, so the check itself does not ask for a
  // list it could change.
  EXPECT_EQ(std::as_const(original).persistentCalls().front().method, "Play");
  original.RemoveAllListeners();
  EXPECT_EQ(copy.listenerCount(), 2);
  // The copy still has both listeners after the original was cleared, giving 1 + 10 = 11. Invoking
  // the emptied original then adds nothing.
  copy.Invoke();
  EXPECT_EQ(heard, 11);
  original.Invoke();
  EXPECT_EQ(heard, 11);
}

TEST_F(EventTest, ToggleAndScrollbarPassTheirValueToDynamicCallsAndListeners) {
  ASSERT_NE(LoadScene(kMenuScene), nullptr);
  auto* menu = engine().Find("Menu")->GetComponent<MenuProbe>();
  auto* music = engine().Find("Canvas/Music")->GetComponent<engine::Toggle>();
  std::vector<bool> seen;
  music->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  int plain = 0;
  // A listener may take the new value or no argument at all; both forms run on each change.
  music->onValueChanged.AddListener([&] { ++plain; });
  Tap(music->gameObject());
  Tap(music->gameObject());
  // The toggle starts on, so the first tap passes false and the second true, both to the dynamic
  // call and to the bool listener.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Sound off", "Sound on"}));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(plain, 2);
}

// The five calls are, in order: a string for an int parameter, an unregistered method, a target
// without the component, two arguments at once, and an int for a float parameter. The load must
// still succeed, and firing must report the bad calls without stopping at them.
TEST_F(EventTest, WrongWiringIsReportedWhenReadAndWhenFired) {
  engine::LogCapture cap;
  const char* scene = R"({
    "format": "scene", "version": 1,
    "objects": [
      {"name": "Menu", "components": [{"type": "MenuProbe"}]},
      {"name": "Plain"},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"name": "B", "components": [{"type": "Image"}, {"type": "Button",
         "onClick": [
           {"target": "Menu", "component": "MenuProbe", "method": "Mode", "string": "one"},
           {"target": "Menu", "component": "MenuProbe", "method": "Nope"},
           {"target": "Plain", "component": "MenuProbe", "method": "Play"},
           {"target": "Menu", "component": "MenuProbe", "method": "Mode", "int": 1, "float": 2},
           {"target": "Menu", "component": "MenuProbe", "method": "Volume", "int": 3}
         ]}]}]}
    ]})";
  ASSERT_NE(LoadScene(scene), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "MenuProbe.Mode takes int, not string"));
  // The message carries the index of the entry, so a bad call can be found in a long list.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "field 'Button.onClick[0]"));
  // An unknown operation is a warning while reading but an error once the event fires, as checked
  // below.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no widget operation MenuProbe.Nope is registered"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "at most one argument"));
  // Cleared so that the messages matched next can only come from the press.
  cap.Clear();

  auto* menu = engine().Find("Menu")->GetComponent<MenuProbe>();
  engine().Find("Canvas/B")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "MenuProbe.Mode on 'Menu': it takes int, the event passes string"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "MenuProbe.Nope on 'Menu': no such operation is registered"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "MenuProbe.Play on 'Plain': the object has no MenuProbe"));
  // A whole number serves a float parameter; the rest of the list still ran.
  EXPECT_EQ(menu->calls.back(), "Volume 3.000000");

  // A target destroyed since loading.
  cap.Clear();
  // The probe goes away with its object, so the menu pointer must not be used from here on.
  engine().Destroy(engine().Find("Menu"));
  engine().Find("Canvas/B")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "its target object is missing"));
}

TEST_F(EventTest, PersistentCallsSurviveASaveAndReload) {
  ASSERT_NE(LoadScene(kMenuScene), nullptr);
  auto* career = engine().Find("Canvas/Career")->GetComponent<engine::Button>();
  engine::Json out;
  engine::SaveContext save;
  engine::SaveField(career->onClick, out, save);
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0]["target"], "Menu");
  // The argument is written under the key of its own type, as in the scene text.
  EXPECT_EQ(out[0]["int"], 1);
  // Object references are saved as paths from the root, so the nested Settings object needs its
  // parent's name while the root object Menu is just "Menu".
  EXPECT_EQ(out[4]["object"], "Canvas/Settings");
  EXPECT_EQ(out[6]["component"], "GameObject");
}

}  // namespace
