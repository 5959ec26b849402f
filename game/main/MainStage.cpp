#include "game/main/MainStage.h"

#include <cmath>
#include <numbers>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "base/audio/SoundManager.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/MainEnemy.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainShip.h"

namespace game {

namespace {

// Below this much charge a held press still reads as a tap: no glow, no hum.
constexpr float kChargingVisualTime = 0.3f;

MatchData* Match() { return LevelHub::Instance()->MatchData(); }

void Play(base::BaseAudioElement ConfigAudio::*sound) {
  base::SoundManager::Instance()->PlaySound(&((*LevelHub::Instance()->configAudio).*sound));
}

MainBulletType ShotType(StyleType style, bool charged) {
  if (style == StyleType::LASER) return charged ? MainBulletType::LASER2 : MainBulletType::LASER1;
  return charged ? MainBulletType::SHIP2 : MainBulletType::SHIP1;
}

}  // namespace

void MainStage::Fields(engine::FieldVisitor& v) {
  StageBase::Fields(v);
  v("mainShip", mainShip);
  v("charging", charging);
  v("chargingTime", chargingTime);
  v("ammoRechargeCooldown", ammoRechargeCooldown);
  v("protecting", protecting);
  v("shieldRechargeCooldown", shieldRechargeCooldown);
  v("extraShieldCooldown", extraShieldCooldown);
}

void MainStage::ResetStage() {
  StageBase::ResetStage();
  extraShieldCooldown = 0.0f;
}

void MainStage::InitStage() {
  StageBase::InitStage();
  if (background)
    background->SetSpeed(LevelHub::Instance()->configLevel->mainParams.backgroundSpeed);
  charging = false;
  protecting = false;
  holdLessonShowing_ = false;
  chargingTime = 0.0f;
  ammoRechargeCooldown = 0.0f;
  shieldRechargeCooldown = 0.0f;
  // extraShieldCooldown carries over between sublevels; only a new run resets it.

  if (mainShip) {
    mainShip->HideChargingEffect();
    mainShip->HideShieldEffect();
    base::BaseUtility::SetActive(mainShip->extraShield, false);
    base::BaseUtility::SetActive(mainShip->shieldCue, true);
  }
  StartRoutine(ShowUpgradePanel());
}

base::BaseAudioElement* MainStage::StageSong() {
  return &LevelHub::Instance()->configAudio->songMainStage;
}

engine::Routine MainStage::ShowUpgradePanel() {
  const MatchData* match = Match();
  if (!match) co_return;
  const int level = match->match_level;
  const int subLevel = match->match_subLevel;
  // A stage already started (the designer's start goes straight in) opens neither panel.
  if (level > 0 && subLevel == 0) {
    co_await engine::Wait(0.5f);
    LevelHub* hub = LevelHub::Instance();
    if (!stageStarted()) hub->events.runeOffered.Raise();
  } else if (subLevel > 0) {
    co_await engine::Wait(1.5f);
    LevelHub* hub = LevelHub::Instance();
    if (!stageStarted()) hub->events.shopOffered.Raise();
  }
  // The very first sublevel of a run opens nothing.
}

// The main stage is started from outside: the run start, the style panel, the rune panel or
// the shop.
bool MainStage::StartsItself() const { return false; }

void MainStage::NextStage() {
  CleanStage();
  LevelHub* hub = LevelHub::Instance();
  LevelLogic& logic = *hub->levelLogic;
  MatchData* match = Match();
  if (!match) return;
  const bool lastSubLevel = match->match_subLevel >= hub->configLevel->game_subLevelsPerLevel - 1;
  if (lastSubLevel || match->match_style == StyleType::ONEDIMENSION) {
    // A new level plays the old level's backdrop out while the new one comes in. A
    // one-dimension run passing between sublevels of one level stays silent.
    if (lastSubLevel) {
      if (logic.mainBackgroundOut) logic.mainBackgroundOut->SetData();
      Play(&ConfigAudio::stageSwitch);
    }
    logic.NextMainStage();
  } else {
    logic.NextOtherStage();
    Play(&ConfigAudio::stageSwitch);
  }
}

// Plays the steps of the main stage that the run has not completed, in their fixed order.
// Stopping the wave routine (cleaning, a forced end, quitting) cuts a step short before it
// completes, so its flag stays clear and the step plays again at the next start of the stage.
engine::Routine MainStage::PlayTutorialSteps(TutorialData& tutorial) {
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = Match();
  if (!tutorial.stageMainHoldCompleted) {
    // Eight seconds of demonstration, or less if the player presses the right button first:
    // that press completes the step itself (OpenRightByPress).
    ShowTutorialStep(TutorialStep::MAIN_HOLD);
    holdLessonShowing_ = true;
    const double end = engine::Time::time() + 8.0;
    co_await engine::WaitUntil(
        [this, end] { return !holdLessonShowing_ || engine::Time::time() + 1e-6 >= end; });
    if (holdLessonShowing_) {
      holdLessonShowing_ = false;
      CompleteTutorialStep(&TutorialData::stageMainHoldCompleted);
    }
    co_await engine::Wait(1.0f);
  }
  if (!tutorial.stageMainShootCompleted) {
    ShowTutorialStep(TutorialStep::MAIN_SHOOT);
    co_await SpawnTutorialPattern(EnemyPatternFilter::SHOOT_TUTORIAL);
    while (!stageData->activeEnemies.empty()) co_await engine::Wait(0.1f);
    CompleteTutorialStep(&TutorialData::stageMainShootCompleted);
    co_await engine::Wait(1.0f);
  }
  if (!tutorial.stageMainShieldCompleted) {
    ShowTutorialStep(TutorialStep::MAIN_SHIELD);
    co_await SpawnTutorialPattern(EnemyPatternFilter::SHIELD_TUTORIAL);
    while (!stageData->activeEnemies.empty()) co_await engine::Wait(0.1f);
    CompleteTutorialStep(&TutorialData::stageMainShieldCompleted);
    co_await engine::Wait(1.0f);
  }
  if (!tutorial.stageMainBarsCompleted) {
    ShowTutorialStep(TutorialStep::MAIN_BARS);
    co_await engine::Wait(8.0f);
    CompleteTutorialStep(&TutorialData::stageMainBarsCompleted);
    co_await engine::Wait(1.0f);
  }
  const int lastSubLevel = hub->configLevel->game_subLevelsPerLevel - 1;
  if (!tutorial.stageMainChargeCompleted && match && match->match_subLevel == lastSubLevel) {
    ShowTutorialStep(TutorialStep::MAIN_CHARGE);
    co_await SpawnTutorialPattern(EnemyPatternFilter::CHARGE_TUTORIAL);
    while (!stageData->activeEnemies.empty()) co_await engine::Wait(0.1f);
    CompleteTutorialStep(&TutorialData::stageMainChargeCompleted);
    RemoveActiveProps(true);
    co_await engine::Wait(1.0f);
  }
  hub->events.tutorialHidden.Raise();
}

// The first three sublevels open with the level caption; the last one queues the level's rune.
engine::Routine MainStage::OpenVisit(bool& drawPatterns) {
  co_await OpenMainVisit(*this, drawPatterns);
}

engine::Routine MainStage::OpenMainVisit(StageBase& stage, bool& drawPatterns) {
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = Match();
  if (!match || !stage.stageData) co_return;
  if (match->match_subLevel <= 2) {
    hub->events.levelCaptionShown.Raise();
    co_await engine::Wait(hub->configUI->waitLevelTextTime);
    hub->events.levelCaptionHidden.Raise();
  } else {
    const size_t queued = stage.stageData->enemiesToAdd.size();
    stage.SpawnRune();
    // Without a rune nothing could end the endless fill stream, so the rune sublevel then
    // draws no fill pattern: the visit is over at once and the wrap-up moves the run on, as
    // after a cleared stage. The pattern check of the build makes this a fallback only.
    if (stage.stageData->enemiesToAdd.size() == queued) drawPatterns = false;
  }
}

void MainStage::Update() {
  StageBase::Update();
  if (LevelLogic::IsPaused() || !stageStarted()) return;
  UpdateAmmo();
  UpdateShield();
}

void MainStage::EndStage() {
  StageBase::EndStage();
  if (mainShip) {
    base::BaseUtility::SetActive(mainShip->shieldCue, false);
    base::BaseUtility::SetActive(mainShip->extraShield, false);
    mainShip->HideShieldEffect();
    mainShip->HideChargingEffect();
  }
  charging = false;
  protecting = false;
  holdLessonShowing_ = false;
  LevelHub::Instance()->bulletsLogic->PoolActiveBullets();
}

void MainStage::CleanStage() {
  // The wave routine stops here, and with it a hold lesson that was showing.
  holdLessonShowing_ = false;
  LevelHub::Instance()->bulletsLogic->PoolActiveBullets();
  StageBase::CleanStage();
}

void MainStage::SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* path, bool infiniteLoop,
                           int /*value*/, std::vector<EnemyBase*>& spawned) {
  LevelHub* hub = LevelHub::Instance();
  if (!enemyBase) return;
  auto* source = dynamic_cast<MainEnemy*>(enemyBase);
  if (!source) {
    // The pattern list's checks name only main enemy templates for this stage; a template
    // without one is a data slip that must not crash a run.
    engine::Log::Error("MainStage: template " + enemyBase->gameObject()->name +
                       " has no MainEnemy; nothing spawned");
    return;
  }
  MainEnemy* enemy = hub->enemiesLogic->GetMainEnemy(source, transform());
  if (!enemy) return;
  enemy->mainStage = this;
  enemy->parentStage = this;
  enemy->SetPath(path, infiniteLoop);
  if (!enemy->path) {
    // Without a path the enemy waits at the bottom centre of the playfield.
    const float width = hub->configUI->screenWidth;
    const glm::vec3 p = enemy->transform()->position();
    enemy->transform()->SetPosition(glm::vec3(width * 0.5f, 0.0f, p.z));
  }
  enemy->ResetEnemy();
  spawned.push_back(enemy);
}

bool MainStage::OpenRightByPress() {
  if (!holdLessonShowing_ || !stageStarted()) return false;
  holdLessonShowing_ = false;
  CompleteTutorialStep(&TutorialData::stageMainHoldCompleted);
  return true;
}

void MainStage::PressLeft() {
  StageBase::PressLeft();
  if (stageStarted()) protecting = true;
}

void MainStage::ReleaseLeft() {
  StageBase::ReleaseLeft();
  if (stageStarted()) protecting = false;
}

void MainStage::PressRight() {
  StageBase::PressRight();
  if (!stageStarted()) return;
  MatchData* match = Match();
  if (!match) return;
  const float ammoPerShot = LevelHub::Instance()->configLevel->mainParams.ammoPerShot;
  if (match->ship_ammo >= ammoPerShot) {
    match->ship_ammo -= ammoPerShot;
    chargingTime = 0.0f;
    charging = true;
  } else {
    Play(&ConfigAudio::shipNotEnoughAmmo);
  }
}

void MainStage::ReleaseRight() {
  StageBase::ReleaseRight();
  if (!stageStarted() || !charging) return;
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = Match();
  if (!match) return;
  const MainParams& params = hub->configLevel->mainParams;

  if (mainShip) {
    engine::GameObject* muzzle = mainShip->barrel ? mainShip->barrel : mainShip->gameObject();
    const glm::vec3 p = muzzle->transform().position();
    const bool charged = chargingTime >= params.shotChargeMaxTime;
    hub->bulletsLogic->Shoot(glm::vec2(p.x, p.y), glm::vec2(0.0f, 1.0f), mainShip->gameObject(),
                             ShotType(match->match_style, charged), true);
  }
  charging = false;
  chargingTime = 0.0f;
  // The pause before ammo recharges counts from the shot, not from the press.
  ammoRechargeCooldown = params.ammoRechargeCooldown;
}

void MainStage::UpdateAmmo() {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = Match();
  if (!match) return;
  const ConfigLevel& config = *hub->configLevel;
  const MainParams& params = config.mainParams;
  const float dt = engine::Time::deltaTime() * LevelHub::Instance()->SpeedFactor();

  ammoRechargeCooldown -= dt;
  if (charging) {
    const float k =
        match->match_style == StyleType::LASER ? config.styleParams.laser_AmmoNeeded : 1.0f;
    const float drain = dt * params.ammoPerShot * k;
    // Out of ammo the charge holds where it is; the release still fires it.
    if (chargingTime < params.shotChargeMaxTime && match->ship_ammo >= drain) {
      chargingTime += dt * (match->rune_halfChargeTime ? 2.0f : 1.0f);
      match->ship_ammo -= drain;
    }
    chargingTime = std::fmax(0.0f, std::fmin(chargingTime, params.shotChargeMaxTime));
    if (mainShip) {
      if (chargingTime > kChargingVisualTime)
        mainShip->ShowChargingEffect(chargingTime >= params.shotChargeMaxTime);
      else
        mainShip->HideChargingEffect();
    }
  } else if (mainShip) {
    mainShip->HideChargingEffect();
  }
  // Recharging goes on during a charge once the pause after the last shot is over.
  if (ammoRechargeCooldown <= 0.0f) match->ship_ammo += dt * match->ship_ammoRechargeRate;
}

void MainStage::UpdateShield() {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = Match();
  if (!match) return;
  const ConfigLevel& config = *hub->configLevel;
  const MainParams& params = config.mainParams;
  const float dt = engine::Time::deltaTime() * LevelHub::Instance()->SpeedFactor();

  if (protecting) {
    const float drain = dt * params.shieldDrainRate;
    if (match->ship_shield >= drain) {
      match->ship_shield -= drain;
      const float percent =
          match->ship_maxShield > 0.0f ? match->ship_shield / match->ship_maxShield : 0.0f;
      if (mainShip) mainShip->ShowShieldEffect(percent);
      shieldRechargeCooldown = params.shieldRechargeCooldown;
    } else {
      // Spent while held: the shield drops once, with its cue; holding on recharges nothing.
      if (mainShip && mainShip->shield && mainShip->shield->activeSelf())
        Play(&ConfigAudio::shipNotEnoughShield);
      shieldRechargeCooldown -= dt;
      if (mainShip) mainShip->HideShieldEffect();
    }
  } else {
    shieldRechargeCooldown -= dt;
    if (mainShip) mainShip->HideShieldEffect();
    if (shieldRechargeCooldown <= 0.0f) match->ship_shield += dt * match->ship_shieldRechargeRate;
  }

  engine::GameObject* extra = mainShip ? mainShip->extraShield : nullptr;
  if (match->rune_extraShield) {
    if (extraShieldCooldown > 0.0f) {
      extraShieldCooldown -= dt;
      base::BaseUtility::SetActive(extra, false);
    } else if (extra && !extra->activeSelf()) {
      extra->SetActive(true);
      Play(&ConfigAudio::shipExtraShieldRecharged);
    }
  } else {
    base::BaseUtility::SetActive(extra, false);
  }
}

void MainStage::TakeDamage(int damage) {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = Match();
  if (!match) return;
  // A destroyed ship takes neither damage nor healing.
  if (match->ship_health <= 0) return;

  if (damage < 0) {
    // Healing may go past the maximum; the level logic's fixed step clamps it.
    match->ship_health -= damage;
    if (mainShip) mainShip->UpdateSprite();
    return;
  }
  if (damage == 0) return;

  const bool barsDone = match->tutorialData && match->tutorialData->stageMainBarsCompleted;
  const bool devInvincible = hub->levelLogic->invincible;
  if (match->match_invincibleTime > 0.0f || !barsDone || devInvincible) return;

  const ConfigLevel& config = *hub->configLevel;
  const float invincibleTime = config.game_invincibleTime;

  // An absorbed hit alerts too: it still cost the extra shield.
  hub->events.damageTaken.Raise();

  if (match->rune_extraShield && extraShieldCooldown <= 0.0f) {
    extraShieldCooldown = config.runeParams.extraShield_cooldown;
    Play(&ConfigAudio::shipExtraShieldHit);
    match->match_invincibleTime = invincibleTime;
    if (mainShip) mainShip->StartFlashEffect();
    SpawnDamageBullets();
    return;
  }

  match->ship_health -= damage;
  if (match->ship_health <= 0) {
    if (mainShip) {
      mainShip->ShowDestroyEffect();
      // A raised shield or a charge would otherwise keep humming through the defeat panel:
      // the stage stops updating them from here on.
      mainShip->HideShieldEffect();
      mainShip->HideChargingEffect();
    }
    charging = false;
    protecting = false;
    StopAllRoutines();
    CancelInvoke();
    if (stageData) stageData->stageStarted = false;
    Invoke("ShowDefeat", 0.5f, [this] { ShowDefeat(); });
    return;
  }
  match->match_invincibleTime = invincibleTime;
  if (mainShip) {
    mainShip->StartFlashEffect();
    mainShip->ShowHitEffect();
    mainShip->UpdateSprite();
  }
  SpawnDamageBullets();
}

void MainStage::SpawnDamageBullets() {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = Match();
  if (!match || !mainShip) return;
  if (!match->rune_spawnBullets) return;
  const int n = hub->configLevel->runeParams.spawnBullets_bulletCount;
  const glm::vec3 p = mainShip->transform()->position();
  // A fan over the upper half-circle, the first straight to the right; straight left (a = pi)
  // is never used.
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(n);
    hub->bulletsLogic->Shoot(glm::vec2(p.x, p.y), glm::vec2(std::cos(a), std::sin(a)),
                             mainShip->gameObject(), MainBulletType::FRIENDLY_BULLET_SMALL, false);
  }
}

}  // namespace game
