/*
 * Holds the achievement and leaderboard records and converts them to and from a table of JSON
 * texts. The two Report methods keep the rules (percent from 0 to 100, boards sorted best first
 * and at most kBoardSize long), and FromTable checks the same rules on what it reads, since the
 * insertion in ReportScore depends on a sorted board. The read helpers throw ShapeError with the
 * JSON path of the fault; FromTable catches it and returns nothing, so a table is taken whole or
 * not at all.
 */
#include "engine/social/SocialRecords.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Board returns a reference, so an unknown leaderboard needs an empty list that outlives the call.
const std::vector<SocialRecords::Score> kNoScores;

// A fault in the stored shape, named by its JSON path.
struct ShapeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& path, const std::string& expected) {
  throw ShapeError(path + ": expected " + expected);
}

const Json& Member(const Json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  if (it == object.end()) Fail(path + "/" + key, "a value, found none");
  return *it;
}

// A number written with a fraction, such as 3.0, is held as floating point by the parser and
// refused here.
int64_t WholeNumber(const Json& value, const std::string& path) {
  if (!value.is_number_integer()) Fail(path, "a whole number");
  return value.get<int64_t>();
}

// The date may be missing, because ToTable leaves it out when empty, but a value of another type
// is a fault.
std::string OptionalText(const Json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  if (it == object.end()) return "";
  if (!it->is_string()) Fail(path + "/" + key, "a string");
  return it->get<std::string>();
}

SocialRecords::Score ReadScore(const Json& value, const std::string& path) {
  if (!value.is_object()) Fail(path, "an object");
  SocialRecords::Score s;
  s.score = WholeNumber(Member(value, "score", path), path + "/score");
  s.level = WholeNumber(Member(value, "level", path), path + "/level");
  s.date = OptionalText(value, "date", path);
  return s;
}

using OrderedJson = nlohmann::ordered_json;

OrderedJson WriteScore(const SocialRecords::Score& s) {
  OrderedJson out = {{"score", s.score}, {"level", s.level}};
  if (!s.date.empty()) out["date"] = s.date;
  return out;
}

// A missing key counts as an empty object, so a new store loads as empty records. With exceptions
// off, bad text parses to a discarded value, which becomes a ShapeError like the other faults.
Json Parse(const std::map<std::string, std::string>& table, const char* key) {
  auto it = table.find(key);
  if (it == table.end()) return Json::object();
  Json value = Json::parse(it->second, nullptr, false);
  if (value.is_discarded()) Fail(std::string("/") + key, "JSON");
  if (!value.is_object()) Fail(std::string("/") + key, "an object");
  return value;
}

}  // namespace

const char* const SocialRecords::kTableKeys[3] = {"achievements", "leaderboards", "last"};

void SocialRecords::ReportProgress(const std::string& achievement, double percent,
                                   const std::string& today) {
  // NaN would pass through clamp unchanged, so non-finite values are dropped before an entry is
  // created.
  if (!std::isfinite(percent)) return;
  percent = std::clamp(percent, 0.0, 100.0);
  Achievement& a = achievements[achievement];
  a.percent = std::max(a.percent, percent);
  // Later reports at 100 find the date filled and leave it. If `today` was empty the date stays
  // empty, and a later report that has one fills it in.
  if (a.percent >= 100.0 && a.reached.empty()) a.reached = today;
}

int SocialRecords::ReportScore(const std::string& leaderboard, int64_t score, int64_t level,
                               const std::string& today) {
  std::vector<Score>& board = leaderboards[leaderboard];
  // Below every equal score: upper_bound in a board sorted best first.
  auto at = std::upper_bound(board.begin(), board.end(), score,
                             [](int64_t s, const Score& e) { return s > e.score; });
  // On a board of 50, 40, 40, 30 a new 40 goes in before the 30, so its rank is 3.
  int rank = static_cast<int>(at - board.begin());
  // On a full board a score no better than the tenth gets rank 10 and is left out; a better one
  // pushes the tenth off.
  if (static_cast<size_t>(rank) >= kBoardSize) {
    rank = -1;
  } else {
    board.insert(at, Score{score, level, today});
    if (board.size() > kBoardSize) board.resize(kBoardSize);
  }
  // Kept even when the score missed the board, with rank -1, and replaces the previous last score.
  last[leaderboard] = LastScore{Score{score, level, today}, rank};
  return rank;
}

bool SocialRecords::Reached(const std::string& achievement) const {
  auto it = achievements.find(achievement);
  return it != achievements.end() && it->second.percent >= 100.0;
}

const std::vector<SocialRecords::Score>& SocialRecords::Board(
    const std::string& leaderboard) const {
  auto it = leaderboards.find(leaderboard);
  return it == leaderboards.end() ? kNoScores : it->second;
}

// Null when nothing was reported to this leaderboard. The pointer leads into the map, so the next
// ReportScore for the same leaderboard changes what it shows.
const SocialRecords::LastScore* SocialRecords::Last(const std::string& leaderboard) const {
  auto it = last.find(leaderboard);
  return it == last.end() ? nullptr : &it->second;
}

std::map<std::string, std::string> SocialRecords::ToTable() const {
  OrderedJson a = OrderedJson::object();
  for (const auto& [id, entry] : achievements) {
    OrderedJson e = {{"percent", entry.percent}};
    if (!entry.reached.empty()) e["reached"] = entry.reached;
    a[id] = std::move(e);
  }
  OrderedJson boards = OrderedJson::object();
  for (const auto& [id, board] : leaderboards) {
    OrderedJson list = OrderedJson::array();
    for (const Score& s : board) list.push_back(WriteScore(s));
    boards[id] = std::move(list);
  }
  OrderedJson l = OrderedJson::object();
  for (const auto& [id, entry] : last) {
    OrderedJson e = WriteScore(entry.entry);
    e["rank"] = entry.rank;
    l[id] = std::move(e);
  }
  // Invalid UTF-8 in an id or date is replaced; the default handler would make dump throw.
  auto text = [](const OrderedJson& j) {
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  };
  return {{"achievements", text(a)}, {"leaderboards", text(boards)}, {"last", text(l)}};
}

std::optional<SocialRecords> SocialRecords::FromTable(
    const std::map<std::string, std::string>& table, std::string& problem) {
  problem.clear();
  SocialRecords r;
  try {
    const Json achievements = Parse(table, "achievements");
    for (const auto& [id, value] : achievements.items()) {
      const std::string path = "/achievements/" + EscapePointerKey(id);
      if (!value.is_object()) Fail(path, "an object");
      const Json& percent = Member(value, "percent", path);
      if (!percent.is_number() || !(percent.get<double>() >= 0.0) || percent.get<double>() > 100.0)
        Fail(path + "/percent", "a number from 0 to 100");
      r.achievements[id] = Achievement{percent.get<double>(), OptionalText(value, "reached", path)};
    }
    const Json leaderboards = Parse(table, "leaderboards");
    for (const auto& [id, value] : leaderboards.items()) {
      const std::string path = "/leaderboards/" + EscapePointerKey(id);
      if (!value.is_array()) Fail(path, "an array");
      if (value.size() > kBoardSize)
        Fail(path, "at most " + std::to_string(kBoardSize) + " scores");
      std::vector<Score>& board = r.leaderboards[id];
      for (size_t i = 0; i < value.size(); ++i) {
        board.push_back(ReadScore(value[i], path + "/" + std::to_string(i)));
        // Equal neighbours pass, since ReportScore keeps ties on the board.
        if (i > 0 && board[i].score > board[i - 1].score)
          Fail(path + "/" + std::to_string(i) + "/score", "no more than the score above it");
      }
    }
    const Json last = Parse(table, "last");
    for (const auto& [id, value] : last.items()) {
      const std::string path = "/last/" + EscapePointerKey(id);
      LastScore entry{ReadScore(value, path), -1};
      const int64_t rank = WholeNumber(Member(value, "rank", path), path + "/rank");
      // The boards must be read before this, as the rank is checked against the loaded one. With 4
      // scores, ranks -1 to 3 pass; with no board, -1 alone does.
      if (rank < -1 || rank >= static_cast<int64_t>(r.Board(id).size()))
        Fail(path + "/rank", "-1 or a place on the board");
      entry.rank = static_cast<int>(rank);
      r.last[id] = std::move(entry);
    }
  } catch (const ShapeError& e) {
    problem = e.what();
    return std::nullopt;
  }
  return r;
}

}  // namespace engine
