/*
 * Fills the social panel's rows and keeps its select-all switch in step with the ticks on the
 * invite rows. Control runs both ways: the button sets all ticks through SetSelectAllStatus(), and
 * a tick changed by hand makes its row call the same method with Partial, which counts the ticks
 * and picks the matching state. OnEnable() sets the panel up each time it is shown, from whether
 * invite rows exist and from the player's stored best distance and rank.
 */
#include "endless_ui/fb_manager.h"

#include "endless_ui/ui_util.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_operations.h"
#include "progress/player_data_persistant.h"

ENGINE_DEFINE_COMPONENT(UIItemInvite)
ENGINE_DEFINE_COMPONENT(UIItemLeader)
ENGINE_DEFINE_COMPONENT(FBManager)

void UIItemInvite::Declare(engine::ComponentDecl<UIItemInvite>& d) {
  d.Field("fId", &UIItemInvite::fId);
  d.Field("picUrl", &UIItemInvite::picUrl);
  d.Field("txtName", &UIItemInvite::txtName);
  d.Field("imgPic", &UIItemInvite::imgPic);
  d.Field("tglBtn", &UIItemInvite::tglBtn);
}

void UIItemLeader::Declare(engine::ComponentDecl<UIItemLeader>& d) {
  d.Field("fId", &UIItemLeader::fId);
  d.Field("picUrl", &UIItemLeader::picUrl);
  d.Field("txtName", &UIItemLeader::txtName);
  d.Field("txtScore", &UIItemLeader::txtScore);
  d.Field("txtRank", &UIItemLeader::txtRank);
  d.Field("imgPic", &UIItemLeader::imgPic);
}

void FBManager::Declare(engine::ComponentDecl<FBManager>& d) {
  d.Field("selectAllText", &FBManager::selectAllText);
  d.Field("leaderParent", &FBManager::leaderParent);
  d.Field("inviteParent", &FBManager::inviteParent);
  d.Field("btnSlctAll", &FBManager::btnSlctAll);
  d.Field("btnInvite", &FBManager::btnInvite);
  d.Field("infoText", &FBManager::infoText);
  d.Field("loadingPanel", &FBManager::loadingPanel);
  d.Field("listInvites", &FBManager::listInvites).MaxCount(100);
  engine::DeclareOperation(d, "OnClickSelectAll", &FBManager::OnClickSelectAll);
}

// ---- rows ----

void UIItemInvite::OnCreate() {
  // A changed tick makes the select-all switch look at all of them.
  if (engine::Toggle* t = tglBtn.get()) {
    // The panel is looked up at each change and not kept, so a row outside a panel simply does
    // nothing.
    t->onValueChanged.AddListener([this](bool) {
      if (FBManager* m = gameObject()->GetComponentInParent<FBManager>()) m->SetSelectAllStatus(FBManager::ToggleState::Partial);
    });
  }
}

void UIItemInvite::AssignValues(const std::string& id, const std::string& pictureAddress, const std::string& name) {
  endless_ui::SetText(fId, id);
  endless_ui::SetText(picUrl, pictureAddress);
  endless_ui::SetText(txtName, name);
}

// A row without a toggle counts as not ticked, so a list holding one never reaches Checked by
// counting.
bool UIItemInvite::Ticked() const { return tglBtn && tglBtn->isOn(); }

void UIItemLeader::AssignValues(const std::string& id, const std::string& name, const std::string& score,
                                const std::string& rank) {
  endless_ui::SetText(fId, id);
  endless_ui::SetText(txtName, name);
  endless_ui::SetText(txtScore, score);
  endless_ui::SetText(txtRank, rank);
}

// ---- the panel ----

void FBManager::SetSelectAllStatus(ToggleState state) {
  auto label = [this](const char* text, const engine::Color& colour) {
    if (engine::Text* t = selectAllText.get()) {
      t->SetText(text);
      t->SetColor(colour);
    }
  };
  auto tickAll = [this](bool on) {
    for (const auto& row : listInvites) {
      // Set without notifying: otherwise each row's listener would call back with Partial in the
      // middle of this loop and overwrite the state from half-set ticks.
      if (UIItemInvite* r = row.get(); r != nullptr && r->tglBtn) r->tglBtn->SetIsOnWithoutNotify(on);
    }
  };
  // Partial is a request to count, not yet a result. With two of three rows ticked it stays
  // Partial; with three it becomes Checked and with none Unchecked. Empty references are left out
  // of both counts.
  if (state == ToggleState::Partial) {
    int on = 0, rows = 0;
    for (const auto& row : listInvites) {
      if (UIItemInvite* r = row.get()) {
        ++rows;
        on += r->Ticked() ? 1 : 0;
      }
    }
    // Without this, zero ticks of zero rows would pass the next test and read as Checked.
    if (rows == 0) return;
    if (on == rows) {
      state = ToggleState::Checked;
    } else if (on == 0) {
      state = ToggleState::Unchecked;
    } else {
      _selectAllState = ToggleState::Partial;
      label("Select All", engine::Color::White());
      return;
    }
    // All on or all off: the switch says so, the ticks stay as they are.
    _selectAllState = state;
    if (state == ToggleState::Checked) {
      label("Select None", engine::Color(0.5f, 0.5f, 0.5f));
    } else {
      label("Select All", engine::Color::White());
    }
    return;
  }
  _selectAllState = state;
  if (state == ToggleState::Checked) {
    label("Select None", engine::Color(0.5f, 0.5f, 0.5f));
    tickAll(true);
  } else {
    label("Select All", engine::Color::White());
    tickAll(false);
  }
}

void FBManager::OnClickSelectAll() {
  // Partial also goes to Checked, so a half-ticked list is first filled and a second click clears
  // it.
  SetSelectAllStatus(_selectAllState == ToggleState::Checked ? ToggleState::Unchecked : ToggleState::Checked);
}

void FBManager::OnEnable() {
  // Without invite rows there is nothing to tick or send: the two buttons
  // go, and the panel says why instead of promising friends later.
  const bool rows = !listInvites.empty();
  // Set in both directions, so the buttons come back if the list has rows the next time the panel
  // is enabled.
  if (engine::Button* b = btnSlctAll.get()) b->gameObject()->SetActive(rows);
  if (engine::Button* b = btnInvite.get()) b->gameObject()->SetActive(rows);
  endless_ui::SetShown(loadingPanel, false);
  endless_ui::SetText(infoText, rows ? "" : kOfflineText);
  // The player's own row heads the board.
  if (engine::GameObject* parent = leaderParent.get()) {
    // Just one row is filled, the one the search returns; its picture address is left as the scene
    // has it.
    if (UIItemLeader* own = parent->GetComponentInChildren<UIItemLeader>(true)) {
      PlayerDataPersistant* store = PlayerDataPersistant::Instance();
      own->AssignValues("me", "You", std::to_string(store->BestMeters()) + " m", "#" + std::to_string(store->Rank()));
    }
  }
}
