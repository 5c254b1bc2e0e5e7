// Settings store: typed values, deletes, what reaches the file and when,
// recovery from damaged or foreign files, and survival of a killed writer.
#include "engine/settings/settings_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps the bytes exact for comparisons.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes when the function returns, so the bytes are in the file before the caller
// opens a store on it. Embedded NUL bytes are written too, because the string's length is used.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A second, plain connection to a file: builds foreign databases, holds
// locks and looks at what the store wrote.
class RawDb {
public:
  explicit RawDb(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
  }
  // Closing drops a lock the connection still holds and rolls back its open transaction.
  ~RawDb() { sqlite3_close_v2(db_); }
  // A copy would close the same handle a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    // SQLite allocates the message, so SQLite must free it; a null pointer is accepted when there
    // was no error.
    sqlite3_free(error);
  }
  // First column of the first row, as text.
  std::string Query(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        // The text belongs to the statement and dies with sqlite3_finalize, so it is copied into
        // the result first. Numbers arrive converted to text, which is why callers compare with
        // "1" rather than 1.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result = text ? text : "<null>";
      } else if (rc == SQLITE_DONE) {
        result = "<none>";
      }
    }
    sqlite3_finalize(s);
    return result;
  }

private:
  sqlite3* db_ = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep test processes running in parallel out of each
    // other's folders. The id can recur, so leftovers are removed before the folder is made.
    dir_ = fs::path(::testing::TempDir()) /
           ("settings_store_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(dir_, ec);
  }

  // Files next to the store whose names start with "settings.db.<tag>-".
  std::vector<std::string> SetAside(const std::string& tag) const {
    std::vector<std::string> found;
    const std::string prefix = "settings.db." + tag + "-";
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      // rfind with position 0 is a starts-with test. Journal files are skipped so that one lying
      // beside a moved database is not counted as a second copy.
      if (name.rfind(prefix, 0) == 0 && name.find("-journal") == std::string::npos) {
        found.push_back(e.path().string());
      }
    }
    return found;
  }

  // A healthy store must open without a word and keep working afterwards.
  void ExpectStoreWorks() {
    {
      LogCapture cap;
      SettingsStore store(path_);
      EXPECT_TRUE(store.IsPersistent());
      // The file must not hold "probe" yet. Since this helper leaves the key behind, calling it
      // twice on the same file would fail here.
      EXPECT_FALSE(store.HasKey("probe"));
      store.SetInt("probe", 42);
      EXPECT_TRUE(store.Save());
      // The streamed message is evaluated only when the expectation fails, so front() is not
      // called on an empty list.
      EXPECT_TRUE(cap.lines().empty()) << cap.lines().front().text;
    }
    LogCapture cap;
    // The first store is closed by now, so 42 can come only from the file.
    SettingsStore again(path_);
    EXPECT_EQ(again.GetInt("probe"), 42);
    EXPECT_TRUE(cap.lines().empty());
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsStoreTest, EachTypeRoundTripsThroughTheFile) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"tenth", 0.1f},
      {"negzero", -0.0f},
      {"inf", std::numeric_limits<float>::infinity()},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"big", std::numeric_limits<float>::max()},
      {"nan", std::numeric_limits<float>::quiet_NaN()}};
  // The "nul" entry needs the s suffix: it keeps the full 12 bytes, where a plain literal would
  // end at "before".
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"plain", "FUELTIMEKEY value"},
      {"unicode", "Straße 🚗 ключ"},
      {"nul", "before\0after"s},
      {"long", std::string(200000, 'x')}};

  // Runs once on the store that still has unsaved changes and once after reopening, so memory and
  // file must give the same answers. The defaults 7, 7.0f and "default" are not among the stored
  // values, so a lost key cannot pass for a stored one.
  auto expectAll = [&](const SettingsStore& s) {
    for (const auto& [k, v] : ints) EXPECT_EQ(s.GetInt(k, 7), v) << k;
    for (const auto& [k, v] : floats) {
      // Bitwise: -0.0 must stay negative, NaN must stay NaN.
      EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat(k, 7.0f)) & (std::isnan(v) ? 0u : ~0u),
                std::bit_cast<uint32_t>(v) & (std::isnan(v) ? 0u : ~0u))
          << k;
      // For an expected NaN the mask above is 0 and both sides compare as 0, whatever was read.
      // This line is what notices a NaN that came back as the default 7.0f.
      EXPECT_EQ(std::isnan(s.GetFloat(k, 7.0f)), std::isnan(v)) << k;
    }
    for (const auto& [k, v] : strings) EXPECT_EQ(s.GetString(k, "default"), v) << k;
  };

  {
    SettingsStore store(path_);
    EXPECT_FALSE(store.IsDirty());
    for (const auto& [k, v] : ints) store.SetInt(k, v);
    for (const auto& [k, v] : floats) store.SetFloat(k, v);
    for (const auto& [k, v] : strings) store.SetString(k, v);
    EXPECT_TRUE(store.IsDirty());
    expectAll(store);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
  }
  LogCapture cap;
  SettingsStore reopened(path_);
  expectAll(reopened);
  EXPECT_FALSE(reopened.IsDirty());
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(SettingsStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  LogCapture cap;
  {
    SettingsStore store(path_);
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetInt("Coins", 5), 5);
    EXPECT_EQ(store.GetFloat("speed", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("name", "none"), "none");
    EXPECT_FALSE(store.HasKey("Coins"));

    store.SetInt("i", 3);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "7");
    // Changing a key's type replaces the value.
    store.SetInt("retyped", 1);
    store.SetString("retyped", "one");
    store.Save();
  }
  SettingsStore store(path_);
  // Nothing is converted between types. The defaults are chosen to expose a conversion: the int 3
  // would read as 3.0f instead of -1.0f, and the string "7" below would read as 7 instead of -1.
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("f", "d"), "d");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("retyped", -1), -1);
  EXPECT_EQ(store.GetString("retyped"), "one");
  EXPECT_TRUE(store.HasKey("i"));
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(SettingsStoreTest, DeletesReachTheFile) {
  {
    SettingsStore store(path_);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("b");
    // Deleting an absent key is harmless: the save below must still succeed.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("b"));
    // Deleted and set again before the save: the new value wins.
    store.DeleteKey("c");
    store.SetInt("c", 30);
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(path_);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 30);

    // The wipe is followed by new values before the save, so the order has to survive into the
    // file. If the save applied the wipe last, "after" and the new value 11 for "a" would be gone
    // on reopening.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.IsDirty());
    store.SetInt("after", 9);
    store.SetInt("a", 11);
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(path_);
    EXPECT_EQ(store.GetInt("after"), 9);
    EXPECT_EQ(store.GetInt("a"), 11);
    EXPECT_FALSE(store.HasKey("c"));
    // A wipe with nothing set after it must reach the file as well.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(path_);
  EXPECT_FALSE(store.HasKey("after"));
  EXPECT_FALSE(store.HasKey("a"));
}

TEST_F(SettingsStoreTest, OnlySavedChangesAreOnDisk) {
  SettingsStore writer(path_);
  writer.SetInt("Coins", 100);
  writer.SetInt("FirstRun", 1);
  ASSERT_TRUE(writer.Save());

  writer.SetInt("Coins", 250);
  writer.SetInt("SelectedCarNo", 3);
  writer.DeleteKey("FirstRun");
  EXPECT_TRUE(writer.IsDirty());
  {
    // Opened while the writer is still alive with unsaved changes. It must see the last save: 100
    // rather than 250, "FirstRun" still present and no "SelectedCarNo".
    SettingsStore reader(path_);
    EXPECT_EQ(reader.GetInt("Coins"), 100);
    EXPECT_TRUE(reader.HasKey("FirstRun"));
    EXPECT_FALSE(reader.HasKey("SelectedCarNo"));
  }
  ASSERT_TRUE(writer.Save());
  EXPECT_FALSE(writer.IsDirty());
  SettingsStore reader(path_);
  EXPECT_EQ(reader.GetInt("Coins"), 250);
  EXPECT_FALSE(reader.HasKey("FirstRun"));
  EXPECT_EQ(reader.GetInt("SelectedCarNo"), 3);
}

TEST_F(SettingsStoreTest, SettingTheStoredValueAgainIsNotAChange) {
  SettingsStore store(path_);
  store.SetInt("Coins", 10);
  store.SetFloat("vol", 0.5f);
  ASSERT_TRUE(store.Save());
  // Both values equal the saved ones, so the store stays clean. 0.5f and 0.25f are exact in
  // binary, which keeps rounding out of the comparison.
  store.SetInt("Coins", 10);
  store.SetFloat("vol", 0.5f);
  EXPECT_FALSE(store.IsDirty());
  store.SetFloat("vol", 0.25f);
  EXPECT_TRUE(store.IsDirty());
}

// Save is not called here, so leaving the scope has to write the values.
TEST_F(SettingsStoreTest, TheDestructorSavesPendingChanges) {
  {
    SettingsStore store(path_);
    store.SetString("slot", "car-2");
    store.SetInt("Coins", 40);
  }
  SettingsStore store(path_);
  EXPECT_EQ(store.GetString("slot"), "car-2");
  EXPECT_EQ(store.GetInt("Coins"), 40);
}

TEST_F(SettingsStoreTest, KeysAndValuesAreNeverReadAsSql) {
  const std::vector<std::string> keys = {
      "'; DROP TABLE settings; --",
      "\"quoted\"",
      "Robert'); DELETE FROM settings; --",
      "?1",
      "%_*",
      "",
      "ключ 🚗",
      "with\0nul"s,
      "with",  // must stay apart from the key above that starts the same
  };
  {
    SettingsStore store(path_);
    store.SetInt("keep", 1);
    // Each key gets its own number, which exposes keys that run together. If keys were cut at a
    // NUL byte, "with\0nul" (107) and "with" (108) would share a row, and the first would read
    // back as 108.
    for (size_t i = 0; i < keys.size(); ++i) {
      store.SetInt(keys[i], static_cast<int>(i) + 100);
      store.SetString(keys[i] + "/s", "x'); DROP TABLE settings; --" + keys[i]);
    }
    ASSERT_TRUE(store.Save());
    // This is the first key plus "/s". It contains a quote and a statement of its own, so the
    // delete path is tested with hostile text as well as the insert path.
    store.DeleteKey("'; DROP TABLE settings; --/s");
    ASSERT_TRUE(store.Save());
  }
  LogCapture cap;
  SettingsStore store(path_);
  EXPECT_EQ(store.GetInt("keep"), 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << i;
    // The string of key 0 was deleted above; its absence is checked after the loop.
    if (i != 0) {
      EXPECT_EQ(store.GetString(keys[i] + "/s"), "x'); DROP TABLE settings; --" + keys[i]) << i;
    }
  }
  EXPECT_FALSE(store.HasKey("'; DROP TABLE settings; --/s"));
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(SettingsStoreTest, TheFileCarriesOurIdVersionAndTypedValues) {
  {
    SettingsStore store(path_);
    store.SetInt("i", 5);
    store.SetFloat("f", 0.5f);
    store.SetString("s", "text");
  }
  // The store is closed first, and its destructor writes the rows. The raw connection then sees
  // the file without going through the store's own reading code.
  RawDb raw(path_);
  EXPECT_EQ(raw.Query("PRAGMA application_id"), std::to_string(SettingsStore::kApplicationId));
  EXPECT_EQ(raw.Query("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.Query("SELECT typeof(value) FROM settings WHERE key = 'i'"), "integer");
  EXPECT_EQ(raw.Query("SELECT typeof(value) FROM settings WHERE key = 'f'"), "real");
  EXPECT_EQ(raw.Query("SELECT value FROM settings WHERE key = 's'"), "text");
}

TEST_F(SettingsStoreTest, MissingFoldersAndEmptyFilesAreSimplyInitialised) {
  LogCapture cap;
  // None of the folders a, b and c exists, so the store has to create the whole chain before it
  // can create its file.
  path_ = (dir_ / "a" / "b" / "c" / "settings.db").string();
  {
    SettingsStore store(path_);
    EXPECT_EQ(store.path(), path_);
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_TRUE(fs::exists(path_));

  path_ = (dir_ / "settings.db").string();
  // A file of zero bytes counts as new and is filled in place. A file of one byte, in the next
  // test, counts as corrupt.
  WriteFile(path_, "");
  ExpectStoreWorks();
  EXPECT_TRUE(cap.lines().empty());
}

// Every kind of unusable file: moved aside with one warning that names both
// files, its bytes kept, and an empty working store in its place.
TEST_F(SettingsStoreTest, UnusableFilesAreMovedAsideAndReplaced) {
  std::string bigStore;
  {
    SettingsStore store(path_);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'v'));
    store.Save();
  }
  bigStore = ReadFile(path_);
  // 300 values of 300 bytes come to 90,000 bytes, above the 65,536 asked for here. The cases below
  // cut and splice at offsets up to 13,288, which this size puts well inside the file.
  ASSERT_GT(bigStore.size(), 16u * 4096u);

  // The fixed seed gives the same garbage on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string garbage(8192, '\0');
  for (char& c : garbage) c = static_cast<char>(rng());

  // Emptied again, the store keeps its pages on the free list. Damage there
  // is invisible to reading the values, but the next saves would build on it.
  {
    SettingsStore store(path_);
    store.DeleteAll();
    store.SetInt("one", 1);
    store.Save();
  }
  std::string badFreeList = ReadFile(path_);
  // The cast to an unsigned byte comes before any shift. Where char is signed, a byte such as 0x80
  // would otherwise turn negative and spoil the number put together from it.
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(badFreeList[at]); };
  // Both numbers sit in the database header with the high byte first: the page number of the first
  // free-list trunk page at offset 32 and the page size at offset 16. Page size bytes 0x10 and
  // 0x00 give 16 << 8 | 0 = 4096.
  const uint32_t trunk = byte(32) << 24 | byte(33) << 16 | byte(34) << 8 | byte(35);
  const size_t pageSize = byte(16) << 8 | byte(17);
  // Zero would mean an empty free list with nothing to damage, and page 1 holds the file header,
  // whose loss would be a different case.
  ASSERT_GT(trunk, 1u);
  ASSERT_LE(trunk * pageSize, badFreeList.size());
  // Pages count from 1, so page 5 of 4096 bytes starts at byte 16384. The replacement is exactly
  // one page long, which leaves the file size and the other pages as they were.
  badFreeList.replace((trunk - 1) * pageSize, pageSize, garbage.substr(0, pageSize));

  struct Case {
    const char* name;
    std::string bytes;
    const char* tag;
  };
  // The damaged-pages case keeps the first 4096 bytes and overwrites the next 8192 without
  // changing the length. Its header and size therefore look healthy, and the damage shows only to
  // a store that looks further into the file.
  const std::vector<Case> cases = {
      {"random bytes", garbage, "corrupt"},
      {"a text file", "Coins=100\nFirstRun=1\n", "corrupt"},
      {"one byte", "x", "corrupt"},
      {"a store cut in half", bigStore.substr(0, bigStore.size() / 2), "corrupt"},
      {"a store cut mid-page", bigStore.substr(0, 3 * 4096 + 1000), "corrupt"},
      {"only the header", bigStore.substr(0, 100), "corrupt"},
      {"a store with damaged pages", bigStore.substr(0, 4096) + garbage + bigStore.substr(4096 + garbage.size()),
       "corrupt"},
      {"a store with a damaged free list", badFreeList, "corrupt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies set aside by the previous case must go, or the count of exactly one below would fail.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    WriteFile(path_, c.bytes);
    {
      LogCapture cap;
      SettingsStore store(path_);
      const auto aside = SetAside(c.tag);
      // Fatal on purpose: the checks below index aside[0].
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
      EXPECT_EQ(cap.Count(LogLevel::Error), 0);
      // The trailing space matters. The copy's name begins with the store's path followed by a
      // dot, so the path alone would also match a warning that names just the copy.
      EXPECT_TRUE(cap.Contains(LogLevel::Warning, path_ + " "));
      EXPECT_TRUE(cap.Contains(LogLevel::Warning, aside[0]));
      EXPECT_EQ(ReadFile(aside[0]), c.bytes);
      EXPECT_TRUE(store.IsPersistent());
      // "key1" exists in the cases cut from the big store, so its absence shows that the
      // replacement starts empty and does not salvage old values.
      EXPECT_FALSE(store.HasKey("key1"));
      store.SetInt("fresh", 1);
      EXPECT_TRUE(store.Save());
    }
    SettingsStore store(path_);
    EXPECT_EQ(store.GetInt("fresh"), 1);
  }
}

// A folder or a pipe given as the store is somebody else's: refused, left
// exactly as it is, and the game plays on in memory.
TEST_F(SettingsStoreTest, PathsThatAreNotPlainFilesAreRefusedUntouched) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    const char* said;
  };
  const Case cases[] = {
      {"a folder with files",
       [](const std::string& p) {
         fs::create_directories(p);
         WriteFile(fs::path(p) / "inside.txt", "mine");
       },
       "a folder"},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    c.make(path_);
    // The type is read without opening the path; opening a named pipe with nobody at the other end
    // can block.
    const fs::file_type before = fs::symlink_status(path_).type();
    LogCapture cap;
    {
      SettingsStore store(path_);
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_TRUE(cap.Contains(LogLevel::Error, path_ + " is " + c.said));
      EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
      store.SetInt("Coins", 3);
      EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(SetAside("corrupt").empty());
    EXPECT_EQ(fs::symlink_status(path_).type(), before);
    // Only the folder has contents to compare. Reading the pipe here would wait for a writer that
    // never comes.
    if (before == fs::file_type::directory) {
      EXPECT_EQ(ReadFile(fs::path(path_) / "inside.txt"), "mine");
    }
  }
}

TEST_F(SettingsStoreTest, ForeignDatabasesAreMovedAsideUntouched) {
  struct Case {
    const char* name;
    const char* tag;
    std::string sql;
  };
  // The table has the shape the store accepts, so in the cases that use it the id or the version
  // alone is what makes the file unusable. The "Coins" row gives the later HasKey check something
  // that could wrongly be taken over.
  const std::string ourTable =
      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO settings VALUES('Coins', 1, 5);";
  // The tag depends on whose file it seems to be. Another id, tables without an id, or a version
  // above the current 1 give "foreign"; our id with a missing table, a wrong shape or version 0
  // gives "corrupt".
  const std::vector<Case> cases = {
      {"another application id", "foreign", "PRAGMA application_id=1234;" + ourTable},
      {"no application id but tables", "foreign", "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x');"},
      {"a newer schema version", "foreign",
       "PRAGMA application_id=" + std::to_string(SettingsStore::kApplicationId) +
           "; PRAGMA user_version=2;" + ourTable},
      {"our id without the table", "corrupt",
       "PRAGMA application_id=" + std::to_string(SettingsStore::kApplicationId) +
           "; PRAGMA user_version=1; CREATE TABLE other(x);"},
      {"our id, a table of another shape", "corrupt",
       "PRAGMA application_id=" + std::to_string(SettingsStore::kApplicationId) +
           "; PRAGMA user_version=1; CREATE TABLE settings(k TEXT, v);"},
      {"our id, schema version 0", "corrupt",
       "PRAGMA application_id=" + std::to_string(SettingsStore::kApplicationId) + ";" + ourTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    {
      // The raw connection closes before the bytes are read, so the snapshot is complete and no
      // lock is held when the store opens.
      RawDb raw(path_);
      raw.Exec(c.sql);
    }
    const std::string before = ReadFile(path_);
    {
      LogCapture cap;
      SettingsStore store(path_);
      const auto aside = SetAside(c.tag);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
      EXPECT_TRUE(cap.Contains(LogLevel::Warning, path_ + " "));
      EXPECT_TRUE(cap.Contains(LogLevel::Warning, aside[0]));
      EXPECT_EQ(ReadFile(aside[0]), before);
      EXPECT_FALSE(store.HasKey("Coins"));
    }
    // The store above is closed by now and left no "probe" key, as this helper requires. It shows
    // that the replacement opens silently the second time.
    ExpectStoreWorks();
  }
}

TEST_F(SettingsStoreTest, RepeatedFailuresNeverOverwriteAnEarlierCopy) {
  std::vector<std::string> contents;
  for (int i = 0; i < 3; ++i) {
    contents.push_back("garbage number " + std::to_string(i) + std::string(600, '#'));
    // Overwrites the fresh store that the previous round left in place, so each round starts from
    // damage again.
    WriteFile(path_, contents.back());
    LogCapture cap;
    SettingsStore store(path_);
  }
  const auto aside = SetAside("corrupt");
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> found;
  for (const auto& p : aside) found.push_back(ReadFile(p));
  // Directory order is unspecified. The expected strings are already ascending, as they first
  // differ in the digits 0, 1 and 2, so sorting what was found makes the lists comparable.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, contents);
}

// A locked file says nothing about its health: it must be left alone, and
// the game runs on in memory.
TEST_F(SettingsStoreTest, ALockedFileIsLeftAloneAndTheStoreRunsInMemory) {
  {
    SettingsStore store(path_);
    store.SetInt("Coins", 77);
  }
  {
    RawDb holder(path_);
    // An exclusive transaction in rollback-journal mode shuts out readers as well as writers, so
    // the store cannot even load its values. The inserted row is never committed.
    holder.Exec("BEGIN EXCLUSIVE; INSERT INTO settings VALUES('lock', 1, 1);");
    LogCapture cap;
    {
      SettingsStore store(path_);
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
      EXPECT_TRUE(cap.Contains(LogLevel::Error, path_));
      EXPECT_TRUE(SetAside("corrupt").empty());
      EXPECT_TRUE(SetAside("foreign").empty());
      store.SetInt("Coins", 5);
      EXPECT_EQ(store.GetInt("Coins"), 5);
      EXPECT_FALSE(store.Save());
      EXPECT_TRUE(store.IsDirty());
      // Cleared so that the check after the scope sees only what the destructor logs about the
      // dropped changes.
      cap.Clear();
    }
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "lost"));
    holder.Exec("ROLLBACK");
  }
  SettingsStore store(path_);
  // 77 and not 5: the value set during the locked session stayed in memory.
  EXPECT_EQ(store.GetInt("Coins"), 77);
}

// Unlike the fallbacks to memory elsewhere in these tests, this one logs nothing, not even when
// the store is destroyed with an unsaved change. Save still reports false.
TEST_F(SettingsStoreTest, AnEmptyPathIsAStoreInMemoryOnPurpose) {
  LogCapture cap;
  {
    SettingsStore store("");
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("Coins", 3);
    EXPECT_EQ(store.GetInt("Coins"), 3);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(SettingsStoreTest, APathThatCannotHoldAFileFallsBackToMemory) {
  WriteFile(dir_ / "plain-file", "not a folder");
  {
    // The parent of this path is an ordinary file, so no folder can be created there.
    const std::string path = (dir_ / "plain-file" / "settings.db").string();
    LogCapture cap;
    {
      SettingsStore store(path);
      EXPECT_FALSE(store.IsPersistent());
      // Counted before Save and the destructor run, so the single error comes from opening.
      EXPECT_EQ(cap.Count(LogLevel::Error), 1);
      EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
      store.SetInt("Coins", 3);
      EXPECT_EQ(store.GetInt("Coins"), 3);
      EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "lost"));
  }
  EXPECT_EQ(ReadFile(dir_ / "plain-file"), "not a folder");
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsItsChangesForTheNextSave) {
  SettingsStore store(path_);
  store.SetInt("Coins", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("Coins", 2);
  // The pending state is now a wipe plus one new key. A failed save has to keep both parts, or the
  // retry would leave the old "Coins" behind.
  store.DeleteAll();
  store.SetInt("Mode3", 1);
  {
    RawDb holder(path_);
    // Takes the write lock but still lets others read, so the save fails on a healthy file that
    // the store already has open.
    holder.Exec("BEGIN IMMEDIATE");
    LogCapture cap;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, path_));
    holder.Exec("ROLLBACK");
  }
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.IsDirty());
  SettingsStore reader(path_);
  // The missing "Coins" shows that the wipe outlived the failed save; "Mode3" below shows the same
  // for the new value.
  EXPECT_FALSE(reader.HasKey("Coins"));
  EXPECT_EQ(reader.GetInt("Mode3"), 1);
}

// ---- I/O faults: a wrapper round the system's file layer -------------------
//
// Installed as SQLite's default for one test, it fails opens or reads on
// demand the way a failing disk (EIO) or a file the user may not read does.
struct FaultyFile {
  // Must stay the first member: SQLite passes a pointer to this base, and the callbacks cast it
  // back to the whole struct.
  sqlite3_file base;
  sqlite3_file* real;
};
struct Faults {
  bool failOpen = false;
  int failReads = 0;  // the next N reads fail; -1: every read
  int failedReads = 0;
};
// SQLite calls plain function pointers that can capture nothing, so the fault settings and the
// real layer are shared through globals. Hence one FaultyDisk at a time.
Faults g_faults;
sqlite3_vfs* g_realVfs = nullptr;
sqlite3_io_methods g_faultyMethods;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }

// Opens the file through the real layer and places the wrapper in front of it. The memory comes
// from SQLite and holds the FaultyFile first, then the real layer's own file object.
int FaultyOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultyFile*>(file);
  // SQLite calls xClose after a failed open if this pointer is set. Null tells it that there is
  // nothing to close on the failure paths below.
  f->base.pMethods = nullptr;
  if (g_faults.failOpen) return SQLITE_CANTOPEN;
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  // The real layer gets its own sqlite3_vfs, not the wrapper that SQLite called.
  const int rc = g_realVfs->xOpen(g_realVfs, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // The real layer may have set its methods although it failed, and then expects a close. SQLite
    // will not do it, because the wrapper's own methods stay null.
    if (f->real->pMethods != nullptr) f->real->pMethods->xClose(f->real);
    return rc;
  }
  f->base.pMethods = &g_faultyMethods;
  return SQLITE_OK;
}

// While an object of this class lives, newly opened SQLite connections go through the wrapper by
// default. SQLite keeps a pointer to vfs_, so connections must be closed before the object goes;
// the test declares it ahead of its stores for that reason.
class FaultyDisk {
public:
  FaultyDisk() {
    g_faults = Faults{};
    // Looked up before the wrapper is registered. Afterwards the default would be the wrapper
    // itself, and FaultyOpen would call itself without end.
    g_realVfs = sqlite3_vfs_find(nullptr);
    // Copying keeps the real layer's other functions and private data, so deleting files, checking
    // for them and resolving paths work as usual.
    vfs_ = *g_realVfs;
    vfs_.zName = "faulty-disk";
    // SQLite allocates this many bytes for each open file, so the size has to cover the wrapper
    // and the real file object behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_realVfs->szOsFile;
    vfs_.xOpen = FaultyOpen;
    g_faultyMethods = sqlite3_io_methods{};
    g_faultyMethods.iVersion = 1;  // no shared memory: the store never uses WAL
    g_faultyMethods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    // A positive count runs down to 0: with 1, the first read fails and the second goes through.
    // With -1 the counter is never changed, so reads keep failing until the test resets it.
    g_faultyMethods.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
      if (g_faults.failReads != 0) {
        if (g_faults.failReads > 0) --g_faults.failReads;
        ++g_faults.failedReads;
        return SQLITE_IOERR_READ;
      }
      return Real(f)->pMethods->xRead(Real(f), buf, n, at);
    };
    // From here on calls are passed through unchanged. Each hands over Real(f) and not f, since
    // the real layer casts the pointer to its own type.
    g_faultyMethods.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
      return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
    };
    g_faultyMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return Real(f)->pMethods->xTruncate(Real(f), size);
    };
    g_faultyMethods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    g_faultyMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    g_faultyMethods.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
    g_faultyMethods.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
    g_faultyMethods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    g_faultyMethods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    g_faultyMethods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    g_faultyMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    // The 1 makes this the default layer, so the store picks it up without being told.
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
  }
  ~FaultyDisk() { sqlite3_vfs_unregister(&vfs_); }
  Faults& faults() { return g_faults; }

private:
  sqlite3_vfs vfs_;
};

// A read the disk refuses, or a file that cannot be opened, says nothing
// about the file: it stays where it is, untouched, the session runs on
// what could be read, and saving tries again once the disk answers.
TEST_F(SettingsStoreTest, IoErrorsKeepTheFileAndSavingTriesAgain) {
  {
    SettingsStore store(path_);
    store.SetInt("Coins", 4200);
    store.SetInt("best_meters", 9000);
  }
  // ReadFile uses a stream and not SQLite, so the faults set below do not affect it.
  const std::string before = ReadFile(path_);
  FaultyDisk disk;

  // Nothing can be read (every read fails, or the file cannot be opened, as
  // for a file the user may not read): nothing may be written either.
  for (const bool opens : {false, true}) {
    SCOPED_TRACE(opens ? "opens fail" : "reads fail");
    disk.faults().failReads = opens ? 0 : -1;
    disk.faults().failOpen = opens;
    LogCapture cap;
    {
      SettingsStore store(path_);
      if (!opens) {
        // Shows that the injected fault was really hit. When opens fail, no read takes place and
        // the counter stays at 0.
        EXPECT_GT(disk.faults().failedReads, 0);
      }
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
      EXPECT_TRUE(cap.Contains(LogLevel::Error, path_ + ": cannot open it"));
      EXPECT_TRUE(cap.Contains(LogLevel::Error, "the file is kept as it is"));
      EXPECT_TRUE(cap.Contains(LogLevel::Error, "nothing will be saved"));
      store.SetInt("Coins", 1000);  // a default, since nothing was read
      // The disk is healthy again before the save, and the save must still refuse. The store never
      // saw the file's values, so writing 1000 would replace the real 4200. The reset also returns
      // failedReads to 0 for the next round.
      disk.faults() = Faults{};
      EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(SetAside("corrupt").empty());
    EXPECT_EQ(ReadFile(path_), before);
  }

  // One refused read: the store's connection gives up, a second look reads
  // the values, and the session plays on that copy. Saving fails while the
  // disk is down and goes through, on top of the file, once it answers.
  disk.faults().failReads = 1;
  {
    LogCapture cap;
    SettingsStore store(path_);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Coins"), 4200);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "in-memory copy of its 2 value(s)"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "saving will be tried again"));
    store.SetInt("Coins", 4300);
    // The single read fault is used up by now, so a new fault is needed to make this save fail.
    disk.faults().failOpen = true;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    disk.faults().failOpen = false;
    EXPECT_TRUE(store.Save());
    // One successful save ends the fallback: the store counts as persistent again and has no
    // reason left to report.
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.unsavedReason().empty());
  }
  EXPECT_TRUE(SetAside("corrupt").empty());
  SettingsStore reader(path_);
  EXPECT_EQ(reader.GetInt("Coins"), 4300);
  // Not touched during the session, so its survival shows that the retried save did not drop the
  // other values.
  EXPECT_EQ(reader.GetInt("best_meters"), 9000);
}

// One game process at a time: a second one is told who holds the store,
// reads its values and writes nothing, so neither loses progress.
TEST_F(SettingsStoreTest, ASecondProcessReadsTheStoreButNeverWritesIt) {
  {
    SettingsStore store(path_);
    store.SetInt("Coins", 500);
  }
  // "ready" carries the child's signal that it has saved; "done" carries the parent's permission
  // to go on. Between the two the child sits in read with its store open, which is when the parent
  // tries to open a second one.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  // The store above is closed before the fork, so the child does not inherit an open SQLite
  // connection.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Has the kernel kill the child when its parent dies, so that it cannot linger and hold the
    // store.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    SettingsStore store(path_);
    store.SetInt("Coins", store.GetInt("Coins") + 100);  // the first copy wins 100
    const bool saved = store.Save();
    char c = saved ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(4);
    if (read(done[0], &c, 1) != 1) _exit(4);
    store.SetInt("Coins", store.GetInt("Coins") + 1);
    // _exit skips destructors and the test framework's own exit work, so what is in the file comes
    // from the two Save calls. Status 4 means that a pipe failed, 5 that the second save did.
    _exit(store.Save() ? 0 : 5);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  {
    LogCapture cap;
    {
      SettingsStore second(path_);
      EXPECT_FALSE(second.IsPersistent());
      EXPECT_EQ(second.GetInt("Coins"), 600);
      EXPECT_TRUE(cap.Contains(LogLevel::Error,
                               path_ + " is in use by another copy of the game (process " + std::to_string(child) + ")"));
      EXPECT_TRUE(cap.Contains(LogLevel::Error, "saves nothing"));
      second.SetInt("Coins", second.GetInt("Coins") + 50);  // this session's win is not kept
      EXPECT_FALSE(second.Save());
      // Leaves just the destructor's message for the check after the scope.
      cap.Clear();
    }
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "lost: " + path_ + " is in use"));
  }
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Status 0 also says that the child's second save succeeded after another process had opened the
  // file.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  // The first copy's progress is all there; the store is free again.
  ExpectStoreWorks();
  SettingsStore store(path_);
  // 500 + 100 + 1 = 601. The 50 from the second copy must not appear.
  EXPECT_EQ(store.GetInt("Coins"), 601);
}

// ---- The kill test ---------------------------------------------------------
//
// A child process saves step after step; the parent SIGKILLs it at varying
// moments (often right after it announced a save, so mid-commit), then opens
// the file and demands exactly the state after some step between the last
// announced-as-done and the last started one. Each step touches several keys,
// deletes one, and every 50th step wipes the store, so a save that is not one
// transaction shows up as keys that disagree.

struct KillMessage {
  int32_t committed;  // 0: about to save step `step`; 1: that save committed
  // Two 4-byte integers make 8 bytes, far below the size up to which pipe writes are atomic, so a
  // kill cannot leave half a message behind.
  int32_t step;
};

// Works on the real store and on ModelStore, so expected and actual state come from the same code.
// The result must depend on the step numbers alone. For example, step 3 writes 200 + 1191 = 1391
// bytes of 'd' under "bulk".
template <class Store>
void ApplyStep(Store& s, int i) {
  // The wipe comes first, so the step's own values survive it.
  if (i % 50 == 0) s.DeleteAll();
  s.SetInt("n", i);
  s.SetInt("twice", 2 * i);
  s.SetFloat("half", static_cast<float>(i) * 0.5f);
  s.SetString("label", "step " + std::to_string(i));
  // Big enough to span pages, so a commit writes several of them.
  s.SetString("bulk", std::string(200 + (i * 397) % 9000, static_cast<char>('a' + i % 26)));
  // "odd" exists exactly after odd steps, so its presence has to agree with the parity of "n".
  if (i % 2 == 1) {
    s.SetInt("odd", i);
  } else {
    s.DeleteKey("odd");
  }
  // Seven keys take turns, so recent steps stay visible: after step 10, "k3" holds 10 and "k2"
  // holds 9.
  s.SetInt("k" + std::to_string(i % 7), i);
}

// What the store must hold after steps 1..n.
struct ModelStore {
  std::map<std::string, std::variant<int, float, std::string>> values;
  void SetInt(const std::string& k, int v) { values[k] = v; }
  void SetFloat(const std::string& k, float v) { values[k] = v; }
  void SetString(const std::string& k, const std::string& v) { values[k] = v; }
  void DeleteKey(const std::string& k) { values.erase(k); }
  void DeleteAll() { values.clear(); }
};

// Has to name each key that ApplyStep writes, including one "k" key for each remainder of 7; a key
// left out would go unchecked.
std::vector<std::string> StepKeys() {
  std::vector<std::string> keys = {"n", "twice", "half", "label", "bulk", "odd"};
  for (int j = 0; j < 7; ++j) keys.push_back("k" + std::to_string(j));
  return keys;
}

// Replays from step 1 because the writer of each round carries on where the file left off, so the
// file reflects the steps of earlier rounds too.
void ExpectStateAfterStep(const SettingsStore& store, int n) {
  ModelStore model;
  for (int i = 1; i <= n; ++i) ApplyStep(model, i);
  for (const std::string& key : StepKeys()) {
    auto it = model.values.find(key);
    ASSERT_EQ(store.HasKey(key), it != model.values.end()) << key << " after step " << n;
    if (it == model.values.end()) continue;
    const auto& v = it->second;
    if (const int* i = std::get_if<int>(&v)) {
      EXPECT_EQ(store.GetInt(key, INT_MIN), *i) << key;
    } else if (const float* f = std::get_if<float>(&v)) {
      EXPECT_EQ(store.GetFloat(key, -1.0f), *f) << key;
    } else {
      EXPECT_EQ(store.GetString(key, "?"), std::get<std::string>(v)) << key;
    }
  }
}

[[noreturn]] void RunWriter(const std::string& path, int out) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  SettingsStore store(path);
  if (!store.IsPersistent()) _exit(3);
  // Resumes after the step found in the file, or at 1 in a new one. The numbering therefore runs
  // on without a gap across kills.
  for (int i = store.GetInt("n", 0) + 1;; ++i) {
    ApplyStep(store, i);
    // Announced before the save and confirmed after it, so the parent can bracket the state in the
    // file: at least the last confirmed step, at most the last announced one.
    KillMessage m{0, i};
    if (write(out, &m, sizeof m) != sizeof m) _exit(4);
    if (!store.Save()) _exit(5);
    m.committed = 1;
    if (write(out, &m, sizeof m) != sizeof m) _exit(4);
  }
}

TEST_F(SettingsStoreTest, KilledWriterLosesNoCompletedSave) {
  // The seed fixes the drawn counts and fractions, but the exact moment of each kill still depends
  // on timing.
  std::mt19937 rng(20240611);
  int lastN = 0;
  int killsWithHotJournal = 0;
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(path_, fds[1]);
    }
    // The parent must give up its copy of the write end. Otherwise the draining loop below would
    // never see end of file and would block after the child is dead.
    close(fds[1]);

    // Kill after a random number of messages. An odd count ends on "about
    // to save"; the kill then waits a random part of the longest save seen
    // so far, so that it lands somewhere inside the commit.
    using Clock = std::chrono::steady_clock;
    // Messages alternate, announcement first: 7 stops at the announcement of the round's fourth
    // step, 8 at its confirmation. The minimum of 6 guarantees three confirmed saves, which the
    // progress check below relies on.
    const int killAfter = std::uniform_int_distribution<int>(6, 120)(rng);
    const double savePart = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    // Both start from the state the previous round left, since the new writer continues at lastN +
    // 1.
    int lastStarted = lastN, lastDone = lastN;
    Clock::time_point startedAt{};
    Clock::duration longestSave{};
    bool childStalled = false;
    auto take = [&](const KillMessage& m) {
      if (m.committed != 0) {
        lastDone = m.step;
        longestSave = std::max(longestSave, Clock::now() - startedAt);
      } else {
        lastStarted = m.step;
        startedAt = Clock::now();
      }
    };
    for (int got = 0; got < killAfter;) {
      pollfd p{fds[0], POLLIN, 0};
      // Only a hang guard: a healthy writer sends far faster than this.
      if (poll(&p, 1, 10000) <= 0) {
        childStalled = true;
        break;
      }
      KillMessage m{};
      if (read(fds[0], &m, sizeof m) != sizeof m) {
        childStalled = true;
        break;
      }
      take(m);
      ++got;
    }
    if (lastStarted > lastDone) {
      // Measured from the announcement and not from now, so time already spent is not added. With
      // a longest save of 8 ms and a fraction of 0.25, the kill comes 2 ms after the announcement
      // arrived.
      std::this_thread::sleep_until(startedAt + std::chrono::duration_cast<Clock::duration>(longestSave * savePart));
    }
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped its end of the pipe is closed, so the loop below drains what is
    // buffered and then stops.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Whatever it managed to report before dying counts too.
    for (KillMessage m{}; read(fds[0], &m, sizeof m) == sizeof m;) take(m);
    close(fds[0]);
    // Checked after the kill and the wait, so a stalled child is not left running and its status
    // can be reported.
    ASSERT_FALSE(childStalled) << "writer exited with status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_GT(lastDone, lastN);

    // Looked for before the store opens the file, because opening can roll the journal back and
    // remove it.
    if (fs::exists(path_ + "-journal")) ++killsWithHotJournal;

    LogCapture cap;
    SettingsStore store(path_);
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front().text;
    EXPECT_TRUE(SetAside("corrupt").empty());
    const int n = store.GetInt("n", -1);
    // If step 4 was announced and step 3 confirmed, both 3 and 4 are right: the kill may fall
    // before or after the commit. Less means a lost save, more a step that was never announced.
    EXPECT_GE(n, lastDone);
    EXPECT_LE(n, lastStarted);
    ExpectStateAfterStep(store, n);
    // Taken from the file and not from lastDone, since a save may have committed before its
    // confirmation was sent.
    lastN = n;
  }
  // Reported but not asserted, because how many kills land inside a commit depends on the
  // machine's timing.
  RecordProperty("kills_with_hot_journal", killsWithHotJournal);
  std::printf("kills that left a hot journal: %d of %d\n", killsWithHotJournal, kRounds);
}

}  // namespace
}  // namespace engine
