/*
 * Fills the objective card from the mission in the current world's slot whenever UpdatePanel is
 * called. UpdatePanel writes the texts and hands the mission to SetRewardItem, which builds the
 * reward line and sets the completed mark. A null mission gives placeholder text, and an unset
 * widget reference is skipped.
 */
#include "progress/mission_detail_panel.h"

#include "engine/ui/button.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/player_data_persistant.h"
#include "progress/level_mission.h"
#include "progress/mission_man.h"

ENGINE_DEFINE_COMPONENT(MissionDetailPanel)

void MissionDetailPanel::Declare(engine::ComponentDecl<MissionDetailPanel>& d) {
  d.Field("titleText", &MissionDetailPanel::titleText);
  d.Field("descriptionText", &MissionDetailPanel::descriptionText);
  d.Field("rewardText", &MissionDetailPanel::rewardText);
  d.Field("coinsRewardItem", &MissionDetailPanel::coinsRewardItem);
  d.Field("specialText", &MissionDetailPanel::specialText);
  d.Field("missionCompletedItem", &MissionDetailPanel::missionCompletedItem);
}

void MissionDetailPanel::UpdatePanel() {
  MissionMan* missions = MissionMan::Instance();
  const LevelMission* mission = missions != nullptr ? missions->CurrentMission() : nullptr;
  if (engine::Text* t = titleText.get()) t->SetText("Run Objective");
  if (engine::Text* t = descriptionText.get()) t->SetText(mission != nullptr ? mission->description : "No mission here yet");
  SetRewardItem(mission, false);
  if (engine::GameObject* o = specialText.get()) o->SetActive(mission != nullptr && mission->giveCoins());
}

void MissionDetailPanel::SetRewardItem(const LevelMission* mission, bool hideCompleted) {
  // What completing it pays, in the kind the mission pays.
  std::string reward = "Win";
  if (mission != nullptr) {
    // Uses the player's rank at this moment and the payout for a reached goal, without changing
    // the stored reward. With the default values, rank 5 gives 4000 + 100 * 5, shown as "Win 4500
    // Xp".
    const int amount = mission->missionReward.GetRewardPassed(PlayerDataPersistant::Instance()->Rank());
    switch (mission->rewardType) {
      case SingleRunMissionsRewardType::Coins: reward += " " + std::to_string(amount) + " coins"; break;
      case SingleRunMissionsRewardType::Exp: reward += " " + std::to_string(amount) + " " + XP_POSTFIX; break;
      // A rank reward has no amount to show, and None leaves the bare "Win".
      case SingleRunMissionsRewardType::Rank: reward += " a rank"; break;
      case SingleRunMissionsRewardType::None: break;
    }
  }
  if (engine::Text* t = rewardText.get()) t->SetText(reward);
  if (engine::GameObject* o = coinsRewardItem.get()) o->SetActive(false);
  if (engine::Image* done = missionCompletedItem.get()) {
    // hideCompleted keeps the mark off even for a done mission.
    done->gameObject()->SetActive(!hideCompleted && mission != nullptr && mission->Done());
  }
}
