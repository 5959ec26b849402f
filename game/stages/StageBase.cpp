#include "game/stages/StageBase.h"

#include <algorithm>
#include <optional>

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/Rounding.h"
#include "game/flow/TutorialData.h"
#include "game/stages/EnemyPatternList.h"
#include "game/stages/ShipBase.h"
#include "game/stages/Utils.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

MatchData* Match() { return LevelHub::Instance()->MatchData(); }

void PlayStageSwitch() {
  base::SoundManager::Instance()->PlaySound(&LevelHub::Instance()->configAudio->stageSwitch);
}

}  // namespace

void StageBase::Fields(engine::FieldVisitor& v) {
  v("stageType", stageType);
  v("ship", ship);
  v("enemyPatterns", enemyPatterns);
  v("background", background);
  v("airParticles", airParticles);
}

void StageBase::ResetStage() {
  if (!stageData) stageData = std::make_unique<StageData>();
  stageData->usedEnemyGroups.clear();
  stageData->usedEnemyCategories.clear();
  stageData->usedEnemyTemplates.clear();
  // The order stays for the run: it breaks the ties of the pattern choice.
  if (EnemyPatternList* list = enemyPatterns.get()) {
    Utils::ShufflePatternsList(list->patterns);
    Utils::ShufflePatternsList(list->specialPatterns);
  }
  CleanStage();
}

void StageBase::InitStage() {
  CleanStage();
  LevelHub* hub = LevelHub::Instance();

  if (background) background->TransitionBackgroundIn();
  if (ship) {
    ship->UpdateSprite();
    glm::vec3 p = ship->transform()->position();
    p.y = hub->configUI->shipPositionY;
    ship->transform()->SetPosition(p);
    if (ship->piece) {
      ship->piece->SetActive(false);
      Extensions::TransitionIn(ship->piece, false, false);
    }
    if (ship->trailParticles1) ship->trailParticles1->Play();
  }
  if (airParticles) airParticles->Play();

  gameObject()->SetActive(true);

  if (stageData) {
    const PatternPacing& pacing = hub->configLevel->Pacing(stageType);
    stageData->waitForEnemiesToStartPattern = pacing.waitForEnemiesToStartPattern;
    stageData->waitTimeAfterEachPattern = pacing.waitTimeAfterEachPattern;
  }
  if (MatchData* match = Match()) match->match_invincibleTime = 0.0f;
  hub->events.stageOpened.Raise();
  if (base::BaseAudioElement* song = StageSong())
    base::SoundManager::Instance()->PlayMusic(song, false);

  StartRoutine(UpdateWaves());
}

base::BaseAudioElement* StageBase::StageSong() {
  return &LevelHub::Instance()->configAudio->songOtherStage;
}

void StageBase::EndStage() {
  RemoveActiveEnemies();
  RemoveActiveProps(true);
  if (ship) ship->StopFlashEffect();
  if (stageData) stageData->stageStarted = false;
  if (ship) {
    if (ship->trailParticles1) ship->trailParticles1->Stop();
    Extensions::TransitionOut(ship->piece, false);
  }
}

// A side stage always hands back to the main stage.
void StageBase::NextStage() {
  CleanStage();
  LevelHub::Instance()->levelLogic->NextMainStage();
  PlayStageSwitch();
}

void StageBase::CleanStage() {
  StopAllRoutines();
  CancelInvoke();
  if (ship) ship->StopFlashEffect();
  if (airParticles) airParticles->Stop();
  if (stageData) {
    stageData->totalCoins = 0;
    stageData->spawnedEnemies = 0;
    stageData->enemiesPlaced = 0;
    stageData->coinsTaken = 0;
    stageData->piecesHit = 0;
    stageData->leftPressed = false;
    stageData->rightPressed = false;
    stageData->leftUsed = false;
    stageData->rightUsed = false;
    stageData->stageStarted = false;
  }
  if (background) background->TransitionBackgroundOut();
  RemoveActiveEnemies();
  RemoveActiveProps(true);
  gameObject()->SetActive(false);
}

void StageBase::ForceEndStage(bool victory) {
  StopAllRoutines();
  CancelInvoke();
  MatchData* match = Match();
  if (victory && match && match->match_style != StyleType::INFINITE) {
    Invoke("ShowVictory", 0.5f, [this] { ShowVictory(); });
  } else {
    Invoke("EndStage", 0.5f, [this] { EndStage(); });
    Invoke("NextStage", 1.0f, [this] { NextStage(); });
  }
}

void StageBase::ShowVictory() {
  LevelHub* hub = LevelHub::Instance();
  hub->events.runEnded.Raise(true);
}

void StageBase::ShowDefeat() {
  LevelHub* hub = LevelHub::Instance();
  hub->events.runEnded.Raise(false);
}

void StageBase::Update() {
  if (!stageData || !stageData->stageStarted || LevelLogic::IsPaused()) return;
  stageData->patternTime += engine::Time::deltaTime() * LevelHub::Instance()->SpeedFactor();
  if (stageData->leftPressed) HoldLeft();
  if (stageData->rightPressed) HoldRight();
}

engine::Routine StageBase::UpdateWaves() {
  co_await WaitToStartWave();
  co_await ShowTutorials();
  co_await SpawnEnemies();
  co_await WrapUpStage();
}

engine::Routine StageBase::WaitToStartWave() {
  co_await engine::Wait(1.5f);
  if (StartsItself()) stageData->stageStarted = true;
  while (!stageData->stageStarted) co_await engine::Wait(0.1f);
  LevelHub* hub = LevelHub::Instance();
  hub->events.wavesStarted.Raise();
  co_await engine::Wait(0.5f);
}

// Plays the steps of this stage that the run has not completed, in their fixed order. Stopping
// the wave routine (cleaning, a forced end, quitting) cuts a step short before it completes,
// so its flag stays clear and the step plays again at the next start of the stage.
engine::Routine StageBase::ShowTutorials() {
  // Every start begins with an empty spawn queue, tutorial or not.
  stageData->enemiesToAdd.clear();
  MatchData* match = Match();
  if (!match || !match->tutorialData) co_return;
  co_await PlayTutorialSteps(*match->tutorialData);
}

engine::Routine StageBase::PlayTutorialSteps(TutorialData& tutorial) {
  const auto flag = TutorialFlag();
  if (!flag || tutorial.*flag) co_return;
  ShowTutorialStep(TutorialOverlay());
  LevelHub* hub = LevelHub::Instance();
  co_await engine::Wait(hub->configUI->waitTutorialTime);
  // Presses since the stage was cleaned count, those of its first half second included.
  while (!(stageData->leftUsed && stageData->rightUsed)) co_await engine::Wait(0.1f);
  CompleteTutorialStep(flag);
}

// A pattern list without a pattern for the filter is a data slip: the step then has no enemy
// to wait for and ends at once, so the run is never stuck on it.
engine::Routine StageBase::SpawnTutorialPattern(EnemyPatternFilter filter) {
  const EnemyPattern* ep = GetEnemyPattern(0, filter);
  if (ep) co_await SpawnPattern(ep);
}

// The run record always takes the flag; the saved record only the first time ever, so a later
// tutorial run replays the steps without writing the save again.
void StageBase::CompleteTutorialStep(bool TutorialData::*flag) {
  MatchData* match = Match();
  if (match && match->tutorialData) match->tutorialData.get()->*flag = true;
  GlobalData* global = LevelHub::Instance()->GlobalData();
  if (global && !(global->tutorialData.*flag)) {
    global->tutorialData.*flag = true;
    global->SaveGlobalData();
  }
  LevelHub* hub = LevelHub::Instance();
  hub->events.tutorialHidden.Raise();
}

void StageBase::ShowTutorialStep(TutorialStep step) {
  LevelHub::Instance()->events.tutorialShown.Raise(step);
}

namespace {

// The main stage's last sublevel places the level's rune; the wave logic counts on four
// sublevels, which the configuration check enforces.
constexpr int kRuneSubLevel = 3;

struct RuneSubLevelFilters {
  EnemyPatternFilter rune;
  EnemyPatternFilter fill;
};

RuneSubLevelFilters FiltersOf(const MatchData& match) {
  using F = EnemyPatternFilter;
  if (!match.tutorialData || !match.tutorialData->firstLevelCompleted)
    return {F::RUNE_TUTORIAL, F::RUNE_FILL_TUTORIAL};
  const int level = match.match_level;
  if (level >= 5) return {F::RUNE_NORMAL_5, F::RUNE_FILL_NORMAL_5};
  if (level == 4) {
    if (match.match_style == StyleType::INFINITE) return {F::RUNE_NORMAL_4, F::RUNE_FILL_NORMAL_4};
    return {F::RUNE_BOSS, F::RUNE_FILL_BOSS};
  }
  static constexpr RuneSubLevelFilters kByLevel[] = {
      {F::RUNE_NORMAL_0, F::RUNE_FILL_NORMAL_0},
      {F::RUNE_NORMAL_1, F::RUNE_FILL_NORMAL_1},
      {F::RUNE_NORMAL_2, F::RUNE_FILL_NORMAL_2},
      {F::RUNE_NORMAL_3, F::RUNE_FILL_NORMAL_3},
  };
  return kByLevel[std::max(level, 0)];
}

int UsageOf(const std::map<int, int>& used, int key) {
  auto it = used.find(key);
  return it == used.end() ? 0 : it->second;
}

// Group first, then category, then template; a full tie is not "less".
bool LessUsed(const EnemyPattern& a, const EnemyPattern& b, const StageData& data) {
  const int ga = UsageOf(data.usedEnemyGroups, a.group),
            gb = UsageOf(data.usedEnemyGroups, b.group);
  if (ga != gb) return ga < gb;
  const int ca = UsageOf(data.usedEnemyCategories, a.category),
            cb = UsageOf(data.usedEnemyCategories, b.category);
  if (ca != cb) return ca < cb;
  return UsageOf(data.usedEnemyTemplates, a.templateId) <
         UsageOf(data.usedEnemyTemplates, b.templateId);
}

// The i-th enemy of a group is due at delay + interval * i of the pattern time.
void QueueGroups(const EnemyPatternList& list, const EnemyPattern& pattern, bool infiniteLoop,
                 int value, bool persistent, std::vector<EnemyToAdd>& queue) {
  for (const WaveEnemyData& group : pattern.enemyGroups) {
    for (int i = 0; i < group.count; ++i) {
      EnemyToAdd request;
      request.enemyBase = list.enemies[static_cast<size_t>(group.enemy)];
      request.path = group.path >= 0 ? &list.paths[static_cast<size_t>(group.path)] : nullptr;
      request.infiniteLoop = infiniteLoop;
      request.value = value;
      request.time = i == 0 ? group.delay : group.delay + group.interval * static_cast<float>(i);
      request.isPersistent = persistent;
      queue.push_back(request);
    }
  }
}

int CoinsOf(const EnemyBase* enemy, const ConfigLevel& config) {
  if (!enemy) return 0;
  std::optional<EnemyData> data = config.GetEnemyData(enemy->type);
  return data ? data->coins : 0;
}

}  // namespace

const EnemyPattern* StageBase::GetEnemyPattern(int intensity, EnemyPatternFilter filter) {
  LevelHub* hub = LevelHub::Instance();
  EnemyPatternList* list = enemyPatterns.get();
  if (!list || !stageData) return nullptr;
  const ConfigLevel& config = *hub->configLevel;

  const std::vector<EnemyPattern>& candidates =
      filter == EnemyPatternFilter::LEVEL_NORMAL ? list->patterns : list->specialPatterns;
  // In float, as the difficulties were tuned: the window spans the last 3 intensity units.
  const float k = static_cast<float>(list->maxDifficulty - list->minDifficulty) /
                  static_cast<float>(config.game_maxIntensity - config.game_minIntensity);
  const float minDifficulty = static_cast<float>(list->minDifficulty);
  const float hi = k * static_cast<float>(intensity - config.game_minIntensity) + minDifficulty;
  const float lo = k * static_cast<float>(intensity - 3 - config.game_minIntensity) + minDifficulty;

  const EnemyPattern* choice = nullptr;
  for (const EnemyPattern& pattern : candidates) {
    if (pattern.filter != filter) continue;
    if (intensity != 0) {
      const float d = static_cast<float>(pattern.difficulty);
      if (d < lo || d > hi) continue;
    }
    if (!choice || LessUsed(pattern, *choice, *stageData)) choice = &pattern;
  }
  if (!choice) return intensity >= 4 ? GetEnemyPattern(intensity - 3, filter) : nullptr;

  ++stageData->usedEnemyGroups[choice->group];
  ++stageData->usedEnemyCategories[choice->category];
  ++stageData->usedEnemyTemplates[choice->templateId];
  return choice;
}

int StageBase::GetPatternCount(int intensity) const {
  const ConfigLevel& config = *LevelHub::Instance()->configLevel;
  const PatternPacing& pacing = config.Pacing(stageType);
  const int minCount = pacing.minPatternCount, maxCount = pacing.maxPatternCount;
  // Rounded, the share of the maximum intensity is 0 up to one half and 1 above: a step.
  const float share = static_cast<float>(intensity) / static_cast<float>(config.game_maxIntensity);
  const double t = std::clamp(Rounding::HalfEven(share), 0.0, 1.0);
  int count = Rounding::HalfEvenInt(minCount + (maxCount - minCount) * t);
  const MatchData* match = Match();
  if (match && match->match_style == StyleType::ONEDIMENSION)
    count = Rounding::HalfEvenInt(
        count * static_cast<double>(config.styleParams.oneDimension_extraMainPatterns));
  if (match && match->match_subLevel == kRuneSubLevel) return 100;
  return count;
}

engine::Routine StageBase::SpawnEnemies() {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = Match();
  if (!match || !stageData) co_return;
  const ConfigLevel& config = *hub->configLevel;

  match->UpdateIntensity();
  // The visit keeps what it starts with, whatever the record does meanwhile.
  const int intensity = match->match_intensity;
  const bool runeSubLevel = match->match_subLevel == kRuneSubLevel;
  const RuneSubLevelFilters filters = FiltersOf(*match);
  bool drawPatterns = true;
  co_await OpenVisit(drawPatterns);

  std::vector<const EnemyPattern*> visit;
  stageData->totalCoins = 0;
  const int count = drawPatterns ? GetPatternCount(intensity) : 0;
  for (int i = 0; i < count; ++i) {
    const EnemyPattern* pattern =
        runeSubLevel ? GetEnemyPattern(0, filters.fill)
                     : GetEnemyPattern(intensity, EnemyPatternFilter::LEVEL_NORMAL);
    if (pattern) {
      visit.push_back(pattern);
      for (const WaveEnemyData& group : pattern->enemyGroups)
        stageData->totalCoins +=
            group.count * CoinsOf(enemyPatterns->enemies[static_cast<size_t>(group.enemy)], config);
    }
    // One pick a frame: a rune sublevel's hundred picks would be a stall in one.
    co_await engine::Wait(0.001f);
  }

  for (const EnemyPattern* pattern : visit) {
    SwitchedPattern();
    co_await SpawnPattern(pattern);
    while (stageData->waitForEnemiesToStartPattern && !stageData->activeEnemies.empty())
      co_await engine::Wait(0.1f);
    RemoveActiveProps(false);
    co_await engine::Wait(stageData->waitTimeAfterEachPattern);
  }
}

engine::Routine StageBase::SpawnPattern(const EnemyPattern* ep) {
  EnemyPatternList* list = enemyPatterns.get();
  if (!ep || !list || !stageData) co_return;
  QueueGroups(*list, *ep, ep->filter != EnemyPatternFilter::LEVEL_NORMAL, ep->value, false,
              stageData->enemiesToAdd);
  stageData->patternTime = 0.0f;

  while (!stageData->enemiesToAdd.empty()) {
    // Walked by index and copied out: a spawner may queue more while it spawns.
    const float now = stageData->patternTime;
    for (size_t i = 0; i < stageData->enemiesToAdd.size(); ++i) {
      const EnemyToAdd request = stageData->enemiesToAdd[i];
      if (request.time > now) continue;
      spawned_.clear();
      SpawnEnemy(request.enemyBase, request.path, request.infiniteLoop, request.value, spawned_);
      ++stageData->spawnedEnemies;
      stageData->enemiesPlaced += static_cast<int>(spawned_.size());
      for (EnemyBase* enemy : spawned_) {
        if (!enemy) continue;
        if (enemy->enemyData.isProp) {
          AddProp(enemy);
          enemy->TransitionPiecesIn();
        } else {
          AddEnemy(enemy);
        }
        if (request.isPersistent) enemy->enemyData.isPersistent = true;
      }
    }
    spawned_.clear();
    std::vector<EnemyToAdd>& queue = stageData->enemiesToAdd;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [now](const EnemyToAdd& r) { return r.time <= now; }),
                queue.end());
    co_await engine::Wait(0.01f);
  }
}

void StageBase::SpawnRune() {
  MatchData* match = Match();
  EnemyPatternList* list = enemyPatterns.get();
  if (!match || !list || !stageData) return;
  const EnemyPattern* rune = GetEnemyPattern(0, FiltersOf(*match).rune);
  // Rune coins stay out of totalCoins: the rune ends the level instead of paying.
  if (rune) QueueGroups(*list, *rune, false, 0, true, stageData->enemiesToAdd);
}

engine::Routine StageBase::OpenVisit(bool& /*drawPatterns*/) { co_return; }

void StageBase::SpawnEnemy(EnemyBase* /*enemyBase*/, const EnemyPath* /*path*/,
                           bool /*infiniteLoop*/, int /*value*/,
                           std::vector<EnemyBase*>& /*spawned*/) {}

engine::Routine StageBase::WrapUpStage() {
  // Props, coins and queued spawns do not hold the stage open.
  while (!stageData->activeEnemies.empty()) co_await engine::Wait(0.1f);
  EndStage();
  co_await engine::Wait(0.5f);
  NextStage();
}

void StageBase::PressLeft() {
  if (!stageStarted()) return;
  stageData->leftPressed = true;
  stageData->leftUsed = true;
}

void StageBase::PressRight() {
  if (!stageStarted()) return;
  stageData->rightPressed = true;
  stageData->rightUsed = true;
}

void StageBase::ReleaseLeft() {
  if (stageStarted()) stageData->leftPressed = false;
}

void StageBase::ReleaseRight() {
  if (stageStarted()) stageData->rightPressed = false;
}

void StageBase::RemoveActiveEnemies() {
  if (!stageData) return;
  // Pooling leaves the lists alone, so walking them while pooling is safe; copies guard
  // against a pool that does call back.
  std::vector<EnemyBase*> enemies;
  enemies.swap(stageData->activeEnemies);
  for (EnemyBase* e : enemies)
    if (e) e->PoolEnemy();
  std::vector<CoinBase*> coins;
  coins.swap(stageData->activeCoins);
  for (CoinBase* c : coins)
    if (c) c->PoolCoin();
}

void StageBase::AddEnemy(EnemyBase* enemy) {
  if (stageData) stageData->activeEnemies.push_back(enemy);
}

void StageBase::RemoveEnemy(EnemyBase* enemy) {
  if (!stageData) return;
  auto& list = stageData->activeEnemies;
  auto it = std::find(list.begin(), list.end(), enemy);
  if (it != list.end()) list.erase(it);
}

void StageBase::AddProp(EnemyBase* prop) {
  if (stageData) stageData->activeProps.push_back(prop);
}

void StageBase::RemoveProp(EnemyBase* prop) {
  if (!stageData) return;
  auto& list = stageData->activeProps;
  auto it = std::find(list.begin(), list.end(), prop);
  if (it != list.end()) list.erase(it);
}

void StageBase::RemoveActiveProps(bool removePersistent) {
  if (!stageData) return;
  std::vector<EnemyBase*> old;
  old.swap(stageData->activeProps);
  std::vector<EnemyBase*> kept;
  for (EnemyBase* prop : old) {
    if (!prop) continue;
    if (!removePersistent && prop->enemyData.isPersistent)
      kept.push_back(prop);
    else
      prop->TransitionPiecesOut();
  }
  // A fading prop that removed itself meanwhile is already out of old; anything added during
  // the walk stays.
  kept.insert(kept.end(), stageData->activeProps.begin(), stageData->activeProps.end());
  stageData->activeProps = std::move(kept);
}

}  // namespace game
