/*
 * Runs the end-of-run sequence as one coroutine, which the popup buttons steer only through state.
 * Show(true) resets the panel and starts ControlSequence, which opens a block, polls until it is
 * off again and moves on; the Try handlers store the choice, set playAgain and send their popup
 * away, and the sequence acts on playAgain near its end. The order of steps matters: UpdateExp
 * sets the score that UpdateLeaderBoard sends and raises the experience level that the unlock loop
 * compares with currentLevel.
 */
#include "game/ui/GameOverPanel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/audio/SoundManager.h"
#include "base/core/StateManager.h"
#include "base/effects/BaseFillBar2D.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigLoader.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/Rounding.h"
#include "game/social/AnalyticsManager.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

// Every wait of the sequence is in real time: the game is paused while the panel is up.
constexpr float kStepWait = 0.5f;
constexpr float kPollWait = 0.1f;
constexpr float kResultsWait = 1.5f;
constexpr float kExpTick = 0.05f;
// The coins go over in about three seconds, whatever their number.
constexpr double kExpSeconds = 3.0;

// Returns the transition's length in seconds, 0 for no object, so that Show can wait for the
// slowest block.
float SendAway(engine::GameObject* object) {
  return object ? Extensions::TransitionOut(object, false) : 0.0f;
}

// A missing popup counts as off, so the loops that wait for it end at once.
bool IsOn(const engine::GameObject* object) { return object && object->activeSelf(); }

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

// Dereferenced without a test: the panel may only run while the hub, its global data and a match
// exist.
LevelHub& Hub() { return *LevelHub::Instance(); }
GlobalData& Global() { return *Hub().GlobalData(); }
MatchData& Match() { return *Hub().MatchData(); }

// The panel's texts come from the text configuration; one that names no text is a broken
// file, not an empty label.
const std::string& Label(const TextRef ConfigText::*field, const char* key) {
  const LevelHub& hub = Hub();
  const TextRef& ref = (*hub.configText).*field;
  if (!ref)
    throw engine::DataError(ConfigLoader::PathOf(hub.configText.name()), std::string("/") + key,
                            "expected the name of a text");
  return ref->GetText();
}

// The last index of the level list: 11 entries make 10 the maximum.
int MaxExpLevel() { return static_cast<int>(Hub().configLevel->game_expLevels.size()) - 1; }

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again. The pattern must not be empty, or the loop would never end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// A limit of 0 or less gives 0 instead of a division by zero. The result is not capped: 5 of 4
// gives 1.25.
float Ratio(int value, int limit) {
  return limit > 0 ? static_cast<float>(value) / static_cast<float>(limit) : 0.0f;
}

void ScaleX(engine::GameObject* bar, float x) {
  if (!bar) return;
  glm::vec3 scale = bar->transform().localScale();
  scale.x = x;
  bar->transform().SetLocalScale(scale);
}

}  // namespace

void GameOverPanel::Fields(engine::FieldVisitor& v) {
  v("titleText", titleText);
  v("titleImage", titleImage);
  v("victorySprite", victorySprite);
  v("defeatSprite", defeatSprite);
  v("gameTimeText", gameTimeText);
  v("enemiesKilledText", enemiesKilledText);
  v("levelReachedText", levelReachedText);
  v("currentExpLevelText", currentExpLevelText);
  v("highScoreText", highScoreText);
  v("expBar", expBar);
  v("quitButton", quitButton);
  v("playAgainButton", playAgainButton);
  v("scoreText", scoreText);
  v("shipPanel", shipPanel);
  v("shipVisual", shipVisual);
  v("shipBackImage", shipBackImage);
  v("healthStatBar", healthStatBar);
  v("shieldStatBar", shieldStatBar);
  v("ammoStatBar", ammoStatBar);
  v("stylePanel", stylePanel);
  v("styleVisual", styleVisual);
  v("descriptionText", descriptionText);
  v("styleTitleText", styleTitleText);
  v("medalPanel", medalPanel);
  v("scorePanel", scorePanel);
  v("tryShipButton", tryShipButton);
  v("closeShipButton", closeShipButton);
  v("tryStyleButton", tryStyleButton);
  v("closeStyleButton", closeStyleButton);
  v("closeMedalButton", closeMedalButton);
}

void GameOverPanel::Awake() {
  OnClick(quitButton, [this] { Quit(); });
  OnClick(playAgainButton, [this] { Restart(); });
  OnClick(tryShipButton, [this] { TryShip(); });
  OnClick(closeShipButton, [this] { CloseShipPanel(); });
  OnClick(tryStyleButton, [this] { TryStyle(); });
  OnClick(closeStyleButton, [this] { CloseStylePanel(); });
  OnClick(closeMedalButton, [this] { CloseMedalPanel(); });
}

void GameOverPanel::Show(bool show, bool won) {
  if (show) {
    base::StateManager::Instance()->Pause(true);
    victory = won;
    // Ends a sequence or a delayed switch-off left from an earlier Show, which would otherwise run
    // alongside the new one.
    StopAllRoutines();
    base::SoundManager::Instance()->StopAllSounds();
    for (engine::GameObject* block :
         {quitButton, playAgainButton, scorePanel, stylePanel, shipPanel, medalPanel})
      base::BaseUtility::SetActive(block, false);
    // Must precede StartRoutine, which does nothing while the object is off.
    gameObject()->SetActive(true);
    // Taken before UpdateExp adds the coins, since the unlock loop starts from the level after it.
    currentLevel = Global().GetCurrentExpLevel();
    playAgain = false;
    StartRoutine(ControlSequence());
    return;
  }
  StopAllRoutines();
  // The blocks may take different times to leave; the object has to stay on for the longest, or it
  // would cut that transition short.
  float longest = 0.0f;
  for (engine::GameObject* block : {scorePanel, stylePanel, shipPanel, medalPanel})
    longest = std::max(longest, SendAway(block));
  // Does nothing while the panel is off.
  StartRoutine(SwitchOffAfter(longest));
}

engine::Routine GameOverPanel::SwitchOffAfter(float seconds) {
  co_await engine::WaitReal(seconds);
  gameObject()->SetActive(false);
}

engine::Routine GameOverPanel::ControlSequence() {
  ConfigAudio& audio = *Hub().configAudio;
  if (victory) {
    co_await engine::WaitReal(kStepWait);
    Enter(medalPanel);
    base::SoundManager::Instance()->PlaySound(&audio.victory);
    const MatchData& match = Match();
    // Reported before the wait, so the win does not depend on the medal being closed.
    AnalyticsManager::WinGame(match.match_style, match.match_level, match.match_subLevel,
                              AnalyticsManager::Coins(match.match_coinsCollected));
    while (IsOn(medalPanel)) co_await engine::WaitReal(kPollWait);
  } else {
    base::SoundManager::Instance()->PlaySound(&audio.gameOver);
    const MatchData& match = Match();
    AnalyticsManager::LostGame(match.match_style, match.match_level, match.match_subLevel,
                               AnalyticsManager::Coins(match.match_coinsCollected));
  }

  // Awaited to its end: the calls below need the score and board it stores, and the loop needs the
  // experience it adds.
  co_await UpdateExp();
  // Has to come before the popups, because TryStyle overwrites the match_style it reads.
  UpdateAchievement();
  UpdateLeaderBoard();

  const int reached = Global().GetCurrentExpLevel();
  // One level at a time, in order: going from level 3 to 5 handles 4, then 5. A level that unlocks
  // nothing only costs the short wait.
  for (int level = currentLevel + 1; level <= reached; ++level) {
    co_await engine::WaitReal(kStepWait);
    ShowUnlocked(level);
    while (IsOn(shipPanel) || IsOn(stylePanel)) co_await engine::WaitReal(kPollWait);
  }

  if (victory && !Global().gameFinished) {
    // Set and saved before the popup opens, so it is offered only once even if the game closes
    // while it is up.
    Global().gameFinished = true;
    Global().SaveGlobalData();
    co_await engine::WaitReal(kStepWait);
    ShowStylePanel(StyleType::INFINITE);
    while (IsOn(shipPanel) || IsOn(stylePanel)) co_await engine::WaitReal(kPollWait);
  }

  // Read only now, so trying one unlock does not skip the popups that follow. A ship and a style
  // tried in the same sequence both carry over.
  if (playAgain) {
    Restart();
    co_return;
  }
  co_await engine::WaitReal(kStepWait);
  Enter(quitButton);
  Enter(playAgainButton);
}

// Called once before the coins move and again after each step; UpdateExp stops counting when it
// returns true.
bool GameOverPanel::ShowExpProgress() {
  GlobalData& global = Global();
  if (global.GetCurrentExpLevel() >= MaxExpLevel()) {
    if (expBar) expBar->SetPercent(1.0f);
    SetText(currentExpLevelText,
            Label(&ConfigText::GameOver_MaxLevelReached_Label, "GameOver_MaxLevelReached_Label"));
    return true;
  }
  const int exp = global.GetCurrentExp();
  const int total = global.GetCurrentExpTotal();
  if (expBar) expBar->SetPercent(Ratio(exp, total));
  SetText(currentExpLevelText, FormatProgress(Label(&ConfigText::GameOver_ToNextReward_Label,
                                                    "GameOver_ToNextReward_Label"),
                                              exp, total));
  return false;
}

engine::Routine GameOverPanel::UpdateExp() {
  MatchData& match = Match();
  GlobalData& global = Global();

  SetText(titleText,
          victory ? Label(&ConfigText::GameOver_Victory_Title_Label, "GameOver_Victory_Title_Label")
                  : Label(&ConfigText::GameOver_Defeat_Title_Label, "GameOver_Defeat_Title_Label"));
  if (titleImage) titleImage->sprite = victory ? victorySprite : defeatSprite;

  // The score drops the fraction; the experience below rounds it.
  obtainedScore = static_cast<int>(std::floor(std::max(0.0f, match.match_coinsCollected)));

  SetText(gameTimeText,
          base::BaseUtility::SecondsToTimeString(match.match_gameTime, false, false, true, false));
  SetText(enemiesKilledText, std::to_string(match.match_enemiesKilled));
  // Both count from 0: level 2 with sublevel 0 reads 3-1.
  SetText(levelReachedText,
          std::to_string(match.match_level + 1) + "-" + std::to_string(match.match_subLevel + 1));

  // Needs obtainedScore from above; a new record is already included in the best it returns.
  const int best = UpdateHighscore();
  SetText(highScoreText,
          Label(&ConfigText::GameOver_StyleHighscore_Label, "GameOver_StyleHighscore_Label") + " " +
              std::to_string(best));
  SetText(scoreText, Label(&ConfigText::GameOver_Score_Label, "GameOver_Score_Label") + ": " +
                         std::to_string(obtainedScore));
  const bool atMax = ShowExpProgress();

  Enter(scorePanel);
  co_await engine::WaitReal(kResultsWait);
  // Past the last level there is nothing left to earn.
  if (atMax) co_return;

  // A local copy, so the match keeps its full count. 600 coins make 200 a second and 10 a tick,
  // which takes 60 ticks or three seconds. 20 coins come to a third of a coin a tick, which is
  // raised to 1, and finish in 20 ticks, one second.
  double coins = match.match_coinsCollected;
  const double perSecond = coins / kExpSeconds;
  for (;;) {
    // Written as a negation so that a NaN ends the count as well as zero or less.
    if (!(coins > 0.0)) {
      global.SaveGlobalData();
      co_return;
    }
    co_await engine::WaitReal(kExpTick);
    const int step = std::max(1, Rounding::HalfEvenInt(perSecond * kExpTick));
    if (coins >= step) {
      coins -= step;
      global.exp += step;
    } else {
      // What is left is less than a step. With 100.6 coins the steps are 2, 50 of them leave 0.6,
      // and that rounds to 1: 101 experience for a score of 100.
      global.exp += Rounding::HalfEvenInt(coins);
      coins = 0.0;
    }
    // At the top level the count ends early and the coins still left are not added.
    if (ShowExpProgress()) {
      global.SaveGlobalData();
      co_return;
    }
  }
}

int GameOverPanel::UpdateHighscore() {
  GlobalData& global = Global();
  int* saved = &global.standardHighscore;
  switch (Match().match_style) {
    case StyleType::STANDARD:
      saved = &global.standardHighscore;
      break;
    case StyleType::LASER:
      saved = &global.laserHighscore;
      break;
    case StyleType::ONEDIMENSION:
      saved = &global.oneDimensionHighscore;
      break;
    case StyleType::PATIENT:
      saved = &global.patientHighscore;
      break;
    case StyleType::INFINITE:
      saved = &global.infiniteHighscore;
      break;
  }
  saveToLeaderBoardName = SocialManager::BoardOf(Match().match_style);
  saveToLeaderBoardScore = obtainedScore;
  if (obtainedScore > *saved) {
    *saved = obtainedScore;
    global.SaveGlobalData();
    return obtainedScore;
  }
  return *saved;
}

void GameOverPanel::UpdateAchievement() {
  const MatchData& match = Match();
  SocialManager* social = SocialManager::Instance();
  if (victory)
    if (std::optional<SocialManager::AchievementsName> done =
            SocialManager::CompletionOf(match.match_style))
      social->CompleteAchievement(*done);
  // The two below need no victory: a lost infinite run counts for the level it got to.
  if (match.match_style != StyleType::INFINITE) return;
  // match_level counts from 0: the third and the fifth level.
  if (match.match_level >= 2)
    social->CompleteAchievement(SocialManager::AchievementsName::infinite_reached_3);
  if (match.match_level >= 4)
    social->CompleteAchievement(SocialManager::AchievementsName::infinite_reached_5);
}

// Relies on UpdateHighscore having set the board and the score for this run.
void GameOverPanel::UpdateLeaderBoard() {
  // The board keeps the level as the player reads it, from 1.
  SocialManager::Instance()->AddToLeaderBoard(saveToLeaderBoardName, saveToLeaderBoardScore,
                                              Match().match_level + 1);
}

void GameOverPanel::ShowUnlocked(int level) {
  const ConfigLevel& config = *Hub().configLevel;
  const StyleParams& styles = config.styleParams;
  // Styles are tested first, so ships are looked for only on a level that unlocks no style.
  if (level == styles.laser_expLevelNeeded) {
    ShowStylePanel(StyleType::LASER);
  } else if (level == styles.oneDimension_expLevelNeeded) {
    ShowStylePanel(StyleType::ONEDIMENSION);
  } else if (level == styles.patient_expLevelNeeded) {
    ShowStylePanel(StyleType::PATIENT);
  } else {
    // Two ships on one level refill the same popup; the last one stays.
    for (size_t i = 0; i < config.shipParams.size(); ++i)
      if (config.shipParams[i].expLevelNeeded == level) ShowShipPanel(static_cast<int>(i));
  }
}

void GameOverPanel::ShowStylePanel(StyleType style) {
  unlockedStyle = style;
  const StyleParams& p = Hub().configLevel->styleParams;
  // The switch only picks pointers into the configuration; the code below fills the popup in one
  // place. STANDARD leaves them null, so the image and texts stay as they were.
  const engine::SpriteRef* icon = nullptr;
  const TextRef* description = nullptr;
  const TextRef* name = nullptr;
  switch (style) {
    case StyleType::STANDARD:
      break;
    case StyleType::LASER:
      icon = &p.laser_icon;
      description = &p.laser_description;
      name = &p.laser_name;
      break;
    case StyleType::ONEDIMENSION:
      icon = &p.oneDimension_icon;
      description = &p.oneDimension_description;
      name = &p.oneDimension_name;
      break;
    case StyleType::PATIENT:
      icon = &p.patient_icon;
      description = &p.patient_description;
      name = &p.patient_name;
      break;
    case StyleType::INFINITE:
      icon = &p.infinite_icon;
      description = &p.infinite_description;
      name = &p.infinite_name;
      break;
  }
  if (icon && styleVisual) {
    styleVisual->sprite = *icon;
    // A style without an icon shows its text alone rather than a blank tile.
    styleVisual->SetEnabled(static_cast<bool>(styleVisual->sprite));
  }
  if (description && descriptionText)
    descriptionText->text = *description ? (*description)->GetText() : "";
  // The label holds a placeholder for the style's name; a style without one fills it with nothing.
  if (name && styleTitleText)
    styleTitleText->text =
        FillPlaceholder(Label(&ConfigText::GameOver_NewStyle_Label, "GameOver_NewStyle_Label"),
                        *name ? (*name)->GetText() : std::string());
  Enter(stylePanel);
}

void GameOverPanel::ShowShipPanel(int shipIndex) {
  unlockedShip = shipIndex;
  const ConfigLevel& config = *Hub().configLevel;
  const ShipsParams& ship = config.shipParams.at(static_cast<size_t>(shipIndex));
  if (shipVisual) shipVisual->sprite = ship.icon;
  if (shipBackImage) shipBackImage->color = ship.backColor;
  // The bars measure a ship's starting values against the upgrade limits: a start of 3 with a
  // limit of 12 scales the bar to 0.25.
  const UpgradeParams& limits = config.upgradeParams;
  ScaleX(healthStatBar, Ratio(ship.startHealth, limits.maxHealth_limit));
  ScaleX(shieldStatBar, Ratio(ship.startShield, limits.maxShield_limit));
  ScaleX(ammoStatBar, Ratio(ship.startAmmo, limits.maxAmmo_limit));
  Enter(shipPanel);
}

void GameOverPanel::TryShip() {
  PlayButtonPress();
  // The next run reads it; saved with the record's next save.
  Global().selectedShip = unlockedShip;
  // Only a note for ControlSequence, which restarts once the popups are through; sending this
  // popup away is what lets its polling go on.
  playAgain = true;
  SendAway(shipPanel);
}

void GameOverPanel::CloseShipPanel() { SendAway(shipPanel); }

void GameOverPanel::TryStyle() {
  PlayButtonPress();
  // A restart carries the run's style over to the next run.
  Match().match_style = unlockedStyle;
  playAgain = true;
  CloseStylePanel();
}

void GameOverPanel::CloseStylePanel() {
  PlayButtonPress();
  SendAway(stylePanel);
}

void GameOverPanel::CloseMedalPanel() {
  PlayButtonPress();
  SendAway(medalPanel);
}

// Also called by ControlSequence, without a click, when an unlock was tried.
void GameOverPanel::Restart() {
  PlayButtonPress();
  Hub().levelLogic->Init(true, false);
}

void GameOverPanel::Quit() {
  PlayButtonPress();
  Hub().levelLogic->Init(false, false);
}

// With the label "$1 / $2", 120 and 300 give "120 / 300". The inserted numbers hold no dollar
// sign, so the second pass cannot touch them.
std::string GameOverPanel::FormatProgress(const std::string& label, int exp, int total) {
  std::string out = label;
  ReplaceAll(out, "$1", std::to_string(exp));
  ReplaceAll(out, "$2", std::to_string(total));
  return out;
}

}  // namespace game
