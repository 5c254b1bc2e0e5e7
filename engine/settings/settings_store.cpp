// Settings store on SQLite: one table, rollback journal, full fsync.
//
// File layout (schema version 1):
//   CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,
//                         type INTEGER NOT NULL CHECK(type IN (1, 2, 3)),
//                         value) WITHOUT ROWID
//   type 1 = int (value INTEGER), 2 = float (value REAL; NULL for NaN, which
//   SQLite cannot store), 3 = string (value TEXT).
//
// Durability rests entirely on SQLite's atomic commit: Save() is one
// transaction, journal_mode=DELETE keeps the old pages in the journal until
// the new ones are on disk, synchronous=FULL orders the fsyncs. A process
// killed mid-save leaves a hot journal that the next open rolls back.
#include "engine/settings/settings_store.h"

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Only another copy of the game would hold the file locked; waiting longer
// than this would stall a frame for nothing.
constexpr int kBusyTimeoutMs = 250;

enum TypeCode : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

Stmt Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not the empty string.
  const char* data = text.data() != nullptr ? text.data() : "";
  sqlite3_bind_text64(s, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  const int bytes = sqlite3_column_bytes(s, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Failures that say nothing about the file itself: it may be perfectly fine
// and must not be moved aside because of them. Only a file that was read and
// found wrong is damaged.
bool NotTheFilesFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:  // no permission, out of descriptors, a read-only disk
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
      return true;
    case SQLITE_IOERR:
      // A read, write or sync the system refused (EIO, a removed disk). A
      // short read is different: the file ends before its pages do.
      return rc != SQLITE_IOERR_SHORT_READ;
    default:
      return false;
  }
}

bool EntryExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Relative names go through "./" so SQLite never reads them as ":memory:"
// or as a "file:" URI.
std::string SqliteName(const std::string& path) {
  return path.front() == '/' ? path : "./" + path;
}

const char* KindOf(const fs::file_status& st) {
  switch (st.type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a plain file";
  }
}

// The lock files this process holds, by name, with the stores using each:
// two stores of one process on one file share the lock (closing the last
// descriptor is what releases it).
struct HeldLock {
  int fd = -1;
  int users = 0;
};
std::map<std::string, HeldLock>& HeldLocks() {
  static std::map<std::string, HeldLock> held;
  return held;
}

std::string ReadLockHolder(int fd) {
  char buf[32] = {};
  const ssize_t got = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string holder = got > 0 ? std::string(buf, static_cast<size_t>(got)) : std::string();
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  for (char c : holder) {
    if (c < '0' || c > '9') return "";
  }
  return holder;
}

std::string Hex32(std::int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
  return buf;
}

// Renames `path` to "<path>.<tag>-<unix time>" (plus "-2", "-3"... when
// taken) and returns the new name, or "" with `error` set.
std::string MoveAside(const std::string& path, const char* tag, std::string& error) {
  const std::string base = path + "." + tag + "-" + std::to_string(std::time(nullptr));
  std::string target = base;
  for (int n = 2; EntryExists(target) || EntryExists(target + "-journal"); ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  // A journal belongs to the file it was written for: it goes along, both to
  // keep the set-aside copy whole and so it is never played into the new file.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string side = path + suffix;
    if (!EntryExists(side)) continue;
    fs::rename(side, target + suffix, ec);
    if (ec) fs::remove(side, ec);
  }
  return target;
}

// SQLite takes some tiny non-database files (a single byte, for one) for
// an empty database and overwrites them; a look at the header first keeps
// them from being mistaken for a new store. An empty file is a new store.
bool LooksLikeSqlite(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return true;  // let SQLite report why it cannot open it
  const auto size = fs::file_size(path, ec);
  if (ec || size == 0) return true;
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char header[16] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return true;
  const size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return size >= 100 && got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
  if (a.index() != b.index()) return false;
  // Bitwise, so that -0.0 replaces 0.0 and NaN does not dirty itself.
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { Open(); }

SettingsStore::~SettingsStore() {
  if (IsDirty() && !path_.empty()) {
    const bool inMemory = db_ == nullptr;
    if (!Save() && inMemory && db_ == nullptr) {
      Log::Error("settings: unsaved changes to " + path_ + " are lost: " +
                 (unsavedReason_.empty() ? std::string("the store only lived in memory") : unsavedReason_));
    }
  }
  if (db_ != nullptr) sqlite3_close_v2(db_);
  ReleaseProcessLock();
}

void SettingsStore::Open() {
  // No file name: a store in memory on purpose (tests, autopilot runs that
  // must not touch the player's progress). The command line refuses an
  // empty name, so this never happens by mistake.
  if (path_.empty()) return;
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    unsavedReason_ = "its folder cannot be created";
    Log::Error("settings: cannot create folder " + parent.string() + " for " + path_ + " (" +
               ec.message() + "); settings will not be saved");
    return;
  }
  // Only a plain file is ours to open, and to move aside if it is damaged: a
  // folder or a device given by mistake is left exactly as it is.
  const fs::file_status status = fs::status(path_, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    unsavedReason_ = path_ + " is " + KindOf(status) + ", not a settings file";
    Log::Error("settings: " + path_ + " is " + KindOf(status) +
               ", not a settings file; it is left as it is and settings will not be saved this session");
    return;
  }
  if (!TakeProcessLock()) return;

  std::string reason;
  OpenResult result = TryOpen(reason);
  switch (result) {
    case OpenResult::Ok:
      baseLoaded_ = true;
      return;
    case OpenResult::Unavailable:
      RunInMemory("cannot open it (" + reason + ")", true);
      return;
    case OpenResult::ReadOnly:
      baseLoaded_ = true;  // its values were read
      RunInMemory("it is read-only", true);
      return;
    case OpenResult::Damaged:
    case OpenResult::Foreign:
      break;
  }

  const bool foreign = result == OpenResult::Foreign;
  std::string moveError;
  const std::string aside = MoveAside(path_, foreign ? "foreign" : "corrupt", moveError);
  if (aside.empty()) {
    unsavedReason_ = path_ + " is unusable and cannot be moved aside";
    Log::Error("settings: " + path_ + " is unusable (" + reason + ") and cannot be moved aside (" +
               moveError + "); settings will not be saved this session");
    return;
  }
  Log::Warning("settings: " + path_ +
               (foreign ? " belongs to another program or a newer game (" : " is unusable (") +
               reason + "); moved it to " + aside + " and started with empty settings");

  // Empty settings are what this session starts from now.
  baseLoaded_ = true;
  std::string retryReason;
  if (TryOpen(retryReason) != OpenResult::Ok) {
    unsavedReason_ = "cannot create " + path_ + " (" + retryReason + ")";
    retryOpen_ = true;
    Log::Error("settings: cannot create " + path_ + " (" + retryReason +
               "); settings stay in memory and saving will be tried again");
  }
}

void SettingsStore::RunInMemory(std::string reason, bool retry) {
  if (!baseLoaded_) LoadReadOnlyCopy();
  // Changes made on values that were never read must not go over the file
  // later: without its values the session stays in memory to the end.
  retryOpen_ = retry && baseLoaded_;
  unsavedReason_ = path_ + ": " + reason;
  std::string copy;
  if (baseLoaded_) {
    copy = "this session runs on an in-memory copy of its " + std::to_string(values_.size()) + " value(s)";
  } else {
    copy = "its values could not be read either, so this session starts from empty settings in memory";
  }
  Log::Error("settings: " + path_ + ": " + reason + "; the file is kept as it is, " + copy +
             (retryOpen_ ? ", and saving will be tried again" : ", and nothing will be saved"));
}

bool SettingsStore::LoadReadOnlyCopy() {
  std::error_code ec;
  if (!EntryExists(path_) || fs::file_size(path_, ec) == 0) {
    baseLoaded_ = !ec;  // nothing there to lose
    return baseLoaded_;
  }
  if (!LooksLikeSqlite(path_)) return false;
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(SqliteName(path_).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string reason;
    ok = Inspect(db, true, reason) == OpenResult::Ok && Load(db, reason) == OpenResult::Ok;
  }
  sqlite3_close_v2(db);
  baseLoaded_ = ok;
  return ok;
}

bool SettingsStore::TakeProcessLock() {
  std::error_code ec;
  fs::path absolute = fs::absolute(path_, ec);
  lockPath_ = (ec ? fs::path(path_) : absolute.lexically_normal()).string() + ".lock";
  auto& held = HeldLocks();
  if (auto it = held.find(lockPath_); it != held.end()) {
    ++it->second.users;
    holdsLock_ = true;
    return true;
  }
  const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder we cannot write in: opening the store will say why.
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const std::string holder = ReadLockHolder(fd);
    ::close(fd);
    unsavedReason_ = path_ + " is in use by another copy of the game" +
                     (holder.empty() ? std::string() : " (process " + holder + ")");
    LoadReadOnlyCopy();
    Log::Error("settings: " + unsavedReason_ + "; this copy reads its values but saves nothing, so the progress "
               "of this session will not be kept (close the other copy first)");
    return false;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock is what matters; the number only makes the message clearer.
  }
  held.emplace(lockPath_, HeldLock{fd, 1});
  holdsLock_ = true;
  return true;
}

void SettingsStore::ReleaseProcessLock() {
  if (!holdsLock_) return;
  holdsLock_ = false;
  auto& held = HeldLocks();
  auto it = held.find(lockPath_);
  if (it == held.end() || --it->second.users > 0) return;
  ::close(it->second.fd);  // releases the lock; the file stays for the next launch
  held.erase(it);
}

bool SettingsStore::RetryOpen() {
  if (!retryOpen_) return false;
  std::map<std::string, Value, std::less<>> memory = values_;
  std::string reason;
  if (TryOpen(reason) != OpenResult::Ok) {
    values_ = std::move(memory);  // a read-only file may have been read meanwhile
    return false;
  }
  // The file's values, with this session's changes on top.
  if (clearAll_) values_.clear();
  for (const std::string& key : dirty_) {
    auto it = memory.find(key);
    if (it != memory.end()) {
      values_.insert_or_assign(key, it->second);
    } else {
      values_.erase(key);
    }
  }
  for (const auto& [key, value] : memory) {
    if (!clearAll_ && dirty_.count(key) == 0 && values_.count(key) == 0) values_.emplace(key, value);
  }
  retryOpen_ = false;
  unsavedReason_.clear();
  Log::Info("settings: " + path_ + " can be written again; saving this session's changes");
  return true;
}

SettingsStore::OpenResult SettingsStore::TryOpen(std::string& reason) {
  const bool existed = EntryExists(path_);
  if (existed && !LooksLikeSqlite(path_)) {
    reason = "not a SQLite database";
    return OpenResult::Damaged;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(SqliteName(path_).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return NotTheFilesFault(rc) || !existed ? OpenResult::Unavailable : OpenResult::Damaged;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
  OpenResult result = Inspect(db, readOnly, reason);
  if (result == OpenResult::Ok) result = Load(db, reason);
  if (result == OpenResult::Ok && readOnly) result = OpenResult::ReadOnly;
  if (result != OpenResult::Ok) {
    sqlite3_close_v2(db);
    return result;
  }
  db_ = db;
  return OpenResult::Ok;
}

// Checks integrity, ownership and layout; initialises a brand-new file.
SettingsStore::OpenResult SettingsStore::Inspect(sqlite3* db, bool readOnly, std::string& reason) {
  auto failed = [&](int rc) {
    reason = sqlite3_errmsg(db);
    return NotTheFilesFault(rc) ? OpenResult::Unavailable : OpenResult::Damaged;
  };

  // The first read also rolls back a hot journal left by an interrupted save.
  int rc = 0;
  Stmt check = Prepare(db, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return failed(rc);
  const std::string verdict = ColumnText(check.get(), 0);
  if (verdict != "ok") {
    reason = "integrity check failed: " + verdict;
    return OpenResult::Damaged;
  }
  check.reset();

  auto readInt = [&](const char* sql, long long& out) {
    Stmt s = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return false;
    out = sqlite3_column_int64(s.get(), 0);
    return true;
  };
  long long appId = 0, version = 0, objects = 0;
  if (!readInt("PRAGMA application_id", appId) || !readInt("PRAGMA user_version", version) ||
      !readInt("SELECT count(*) FROM sqlite_master", objects)) {
    return failed(rc);
  }

  const bool fresh = appId == 0 && version == 0 && objects == 0;
  if (fresh && readOnly) {
    reason = "the new file is read-only";
    return OpenResult::Unavailable;
  }
  if (!fresh) {
    if (appId != kApplicationId) {
      reason = "application id " + Hex32(static_cast<std::int32_t>(appId)) + ", ours is " +
               Hex32(kApplicationId);
      return OpenResult::Foreign;
    }
    if (version > kSchemaVersion) {
      reason = "schema version " + std::to_string(version) + " is newer than " +
               std::to_string(kSchemaVersion);
      return OpenResult::Foreign;
    }
    if (version < 1) {
      reason = "schema version " + std::to_string(version);
      return OpenResult::Damaged;
    }
  }

  if (!readOnly) {
    // A rollback journal keeps the last committed save intact until the next
    // one is fully on disk; FULL syncs before and after the commit point.
    if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
      return failed(sqlite3_errcode(db));
    }
  }

  if (fresh) {
    const std::string init =
        "BEGIN IMMEDIATE;"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
        " type INTEGER NOT NULL CHECK(type IN (1, 2, 3)), value) WITHOUT ROWID;"
        "COMMIT;";
    if (sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      const OpenResult r = failed(sqlite3_errcode(db));
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      // The file was empty a moment ago; failing to fill it is not damage.
      return r == OpenResult::Damaged ? OpenResult::Unavailable : r;
    }
    return OpenResult::Ok;
  }

  Stmt columns = Prepare(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", rc);
  if (rc != SQLITE_OK) return failed(rc);
  std::string shape;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) shape += ColumnText(columns.get(), 0) + ",";
  if (rc != SQLITE_DONE) return failed(rc);
  if (shape != "key,type,value,") {
    reason = shape.empty() ? "no settings table" : "settings table has columns " + shape;
    return OpenResult::Damaged;
  }
  return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::Load(sqlite3* db, std::string& reason) {
  int rc = 0;
  Stmt s = Prepare(db, "SELECT key, type, value FROM settings", rc);
  std::map<std::string, Value, std::less<>> loaded;
  int skipped = 0;
  while (s != nullptr && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    std::string key = ColumnText(s.get(), 0);
    const int type = sqlite3_column_int(s.get(), 1);
    const int stored = sqlite3_column_type(s.get(), 2);
    const sqlite3_int64 i = sqlite3_column_int64(s.get(), 2);
    if (type == kTypeInt && stored == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) {
      loaded.emplace(std::move(key), static_cast<int>(i));
    } else if (type == kTypeFloat && stored == SQLITE_FLOAT) {
      loaded.emplace(std::move(key), static_cast<float>(sqlite3_column_double(s.get(), 2)));
    } else if (type == kTypeFloat && stored == SQLITE_NULL) {
      loaded.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
    } else if (type == kTypeString && stored == SQLITE_TEXT) {
      loaded.emplace(std::move(key), ColumnText(s.get(), 2));
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) {
    reason = sqlite3_errmsg(db);
    return NotTheFilesFault(rc) ? OpenResult::Unavailable : OpenResult::Damaged;
  }
  // Such rows can only come from outside editing; they read as missing and
  // the next save of the key overwrites them.
  if (skipped > 0) {
    Log::Warning("settings: ignored " + std::to_string(skipped) + " malformed value(s) in " + path_);
  }
  values_ = std::move(loaded);
  return OpenResult::Ok;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void SettingsStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (SameValue(it->second, value)) {
    // Either already pending or identical to what the file holds.
    return;
  } else {
    it->second = std::move(value);
  }
  dirty_.emplace(key);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
  // The cache mirrors the file, so a key missing here is missing there too
  // (or its deletion is already pending).
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

void SettingsStore::DeleteAll() {
  if (values_.empty() && dirty_.empty() && !clearAll_) return;
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool SettingsStore::IsDirty() const { return clearAll_ || !dirty_.empty(); }

bool SettingsStore::Save() {
  if (!IsDirty()) return true;
  if (db_ == nullptr && !RetryOpen()) return false;

  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && clearAll_) rc = sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr);

  Stmt upsert, remove;
  if (rc == SQLITE_OK) upsert = Prepare(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", rc);
  if (rc == SQLITE_OK) remove = Prepare(db_, "DELETE FROM settings WHERE key = ?1", rc);

  for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
    auto it = values_.find(*key);
    sqlite3_stmt* s = it != values_.end() ? upsert.get() : remove.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    BindText(s, 1, *key);
    if (it != values_.end()) {
      const Value& v = it->second;
      if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(s, 2, kTypeInt);
        sqlite3_bind_int(s, 3, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(s, 2, kTypeFloat);
        if (std::isnan(*f)) {
          sqlite3_bind_null(s, 3);
        } else {
          sqlite3_bind_double(s, 3, *f);
        }
      } else {
        sqlite3_bind_int(s, 2, kTypeString);
        BindText(s, 3, std::get<std::string>(v));
      }
    }
    rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  upsert.reset();
  remove.reset();

  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error("settings: saving " + path_ + " failed (" + why + "); changes are kept for the next save");
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace engine
