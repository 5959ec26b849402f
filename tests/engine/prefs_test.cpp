#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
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

TEST_P(DamagedFile, ReadsAsEmptyWithOneErrorAndIsReplacedOnSave) {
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
    EXPECT_EQ(LastError().find('\n'), std::string::npos) << LastError();
    store.SetString("save", "new");
    ASSERT_TRUE(store.Save());
  }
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

TEST_F(FilePreferences, UnreadableFileReadsAsEmptyWithOneError) {
  fs::create_directories(root_ / "prefs.json");
  FilePreferenceBackend backend(root_.string());
  PreferenceStore store(backend);
  EXPECT_EQ(store.GetString("save", "fresh"), "fresh");
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(LastError().find(backend.path()), std::string::npos) << LastError();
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
