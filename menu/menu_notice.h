#pragma once
// MenuNotice: a message card over the menu with one OK button, for what a
// player must be told rather than left to guess: a web link that could not
// be opened here (with the address, to type elsewhere), what opens a locked
// mode or level.
//
// It sits on an object that stays active (the card itself is `panel`), so
// it is registered from the start and can watch a link it opened: an
// opener that starts and then fails (no browser installed) is reported
// within `linkWatchSeconds` of real time.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class MenuNotice : public engine::Component {
  ENGINE_COMPONENT(MenuNotice)
public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> messageTxt;
  float linkWatchSeconds = 8.0f;

  static MenuNotice* instance() { return instance_.get(); }
  // Shows the card with `text`; false when no notice is in the scene.
  static bool Say(const std::string& text);
  // Opens `url` in the browser, or says why not.
  static void OpenLink(const std::string& url);

  void Show(const std::string& text);
  void Close();  // the card's OK button
  const std::string& shownText() const { return shown_; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

private:
  static std::string CannotOpen(const std::string& url);
  static engine::Ref<MenuNotice> instance_;
  std::string shown_;
  std::string watchedUrl_;
  int failedBefore_ = 0;
  float watchLeft_ = 0.0f;
};
