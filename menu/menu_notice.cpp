/*
 * Shows text on a card and reports links that fail to open, at once or some seconds later.
 * OpenLink notes the failure count before the attempt, then leaves the address and a countdown on
 * the registered instance, and OnUpdate compares counts until the countdown ends. The static calls
 * reach the card through instance_, which OnCreate sets and OnDestroy clears.
 */
#include "menu/menu_notice.h"

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "menu/menu_links.h"
#include "common/sound_manager.h"
#include "engine/ui/ui_operations.h"

engine::Ref<MenuNotice> MenuNotice::instance_;

ENGINE_DEFINE_COMPONENT(MenuNotice)
void MenuNotice::Declare(engine::ComponentDecl<MenuNotice>& d) {
  d.Field("panel", &MenuNotice::panel);
  d.Field("messageTxt", &MenuNotice::messageTxt);
  d.Field("linkWatchSeconds", &MenuNotice::linkWatchSeconds);
  engine::DeclareOperation(d, "Close", &MenuNotice::Close);
}

void MenuNotice::OnCreate() { instance_ = this; }

void MenuNotice::OnDestroy() {
  // Another notice may have registered itself since, so only the current holder clears the
  // pointer.
  if (instance_.get() == this) instance_ = nullptr;
}

bool MenuNotice::Say(const std::string& text) {
  MenuNotice* n = instance();
  if (n == nullptr) {
    engine::Log::Warning("MenuNotice: nowhere to show \"" + text + "\"");
    return false;
  }
  n->Show(text);
  return true;
}

std::string MenuNotice::CannotOpen(const std::string& url) {
  return "No web browser could be opened on this device.\nThe page is at " + url;
}

void MenuNotice::OpenLink(const std::string& url) {
  // Read before the attempt, so a failure counted during the call still shows as a rise.
  const int failedBefore = FailedMenuLinks();
  if (!OpenMenuLink(url)) {
    Say(CannotOpen(url));
    return;
  }
  if (MenuNotice* n = instance()) {
    n->watchedUrl_ = url;
    n->failedBefore_ = failedBefore;
    n->watchLeft_ = n->linkWatchSeconds;
  }
}

void MenuNotice::Show(const std::string& text) {
  shown_ = text;
  if (engine::Text* t = messageTxt.get()) t->SetText(text);
  if (engine::GameObject* p = panel.get()) p->SetActive(true);
}

void MenuNotice::Close() {
  soundManager::ClickIfPresent();
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void MenuNotice::OnUpdate() {
  if (watchLeft_ <= 0.0f) return;
  // Real time: the watch also runs over a paused game.
  watchLeft_ -= engine::Time::unscaledDeltaTime();
  // The count is still checked on the frame the countdown runs out, because the time is taken off
  // first.
  if (FailedMenuLinks() > failedBefore_) {
    watchLeft_ = 0.0f;
    Show(CannotOpen(watchedUrl_));
  }
}
