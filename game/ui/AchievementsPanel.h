#pragma once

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

// The on-device service's achievement screen: one row for each of the six achievements, with
// its name and what it asks (texts of the template) and whether and when it was reached.
class AchievementsPanel : public UIPanel {
 public:
  struct Row {
    SocialManager::AchievementsName achievement = SocialManager::AchievementsName::normal_completed;
    engine::Text* stateText = nullptr;
    engine::Image* badge = nullptr;
    void Fields(engine::FieldVisitor& v);
  };

  std::vector<Row> rows;
  TextRef reachedLabel;    // reached, no date known
  TextRef reachedOnLabel;  // reached on "$1", the date
  TextRef notReachedLabel;
  glm::vec4 reachedColor{1.0f};
  glm::vec4 notReachedColor{0.5f, 0.5f, 0.5f, 1.0f};
  engine::GameObject* backButton = nullptr;  // calls GoBack

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  void Show(bool show);
  void RefreshData();
  void GoBack();
};

}  // namespace game
