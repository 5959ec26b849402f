// The on-device social service: the ten-best boards, the records' stored shape, the answers
// coming on a later frame, and a damaged social file set aside and restarted beside a save it
// never touches.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "engine/data/JsonDocumentFormat.h"
#include "engine/io/FilePreferenceBackend.h"
#include "engine/io/MemoryPreferenceBackend.h"
#include "engine/io/PreferenceStore.h"
#include "engine/social/DeviceSocialService.h"
#include "engine/social/SocialRecords.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::SocialRecords;

// Flattens a board to its bare scores in board order, so a test can compare the order and the
// length of the whole board in one EXPECT_EQ.
std::vector<int64_t> Scores(const SocialRecords& r, const std::string& board) {
  std::vector<int64_t> out;
  for (const SocialRecords::Score& s : r.Board(board)) out.push_back(s.score);
  return out;
}

// One row of the table below. The scores in `before` go through ReportScore one by one, so they
// need not be sorted: {3, 7, 5} makes the board 7, 5, 3.
struct BoardCase {
  const char* name;
  std::vector<int64_t> before;  // reported first, in this order
  int64_t score;
  int rank;                    // where the new score lands, -1 off the board
  std::vector<int64_t> after;  // the board afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoardCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class TopTen : public ::testing::TestWithParam<BoardCase> {};

TEST_P(TopTen, KeepsTheTenBestInOrderWithEarlierEqualScoresFirst) {
  const BoardCase& c = GetParam();
  SocialRecords r;
  // The index serves as the level, so the earlier entries carry 0 to 9 and the new one 99. That
  // tells equal scores apart: in {7, 5, 5, 3} the new 5 must be the one at index 2.
  for (size_t i = 0; i < c.before.size(); ++i)
    r.ReportScore("b", c.before[i], static_cast<int64_t>(i), "");
  EXPECT_EQ(r.ReportScore("b", c.score, 99, "2026-01-02"), c.rank);
  EXPECT_EQ(Scores(r, "b"), c.after);
  // The last score is remembered even when it misses the board, then with rank -1. The ASSERT
  // guards the dereferences that follow.
  ASSERT_NE(r.Last("b"), nullptr);
  EXPECT_EQ(r.Last("b")->rank, c.rank);
  EXPECT_EQ(r.Last("b")->entry.score, c.score);
  // A rank of -1 cast to size_t would index far past the end of the board.
  if (c.rank >= 0) {
    EXPECT_EQ(r.Board("b")[static_cast<size_t>(c.rank)].level, 99);
    EXPECT_EQ(r.Board("b")[static_cast<size_t>(c.rank)].date, "2026-01-02");
  }
}

// Ranks count from 0, so a full board ends at 9. A new 2 goes below the old 2 at index 8, lands on
// 9 and pushes the 1 off. A new 1 would go below the old 1 at index 9, which is off the board,
// hence -1. The lambda turns the case names into test names, so they must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Boards, TopTen,
    ::testing::Values(BoardCase{"FirstScore", {}, 5, 0, {5}},
                      BoardCase{"BestGoesOnTop", {3, 7, 5}, 9, 0, {9, 7, 5, 3}},
                      BoardCase{"InTheMiddle", {3, 7, 5}, 6, 1, {7, 6, 5, 3}},
                      BoardCase{"TieGoesBelowTheEarlier", {7, 5, 3}, 5, 2, {7, 5, 5, 3}},
                      BoardCase{"ZeroStillCounts", {}, 0, 0, {0}},
                      BoardCase{"TenthPlaceOnAFullBoard",
                                {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                2,
                                9,
                                {10, 9, 8, 7, 6, 5, 4, 3, 2, 2}},
                      BoardCase{"TieWithTheTenthStaysOff",
                                {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                1,
                                -1,
                                {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
                      BoardCase{"BestPushesTheTenthOff",
                                {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                11,
                                0,
                                {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SocialRecords, ProgressNeverGoesDownAndTheDateIsTheFirstDayAtAHundred) {
  SocialRecords r;
  r.ReportProgress("a", 40, "d1");
  EXPECT_FALSE(r.Reached("a"));
  EXPECT_EQ(r.achievements["a"].reached, "");
  // This report is the first to reach 100 and so fixes the date at d2. The lower report after it
  // changes nothing, and the second full one must not move the date to d4.
  r.ReportProgress("a", 250, "d2");  // held to 100
  r.ReportProgress("a", 10, "d3");
  r.ReportProgress("a", 100, "d4");
  EXPECT_TRUE(r.Reached("a"));
  EXPECT_EQ(r.achievements["a"].percent, 100.0);
  EXPECT_EQ(r.achievements["a"].reached, "d2");
}

TEST(SocialRecords, RoundTripsThroughTheTableAndTheDocument) {
  SocialRecords r;
  r.ReportProgress("velmaric.achievement.laser", 100, "2026-12-25");
  r.ReportScore("velmaric.leaderboard.laser", 120, 5, "2026-12-25");
  r.ReportScore("velmaric.leaderboard.laser", 80, 3, "");
  const std::string text = engine::JsonDocumentFormat::Instance().Encode(r.ToTable());
  // The file reads as the nested document, not as strings holding JSON.
  const nlohmann::json doc = nlohmann::json::parse(text);
  // The dots in an id are part of a single key and do not open further levels of nesting.
  EXPECT_EQ(doc["achievements"]["velmaric.achievement.laser"]["percent"], 100);
  EXPECT_EQ(doc["leaderboards"]["velmaric.leaderboard.laser"][0]["score"], 120);
  EXPECT_EQ(doc["leaderboards"]["velmaric.leaderboard.laser"][0]["level"], 5);

  std::map<std::string, std::string> table;
  std::string error;
  ASSERT_TRUE(engine::JsonDocumentFormat::Instance().Decode(text, table, error)) << error;
  std::string problem;
  std::optional<SocialRecords> back = SocialRecords::FromTable(table, problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(Scores(*back, "velmaric.leaderboard.laser"), (std::vector<int64_t>{120, 80}));
  // The 80 was reported last and stands below the 120, so the rank that comes back is 1.
  EXPECT_EQ(back->Last("velmaric.leaderboard.laser")->rank, 1);
  EXPECT_EQ(back->achievements["velmaric.achievement.laser"].reached, "2026-12-25");
}

TEST(SocialRecords, AWronglyShapedValueIsNamedByItsPath) {
  // Each table is paired with the path of the value that must be refused. Loading is stricter than
  // reporting: a stored 101 percent is an error, while ReportProgress holds 250 to 100. A board
  // out of order is blamed on the entry that breaks it, here the 2 after the 1. Rank 0 in "last"
  // fails with no board beside it to hold that place.
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{{"achievements", R"({"a": {"percent": "all"}})"}}, "/achievements/a/percent"},
      {{{"achievements", R"({"a": {"percent": 101}})"}}, "/achievements/a/percent"},
      {{{"leaderboards", R"({"b": {"score": 1}})"}}, "/leaderboards/b"},
      {{{"leaderboards", R"({"b": [{"score": 1.5, "level": 1}]})"}}, "/leaderboards/b/0/score"},
      {{{"leaderboards", R"({"b": [{"score": 1, "level": 1}, {"score": 2, "level": 1}]})"}},
       "/leaderboards/b/1/score"},
      {{{"leaderboards", "[]"}}, "/leaderboards"},
      {{{"last", R"({"b": {"score": 1, "level": 1, "rank": 0}})"}}, "/last/b/rank"},
  };
  for (const auto& [table, path] : cases) {
    std::string problem;
    EXPECT_FALSE(SocialRecords::FromTable(table, problem)) << path;
    // The colon is compared too, so a message about a deeper value such as "/leaderboards/b" does
    // not pass for "/leaderboards".
    EXPECT_EQ(problem.compare(0, path.size() + 1, path + ":"), 0) << problem;
  }
}

TEST(JsonDocumentFormat, RejectsWhatIsNoObjectAndTooDeepText) {
  std::map<std::string, std::string> table;
  std::string error;
  // Empty text counts as an error and not as an empty table. One table serves all the rounds, so
  // entries left behind by a failed Decode would show in the check below.
  for (const std::string& text : {std::string(""), std::string("[1]"), std::string("{\"a\": "),
                                  std::string(300, '[') + std::string(300, ']')}) {
    EXPECT_FALSE(engine::JsonDocumentFormat::Instance().Decode(text, table, error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(table.empty());
  }
}

TEST_F(EngineFixture, TheDeviceServiceSignsInAtOnceAndAnswersOnTheNextFrame) {
  auto memory = std::make_unique<engine::MemoryPreferenceBackend>();
  // Taken before the move: ownership passes to the service, but the backend stays at the same
  // address, so its writes can still be counted.
  engine::MemoryPreferenceBackend& stored = *memory;
  engine::DeviceSocialService service(std::move(memory), [] { return std::string("2026-12-25"); });
  EXPECT_TRUE(service.Present());
  EXPECT_TRUE(service.IsAuthenticated());
  std::vector<std::string> answers;
  service.Authenticate([&](bool ok) { answers.push_back(ok ? "signed in" : "refused"); });
  service.ReportScore("b", 42, 3, [&](bool ok) { answers.push_back(ok ? "stored" : "lost"); });
  EXPECT_TRUE(answers.empty());
  // Written at once; only the answers wait.
  EXPECT_EQ(stored.storeCount(), 1);
  // One step delivers both answers, in the order they were asked for.
  Step();
  EXPECT_EQ(answers, (std::vector<std::string>{"signed in", "stored"}));

  std::vector<engine::SocialService::Screen> shown;
  service.ShowScreen(engine::SocialService::Screen::Leaderboards);  // no drawer yet: nothing
  service.SetScreenDrawer([&](engine::SocialService::Screen s) { shown.push_back(s); });
  service.ShowScreen(engine::SocialService::Screen::Achievements);
  // The earlier request for Leaderboards was dropped, not kept for the drawer that came later.
  EXPECT_EQ(
      shown,
      (std::vector<engine::SocialService::Screen>{engine::SocialService::Screen::Achievements}));
}

// Gives each test a temporary folder of its own, so the service runs on real files.
class SocialFile : public EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmaric-social-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why it gets the string's own buffer and
    // `pattern` holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // With an error code a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // service opens the file.
    std::ofstream(root_ / name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every call builds a new service on the same social.json, so a second one sees only what the
  // first has stored.
  std::unique_ptr<engine::DeviceSocialService> Service() {
    return std::make_unique<engine::DeviceSocialService>(
        std::make_unique<engine::FilePreferenceBackend>(root_.string(), "social.json",
                                                        engine::JsonDocumentFormat::Instance()));
  }
  fs::path root_;
};

TEST_F(SocialFile, ADamagedFileIsSetAsideAndRestartedWithTheSaveUntouched) {
  const std::string save = "{\n  \"GlobalData\": \"{\\\"exp\\\":120}\"\n}\n";
  const std::pair<const char*, std::string> damaged[] = {
      {"not JSON", "{\"achievements\": {"},
      {"not an object", "[1, 2]"},
      {"a board of the wrong shape", R"({"leaderboards": {"b": [{"score": "many"}]}})"},
  };
  for (const auto& [what, text] : damaged) {
    SCOPED_TRACE(what);
    // Each round starts in an empty folder, so the damaged copy gets the suffix -1 every time.
    fs::remove_all(root_);
    fs::create_directories(root_);
    Write("prefs.json", save);
    Write("social.json", text);
    // Cleared so that the error looked for at the end belongs to this round.
    engine::Log::Clear();
    {
      auto service = Service();
      EXPECT_TRUE(service->DeviceRecords()->Board("b").empty());
      service->ReportScore("b", 7, 1, nullptr);
      // Flushed before the service goes away, because the next one reads its records from the
      // file.
      service->Flush();
    }
    EXPECT_EQ(Read(root_ / "social.json.damaged-1"), text);
    EXPECT_EQ(Read(root_ / "prefs.json"), save);
    EXPECT_FALSE(fs::exists(root_ / "prefs.json.damaged-1"));
    // Started over: only the new score.
    auto again = Service();
    EXPECT_EQ(Scores(*again->DeviceRecords(), "b"), (std::vector<int64_t>{7}));
    // Other lines may be logged as well. One line has to be an error and name the file at once.
    bool named = false;
    for (const engine::LogLine& l : engine::Log::Lines())
      named |=
          l.level == engine::LogLevel::Error && l.text.find("social.json") != std::string::npos;
    EXPECT_TRUE(named) << "no error names the social file";
  }
}

}  // namespace
}  // namespace enginetest
