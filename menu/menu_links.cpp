/*
 * Hands a non-empty address to the platform browser and exposes its failure count; a build without
 * a browser refuses every address and logs why.
 */
#include "menu/menu_links.h"

#include "engine/base/log.h"

#if MENU_HAS_BROWSER
#include "engine/platform/browser.h"
#endif

bool OpenMenuLink(const std::string& url) {
  if (url.empty()) {
    engine::Log::Warning("Menu link: no address set");
    return false;
  }
#if MENU_HAS_BROWSER
  return engine::Browser::OpenUrl(url);
#else
  engine::Log::Warning("Menu link: no browser on this build; not opening " + url);
  return false;
#endif
}

int FailedMenuLinks() {
#if MENU_HAS_BROWSER
  return engine::Browser::FailedOpens();
#else
  return 0;
#endif
}
