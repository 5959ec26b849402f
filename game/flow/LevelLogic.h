#pragma once

#include <memory>
#include <optional>

#include "base/utilities/BaseRandomizer.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/config/StageType.h"
#include "game/flow/IStageBackgroundOut.h"

namespace engine {
class Camera;
}

namespace game {

class CircleStage;
class DodgeStage;
class GlobalData;
class MainStage;
class MatchData;
class MirrorStage;
class StageBase;

// The run controller of the play scene. It owns the saved record for the life of the scene and
// a new run record for every run, starts the scene, starts and restarts runs, decides which
// stage follows which, feeds the keyboard to the current stage, counts run time and
// invulnerability, resumes from pause, exits, and answers the development keys.
class LevelLogic : public engine::Component {
 public:
  bool developEnabled = false;
  engine::Camera* mainCamera = nullptr;
  MainStage* mainStage = nullptr;
  DodgeStage* dodgeStage = nullptr;
  MirrorStage* mirrorStage = nullptr;
  CircleStage* circleStage = nullptr;
  // The level-change playout of the main stage's backdrop.
  IStageBackgroundOut* mainBackgroundOut = nullptr;
  StageBase* currentStage = nullptr;
  std::shared_ptr<MatchData> matchData;
  std::unique_ptr<GlobalData> globalData;
  bool gameInitialized = false;
  bool invincible = false;
  bool pickInitialLanguage = false;
  std::optional<base::BaseRandomizer> randomizer;

  LevelLogic();
  ~LevelLogic() override;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Init(bool restart, bool firstGame);
  // A new run of the saved ship in the standard style, at a level and sublevel (counted from
  // 0), straight on the given stage: no menu, rune panel or shop on the way. The run goes on
  // from there as any other.
  void StartRunAt(int level, int subLevel, StageType stageType);
  void InitMatchData();
  void UpdateShipData();
  void UpdateShipSprites();
  void ResetStages();
  void SwitchStage(StageType stageType);
  void NextMainStage();
  void NextOtherStage();
  void ResetPatternTemplateCount();
  void WaitToUnpause();
  void ExitGame();

  StageBase* GetStage(StageType stageType) const;
  // The state manager's pause; false while none exists.
  static bool IsPaused();

 private:
  // What every run start shares: a new run record, the stages reset, no stage current.
  void BeginRun();
  engine::Routine StartUp();
  engine::Routine UnpauseAfterASecond();
  engine::Routine FadeOutAndQuit();
  void ReadKeyboard();
  void DevelopmentKeys();
  void Screenshot(int scale);
};

}  // namespace game
