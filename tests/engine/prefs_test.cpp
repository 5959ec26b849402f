#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/FilePreferenceBackend.h"
#include "engine/io/MemoryPreferenceBackend.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Preferences.h"

namespace fs = std::filesystem;

using Table = std::map<std::string, std::string>;

namespace engine {
namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// The file as a plain JSON object of strings, read independently of the backend.
Table FileTable(const fs::path& path) { return nlohmann::json::parse(ReadFile(path)).get<Table>(); }

int ErrorCount() {
  int n = 0;
  for (const LogLine& line : Log::Lines()) n += line.level == LogLevel::Error;
  return n;
}

std::string LastError() {
  for (auto it = Log::Lines().rbegin(); it != Log::Lines().rend(); ++it)
    if (it->level == LogLevel::Error) return it->text;
  return "";
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmaric-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
    Log::Clear();
    Log::SetEcho(true);
  }
  fs::path root_;
};

using FilePreferences = TempFolder;

TEST_F(FilePreferences, RoundTripsThroughTheFileAcrossStores) {
  // A folder that does not exist yet, as on a first run.
  fs::path folder = root_ / "user" / "velmaric";
  std::string record = "{\"stage\":3,\"scores\":[";
  for (int i = 0; i < 20000; ++i) record += std::to_string(i * 7919) + ",";
  record += "0],\"name\":\"\\\"quoted\\\"\"}";
  const Table values = {
      {"save", record},
      {"language", "ja"},
      {"имя", "Пилот"},
      {"名前", "パイロット 🚀"},
      {"controls\n\"odd\" key\\", "tab\there\r\nline two"},
      {"nul", std::string("a\0b", 3)},
      {"empty", ""},
      {"", "value under the empty key"},
  };

  {
    FilePreferenceBackend backend(folder.string());
    PreferenceStore store(backend);
    EXPECT_EQ(store.GetString("save", "none"), "none");
    for (const auto& [key, value] : values) store.SetString(key, value);
    ASSERT_TRUE(store.Save());
  }
  // A missing file is a first run, not an error.
  EXPECT_EQ(ErrorCount(), 0);
  // Only the save itself: the temporary file went away with the rename.
  EXPECT_EQ(Entries(folder), std::set<std::string>{"prefs.json"});
  EXPECT_EQ(FileTable(folder / "prefs.json"), values);

  FilePreferenceBackend backend(folder.string());
  PreferenceStore store(backend);
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetString(key, "missing"), value) << key;
  }
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FilePreferences, InvalidUtf8IsSavedReplacedInsteadOfFailing) {
  FilePreferenceBackend backend(root_.string());
  {
    PreferenceStore store(backend);
    store.SetString("name", "ab\xff");
    store.SetString("k\xc3", "v");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reread(backend);
  EXPECT_EQ(reread.GetString("name"), "ab\xef\xbf\xbd");
  EXPECT_EQ(reread.GetString("k\xef\xbf\xbd"), "v");
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FilePreferences, DeletionsReachTheFileOnlyOnSave) {
  FilePreferenceBackend backend(root_.string());
  {
    PreferenceStore store(backend);
    store.SetString("a", "1");
    store.SetString("b", "2");
    store.SetString("c", "3");
    ASSERT_TRUE(store.Save());
    store.DeleteKey("b");
    EXPECT_EQ(FileTable(backend.path()).size(), 3u);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(FileTable(backend.path()), (Table{{"a", "1"}, {"c", "3"}}));

  // A fresh store that never read the file must still write the empty table, not the old one.
  PreferenceStore store(backend);
  store.DeleteAll();
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(FileTable(backend.path()).empty());
  PreferenceStore reread(backend);
  EXPECT_FALSE(reread.HasKey("a"));
}

TEST_F(FilePreferences, FailedWriteMidFileKeepsTheOldSave) {
  FilePreferenceBackend backend(root_.string());
  PreferenceStore store(backend);
  store.SetString("save", "old");
  ASSERT_TRUE(store.Save());
  const std::string before = ReadFile(backend.path());

  // A file size limit makes the write fail part way through, like a full disk.
  store.SetString("save", std::string(100000, 'x'));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved1 = store.Save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved1);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(LastError().find(backend.path()), std::string::npos) << LastError();
  EXPECT_EQ(ReadFile(backend.path()), before);
  EXPECT_EQ(Entries(root_), std::set<std::string>{"prefs.json"});

  // The value was kept in memory, so once the disk has room a retry writes it.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileTable(backend.path()).at("save").size(), 100000u);
}

TEST_F(FilePreferences, UnwritableLocationsFailWithOneError) {
  struct Case {
    const char* name;
    fs::path folder;
  };
  fs::path blocked = root_ / "blocked";
  fs::create_directories(blocked / "prefs.json");  // a folder where the file should go
  WriteFile(root_ / "plain-file", "not a folder");
  const Case cases[] = {
      {"target is a folder", blocked},
      {"folder under a regular file", root_ / "plain-file" / "velmaric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilePreferenceBackend backend(c.folder.string());
    PreferenceStore store(backend);
    store.SetString("save", "progress");
    // Reading from there has already complained once; only the write is counted here.
    Log::Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_NE(LastError().find(backend.path()), std::string::npos) << LastError();
    EXPECT_EQ(store.GetString("save"), "progress");
  }
  EXPECT_EQ(Entries(blocked), std::set<std::string>{"prefs.json"});
  EXPECT_TRUE(fs::is_directory(blocked / "prefs.json"));
  EXPECT_EQ(ReadFile(root_ / "plain-file"), "not a folder");
}

struct DamagedCase {
  const char* name;
  std::string content;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public TempFolder, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsKeptAsideWithOneErrorBeforeAFreshSave) {
  fs::path path = root_ / "prefs.json";
  WriteFile(path, GetParam().content);
  FilePreferenceBackend backend(root_.string());
  {
    PreferenceStore store(backend);
    // Keys that precede the damage must not survive either: half a save is not a save.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("save", "fresh"), "fresh");
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(LastError().find(path.string()), std::string::npos) << LastError();
    EXPECT_NE(LastError().find("prefs.json.damaged-1"), std::string::npos) << LastError();
    EXPECT_EQ(LastError().find('\n'), std::string::npos) << LastError();
    EXPECT_TRUE(store.canSave());
    store.SetString("save", "new");
    ASSERT_TRUE(store.Save());
  }
  // The damaged file is still there, byte for byte, beside the new save.
  EXPECT_EQ(ReadFile(root_ / "prefs.json.damaged-1"), GetParam().content);
  EXPECT_EQ(FileTable(path), (Table{{"save", "new"}}));
  PreferenceStore reread(backend);
  EXPECT_EQ(reread.GetString("save"), "new");
  EXPECT_EQ(ErrorCount(), 1);
}

const DamagedCase kDamaged[] = {
    {"garbage", "\x89PNG\r\n\x1a\n not a save at all"},
    {"empty", ""},
    {"truncated", "{\"a\": \"1\", \"save\": \"{\\\"stage\\\":"},
    {"trailing", "{\"a\": \"1\"} {\"b\": \"2\"}"},
    {"array", "[\"a\", \"1\"]"},
    {"bare_string", "\"a\""},
    {"number_value", "{\"a\": \"1\", \"save\": 7}"},
    {"object_value", "{\"a\": \"1\", \"save\": {\"stage\": \"3\"}}"},
    {"null_value", "{\"a\": \"1\", \"save\": null}"},
    {"newline_in_key", "{\"a\": \"1\", \"bad\\nkey\": 5}"},
    {"invalid_utf8", "{\"a\": \"1\", \"save\": \"\xc3\x28\"}"},
};

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FilePreferences, AFileThatCannotBeReadIsNeverSavedOver) {
  // A folder where the save should be stands in for a file the player cannot read now (no
  // permission, a failing disk): it may be readable again tomorrow, so nothing replaces it.
  fs::create_directories(root_ / "prefs.json" / "inside");
  FilePreferenceBackend backend(root_.string());
  PreferenceStore store(backend);
  EXPECT_EQ(store.GetString("save", "fresh"), "fresh");
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(LastError().find(backend.path()), std::string::npos) << LastError();
  EXPECT_FALSE(store.canSave());
  store.SetString("save", "new");
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  // One line says why nothing is saved, not one per attempt.
  EXPECT_EQ(ErrorCount(), 2);
  EXPECT_TRUE(fs::is_directory(root_ / "prefs.json" / "inside"));
  EXPECT_EQ(Entries(root_), std::set<std::string>{"prefs.json"});
}

TEST_F(FilePreferences, NoFileOfTheWrongKindOrSizeIsRead) {
  // Each would hang the start (a FIFO), read for ever (/dev/zero) or be rewritten on every save.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"too large",
       [](const fs::path& p) {
         WriteFile(
             p, "{\"save\": \"" + std::string(FilePreferenceBackend::kMaxFileBytes, 'x') + "\"}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_);
    fs::create_directories(root_);
    Log::Clear();
    c.make(root_ / "prefs.json");
    FilePreferenceBackend backend(root_.string());
    PreferenceStore store(backend);
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(ErrorCount(), 1);
    store.SetString("save", "new");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FileTable(root_ / "prefs.json"), (Table{{"save", "new"}}));
    EXPECT_EQ(Entries(root_), (std::set<std::string>{"prefs.json", "prefs.json.damaged-1"}));
  }
}

TEST_F(FilePreferences, SetAsideSavesAreNeverOverwrittenAndOnlyTheNewestStay) {
  // Numbers go on from the highest one there, so an old damaged save is never replaced, and a
  // stray name that is not a number is left alone.
  WriteFile(root_ / "prefs.json.damaged-7", "seventh");
  WriteFile(root_ / "prefs.json.damaged-x", "not ours");
  for (int i = 0; i < 6; ++i) {
    WriteFile(root_ / "prefs.json", "damage " + std::to_string(i));
    FilePreferenceBackend backend(root_.string());
    PreferenceStore store(backend);
    EXPECT_FALSE(store.HasKey("save"));
  }
  std::set<std::string> expected = {"prefs.json.damaged-x"};
  for (int n = 9; n <= 13; ++n) expected.insert("prefs.json.damaged-" + std::to_string(n));
  EXPECT_EQ(Entries(root_), expected);
  EXPECT_EQ(ReadFile(root_ / "prefs.json.damaged-13"), "damage 5");
  EXPECT_EQ(ReadFile(root_ / "prefs.json.damaged-9"), "damage 1");
}

TEST_F(FilePreferences, TemporaryFilesOfAnInterruptedSaveGoAtTheNextStart) {
  WriteFile(root_ / "prefs.json", "{\"save\": \"kept\"}");
  WriteFile(root_ / "prefs.json.tmp.a1b2c3", "{\"save\": \"half");
  WriteFile(root_ / "prefs.json.tmp.zzzzzz", "");
  WriteFile(root_ / "other.tmp.a1b2c3", "not ours");
  FilePreferenceBackend backend(root_.string());
  PreferenceStore store(backend);
  EXPECT_EQ(store.GetString("save"), "kept");
  EXPECT_EQ(Entries(root_), (std::set<std::string>{"prefs.json", "other.tmp.a1b2c3"}));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FilePreferences, BackgroundWritesKeepTheNewestTableAndFlushOnRequest) {
  {
    FilePreferenceBackend backend(root_.string());
    backend.WriteInBackground();
    PreferenceStore store(backend);
    for (int i = 0; i < 50; ++i) {
      store.SetString("save", std::to_string(i));
      EXPECT_TRUE(store.Save());
    }
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(FileTable(backend.path()), (Table{{"save", "49"}}));
    store.SetString("save", "last");
    ASSERT_TRUE(store.Save());
    // Leaving waits for the write still under way.
  }
  EXPECT_EQ(FileTable(root_ / "prefs.json"), (Table{{"save", "last"}}));
  EXPECT_EQ(Entries(root_), std::set<std::string>{"prefs.json"});

  // A failure on the writer thread reaches the log on the main thread, at the next flush.
  fs::path blocked = root_ / "blocked";
  FilePreferenceBackend backend(blocked.string());
  backend.WriteInBackground();
  PreferenceStore store(backend);
  store.SetString("save", "x");
  WriteFile(blocked, "a file where the folder should be");
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(LastError().find("cannot save"), std::string::npos) << LastError();
}

TEST(PreferenceStore, ADamagedTableIsSetAsideAndAnUnreadableOneNeverSavedOver) {
  MemoryPreferenceBackend damaged(Table{{"save", "old"}});
  damaged.SetReadStatus(PreferenceRead::Status::Damaged, "garbage");
  PreferenceStore store(damaged);
  EXPECT_FALSE(store.HasKey("save"));
  ASSERT_EQ(damaged.setAside().size(), 1u);
  EXPECT_EQ(damaged.setAside()[0], (Table{{"save", "old"}}));
  store.SetString("save", "new");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(damaged.stored(), (Table{{"save", "new"}}));
  // Keeping the table aside once more (a record in it was mended) does nothing a second time.
  EXPECT_TRUE(store.KeepStoredAside("mended"));
  EXPECT_EQ(damaged.setAside().size(), 1u);

  MemoryPreferenceBackend unreadable(Table{{"save", "old"}});
  unreadable.SetReadStatus(PreferenceRead::Status::Unreadable, "EIO");
  PreferenceStore second(unreadable);
  EXPECT_FALSE(second.HasKey("save"));
  second.SetString("save", "new");
  EXPECT_FALSE(second.Save());
  EXPECT_EQ(unreadable.storeCount(), 0);
  EXPECT_EQ(unreadable.stored(), (Table{{"save", "old"}}));
}

TEST(PreferenceStore, TouchesTheBackendOnlyToLoadOnceAndOnSave) {
  MemoryPreferenceBackend backend(Table{{"save", "kept"}, {"volume", "0.5"}});
  PreferenceStore store(backend);
  EXPECT_EQ(backend.loadCount(), 0);

  // Saving before anything was read must keep what the backend already had.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(backend.stored().at("save"), "kept");

  store.SetString("volume", "0.8");
  store.SetString("empty", "");
  store.DeleteKey("save");
  store.DeleteKey("never there");
  EXPECT_EQ(backend.storeCount(), 1);
  EXPECT_EQ(backend.stored().at("volume"), "0.5");
  // An empty value is a value, not a missing key.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("save", "default"), "default");

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(backend.storeCount(), 2);
  EXPECT_EQ(backend.loadCount(), 1);
  EXPECT_EQ(backend.stored(), (Table{{"empty", ""}, {"volume", "0.8"}}));
}

TEST(PreferenceStore, FailedSaveKeepsValuesForTheNextSave) {
  MemoryPreferenceBackend backend(Table{{"save", "old"}});
  PreferenceStore store(backend);
  store.SetString("save", "new");
  backend.SetFailing(true);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(backend.stored().at("save"), "old");
  EXPECT_EQ(store.GetString("save"), "new");
  backend.SetFailing(false);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(backend.stored().at("save"), "new");
}

TEST(Preferences, ReachesTheCurrentStoreAndNestedStoresHandBack) {
  // Another suite may keep an engine (and so its store) alive around this one.
  PreferenceStore* before = PreferenceStore::Current();
  if (!before) {
    EXPECT_THROW(Preferences::GetString("save"), std::logic_error);
  }

  MemoryPreferenceBackend outerBackend;
  auto outerStore = std::make_unique<PreferenceStore>(outerBackend);
  PreferenceStore& outer = *outerStore;
  outer.MakeCurrent();
  Preferences::SetString("save", "outer");
  {
    MemoryPreferenceBackend innerBackend;
    PreferenceStore inner(innerBackend);
    inner.MakeCurrent();
    EXPECT_FALSE(Preferences::HasKey("save"));
    Preferences::SetString("save", "inner");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(innerBackend.stored().at("save"), "inner");
  }
  EXPECT_EQ(PreferenceStore::Current(), &outer);
  EXPECT_EQ(Preferences::GetString("save"), "outer");
  Preferences::DeleteAll();
  EXPECT_TRUE(Preferences::Save());
  EXPECT_TRUE(outerBackend.stored().empty());
  outerStore.reset();
  EXPECT_EQ(PreferenceStore::Current(), before);
}

}  // namespace
}  // namespace engine
