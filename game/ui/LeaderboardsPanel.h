#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "game/config/TextTranslation.h"
#include "game/social/SocialManager.h"
#include "game/ui/UIPanel.h"

namespace engine {
class FieldVisitor;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The on-device service's leaderboard screen: one page per style with its ten best scores and
// the level each run reached, the player's last score on that board marked (and named below the
// list, also when it did not make the ten). It opens on the board of the last run's style.
class LeaderboardsPanel : public UIPanel {
 public:
  struct Row {
    engine::GameObject* row = nullptr;  // switched off while the board has no score for it
    engine::Text* rankText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Image* back = nullptr;
    void Fields(engine::FieldVisitor& v);
  };

  // The page titles, in the order of SocialManager::LeaderBoardsName.
  std::array<TextRef, SocialManager::kLeaderBoardCount> boardTitles;
  std::vector<Row> rows;
  engine::Text* titleText = nullptr;
  engine::GameObject* emptyText = nullptr;  // on while the board has no score
  engine::Text* lastText = nullptr;
  TextRef levelLabel;  // "$1": the level reached
  TextRef lastLabel;   // "$1": the last score on this board
  glm::vec4 rowColor{1.0f};
  glm::vec4 markColor{1.0f};
  engine::GameObject* previousButton = nullptr;  // calls Previous
  engine::GameObject* nextButton = nullptr;      // calls Next
  engine::GameObject* backButton = nullptr;      // calls GoBack
  int current = 0;                               // the board on show

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  void Show(bool show);
  void RefreshData();
  void Previous();
  void Next();
  void GoBack();
};

}  // namespace game
