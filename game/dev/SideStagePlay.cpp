/*
 * Picks the computer player's play for a side stage by searching a small table of stage kinds and
 * factory functions; the caller owns the new object it gets. A kind outside the table falls back
 * to a play that ignores the stage and just taps the buttons in turn.
 */
#include "game/dev/SideStagePlay.h"

#include "game/dev/BotHands.h"
#include "game/dev/CirclePlay.h"
#include "game/dev/DodgePlay.h"
#include "game/dev/MirrorPlay.h"
#include "game/stages/StageBase.h"

namespace game {

namespace {

class TapTurnsPlay : public SideStagePlay {
 public:
  void Play(StageBase& /*stage*/, BotHands& hands, float dt) override {
    wait_ += dt;
    if (wait_ < 0.8f) return;
    // Starting again from zero drops any overshoot, so taps are at least 0.8 scaled seconds apart.
    wait_ = 0.0f;
    left_ = !left_;
    hands.Tap(left_ ? BotHands::kLeft : BotHands::kRight);
  }

 private:
  float wait_ = 0.0f;
  bool left_ = false;
};

template <class T>
std::unique_ptr<SideStagePlay> Make() {
  return std::make_unique<T>();
}

struct PlayEntry {
  StageType type;
  std::unique_ptr<SideStagePlay> (*make)();
};

// One line per side stage that has a play of its own.
constexpr PlayEntry kPlays[] = {
    {StageType::DODGE, &Make<DodgePlay>},
    {StageType::MIRROR, &Make<MirrorPlay>},
    {StageType::CIRCLE, &Make<CirclePlay>},
};

}  // namespace

void SideStagePlay::BeginVisit(StageBase& /*stage*/, BotHands& hands) { hands.ReleaseBoth(); }

std::unique_ptr<SideStagePlay> SideStagePlay::For(StageType type) {
  for (const PlayEntry& entry : kPlays)
    if (entry.type == type) return entry.make();
  return std::make_unique<TapTurnsPlay>();
}

}  // namespace game
