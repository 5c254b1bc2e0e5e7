#pragma once
// Opening the menu's web links (store page, developer page, privacy policy,
// promotion cards) in the system browser. The addresses are scene data;
// only http and https addresses are opened, and never through a shell.

#include <string>

// True when the browser was asked to open `url`.
bool OpenMenuLink(const std::string& url);

// How many link openers have failed after starting (0 on a build without
// a browser); a rise after OpenMenuLink means the page did not open.
int FailedMenuLinks();
