#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "game/dev/BotFieldWatch.h"
#include "game/dev/BotHands.h"
#include "game/dev/BotStrategy.h"

namespace game {

class EnemyBase;
class MainStage;
class MatchData;
class UILogic;
class SideStagePlay;
class StageBase;

// A computer player for headless runs: it starts a run from the main menu (in the style and
// ship asked for, if any), fires at what crosses the ship's column (charging for tough
// targets), raises the shield against bullets about to arrive, buys what the run needs in the
// shop, takes the rune worth most to its style, and logs the run's progress. It presses the
// arrow keys and taps the panels' buttons through its hands (BotHands), so it exercises the
// same rules a person does and its runs can be recorded and replayed like a person's.
class BotPlayer : public engine::Component {
 public:
  // How far ahead (seconds) of reaching the shield an incoming enemy bullet makes the bot raise
  // it, and the shield's radius around the hull.
  float shieldLookAhead = 0.12f;
  float shieldRadius = 1.45f;
  // Half-width of the column the ship's shots cover, in world units.
  float aimTolerance = 0.45f;
  // A target with this much health left (all pieces) is worth a charged shot.
  int chargeHealth = 3;

  // Puts a bot into the active scene that survives scene switches, so it plays from the
  // splash screen on.
  static BotPlayer* Attach(const BotStrategy::Choice& choice = {});

  BotPlayer();
  ~BotPlayer() override;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

 private:
  enum class Fire { None, Tap, Charge };

  // Presses what a person presses on the panel that is up: Play, the style on show, the rune
  // on show, the shop's close button, the game over's close and play-again buttons.
  // Returns whether it acted; paging through a carousel takes a few quicker presses.
  bool AnswerPanels();
  bool ChooseShip(UILogic& ui);
  bool ChooseStyle(UILogic& ui);
  bool Shop(UILogic& ui, MatchData& match);
  bool ChooseRune(UILogic& ui, MatchData& match);
  // Taps a panel's button, logging `what` (nothing when empty) once the tap is on its way;
  // false when the button cannot be tapped now.
  bool Click(engine::GameObject* button, const std::string& what);
  // Turns a panel's pages one tap towards page `to`.
  bool Turn(engine::GameObject* previous, engine::GameObject* next, int from, int to);
  // One line when the game-over panel comes up: where the run ended, its time and its coins.
  void ReportRunEnd(const MatchData& match);
  void PlayMainStage(MainStage& stage);
  void PlaySideStage(StageBase& stage);
  bool ThreatIncoming(glm::vec2 ship) const;
  bool ChargerAboutToFire(float dt);
  // The lowest live target a shot fired now would meet within the ship's column (where its
  // mover takes it by then); none when none. `ready` says whether now is the moment: a frame's
  // wait would not bring the meeting nearer the column's middle. A bulletSpeed of 0 is the
  // laser's beam: the target is taken where it stands, and any moment is the moment.
  EnemyBase* PickTarget(glm::vec2 ship, float bulletSpeed, int* health, bool* ready);
  void LogProgress();
  // Follows the visits of the side stages and says how each went when it is left.
  void FollowSideVisit(StageBase* stage);

  Fire fire_ = Fire::None;
  int fireFrames_ = 0;
  float noTargetTime_ = 0.0f;
  float calmTime_ = 0.0f;
  float chargerAlert_ = 0.0f;  // counts down from a charger's glow to its beam
  float idleTime_ = 0.0f;
  BotHands hands_;
  float panelWait_ = 1.0f;  // the wait before the next press on a panel
  BotStrategy::Choice choice_;
  bool shipDone_ = false;  // the ship asked for is chosen, or cannot be
  BotFieldWatch field_;
  std::string lastHitBy_;
  int coinsSpent_ = 0;  // in the shop, this run
  bool runReported_ = false;
  EnemyBase* boss_ = nullptr;  // the boss seen on the field last frame
  int bossLevel_ = -1;         // the level it came at
  // One play per side stage kind, made at its first visit.
  std::array<std::unique_ptr<SideStagePlay>, 4> sidePlays_;
  float lessonTime_ = 0.0f;  // how long a side-stage lesson has been up
  StageBase* visitStage_ = nullptr;
  float visitTime_ = 0.0f;
  int visitObstacles_ = 0;
  int visitCoins_ = 0;
  int visitHits_ = 0;
  int loggedLevel_ = -1;
  int loggedSubLevel_ = -1;
  int loggedStage_ = -1;
  bool loggedOver_ = false;
  int lastHealth_ = -1;
  EnemyBase* rune_ = nullptr;  // the rune seen on the field last frame
  uint32_t lessonsUp_ = 0;     // tutorial overlays up last frame, by child index
};

}  // namespace game
