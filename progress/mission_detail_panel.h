#pragma once
// MissionDetailPanel: the booster page's "Run Objective" card - the current
// world's mission, what it pays, whether it is done.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class LevelMission;

class MissionDetailPanel : public engine::Component {
  ENGINE_COMPONENT(MissionDetailPanel)
public:
  static constexpr const char* XP_POSTFIX = "Xp";

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> descriptionText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::GameObject> coinsRewardItem;
  engine::Ref<engine::GameObject> specialText;
  engine::Ref<engine::Image> missionCompletedItem;

  void UpdatePanel();
  void SetRewardItem(const LevelMission* mission, bool hideCompleted);
};
