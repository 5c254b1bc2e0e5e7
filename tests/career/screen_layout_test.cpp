// The menu and the driving screen at three window shapes: a phone held
// upright (720x1280, which letterboxes the landscape game), 16:9 (1280x720)
// and a long 19.5:9 phone (1560x720). On every screen no button or text
// leaves the game's area, no two buttons a finger can reach overlap, and no
// text lies over a button it is not part of.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "career/arrow_controller.h"
#include "career/control_type.h"
#include "career/route_marker.h"
#include "career_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "menu/main_menu.h"

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o, float slack) const {
    return x0 + slack < o.x1 && o.x0 + slack < x1 && y0 + slack < o.y1 && o.y0 + slack < y1;
  }
};

struct WindowShape {
  int width, height;
};

class ScreenLayoutTest : public CareerFixture, public ::testing::WithParamInterface<WindowShape> {
protected:
  engine::UiSystem& ui() { return *engine().GetService<engine::UiSystem>(); }

  Box BoxOf(const engine::GameObject* o) {
    const engine::Vector2 a = ui().ScreenPointOf(o, {0, 0}), b = ui().ScreenPointOf(o, {1, 1});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  bool Reachable(const engine::GameObject* o) {
    const engine::Vector2 p = ui().ScreenPointOf(o);
    const engine::GameObject* hit = p.x >= 0.0f ? ui().RaycastTopmost(p) : nullptr;
    return hit != nullptr && (hit == o || hit->IsChildOf(o));
  }
  static const engine::GameObject* ButtonAbove(const engine::GameObject* o) {
    for (; o != nullptr; o = o->parent()) {
      if (o->GetComponent<engine::Button>() != nullptr) return o;
    }
    return nullptr;
  }

  void CheckScreen(const std::string& what) {
    SCOPED_TRACE(what + " at " + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
    ui().LayoutNow();
    const engine::ScreenArea area = ui().area();
    const Box screen{static_cast<float>(area.x) - 1.0f, static_cast<float>(area.y) - 1.0f,
                     static_cast<float>(area.x + area.width) + 1.0f, static_cast<float>(area.y + area.height) + 1.0f};
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> texts;
    engine().FindObjectsOfType(buttons);
    engine().FindObjectsOfType(texts);
    std::vector<std::pair<const engine::GameObject*, Box>> reachable;
    for (engine::Button* b : buttons) {
      const Box box = BoxOf(b->gameObject());
      EXPECT_TRUE(box.x0 >= screen.x0 && box.y0 >= screen.y0 && box.x1 <= screen.x1 && box.y1 <= screen.y1)
          << b->gameObject()->Path() << " leaves the screen";
      if (Reachable(b->gameObject())) reachable.emplace_back(b->gameObject(), box);
    }
    for (size_t i = 0; i < reachable.size(); ++i) {
      for (size_t j = i + 1; j < reachable.size(); ++j) {
        const auto& [a, boxA] = reachable[i];
        const auto& [b, boxB] = reachable[j];
        if (a->IsChildOf(b) || b->IsChildOf(a)) continue;
        EXPECT_FALSE(boxA.Overlaps(boxB, 1.0f)) << a->Path() << " overlaps " << b->Path();
      }
    }
    for (engine::Text* t : texts) {
      if (t->text().empty()) continue;
      const engine::GameObject* o = t->gameObject();
      const Box box = BoxOf(o);
      EXPECT_TRUE(box.x0 >= screen.x0 && box.y0 >= screen.y0 && box.x1 <= screen.x1 && box.y1 <= screen.y1)
          << o->Path() << " (\"" << t->text() << "\") leaves the screen";
      const engine::GameObject* own = ButtonAbove(o);
      for (const auto& [b, boxB] : reachable) {
        if (b == own || (own != nullptr && (own->IsChildOf(b) || b->IsChildOf(own)))) continue;
        // A text under a dim layer or a card is not on show.
        EXPECT_FALSE(box.Overlaps(boxB, 2.0f) && TextShown(o))
            << o->Path() << " (\"" << t->text() << "\") lies over " << b->Path();
      }
    }
  }
  // A text a player sees: nothing opaque to touches (a dim layer, a card)
  // drawn over its middle other than its own panel.
  bool TextShown(const engine::GameObject* text) {
    const engine::Vector2 p = ui().ScreenPointOf(text);
    const engine::GameObject* hit = ui().RaycastTopmost(p);
    if (hit == nullptr) return true;
    return text->IsChildOf(hit) || hit == text || hit->IsChildOf(text->parent());
  }

  void SetWindow() {
    ui().SetScreenSize(GetParam().width, GetParam().height);
    Settle();
  }
  // Panels slide and grow in when shown: measured once they are in place.
  void Settle() { Frames(90); }
};

TEST_P(ScreenLayoutTest, TheMenuFitsAndNothingOverlaps) {
  ASSERT_TRUE(LoadShippedScene(engine(), 1));
  SetWindow();
  MainMenu* menu = engine().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  for (const char* panel : {"MainMenuPanel", "DayandnightSelection", "ModeSelection", "CharcterPanel", "LevelPanel"}) {
    menu->disableEnablePanel(panel);
    Settle();
    CheckScreen(panel);
  }
  menu->disableEnablePanel("MainMenuPanel");
  for (const char* overlay : {"Canvas/QuitPanel", "Canvas/SettingsPanel", "Canvas/Notices/Panel"}) {
    engine::GameObject* o = nullptr;
    engine().ForEachObject(
        [&](engine::GameObject* g) {
          if (g->parent() == nullptr && g->name() == "Canvas") o = g->Find(std::string(overlay).substr(7));
          return o == nullptr;
        },
        true);
    ASSERT_NE(o, nullptr) << overlay;
    o->SetActive(true);
    Settle();
    CheckScreen(overlay);
    o->SetActive(false);
  }
}

TEST_P(ScreenLayoutTest, TheDrivingScreenFitsAndNothingOverlaps) {
  StartLevel(1, 1);
  SetWindow();
  CheckScreen("start panel with the controls");
  gameplay()->OkBtnPressed();
  Settle();
  CheckScreen("driving a truck");
  // The route marker at either side edge (a stop behind on the left, then on
  // the right): its distance stays on the screen, off the buttons and clear
  // of the map in the corner.
  {
    gameplay()->StartEnginPressed();  // the map grows in with the engine
    auto* marker = engine().FindObjectOfType<RouteMarker>();
    ASSERT_NE(marker, nullptr);
    engine::GameObject* stop = engine().CreateObject("Stop behind");
    GameManager::instance()->arrowControl->setTarget(stop);
    const auto& truck = player()->transform();
    for (float side : {-1.0f, 1.0f}) {
      stop->transform().SetPosition(truck.position() - truck.forward() * 25.0f + truck.right() * (side * 15.0f));
      Settle();
      ASSERT_TRUE(marker->shown() && marker->atEdge());
      CheckScreen(side < 0.0f ? "the marker at the left edge" : "the marker at the right edge");
      const Box map = BoxOf(gameplay()->minimap.get());
      ASSERT_GT(map.x1 - map.x0, 50.0f);
      EXPECT_FALSE(BoxOf(marker->distanceTxt->gameObject()).Overlaps(map, 2.0f))
          << "the distance lies over the map";
    }
    engine().Destroy(stop);
  }
  // The parking (and fire) bar with every small driving button out: the bar
  // lies clear of each button and of the map.
  {
    engine::GameObject* lights = gameplay()->headlightbtn.get();
    engine::GameObject* belt = gameplay()->sealtbelt->gameObject();
    const bool lightsShown = lights->activeSelf(), beltShown = belt->activeSelf();
    lights->SetActive(true);
    belt->SetActive(true);
    gameplay()->ParkingObject->SetActive(true);
    Settle();
    ui().LayoutNow();
    SCOPED_TRACE("the parking bar at " + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
    std::vector<const engine::GameObject*> bar = {gameplay()->ParkingObject.get()};
    for (const engine::GameObject* c : bar.front()->children()) bar.push_back(c);
    std::vector<engine::Button*> buttons;
    engine().FindObjectsOfType(buttons);
    std::vector<const engine::GameObject*> others = {gameplay()->minimap.get()};
    for (engine::Button* b : buttons) {
      if (b->gameObject()->activeInHierarchy()) others.push_back(b->gameObject());
    }
    for (const engine::GameObject* part : bar) {
      for (const engine::GameObject* o : others) {
        if (o->IsChildOf(bar.front())) continue;
        EXPECT_FALSE(BoxOf(part).Overlaps(BoxOf(o), 1.0f)) << part->Path() << " covers " << o->Path();
      }
    }
    gameplay()->ParkingObject->SetActive(false);
    lights->SetActive(lightsShown);
    belt->SetActive(beltShown);
  }
  gameplay()->activeControlls(controlType::Thirdperson);
  Settle();
  CheckScreen("on foot");
  // Up in the fire truck's basket: the walking stick and jump are put away
  // (even when a cut-scene's end shows the on-foot controls again), and the
  // ladder's buttons stay clear of the map.
  gameplay()->ActiveDisableFireFighterControls(true);
  gameplay()->disableEnableThirdPersonControls(true);
  Settle();
  CheckScreen("up in the basket");
  {
    ASSERT_FALSE(gameplay()->basketHidden.empty());
    for (const auto& hidden : gameplay()->basketHidden) {
      EXPECT_FALSE(hidden->activeInHierarchy()) << hidden->Path() << " shows in the basket";
    }
    const Box map = BoxOf(gameplay()->minimap.get());
    for (const char* name : {"LadderUp", "LadderDown"}) {
      const engine::GameObject* button = gameplay()->FireFighterControls->Find(name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_FALSE(BoxOf(button).Overlaps(map, 1.0f)) << name << " lies under the map";
    }
  }
  gameplay()->ActiveDisableFireFighterControls(false);
  gameplay()->activeControlls(controlType::helicontrols);
  Settle();
  CheckScreen("flying");
  {
    const engine::GameObject* stick = gameplay()->minimap->parent()->Find("HeliControls/HeliStick/Base");
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(BoxOf(stick).Overlaps(BoxOf(gameplay()->minimap.get()), 1.0f)) << "the flying stick covers the map";
  }
  gameplay()->activeControlls(controlType::CarControls);
  gameplay()->PausebtnPressed();
  Settle();
  CheckScreen("pause panel");
  for (engine::GameObject* card : {gameplay()->pausePanel->parent()->Find("SettingsPanel"),
                                   gameplay()->pausePanel->parent()->Find("ControlsPanel")}) {
    ASSERT_NE(card, nullptr);
    card->SetActive(true);
    Settle();
    CheckScreen(card->name());
    card->SetActive(false);
  }
  gameplay()->ResumeBtnPressed();
  gameplay()->winGame();
  Settle();
  CheckScreen("level complete");
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreenLayoutTest,
                         ::testing::Values(WindowShape{720, 1280}, WindowShape{1280, 720}, WindowShape{1560, 720}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
