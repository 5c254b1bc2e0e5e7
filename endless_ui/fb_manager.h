#pragma once
// The social panel of the rank page: leaderboard rows and friend-invite
// rows with a select-all switch. The game has no network side and no
// accounts: the leaderboard holds the player's own row (best distance and
// rank), and there is nobody to invite and no way to send an invite, so
// the scene places no invite rows (made-up friends behind an INVITE button
// that sends nothing would mislead); the panel says so. The rows and the
// select-all logic are kept for a build that has friends to list.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
template <class E>
struct EnumNames;
}  // namespace engine
class FBManager;

// A friend to invite: its id, picture address, name and a tick.
class UIItemInvite : public engine::Component {
  ENGINE_COMPONENT(UIItemInvite)
public:
  engine::Ref<engine::Text> fId;
  engine::Ref<engine::Text> picUrl;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Image> imgPic;
  engine::Ref<engine::Toggle> tglBtn;

  void AssignValues(const std::string& id, const std::string& pictureAddress, const std::string& name);
  bool Ticked() const;

  void OnCreate() override;
};

// One leaderboard row.
class UIItemLeader : public engine::Component {
  ENGINE_COMPONENT(UIItemLeader)
public:
  engine::Ref<engine::Text> fId;
  engine::Ref<engine::Text> picUrl;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtScore;
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Image> imgPic;

  void AssignValues(const std::string& id, const std::string& name, const std::string& score, const std::string& rank);
};

class FBManager : public engine::Component {
  ENGINE_COMPONENT(FBManager)
public:
  enum class ToggleState : int { Unchecked = 0, Partial = 1, Checked = 2 };

  engine::Ref<engine::Text> selectAllText;
  engine::Ref<engine::GameObject> leaderParent;
  engine::Ref<engine::GameObject> inviteParent;
  engine::Ref<engine::Button> btnSlctAll;
  engine::Ref<engine::Button> btnInvite;
  engine::Ref<engine::Text> infoText;
  engine::Ref<engine::GameObject> loadingPanel;
  std::vector<engine::Ref<UIItemInvite>> listInvites;

  static constexpr const char* kOfflineText = "Inviting friends needs an online account.\nThis game plays offline.";

  ToggleState SelectAllStatus() const { return _selectAllState; }
  // Checked and Unchecked set every tick; Partial looks at the ticks.
  void SetSelectAllStatus(ToggleState state);
  // The select-all button: all ticks on, or all off when all were on.
  void OnClickSelectAll();

  void OnEnable() override;

private:
  ToggleState _selectAllState = ToggleState::Unchecked;
};

template <>
struct engine::EnumNames<FBManager::ToggleState> {
  static constexpr std::array<std::pair<FBManager::ToggleState, const char*>, 3> values{{
      {FBManager::ToggleState::Unchecked, "Unchecked"},
      {FBManager::ToggleState::Partial, "Partial"},
      {FBManager::ToggleState::Checked, "Checked"},
  }};
};
