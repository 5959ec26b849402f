#pragma once

namespace engine {
class FieldVisitor;
}

namespace game {

// How far the player has come through the tutorial. The run record and the saved record each
// hold one; flags only ever go from false to true.
class TutorialData {
 public:
  bool stageMainHoldCompleted = false;
  bool stageMainShootCompleted = false;
  bool stageMainShieldCompleted = false;
  bool stageMainBarsCompleted = false;
  bool stageMainChargeCompleted = false;
  bool stageDodgeCompleted = false;
  bool stageMirrorCompleted = false;
  bool stageCircleCompleted = false;
  bool firstLevelCompleted = false;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
