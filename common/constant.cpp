/*
 * Reads and writes the career's integers in the current engine's settings store. The getters and
 * setters compose a key and hand it to Read or Write, which look the store up afresh on each call.
 * With no engine, reads give 0 and writes are dropped. The play-through values are plain statics
 * that never pass through the store.
 */
#include "common/constant.h"

#include "engine/core/engine.h"
#include "engine/settings/settings_store.h"

namespace {

engine::SettingsStore* Store() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e != nullptr ? &e->settings() : nullptr;
}

int Read(std::string_view key) {
  engine::SettingsStore* s = Store();
  return s != nullptr ? s->GetInt(key, 0) : 0;
}

void Write(std::string_view key, int value) {
  engine::SettingsStore* s = Store();
  if (s == nullptr) return;
  s->SetInt(key, value);
  // Committed now: the store logs a failed save and keeps the change pending
  // for the next one.
  s->Save();
}

}  // namespace

std::string constant::Key(std::string_view name, int idNo) {
  std::string key(name);
  key += std::to_string(idNo);
  return key;
}

// With no separator, modes must stay single-digit for keys to be unique: level 1, mode 12 and
// level 11, mode 2 both end in "112".
std::string constant::Key(std::string_view name, int levelnumber, int modenumber) {
  std::string key(name);
  key += std::to_string(levelnumber);
  key += std::to_string(modenumber);
  return key;
}

bool constant::HasSavedKey(std::string_view key) {
  engine::SettingsStore* s = Store();
  return s != nullptr && s->HasKey(key);
}

int constant::getSavedInt(std::string_view name) { return Read(name); }
int constant::getSavedInt(std::string_view name, int idNo) { return Read(Key(name, idNo)); }
int constant::getSavedInt(std::string_view name, int levelnumber, int modenumber) {
  return Read(Key(name, levelnumber, modenumber));
}

void constant::setSavedInt(std::string_view name, int value) { Write(name, value); }
// The value comes before the id here but last in the overload below: (unlockCharcter, 1, 3) stores
// 1 under "unlockCharcter3".
void constant::setSavedInt(std::string_view name, int value, int idNo) { Write(Key(name, idNo), value); }
void constant::setSavedInt(std::string_view name, int levelnumber, int modenumber, int lockstate) {
  Write(Key(name, levelnumber, modenumber), lockstate);
}

int constant::UnlockedLevelCount(int modenumber) {
  int count = 0;
  for (int n = 1; n <= totallevel; ++n) {
    if (getSavedInt(unlockLevel, n, modenumber) == 1) ++count;
  }
  return count;
}

// Saved keys are untouched, so unlocks and coins outlast this reset.
void constant::ResetPlayThrough() {
  currentLevel = 1;
  CarcurrentPlayer = 1;
  HeliCurrentPlayer = 0;
  ThirdPersoncurrentPlayer = 0;
  additiveSceneDayNightIndex = kDayScene;
  currentMode = 0;
  selectedtexurecolor = 0;
}
