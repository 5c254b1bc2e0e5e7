#pragma once
// SaveMePage: offered when a run's time runs out - continue the run with 10
// more seconds for fuel, restart, or quit to the main menu. While it is up
// the master clock is paused.
//
// Each continue of a run costs the next price of GameSetup.saveMeFuelPrices
// in fuel units, so the price rises with use; once the list is used up, or
// without the fuel to pay, the continue button cannot be pressed.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class SaveMePage : public engine::Component {
  ENGINE_COMPONENT(SaveMePage)
public:
  static constexpr float kExtraSeconds = 10.0f;

  // Editor data.
  engine::Ref<engine::Text> saveMeText;
  engine::Ref<engine::Button> saveMeBtn;
  engine::Ref<engine::GameObject> TopBar;

  // The fuel the next continue of this run costs; -1 when there is none.
  int NextPrice() const;
  bool CanSaveMe() const;

  void OnClickSaveMe();
  void OnClickQuit();
  void OnClickRestart();
  // The back key on the panel: no continue; the run ends (its coins
  // credited) and the map shows, as a restart without fuel does.
  void OnBack();

  void OnEnable() override;
  void OnDisable() override;

private:
  void Refresh();
  bool pausedClock = false;
};
