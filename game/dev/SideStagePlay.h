#pragma once

#include <memory>

#include "game/config/StageType.h"

namespace game {

class BotHands;
class StageBase;

// How the computer player plays one side stage: one class per stage kind, each in its own
// file, listed once in the table of SideStagePlay.cpp. It presses the two buttons through the
// bot's hands, as a person's fingers would.
class SideStagePlay {
 public:
  virtual ~SideStagePlay() = default;
  // A visit of the stage begins: forget what the last one left behind.
  virtual void BeginVisit(StageBase& stage, BotHands& hands);
  // One frame while the stage is started and the game runs; dt in scaled seconds.
  virtual void Play(StageBase& stage, BotHands& hands, float dt) = 0;

  // The play for a stage kind; a kind without one of its own gets a tap of each button now
  // and then, which is enough to get through its first-visit lesson.
  static std::unique_ptr<SideStagePlay> For(StageType type);
};

}  // namespace game
