#include "game/dev/BotPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/dev/BotAim.h"
#include "game/dev/SideStagePlay.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/MainEnemy.h"
#include "game/enemies/kinds/MainEnemy_Charger.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/main/MainShip.h"
#include "game/main/MainStage.h"
#include "game/stages/StageData.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/ShipPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/StylePanel.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UILogic.h"

namespace game {

namespace {

glm::vec2 XY(const engine::Transform& t) {
  const glm::vec3 p = t.position();
  return {p.x, p.y};
}

bool IsField(const EnemyBase& e) {
  return e.type == EnemyType::MAIN_FIELDUP || e.type == EnemyType::MAIN_FIELDDOWN;
}

}  // namespace

BotPlayer::BotPlayer() = default;
BotPlayer::~BotPlayer() = default;

BotPlayer* BotPlayer::Attach(const BotStrategy::Choice& choice) {
  engine::Scene& scene = engine::Engine::Current().scenes().activeScene();
  engine::GameObject* object = scene.CreateGameObject("Bot");
  engine::DontDestroyOnLoad(object);
  BotPlayer* bot = object->AddComponent<BotPlayer>();
  bot->choice_ = choice;
  return bot;
}

void BotPlayer::Fields(engine::FieldVisitor& v) {
  v("shieldLookAhead", shieldLookAhead);
  v("shieldRadius", shieldRadius);
  v("aimTolerance", aimTolerance);
  v("chargeHealth", chargeHealth);
}

void BotPlayer::Update() {
  // The bot is on from the splash screen on; it waits for the play scene's hub.
  LevelHub* hub = LevelHub::TryInstance();
  LevelLogic* logic = hub ? hub->levelLogic.find() : nullptr;
  if (!logic || !logic->gameInitialized) return;
  LogProgress();
  StageBase* stage = logic->currentStage;
  // Panels come up over a stopped stage, some of them with the game paused.
  if (LevelLogic::IsPaused() || !stage || !stage->stageStarted()) {
    // Fingers off the buttons while nothing takes them, as a person's would be.
    hands_.ReleaseBoth();
    AnswerPanels();
    return;
  }
  idleTime_ = 0.0f;
  if (stage == logic->mainStage)
    PlayMainStage(*logic->mainStage);
  else
    PlaySideStage(*stage);
}

void BotPlayer::PlaySideStage(StageBase& stage) {
  // A lesson on screen asks for both buttons: a person tries each once, then plays.
  lessonTime_ = lessonsUp_ ? lessonTime_ + engine::Time::deltaTime() : 0.0f;
  StageData& data = *stage.stageData;
  if (lessonsUp_ && (!data.leftUsed || !data.rightUsed)) {
    if (lessonTime_ < 0.8f) return;
    lessonTime_ = 0.0f;
    hands_.Tap(!data.leftUsed ? BotHands::kLeft : BotHands::kRight);
    return;
  }
  std::unique_ptr<SideStagePlay>& play = sidePlays_[static_cast<size_t>(stage.stageType)];
  if (!play) {
    play = SideStagePlay::For(stage.stageType);
    play->BeginVisit(stage, hands_);
  }
  play->Play(stage, hands_, engine::Time::deltaTime());
}

void BotPlayer::FollowSideVisit(StageBase* stage) {
  if (stage != visitStage_) {
    if (visitStage_ && visitStage_->stageType != StageType::MAIN) {
      char line[160];
      std::snprintf(line, sizeof line,
                    "bot: left %s after %.1f s: %d obstacles, %d coins taken, %d pieces hit",
                    StageTypeName(visitStage_->stageType), visitTime_, visitObstacles_, visitCoins_,
                    visitHits_);
      engine::Log::Info(line);
    }
    visitStage_ = stage;
    visitTime_ = 0.0f;
    visitObstacles_ = visitCoins_ = visitHits_ = 0;
    if (stage && stage->stageType != StageType::MAIN)
      if (SideStagePlay* play = sidePlays_[static_cast<size_t>(stage->stageType)].get())
        play->BeginVisit(*stage, hands_);
  }
  if (!stage || stage->stageType == StageType::MAIN || !stage->stageData) return;
  visitTime_ += engine::Time::deltaTime();
  // The stage's counts start over when it is cleaned, which happens as the run leaves it, so
  // the last frame on the stage holds the visit's.
  visitObstacles_ = stage->stageData->enemiesPlaced;
  visitCoins_ = stage->stageData->coinsTaken;
  visitHits_ = stage->stageData->piecesHit;
}

bool BotPlayer::AnswerPanels() {
  LevelHub* hub = LevelHub::Instance();
  UILogic* ui = &*hub->uiLogic;
  MatchData* match = hub->MatchData();
  if (!match) return false;
  const bool menuUp = ui->mainMenuPanel && ui->mainMenuPanel->IsShown();
  const bool shipUp = ui->shipPanel && ui->shipPanel->IsShown();
  const bool styleUp = ui->stylePanel && ui->stylePanel->IsShown();
  const bool shopUp = ui->shopPanel && ui->shopPanel->IsShown();
  const bool runeUp = ui->runePanel && ui->runePanel->IsShown();
  GameOverPanel* over =
      ui->gameOverPanel && ui->gameOverPanel->IsShown() ? ui->gameOverPanel : nullptr;
  if (over) {
    ReportRunEnd(*match);
  } else if (runReported_) {
    // The game over has gone (the tap on play again reached it): a new run counts afresh.
    runReported_ = false;
    coinsSpent_ = 0;
  }
  if (!menuUp && !shipUp && !styleUp && !shopUp && !runeUp && !over) {
    idleTime_ = 0.0f;
    panelWait_ = 1.0f;
    return false;
  }
  // Give each panel a moment on screen, as a person would, and press what a person presses:
  // Play on the menu, then the style wanted, the rune worth most and what the shop should sell.
  idleTime_ += engine::Time::unscaledDeltaTime();
  if (idleTime_ < panelWait_) return false;
  idleTime_ = 0.0f;
  // A press that only turns a page is quick; one that closes a panel gives the next its moment.
  panelWait_ = 1.0f;
  auto on = [](const engine::GameObject* o) { return o && o->activeInHierarchy(); };
  if (over) {
    // Close what pops up, then play again once the buttons are there.
    if (on(over->medalPanel)) {
      Click(over->closeMedalButton, "");
    } else if (on(over->shipPanel)) {
      Click(over->closeShipButton, "");
    } else if (on(over->stylePanel)) {
      Click(over->closeStyleButton, "");
    } else if (on(over->playAgainButton)) {
      Click(over->playAgainButton, "bot: playing again");
    }
  } else if (shopUp) {
    return Shop(*ui, *match);
  } else if (runeUp) {
    return ChooseRune(*ui, *match);
  } else if (shipUp) {
    return ChooseShip(*ui);
  } else if (styleUp) {
    return ChooseStyle(*ui);
  } else if (choice_.ship && !shipDone_ && hub->GlobalData() &&
             hub->GlobalData()->selectedShip != *choice_.ship) {
    Click(ui->mainMenuPanel->shipsButton, "");
  } else {
    Click(ui->mainMenuPanel->playButton, "");
  }
  return true;
}

bool BotPlayer::Click(engine::GameObject* button, const std::string& what) {
  std::string why;
  if (!BotHands::Click(button, why)) {
    engine::Log::Info("bot: cannot tap " + std::string(button ? button->name : "a button") + ": " +
                      why);
    return false;
  }
  if (!what.empty()) engine::Log::Info(what);
  return true;
}

bool BotPlayer::Turn(engine::GameObject* previous, engine::GameObject* next, int from, int to) {
  // A page turn shows by the next look; the wait gives the tap its frame.
  panelWait_ = 0.25f;
  return Click(to > from ? next : previous, "");
}

bool BotPlayer::ChooseShip(UILogic& ui) {
  ShipPanel& panel = *ui.shipPanel;
  const int want = choice_.ship.value_or(panel.current);
  if (!shipDone_ && want >= panel.max) {
    engine::Log::Error("bot: there is no ship " + std::to_string(want) + " (ships 0 to " +
                       std::to_string(panel.max - 1) + ")");
    shipDone_ = true;
  }
  if (shipDone_ || want == panel.current) {
    shipDone_ = true;
    if (panel.selectButton && panel.selectButton->activeSelf()) {
      Click(panel.selectButton, "bot: flying ship " + std::to_string(panel.current));
    } else {
      engine::Log::Error("bot: ship " + std::to_string(panel.current) +
                         " is locked in this save; flying the saved one");
      Click(panel.backButton, "");
    }
    return true;
  }
  Turn(panel.previousButton, panel.nextButton, panel.current, want);
  return true;
}

bool BotPlayer::ChooseStyle(UILogic& ui) {
  StylePanel& panel = *ui.stylePanel;
  if (choice_.style) {
    const int want = StylePanel::EntryOf(*choice_.style);
    if (want != panel.current) {
      Turn(panel.previousButton, panel.nextButton, panel.current, want);
      return true;
    }
  }
  const StyleType style = StylePanel::StyleOf(panel.current);
  if (!panel.selectButton || !panel.selectButton->activeSelf()) {
    // Nothing to fall back on that would not be a different experiment: say so and stop
    // asking, so the run log shows why no run started.
    engine::Log::Error(std::string("bot: the ") + BotStrategy::StyleName(style) +
                       " style is locked in this save");
    // Turned to the first style by hand: the page on show is locked.
    choice_.style =
        style == StyleType::STANDARD ? std::nullopt : std::optional<StyleType>(StyleType::STANDARD);
    return true;
  }
  LevelHub* hub = LevelHub::Instance();
  const int ship = hub->GlobalData() ? hub->GlobalData()->selectedShip : 0;
  engine::Log::Info(std::string("bot: starting a run in the ") + BotStrategy::StyleName(style) +
                    " style with ship " + std::to_string(ship));
  if (Click(panel.selectButton, "")) {
    coinsSpent_ = 0;
    runReported_ = false;
  }
  return true;
}

bool BotPlayer::Shop(UILogic& ui, MatchData& match) {
  ShopPanel& shop = *ui.shopPanel;
  LevelHub* hub = LevelHub::Instance();
  std::optional<int> buy;
  buy = BotStrategy::NextPurchase(match.match_style, match, shop, hub->configLevel->upgradeParams);
  if (!buy) {
    Click(shop.closeButton, "bot: leaving the shop");
    return true;
  }
  const int price = *buy == 0   ? shop.upgradeHealthPrice
                    : *buy == 1 ? shop.upgradeShieldPrice
                                : shop.upgradeAmmoPrice;
  const std::string what = BotStrategy::PurchaseName(*buy, match);
  engine::Image* button = *buy == 0   ? shop.healthBuyButton
                          : *buy == 1 ? shop.shieldBuyButton
                                      : shop.ammoBuyButton;
  if (!Click(button ? button->gameObject() : nullptr, "")) return true;
  coinsSpent_ += price;
  // The tap buys at the next frame: what the ship had when the bot chose.
  engine::Log::Info(
      "bot: bought " + what + " for " + std::to_string(price) + " coins (it had health " +
      std::to_string(match.ship_health) + " of " + std::to_string(match.upgrade_maxHealth) +
      ", shield " + std::to_string(match.upgrade_maxShield) + ", ammo " +
      std::to_string(match.upgrade_maxAmmo) + ", " + std::to_string(match.GetCoins()) + " coins)");
  panelWait_ = 0.4f;
  return true;
}

bool BotPlayer::ChooseRune(UILogic& ui, MatchData& match) {
  RunePanel& panel = *ui.runePanel;
  const int best = BotStrategy::BestRunePage(match.match_style, panel.runes, match);
  if (best != panel.current) {
    Turn(panel.previousButton, panel.nextButton, panel.current, best);
    return true;
  }
  std::string offer;
  for (int r : panel.runes)
    offer += std::string(offer.empty() ? "" : ", ") + BotStrategy::RuneName(r);
  const int rune = panel.current < static_cast<int>(panel.runes.size())
                       ? panel.runes[static_cast<size_t>(panel.current)]
                       : -1;
  Click(panel.selectButton,
        std::string("bot: taking the rune ") + BotStrategy::RuneName(rune) + " of " + offer);
  return true;
}

void BotPlayer::ReportRunEnd(const MatchData& match) {
  if (runReported_) return;
  runReported_ = true;
  const bool won = match.ship_health > 0;
  char line[240];
  std::snprintf(line, sizeof line,
                "bot: run %s at level %d sublevel %d after %.1f s in the %s style: %d coins "
                "earned, %d spent, %d enemies killed",
                won ? "won" : "lost", match.match_level, match.match_subLevel, match.match_gameTime,
                BotStrategy::StyleName(match.match_style),
                static_cast<int>(match.match_coinsCollected), coinsSpent_,
                match.match_enemiesKilled);
  engine::Log::Info(line);
}

void BotPlayer::PlayMainStage(MainStage& stage) {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  if (!stage.mainShip || !match) return;
  const MainParams& params = hub->configLevel->mainParams;
  const glm::vec2 ship = XY(stage.mainShip->barrel ? stage.mainShip->barrel->transform()
                                                   : *stage.mainShip->transform());
  const float dt = engine::Time::deltaTime();
  // The same gates as the keyboard and the on-screen buttons: a new player gets the right
  // button after the hold lesson and the left one after the shooting lesson.
  const TutorialData* tutorial = match->tutorialData.get();
  const bool leftOpen = tutorial && tutorial->stageMainShootCompleted;
  const bool rightOpen = tutorial && tutorial->stageMainHoldCompleted;

  // Shield: up while something is about to arrive, down once it has been calm for a moment.
  const glm::vec2 hull = XY(*stage.mainShip->transform());
  const bool threat = (ThreatIncoming(hull) || ChargerAboutToFire(dt)) && match->ship_shield > 0.1f;
  calmTime_ = threat ? 0.0f : calmTime_ + dt;
  if (leftOpen) {
    const bool shield = threat || (hands_.held(BotHands::kLeft) && calmTime_ <= 0.05f);
    hands_.Hold(BotHands::kLeft, shield, stage.protecting);
  }

  // Fire: a tap at what lines up, a full charge at what is tough.
  // The laser's beam reaches the top at once: it is fired at what stands in the column, and
  // its full charge goes as soon as it is full. (Timed like a shot, by where the target will
  // be and at the moment nearest the column's middle, the laser's runs came out shorter: the
  // beam hits anywhere along its width, and every frame waited is one less beam.)
  const bool laser = match->match_style == StyleType::LASER;
  // A full charge held goes out as the heavier, faster shot.
  const bool chargedShot = hands_.held(BotHands::kRight) && stage.charging &&
                           stage.chargingTime >= params.shotChargeMaxTime;
  const float bulletSpeed =
      laser ? 0.0f
            : (chargedShot ? params.bullet_ship2_speed : params.bullet_ship1_speed) *
                  hub->SpeedFactor();
  int health = 0;
  bool ready = false;
  EnemyBase* target = PickTarget(ship, bulletSpeed, &health, &ready);
  noTargetTime_ = target ? 0.0f : noTargetTime_ + dt;
  // A press shows in the game's state two frames on; nothing new until then.
  if (!hands_.settled(BotHands::kRight)) return;
  if (!hands_.held(BotHands::kRight)) {
    fire_ = Fire::None;
    if (target && rightOpen && match->ship_ammo >= params.ammoPerShot) {
      const bool tough = health >= chargeHealth || target->type == EnemyType::MAIN_RUNE ||
                         target->type == EnemyType::MAIN_BOSS;
      // A plain shot is a quick tap at the moment it meets the target; a charged one starts
      // at once and is aimed when it is let go.
      if (tough) {
        hands_.Press(BotHands::kRight);
        fire_ = Fire::Charge;
        fireFrames_ = 0;
      } else if (ready) {
        hands_.Tap(BotHands::kRight);
      }
    }
    return;
  }
  ++fireFrames_;
  // A full charge costs nothing to hold: it goes when the shot would meet a target, or once
  // nothing has lined up for a while.
  if (!stage.charging || fire_ != Fire::Charge || (chargedShot && (laser || (target && ready))) ||
      noTargetTime_ > 0.6f)
    hands_.Release(BotHands::kRight);
}

bool BotPlayer::ChargerAboutToFire(float dt) {
  // A charger's beam is instant: the shield has to be up before it fires, which is half a
  // second after its charging glow goes out.
  LevelHub* hub = LevelHub::Instance();
  StageBase* stage = hub->levelLogic->currentStage;
  chargerAlert_ = std::max(0.0f, chargerAlert_ - dt);
  for (EnemyBase* e : stage->stageData->activeEnemies) {
    auto* charger = dynamic_cast<MainEnemy_Charger*>(e);
    if (charger && charger->chargingParticles && charger->chargingParticles->activeInHierarchy())
      chargerAlert_ = 0.8f;
  }
  return chargerAlert_ > 0.0f && chargerAlert_ < 0.65f;
}

bool BotPlayer::ThreatIncoming(glm::vec2 ship) const {
  LevelHub* hub = LevelHub::Instance();
  // The shield is a ring around the hull: raise it just before a bullet would reach the ring,
  // so its energy goes on bullets, not on waiting.
  const float ring = shieldRadius + 0.2f;
  for (const MainBullet* b : hub->bulletsLogic->activeBullets) {
    if (!b || b->IsFriendlyBullet() || b->madeDamage) continue;
    const glm::vec2 rel = ship - b->Position();
    const float dist = glm::length(rel);
    if (dist < ring) return true;
    const glm::vec2 velocity = b->direction * b->speed * b->speedModifier * hub->SpeedFactor();
    const float closing = glm::dot(velocity, rel) / std::max(dist, 1e-4f);
    if (closing <= 0.0f) continue;
    if ((dist - ring) / closing < shieldLookAhead) return true;
  }
  return false;
}

EnemyBase* BotPlayer::PickTarget(glm::vec2 ship, float bulletSpeed, int* health, bool* ready) {
  LevelHub* hub = LevelHub::Instance();
  StageBase* stage = hub->levelLogic->currentStage;
  // A tap now reaches the game next frame, and the shot leaves after that frame's steps.
  const float frame = std::max(engine::Time::deltaTime(), 1e-4f);
  BotAim::Field field;
  field.speedFactor = hub->SpeedFactor();
  field.halfWidth = hub->configUI->screenWidth * 0.5f;
  field.pointLag = 0.5f * std::max(frame, engine::Time::fixedDeltaTime());
  EnemyBase* best = nullptr;
  float bestY = 1e9f;
  bool bestReady = false;
  for (const auto* list : {&stage->stageData->activeEnemies, &stage->stageData->activeProps}) {
    for (EnemyBase* e : *list) {
      if (!e || !e->gameObject()->activeInHierarchy() || IsField(*e)) continue;
      const auto* mover = dynamic_cast<const MainEnemy*>(e);
      const glm::vec2 root = XY(*e->transform());
      for (const EnemyPiece* piece : e->pieces) {
        if (!piece || !piece->IsAlive()) continue;
        const glm::vec2 p = XY(*piece->transform());
        // The lowest piece that lines up is the target: one higher up needs no look.
        if (p.y <= ship.y + 0.5f || p.y > 19.0f || p.y >= bestY) continue;
        // Where the shot meets the piece if fired now, and if fired a frame later: the bot
        // fires once waiting would not bring the meeting closer to the middle of the column.
        const glm::vec2 offset = p - root;
        const bool lead = mover && bulletSpeed > 0.0f;
        const glm::vec2 now =
            lead ? BotAim::Meet(*mover, offset, ship, bulletSpeed, frame, field) : p;
        const float miss = std::abs(now.x - ship.x);
        if (miss > aimTolerance) continue;
        const glm::vec2 later =
            lead ? BotAim::Meet(*mover, offset, ship, bulletSpeed, 2.0f * frame, field) : p;
        bestY = p.y;
        best = e;
        bestReady = miss <= std::abs(later.x - ship.x);
      }
    }
  }
  if (ready) *ready = bestReady;
  if (best && health) {
    *health = 0;
    for (const EnemyPiece* piece : best->pieces)
      if (piece && piece->IsAlive()) *health += piece->health;
  }
  return best;
}

void BotPlayer::LogProgress() {
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = hub->MatchData();
  StageBase* stage = hub->levelLogic->currentStage;
  if (!match || !stage) return;
  FollowSideVisit(stage);
  const int stageType = static_cast<int>(stage->stageType);
  if (match->match_level != loggedLevel_ || match->match_subLevel != loggedSubLevel_ ||
      stageType != loggedStage_) {
    loggedLevel_ = match->match_level;
    loggedSubLevel_ = match->match_subLevel;
    loggedStage_ = stageType;
    loggedOver_ = false;
    engine::Log::Info("bot: level " + std::to_string(loggedLevel_) + " sublevel " +
                      std::to_string(loggedSubLevel_) + " stage " + std::to_string(stageType) +
                      " health " + std::to_string(match->ship_health) + " coins " +
                      std::to_string(static_cast<int>(match->ship_coins)) + " time " +
                      std::to_string(static_cast<int>(match->match_gameTime)));
  }
  // Lessons: say when an overlay of the tutorial panel comes up, with the frame, so that a
  // run can be replayed to any lesson.
  if (UILogic* ui = &*hub->uiLogic; ui->tutorialPanel) {
    engine::Transform& overlays = *ui->tutorialPanel->transform();
    for (size_t i = 0; i < overlays.children().size() && i < 32; ++i) {
      engine::GameObject* overlay = overlays.children()[i]->gameObject();
      const bool up = overlay->activeInHierarchy();
      const bool wasUp = (lessonsUp_ >> i) & 1u;
      if (up && !wasUp)
        engine::Log::Info("bot: lesson " + overlay->name + " at frame " +
                          std::to_string(engine::Time::frameCount()));
      lessonsUp_ = up ? lessonsUp_ | (1u << i) : lessonsUp_ & ~(1u << i);
    }
  }
  // Say what hit the ship: the kind that fired the bullet that is gone from beside it.
  const LevelLogic* logic = &*hub->levelLogic;
  const glm::vec2 ship = logic->mainStage && logic->mainStage->mainShip
                             ? XY(*logic->mainStage->mainShip->transform())
                             : glm::vec2{0.0f};
  if (lastHealth_ >= 0 && match->ship_health < lastHealth_) {
    lastHitBy_ = field_.WhatHit(ship);
    std::string onField;
    if (stage->stageData)
      for (const EnemyBase* e : stage->stageData->activeEnemies)
        onField += " " + BotFieldWatch::KindName(e->type);
    char state[80];
    std::snprintf(state, sizeof state,
                  "; health %d, shield %.2f, ammo %.2f; on the field:", match->ship_health,
                  match->ship_shield, match->ship_ammo);
    engine::Log::Info("bot: hit at level " + std::to_string(match->match_level) + " sublevel " +
                      std::to_string(match->match_subLevel) + " by " + lastHitBy_ + state +
                      onField);
  }
  field_.RememberBullets();
  field_.Frame(stage, *match, engine::Time::deltaTime());
  lastHealth_ = match->ship_health;
  // The level's prize: say when a rune on the field has been shot down.
  EnemyBase* rune = nullptr;
  EnemyBase* boss = nullptr;
  if (stage->stageData)
    for (EnemyBase* prop : stage->stageData->activeProps) {
      if (prop && prop->type == EnemyType::MAIN_RUNE) rune = prop;
      if (prop && prop->type == EnemyType::MAIN_BOSS) boss = prop;
    }
  if (rune_ && rune_ != rune && !rune_->IsStillAlive())
    engine::Log::Info("bot: the rune fell at level " + std::to_string(match->match_level) +
                      " sublevel " + std::to_string(match->match_subLevel));
  if (boss && !boss_) {
    bossLevel_ = match->match_level;
    engine::Log::Info("bot: the boss came at level " + std::to_string(match->match_level) +
                      " sublevel " + std::to_string(match->match_subLevel));
  }
  // A new run clears the field without a fight: only a fall on the boss's own sublevel counts.
  if (boss_ && boss_ != boss && !boss_->IsStillAlive() && match->ship_health > 0 &&
      match->match_level == bossLevel_)
    engine::Log::Info("bot: the boss fell at level " + std::to_string(match->match_level) +
                      " sublevel " + std::to_string(match->match_subLevel));
  rune_ = rune;
  boss_ = boss;
  if (match->ship_health <= 0 && !loggedOver_) {
    loggedOver_ = true;
    engine::Log::Info("bot: ship destroyed at level " + std::to_string(match->match_level) +
                      " sublevel " + std::to_string(match->match_subLevel) + " by " +
                      (lastHitBy_.empty() ? std::string("unknown") : lastHitBy_));
  }
}

}  // namespace game
