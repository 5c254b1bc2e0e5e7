#pragma once
// The game's persisted settings: typed values (int, float, string) under
// free-text keys, cached in memory and written to one SQLite file by Save().
// Progress, menus and the garage read and write through this class; nothing
// else touches the file.
//
// Opening never fails, and never loses what the file holds:
// - A file that was read and failed its checks (not SQLite, damaged pages,
//   another program's database, a newer layout) is moved aside (kept, never
//   deleted) and replaced by an empty store.
// - A file that cannot be read or written right now (no permission, an I/O
//   error, locked, no room) is left exactly as it is. The game runs on an
//   in-memory copy of whatever could be read, and each Save() tries to open
//   the file again; the changes reach it only if the session started from
//   its values.
// - A path that is not a regular file (a folder, a device) is refused.
// - One game process at a time: a lock file "<path>.lock" is held while the
//   store is open. A second process reads the values but never writes, and
//   the log says which process holds the file.
// The log always says what happened.
//
// Not thread-safe: the game thread owns it.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
  // Written to the file header (PRAGMA application_id) so that we never
  // mistake another program's database for ours. "RDRS" in ASCII.
  static constexpr std::int32_t kApplicationId = 0x52445253;
  // PRAGMA user_version of the table layout below. A file with a higher
  // number was written by a newer game and is set aside, not misread.
  static constexpr int kSchemaVersion = 1;

  // Opens or creates the file (and its missing parent folders). An empty
  // path makes a store that lives in memory only, without a word.
  explicit SettingsStore(std::string path);
  // Saves whatever is still pending; a failure is logged.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A getter returns the default when the key is missing or holds a value
  // of another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  using Value = std::variant<int, float, std::string>;
  // Every key and its value, in key order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [key, value] : values_) f(key, value);
  }
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change in one transaction. True once it has
  // committed (or when nothing was pending); on false the changes stay
  // pending and the reason is logged.
  bool Save();

  const std::string& path() const { return path_; }
  // True while some change has not been saved.
  bool IsDirty() const;
  // False when the file could not be opened and changes cannot be saved.
  bool IsPersistent() const { return db_ != nullptr; }
  // Why changes are not being saved ("" while they are).
  const std::string& unsavedReason() const { return unsavedReason_; }

private:

  // What opening the file found out.
  enum class OpenResult {
    Ok,
    Damaged,      // not SQLite, fails its check, unreadable or wrong layout
    Foreign,      // another application id, or a newer schema version
    Unavailable,  // healthy or absent but not usable now (locked, no room)
    ReadOnly,     // values loaded, but the file cannot be written
  };

  void Open();
  // The in-memory copy of a file that cannot be opened for writing.
  bool LoadReadOnlyCopy();
  bool TakeProcessLock();
  void ReleaseProcessLock();
  // Save() on a store that lives in memory: opens the file again and puts
  // the pending changes on top of what it holds.
  bool RetryOpen();
  void RunInMemory(std::string reason, bool retry);
  OpenResult TryOpen(std::string& reason);
  OpenResult Inspect(sqlite3* db, bool readOnly, std::string& reason);
  OpenResult Load(sqlite3* db, std::string& reason);
  void Put(std::string_view key, Value value);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  // Keys set or deleted since the last save; a deleted key is dirty but
  // absent from values_.
  std::set<std::string, std::less<>> dirty_;
  // DeleteAll() is pending: the next save empties the table first.
  bool clearAll_ = false;
  // The values in memory came from the file (or the file was new), so
  // pending changes may go on top of it.
  bool baseLoaded_ = false;
  // Save() may open the file again (it failed for a passing reason).
  bool retryOpen_ = false;
  bool holdsLock_ = false;
  std::string lockPath_;
  std::string unsavedReason_;
};

}  // namespace engine
