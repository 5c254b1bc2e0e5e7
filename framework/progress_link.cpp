/*
 * Keeps one pair of callbacks for the whole program; Save and Reload do nothing while theirs is
 * empty.
 */
#include "framework/progress_link.h"

namespace {

struct Hooks {
  std::function<void()> save;
  std::function<void()> reload;
};

// Built on first use, so registering works during static initialisation too.
Hooks& Current() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void ProgressLink::Set(std::function<void()> save, std::function<void()> reload) {
  Current() = Hooks{std::move(save), std::move(reload)};
}

void ProgressLink::Clear() { Current() = Hooks{}; }

void ProgressLink::Save() {
  if (Current().save) Current().save();
}

void ProgressLink::Reload() {
  if (Current().reload) Current().reload();
}
