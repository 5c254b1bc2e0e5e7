#pragma once
// ProgressLink: how the run framework reaches the endless progress store
// (progress/) without depending on it. The store registers its save and
// reload here when it is made and withdraws them when it goes; GameCore
// calls them on application pause and resume. With nothing registered no
// progress was loaded, so there is nothing to save.

#include <functional>

class ProgressLink {
public:
  static void Set(std::function<void()> save, std::function<void()> reload);
  static void Clear();
  static void Save();
  static void Reload();
};
