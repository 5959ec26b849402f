#pragma once

#include <functional>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "base/core/StateManager.h"
#include "engine/core/Time.h"
#include "engine/data/DataPaths.h"
#include "engine/input/InputState.h"
#include "engine/io/Preferences.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/main/MainStage.h"
#include "game/side/circle/CircleStage.h"
#include "game/side/dodge/DodgeStage.h"
#include "game/side/mirror/MirrorShip.h"
#include "game/side/mirror/MirrorStage.h"
#include "game/ui/UILogic.h"

namespace gametest {

// The real play scene, data/scenes/Level.json, started headless the way the splash hands over
// to it: the start-up routine runs to the first Init.
class LevelFixture : public GameFixture {
 protected:
  // Frames the start-up routine needs before its Init (0.4 scaled seconds) with a margin.
  static constexpr int kStartUpFrames = 20;

  void LoadLevel(const std::string& deviceLanguage = "en") {
    platform.SetDeviceLanguage(deviceLanguage);
    const std::string path = engine::DataPaths::Data("scenes/Level.json");
    engine::LoadSceneJson(engine::ReadJsonFile(path), path, scene());
    scene().Activate();
    hub = game::LevelHub::Instance();
    logic = &*hub->levelLogic;
    ui = &*hub->uiLogic;
    // Tests of the stage flow put their own stand-in enemies on the field.
    if (emptyField) logic->mainStage->enemyPatterns.Set(nullptr, "");
  }

  void StartLevel(const std::string& deviceLanguage = "en") {
    LoadLevel(deviceLanguage);
    Step(kStartUpFrames);
  }

  // A saved record as an earlier start would have left it.
  void SaveRecord(const std::function<void(game::GlobalData&)>& change) {
    game::GlobalData record;
    change(record);
    engine::Preferences::SetString(game::GlobalData::kPreferenceKey, engine::ToJson(record));
  }

  // A saved record that has played the main stage's five lessons, so a run goes straight to
  // the waves.
  void SaveMainLessonsDone() {
    SaveRecord([](game::GlobalData& g) {
      game::TutorialData& t = g.tutorialData;
      t.stageMainHoldCompleted = t.stageMainShootCompleted = t.stageMainShieldCompleted = true;
      t.stageMainBarsCompleted = t.stageMainChargeCompleted = true;
    });
  }
  // ... and every side stage's lesson and the first level as well: a seasoned player.
  void SaveTutorialDone() {
    SaveRecord([](game::GlobalData& g) {
      game::TutorialData& t = g.tutorialData;
      t.stageMainHoldCompleted = t.stageMainShootCompleted = t.stageMainShieldCompleted = true;
      t.stageMainBarsCompleted = t.stageMainChargeCompleted = t.firstLevelCompleted = true;
      t.stageDodgeCompleted = t.stageMirrorCompleted = t.stageCircleCompleted = true;
    });
  }

  // Holds the keys down for one frame, then lets them go in the next.
  void TapKeys(std::initializer_list<engine::Key> keys) {
    std::vector<engine::Key> list(keys);
    auto frame = std::make_shared<int>(0);
    engine.SetInputFeed([frame, list](engine::InputState& in) {
      for (engine::Key k : list) {
        if (*frame == 0) in.KeyEvent(k, true);
        if (*frame == 1) in.KeyEvent(k, false);
      }
      ++*frame;
    });
    Step(1);
  }
  void ReleaseTappedKeys() {
    Step(1);
    engine.SetInputFeed(nullptr);
  }

  game::MatchData& match() { return *logic->matchData; }
  game::StageData& data(game::StageBase* stage) { return *stage->stageData; }

  // Leave the main stage without its pattern list, so nothing spawns by itself.
  bool emptyField = false;
  game::LevelHub* hub = nullptr;
  game::LevelLogic* logic = nullptr;
  game::UILogic* ui = nullptr;
};

}  // namespace gametest
