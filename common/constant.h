#pragma once
// constant: the career play-through state handed from the menu to the level
// scene and back (level, mode, day or night, chosen truck, helicopter and
// character, colour), and the persisted career keys with the way their names
// are composed. Class-wide only; nothing here is kept between launches except
// what goes through the settings store.
//
// Key names (the store's ints; a missing key reads 0):
//   getSavedInt("Coins")                    -> "Coins"
//   getSavedInt("unlockCharcter", 3)        -> "unlockCharcter3"
//   getSavedInt("unlocklevel", 12, 2)       -> "unlocklevel122" (level, then mode, no separator)
// Every write is saved at once, so a win or a purchase survives the game
// being killed right after it.

#include <string>
#include <string_view>

class constant {
public:
  constant() = delete;

  // ---- the play-through (menu -> level) ----
  static inline int currentLevel = 1;
  static inline int CarcurrentPlayer = 1;
  static inline int HeliCurrentPlayer = 0;
  static inline int ThirdPersoncurrentPlayer = 0;
  // Build index of the environment added to the level: 3 day, 4 night.
  static inline int additiveSceneDayNightIndex = 3;
  // 1 Career, 2 Rescue, 3 Air Rescue, 4 Endless, 5 Rescue at night.
  static inline int currentMode = 0;
  static inline int selectedtexurecolor = 0;

  // ---- key prefixes and names ----
  static inline const std::string unlockLevel = "unlocklevel";
  static inline const std::string unlockCharcter = "unlockCharcter";
  static inline const std::string modeName = "Mode";
  static inline const std::string coins = "Coins";
  static inline const std::string firstTimecutScene = "firstTimecutScene";
  static inline const std::string oncetut = "oncetut";

  // Levels per mode on the level panel.
  static constexpr int totallevel = 20;
  // Environment scene build indices.
  static constexpr int kDayScene = 3;
  static constexpr int kNightScene = 4;

  // ---- persisted ints ----
  static int getSavedInt(std::string_view name);
  static int getSavedInt(std::string_view name, int idNo);
  static int getSavedInt(std::string_view name, int levelnumber, int modenumber);
  static void setSavedInt(std::string_view name, int value);
  static void setSavedInt(std::string_view name, int value, int idNo);
  static void setSavedInt(std::string_view name, int levelnumber, int modenumber, int lockstate);

  // The composed key names, for the store's HasKey and for tests.
  static std::string Key(std::string_view name, int idNo);
  static std::string Key(std::string_view name, int levelnumber, int modenumber);
  static bool HasSavedKey(std::string_view key);

  // Levels of a mode whose unlock key is 1 (1..totallevel). Nothing keeps a
  // separate count, so progress displays count the per-level keys.
  static int UnlockedLevelCount(int modenumber);

  // Back to the values a fresh launch starts with (tests; a new engine).
  static void ResetPlayThrough();
};
