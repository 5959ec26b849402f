/*
 * Pages through the leaderboards kept on the device. Show picks the board of the last run's style,
 * and Previous and Next step through the others; each of them sets the current board and then has
 * RefreshData rewrite the title, rows, last score and arrows from the device records. Awake has to
 * run first, since it checks the labels that RefreshData uses without a test.
 */
#include "game/ui/LeaderboardsPanel.h"

#include <string>
#include <utility>

#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldVisitor.h"
#include "engine/social/SocialRecords.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

void LeaderboardsPanel::Row::Fields(engine::FieldVisitor& v) {
  v("row", row);
  v("rankText", rankText);
  v("scoreText", scoreText);
  v("levelText", levelText);
  v("back", back);
}

void LeaderboardsPanel::Fields(engine::FieldVisitor& v) {
  v("boardTitles", boardTitles);
  v("rows", rows);
  v("titleText", titleText);
  v("emptyText", emptyText);
  v("lastText", lastText);
  v("levelLabel", levelLabel);
  v("lastLabel", lastLabel);
  v("rowColor", rowColor);
  v("markColor", markColor);
  v("previousButton", previousButton);
  v("nextButton", nextButton);
  v("backButton", backButton);
}

void LeaderboardsPanel::Awake() {
  // Stops loading with the exact place in the prefab data when a label is not set, such as
  // boardTitles/1 for the second title, instead of leaving a null to be followed once the panel
  // opens.
  auto require = [](const TextRef& label, const std::string& key) {
    if (!label)
      throw engine::DataError(engine::DataPaths::Data("prefabs/ui/leaderboards.json"),
                              "/components/LeaderboardsPanel/" + key,
                              "expected the name of a text");
  };
  for (size_t i = 0; i < boardTitles.size(); ++i)
    require(boardTitles[i], "boardTitles/" + std::to_string(i));
  require(levelLabel, "levelLabel");
  require(lastLabel, "lastLabel");
  OnClick(previousButton, [this] { Previous(); });
  OnClick(nextButton, [this] { Next(); });
  OnClick(backButton, [this] { GoBack(); });
}

void LeaderboardsPanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  // Before any run there is no match record, so the board for the standard style opens.
  const MatchData* match = LevelHub::Instance()->MatchData();
  current =
      static_cast<int>(SocialManager::BoardOf(match ? match->match_style : StyleType::STANDARD));
  RefreshData();
  Extensions::TransitionIn(gameObject(), false, true);
}

void LeaderboardsPanel::RefreshData() {
  const auto board = static_cast<SocialManager::LeaderBoardsName>(current);
  const std::string id = SocialManager::Identifier(board);
  const engine::SocialRecords* records = SocialManager::DeviceRecords();
  // The score list below is a reference, so without device records it needs an empty list that
  // outlives the expression; the panel then shows an empty board.
  static const std::vector<engine::SocialRecords::Score> kNone;
  const std::vector<engine::SocialRecords::Score>& scores = records ? records->Board(id) : kNone;
  const engine::SocialRecords::LastScore* last = records ? records->Last(id) : nullptr;

  if (titleText) titleText->text = boardTitles[static_cast<size_t>(current)]->GetText();
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // Rows are fixed in the scene and scores fill them from the top: with 3 scores, rows 0 to 2
    // are written and the rest switched off. Scores beyond the last row are not shown.
    const bool used = i < scores.size();
    if (row.row) row.row->SetActive(used);
    if (!used) continue;
    const engine::SocialRecords::Score& s = scores[i];
    // The stored rank counts from zero like the row index, while the text shows i + 1: rank 0
    // marks the row that reads 1. A rank that matches no used row marks nothing.
    const bool marked = last && last->rank == static_cast<int>(i);
    if (row.rankText) row.rankText->text = std::to_string(i + 1);
    if (row.scoreText) row.scoreText->text = std::to_string(s.score);
    if (row.levelText)
      row.levelText->text = FillPlaceholder(levelLabel->GetText(), std::to_string(s.level));
    if (row.back) row.back->color = marked ? markColor : rowColor;
  }
  if (emptyText) emptyText->SetActive(scores.empty());
  if (lastText)
    lastText->text =
        last ? FillPlaceholder(lastLabel->GetText(), std::to_string(last->entry.score)) : "";

  // The arrows vanish at the ends, where Previous and Next would do nothing anyway.
  if (previousButton) previousButton->SetActive(current > 0);
  if (nextButton) nextButton->SetActive(current < SocialManager::kLeaderBoardCount - 1);
}

void LeaderboardsPanel::Previous() {
  // Keeps the index within the title array even if a click arrives on the first board.
  if (current <= 0) return;
  PlayButtonPress();
  --current;
  RefreshData();
}

void LeaderboardsPanel::Next() {
  if (current >= SocialManager::kLeaderBoardCount - 1) return;
  PlayButtonPress();
  ++current;
  RefreshData();
}

void LeaderboardsPanel::GoBack() {
  PlayButtonPress();
  LevelHub::Instance()->uiLogic->ShowMainMenuPanel();
}

}  // namespace game
