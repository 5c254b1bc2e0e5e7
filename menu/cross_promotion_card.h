#pragma once
// CrossPromotionCard: a card on the menu that shows one of our other games
// at a time, moving to the next every few seconds of real time; pressing it
// opens that game's page. Faces (`cpimgs`, one object per game), names and
// links are scene data, by the same index.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class CrossPromotionCard : public engine::Component {
  ENGINE_COMPONENT(CrossPromotionCard)
public:
  std::vector<engine::Ref<engine::GameObject>> cpimgs;
  std::vector<std::string> AppNames;
  std::vector<std::string> AppLink;
  engine::Ref<engine::Text> nameTxt;
  int counter = 0;
  float interval = 5.0f;

  void OnEnable() override;
  // Button handler: opens the link of the game on show.
  void OnCardPressed();
  // Shows the face (and name) of `counter`.
  void ShowCurrent();

private:
  engine::Routine Cycle();
};
