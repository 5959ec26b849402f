#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the on-device social service keeps: per achievement the highest percent reported and
// the date it reached 100, per leaderboard the ten best scores (with the context reported with
// each, the level reached) and the last score reported to it.
class SocialRecords {
 public:
  static constexpr size_t kBoardSize = 10;

  struct Achievement {
    double percent = 0;
    std::string reached;  // date it first reached 100 ("2026-12-25"); empty before
  };
  struct Score {
    int64_t score = 0;
    int64_t level = 0;
    std::string date;
  };
  struct LastScore {
    Score entry;
    int rank = -1;  // its place on the board from 0, -1 when it did not make the board
  };

  std::map<std::string, Achievement> achievements;
  std::map<std::string, std::vector<Score>> leaderboards;  // best first
  std::map<std::string, LastScore> last;

  // Progress never goes down; percent is held to 0..100.
  void ReportProgress(const std::string& achievement, double percent, const std::string& today);
  // Places the score below every equal one already on the board (the earlier holder keeps the
  // place) and drops what falls past the tenth. Returns the place from 0, or -1.
  int ReportScore(const std::string& leaderboard, int64_t score, int64_t level,
                  const std::string& today);

  bool Reached(const std::string& achievement) const;
  const std::vector<Score>& Board(const std::string& leaderboard) const;
  const LastScore* Last(const std::string& leaderboard) const;

  // The preference table: "achievements", "leaderboards" and "last", each a JSON text.
  std::map<std::string, std::string> ToTable() const;
  // Empty, with `problem` naming the JSON path and what is wrong, when a value does not have
  // the shape ToTable writes. Keys the table does not know are ignored.
  static std::optional<SocialRecords> FromTable(const std::map<std::string, std::string>& table,
                                                std::string& problem);
  static const char* const kTableKeys[3];
};

}  // namespace engine
