/*
 * Checks the rules of the player's ship on the main stage: charging and firing, ammo and shield
 * energy, the extra shield, damage, healing and runes, and how enemy fire meets the ship. Each
 * test starts from a live level with its routines stopped, sets the resources it depends on, and
 * works the ship through the two buttons' press and release calls or by direct damage. Effects are
 * read from the match data, the stage, the ship's visuals, the sounds playing and the list of
 * active bullets. Amounts that depend on balance are computed from the loaded configuration, and
 * some effects show only after a further frame.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "LevelFixture.h"
#include "base/audio/SoundManager.h"
#include "base/effects/BaseSimpleEffects2D.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigAudio.h"
#include "game/enemies/MainEnemy.h"
#include "game/flow/TutorialData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/main/MainShip.h"
#include "game/stages/EnemyPatternList.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/ShopPanel.h"

namespace gametest {
namespace {

using game::MainBulletType;
using game::StyleType;

// Length of one stepped frame; expected costs and drains are a number of frames times this.
constexpr float kFrame = 1.0f / 30.0f;

// The play scene with a run whose tutorial is done, the main stage live and its wave routine
// stopped, so only the ship's own rules act. Balance values come from the shipped data; the
// tests set the run's resources they depend on.
class MainStageTest : public LevelFixture {
 protected:
  void SetUp() override {
    // Must come before StartLevel, which reads the record. With the bars lesson still open, hits
    // on the ship would not count.
    SaveMainLessonsDone();
    StartLevel("en");
    stage = logic->mainStage;
    ASSERT_NE(stage, nullptr);
    ship = stage->mainShip;
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(hub->bulletsLogic, nullptr);
    // Set by hand, so that the stage takes input and damage without its opening having to play.
    data(stage).stageStarted = true;
    stage->StopAllRoutines();
    match().match_speedFactor = 1.0f;
    // Plenty of room so that no clamp of the fixed step interferes.
    match().ship_maxAmmo = match().ship_ammo = 10.0f;
    match().ship_maxShield = match().ship_shield = 10.0f;
    // With both recharge rates at 0, ammo and shield change only through what a test does; tests
    // about recharging set a rate themselves.
    match().ship_ammoRechargeRate = 0.0f;
    match().ship_shieldRechargeRate = 0.0f;
  }

  const game::MainParams& params() const { return hub->configLevel->mainParams; }
  const game::ConfigAudio& audio() const { return *hub->configAudio; }
  bool Playing(const base::BaseAudioElement& sound) {
    // The cast only serves the parameter's type. audio() returns a reference, so the element asked
    // about is the configuration's own and not a copy.
    return base::SoundManager::Instance()->IsPlayingSound(
        const_cast<base::BaseAudioElement*>(&sound));
  }
  std::vector<game::MainBullet*>& flying() { return hub->bulletsLogic->activeBullets; }
  // Holds the right button until the charge is full (or the frame limit passes).
  int HoldUntilFull(int limit = 200) {
    // Needs PressRight first. The limit matters when the charge cannot fill, for example without
    // ammo: the count then comes back as the limit and the test fails instead of hanging.
    int frames = 0;
    while (stage->chargingTime < params().shotChargeMaxTime && frames < limit) {
      Step(1);
      ++frames;
    }
    return frames;
  }

  // Sounds play (silently) so that the tests can ask which ones are on.
  engine::AudioMixer mixer{engine};
  // Built with the fixture, before SetUp loads the level, so collisions already work when the
  // scene appears.
  engine::Physics2D physics{engine};
  game::MainStage* stage = nullptr;
  game::MainShip* ship = nullptr;
};

TEST_F(MainStageTest, APressNeedsOneShotsAmmoAndAFailedPressFiresNothing) {
  struct Case {
    float ammo;
    bool charges;
  };
  const float perShot = params().ammoPerShot;
  // Exactly the price of a shot is enough and leaves 0; with 0.01 less the press is refused and
  // takes nothing.
  for (const Case c : {Case{perShot, true}, Case{perShot - 0.01f, false}}) {
    SCOPED_TRACE(c.ammo);
    match().ship_ammo = c.ammo;
    const size_t before = flying().size();
    stage->PressRight();
    EXPECT_EQ(stage->charging, c.charges);
    EXPECT_FLOAT_EQ(match().ship_ammo, c.charges ? 0.0f : c.ammo);
    EXPECT_EQ(Playing(audio().shipNotEnoughAmmo), !c.charges);
    stage->ReleaseRight();
    // After a refused press there is no charge, so the release has nothing to fire.
    EXPECT_EQ(flying().size(), before + (c.charges ? 1u : 0u));
    // Silences the refusal's cue, so that it cannot be taken for a sound of another case.
    base::SoundManager::Instance()->StopAllSounds();
  }
}

TEST_F(MainStageTest, TheReleaseFiresStraightUpFromTheBarrelWithTheTypeOfStyleAndCharge) {
  struct Case {
    StyleType style;
    bool hold;
    MainBulletType type;
  };
  // The style picks the pair of types and a full charge the second of the pair; INFINITE fires the
  // same charged shot as STANDARD.
  for (const Case c : {Case{StyleType::STANDARD, false, MainBulletType::SHIP1},
                       Case{StyleType::STANDARD, true, MainBulletType::SHIP2},
                       Case{StyleType::LASER, false, MainBulletType::LASER1},
                       Case{StyleType::LASER, true, MainBulletType::LASER2},
                       Case{StyleType::INFINITE, true, MainBulletType::SHIP2}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    match().match_style = c.style;
    match().ship_ammo = 10.0f;
    stage->PressRight();
    if (c.hold) {
      HoldUntilFull();
    } else {
      // Three frames are 0.1 s, a short hold that must still fire the uncharged type.
      Step(3);
    }
    const size_t before = flying().size();
    // A tap fires on its release, within the same frame.
    stage->ReleaseRight();
    ASSERT_EQ(flying().size(), before + 1);
    const game::MainBullet* shot = flying().back();
    EXPECT_EQ(shot->type, c.type);
    EXPECT_EQ(shot->parentObject, ship->gameObject());
    EXPECT_FALSE(stage->charging);
    EXPECT_EQ(stage->chargingTime, 0.0f);
    // The pause before recharging starts in full with the release.
    EXPECT_FLOAT_EQ(stage->ammoRechargeCooldown, params().ammoRechargeCooldown);
    // Empties the list, so that shots of earlier cases do not stay in flight.
    hub->bulletsLogic->PoolActiveBullets();
  }
  // The tap with no frame between press and release costs exactly one shot.
  match().match_style = StyleType::STANDARD;
  match().ship_ammo = 10.0f;
  stage->PressRight();
  stage->ReleaseRight();
  EXPECT_FLOAT_EQ(match().ship_ammo, 10.0f - params().ammoPerShot);
}

TEST_F(MainStageTest, AFullChargeCostsAmmoPerSecondOfChargeHalvedByTheRuneAndRaisedByTheLaser) {
  struct Case {
    StyleType style;
    bool halfRune;
    float seconds;  // to full charge
    float extra;    // ammo on top of the press
  };
  const float full = params().shotChargeMaxTime;
  const float perShot = params().ammoPerShot;
  const float laser = hub->configLevel->styleParams.laser_AmmoNeeded;
  // With a full time of 1 s and a price of 1, a charge costs 1 on top of the press. The rune fills
  // it in half the time and so for 0.5, while the laser multiplies either amount by its own
  // factor.
  for (const Case c : {Case{StyleType::STANDARD, false, full, perShot * full},
                       Case{StyleType::STANDARD, true, full / 2, perShot * full / 2},
                       Case{StyleType::LASER, false, full, perShot * laser * full},
                       Case{StyleType::LASER, true, full / 2, perShot * laser * full / 2}}) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.style) << " rune " << c.halfRune);
    match().match_style = c.style;
    match().rune_halfChargeTime = c.halfRune;
    match().ship_ammo = 10.0f;
    stage->PressRight();
    const int frames = HoldUntilFull();
    // Charging ends on a whole frame, so the measured time can differ from the exact one by a
    // frame.
    EXPECT_NEAR(frames * kFrame, c.seconds, 1.5f * kFrame);
    // The cost of one frame of charging, the most by which the total may be off for the same
    // reason.
    const float oneFrame = kFrame * perShot * (c.style == StyleType::LASER ? laser : 1.0f);
    EXPECT_NEAR(10.0f - perShot - match().ship_ammo, c.extra, oneFrame);
    // Full is full: holding on costs nothing more.
    const float atFull = match().ship_ammo;
    Step(10);
    EXPECT_FLOAT_EQ(match().ship_ammo, atFull);
    stage->ReleaseRight();
  }
}

TEST_F(MainStageTest, WithoutAmmoTheChargeHoldsAndTheReleaseFiresWhatWasReached) {
  // Pays for the press and leaves a fifth of a shot. Charging costs one shot's ammo per second, so
  // this lasts about 0.2 s, or 6 frames, and the charge must stop somewhere between 0.1 s and
  // full.
  match().ship_ammo = params().ammoPerShot + 0.2f * params().ammoPerShot;
  stage->PressRight();
  Step(20);
  EXPECT_GT(stage->chargingTime, 0.1f);
  EXPECT_LT(stage->chargingTime, params().shotChargeMaxTime);
  const float held = stage->chargingTime;
  Step(20);
  // Compared exactly: once the ammo has run out, the charge neither grows nor falls back.
  EXPECT_EQ(stage->chargingTime, held);
  EXPECT_GE(match().ship_ammo, 0.0f);
  stage->ReleaseRight();
  ASSERT_FALSE(flying().empty());
  // A charge short of full fires the same type as a tap.
  EXPECT_EQ(flying().back()->type, MainBulletType::SHIP1);
}

TEST_F(MainStageTest, TheChargeGlowsAfterThreeTenthsOfASecondAndTurnsBrightAtFull) {
  stage->PressRight();
  // Stops before the step that would pass 0.3 s, so in every round the glow must still be off.
  while (stage->chargingTime + kFrame <= 0.3f) {
    Step(1);
    EXPECT_FALSE(ship->charging1VFX->activeSelf()) << stage->chargingTime;
    EXPECT_FALSE(Playing(audio().shipCharge));
  }
  // One step is enough to pass 0.3 s; the second makes sure that a frame has run with the charge
  // already beyond it.
  Step(2);
  ASSERT_GT(stage->chargingTime, 0.3f);
  EXPECT_TRUE(ship->charging1VFX->activeSelf());
  EXPECT_FALSE(ship->charging2VFX->activeSelf());
  EXPECT_TRUE(Playing(audio().shipCharge));
  HoldUntilFull();
  // One more frame, run with the charge already full, to let the visuals change over.
  Step(1);
  EXPECT_FALSE(ship->charging1VFX->activeSelf());
  EXPECT_TRUE(ship->charging2VFX->activeSelf());
  stage->ReleaseRight();
  Step(1);
  EXPECT_FALSE(ship->charging1VFX->activeSelf());
  EXPECT_FALSE(ship->charging2VFX->activeSelf());
  EXPECT_FALSE(Playing(audio().shipCharge));
}

TEST_F(MainStageTest, AmmoRechargesOnlyAfterTheCooldownSinceTheShotNotThePress) {
  // Four shots' worth a second outweighs the one that charging costs, so the ammo can be seen to
  // rise during a charge.
  const float rate = 4.0f * params().ammoPerShot;
  match().ship_ammoRechargeRate = rate;
  match().ship_ammo = 5.0f;
  stage->PressRight();
  stage->ReleaseRight();
  const float afterShot = match().ship_ammo;
  const int cooldownFrames = static_cast<int>(params().ammoRechargeCooldown / kFrame);
  // One frame short of the cooldown nothing may come back yet; the three further steps lead past
  // its end, even though the frame count was rounded down.
  Step(cooldownFrames - 1);
  EXPECT_FLOAT_EQ(match().ship_ammo, afterShot);
  Step(3);
  EXPECT_GT(match().ship_ammo, afterShot);

  // A press does not restart the pause: the recharge goes on during the charge.
  stage->PressRight();
  const float pressed = match().ship_ammo;
  Step(6);
  // Both run at once: six frames, or 0.2 s, bring four shots' worth a second and take one, a gain
  // of 0.6 of a shot.
  EXPECT_NEAR(match().ship_ammo - pressed, 6 * kFrame * (rate - params().ammoPerShot), 1e-4f);
}

TEST_F(MainStageTest, ShieldEnergyDrainsWhileHeldAndRechargesOnlyAfterItsCooldown) {
  match().ship_shieldRechargeRate = 2.0f;
  stage->PressLeft();
  // A recharge rate is set, yet while the shield is held only the drain may show: six frames are
  // 0.2 s, so a drain of 5 a second would take 1.
  Step(6);
  EXPECT_TRUE(ship->shield->activeSelf());
  EXPECT_TRUE(Playing(audio().shipShield));
  const float drained = 10.0f - match().ship_shield;
  EXPECT_NEAR(drained, 6 * kFrame * params().shieldDrainRate, 1e-4f);
  // Full energy shows at full alpha, less fades it towards 0.3.
  EXPECT_NEAR(ship->shieldSpriteRenderer->color.a, match().ship_shield / 10.0f * 0.7f + 0.3f,
              1e-5f);

  stage->ReleaseLeft();
  Step(1);
  EXPECT_FALSE(ship->shield->activeSelf());
  EXPECT_FALSE(Playing(audio().shipShield));
  const float released = match().ship_shield;
  const int cooldownFrames = static_cast<int>(params().shieldRechargeCooldown / kFrame);
  // Stays inside the cooldown, counting the frame already stepped after the release; the three
  // steps after it lead past the end.
  Step(cooldownFrames - 2);
  EXPECT_FLOAT_EQ(match().ship_shield, released);
  Step(3);
  EXPECT_GT(match().ship_shield, released);
}

TEST_F(MainStageTest, AnEmptyShieldDropsOnceWithItsCueAndNeverRechargesWhileHeld) {
  match().ship_shieldRechargeRate = 2.0f;
  // Energy for two and a half frames: two frames can be paid for, the third cannot, and the shield
  // drops there.
  match().ship_shield = 2.5f * kFrame * params().shieldDrainRate;
  stage->PressLeft();
  Step(2);
  EXPECT_TRUE(ship->shield->activeSelf());
  Step(1);
  EXPECT_FALSE(ship->shield->activeSelf());
  EXPECT_TRUE(Playing(audio().shipNotEnoughShield));
  const float left = match().ship_shield;
  // Two seconds with a recharge rate set; as the button is still down, nothing may come back and
  // the shield must stay off.
  Step(60);
  EXPECT_FLOAT_EQ(match().ship_shield, left);
  EXPECT_FALSE(ship->shield->activeSelf());

  // Pressing again with nothing left raises nothing and plays nothing.
  stage->ReleaseLeft();
  base::SoundManager::Instance()->StopAllSounds();
  match().ship_shield = 0.0f;
  // Turned off so that the energy is still 0 while the button is pressed again.
  match().ship_shieldRechargeRate = 0.0f;
  stage->PressLeft();
  Step(3);
  EXPECT_FALSE(ship->shield->activeSelf());
  EXPECT_FALSE(Playing(audio().shipNotEnoughShield));
  EXPECT_FALSE(Playing(audio().shipShield));
}

TEST_F(MainStageTest, TheExtraShieldTakesOneCountedHitAndComesBackAfterItsCooldown) {
  const game::RuneParams& runes = hub->configLevel->runeParams;
  match().rune_extraShield = true;
  match().rune_spawnBullets = true;
  match().ship_health = match().ship_maxHealth = 3;
  // Having the rune is not enough: a frame has to run before the shield is raised and its sound
  // plays.
  Step(1);
  EXPECT_TRUE(ship->extraShield->activeSelf());
  EXPECT_TRUE(Playing(audio().shipExtraShieldRecharged));

  const size_t before = flying().size();
  // The hit is absorbed but still counts: health stays, while the cooldown, the invulnerability,
  // the flash and the rune's bullets all start.
  stage->TakeDamage(1);
  EXPECT_EQ(match().ship_health, 3);
  EXPECT_FLOAT_EQ(stage->extraShieldCooldown, runes.extraShield_cooldown);
  EXPECT_FLOAT_EQ(match().match_invincibleTime, hub->configLevel->game_invincibleTime);
  EXPECT_TRUE(ship->simpleEffect->onEffect);
  EXPECT_EQ(flying().size(), before + static_cast<size_t>(runes.spawnBullets_bulletCount));
  Step(1);
  EXPECT_FALSE(ship->extraShield->activeSelf());

  // The next counted hit, while the extra shield is away, costs health.
  match().match_invincibleTime = 0.0f;
  stage->TakeDamage(1);
  EXPECT_EQ(match().ship_health, 2);

  // Two frames' worth is left, so the shield is still away after two steps and returns with the
  // third.
  stage->extraShieldCooldown = 2.0f * kFrame;
  Step(2);
  EXPECT_FALSE(ship->extraShield->activeSelf());
  Step(1);
  EXPECT_TRUE(ship->extraShield->activeSelf());
}

TEST_F(MainStageTest, HitsThatDoNotCountChangeNothing) {
  struct Case {
    const char* why;
    float invincibleTime;
    bool barsDone;
    bool devInvincible;
  };
  // Each case has one single reason for ignoring the hit, with the other two conditions out of the
  // way.
  for (const Case c :
       {Case{"invulnerable", 0.5f, true, false}, Case{"bars tutorial", 0.0f, false, false},
        Case{"developer", 0.0f, true, true}}) {
    SCOPED_TRACE(c.why);
    match().ship_health = 3;
    match().match_invincibleTime = c.invincibleTime;
    match().tutorialData->stageMainBarsCompleted = c.barsDone;
    logic->invincible = c.devInvincible;
    // The rune would answer a counted hit with bullets, so an unchanged number of bullets shows
    // that the hit was dropped entirely.
    match().rune_spawnBullets = true;
    const size_t before = flying().size();
    stage->TakeDamage(1);
    EXPECT_EQ(match().ship_health, 3);
    // An ignored hit must not restart the invulnerability either.
    EXPECT_EQ(match().match_invincibleTime, c.invincibleTime);
    EXPECT_EQ(flying().size(), before);
  }
}

TEST_F(MainStageTest, ACountedHitFlashesAndStartsInvulnerabilityTheLastPointEndsTheRun) {
  // Two points make the first hit an ordinary one, which leaves 1, and the second the last.
  match().ship_health = 2;
  match().rune_spawnBullets = true;
  stage->TakeDamage(1);
  EXPECT_EQ(match().ship_health, 1);
  EXPECT_FLOAT_EQ(match().match_invincibleTime, hub->configLevel->game_invincibleTime);
  EXPECT_TRUE(ship->simpleEffect->onEffect);
  EXPECT_EQ(ship->spriteRenderer->sprite.name(), ship->veryDamagedSprite.name());

  // Raised before the last hit to see what becomes of it. The shield stops bullets on their way,
  // not a direct TakeDamage call, so the hit still lands.
  stage->PressLeft();
  Step(2);
  ASSERT_TRUE(ship->shield->activeSelf());
  match().match_invincibleTime = 0.0f;
  const size_t before = flying().size();
  stage->TakeDamage(1);
  EXPECT_EQ(match().ship_health, 0);
  // The last hit starts no invulnerability and, although the rune is on, fires no bullets.
  EXPECT_EQ(match().match_invincibleTime, 0.0f);
  EXPECT_EQ(flying().size(), before);
  EXPECT_FALSE(stage->stageStarted());
  // The shield's hum does not outlast the ship.
  EXPECT_FALSE(ship->shield->activeSelf());
  EXPECT_FALSE(Playing(audio().shipShield));

  // Healing a destroyed ship does nothing.
  stage->TakeDamage(-1);
  EXPECT_EQ(match().ship_health, 0);

  // The panel comes with a delay: not yet after 12 frames, or 0.4 s, but by 18 frames, or 0.6 s.
  Step(12);
  EXPECT_FALSE(ui->gameOverPanel->IsShown());
  Step(6);
  EXPECT_TRUE(ui->gameOverPanel->IsShown());
  EXPECT_FALSE(ui->gameOverPanel->victory);
}

TEST_F(MainStageTest, DamageBulletsFanOverTheUpperHalfFromTheRightNeverStraightLeft) {
  const int n = hub->configLevel->runeParams.spawnBullets_bulletCount;
  ASSERT_GT(n, 1);
  match().rune_spawnBullets = true;
  hub->bulletsLogic->PoolActiveBullets();
  stage->SpawnDamageBullets();
  ASSERT_EQ(flying().size(), static_cast<size_t>(n));
  const glm::vec3 at = ship->transform()->position();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const game::MainBullet* b = flying()[static_cast<size_t>(i)];
    // The half circle is cut into n parts and each bullet takes the start of its part. With n = 4
    // the angles are 0, 45, 90 and 135 degrees, so 180 is never reached.
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(n);
    EXPECT_EQ(b->type, MainBulletType::FRIENDLY_BULLET_SMALL);
    EXPECT_NEAR(b->direction.x, std::cos(a), 1e-5f);
    EXPECT_NEAR(b->direction.y, std::sin(a), 1e-5f);
    EXPECT_GE(b->direction.y, 0.0f);
    EXPECT_GT(b->direction.x, -1.0f + 1e-3f);
    EXPECT_EQ(b->parentObject, ship->gameObject());
    EXPECT_NEAR(b->Position().x, at.x, 0.5f);
  }
  hub->bulletsLogic->PoolActiveBullets();
  // Without the rune the same call must fire nothing.
  match().rune_spawnBullets = false;
  stage->SpawnDamageBullets();
  EXPECT_TRUE(flying().empty());
}

TEST_F(MainStageTest, HealingGoesPastTheMaximumUntilTheNextFixedStep) {
  match().ship_health = match().ship_maxHealth = 3;
  // Healing is negative damage: 3 - (-1) = 4. The maximum is applied by the next fixed step and
  // not by this call, so code that reads the health in between can see 4.
  stage->TakeDamage(-1);
  EXPECT_EQ(match().ship_health, 4);
  Step(1);
  EXPECT_EQ(match().ship_health, 3);
}

TEST_F(MainStageTest, DeveloperKeysHealAndHurtAndTheGamepadIsTheTwoButtons) {
  logic->developEnabled = true;
  match().ship_health = 2;
  // Leaves room above 2, so that the fixed step does not cut off the healing.
  match().ship_maxHealth = 5;
  TapKeys({engine::Key::H});
  ReleaseTappedKeys();
  EXPECT_EQ(match().ship_health, 3);
  TapKeys({engine::Key::J});
  ReleaseTappedKeys();
  EXPECT_EQ(match().ship_health, 2);

  engine.SetInputFeed([](engine::InputState& in) {
    in.KeyEvent(engine::Key::GamepadLeft, true);
    in.KeyEvent(engine::Key::GamepadRight, true);
  });
  Step(1);
  // Removed after one frame, so that the key-down events are not fed in again.
  engine.SetInputFeed(nullptr);
  EXPECT_TRUE(stage->protecting);
  EXPECT_TRUE(stage->charging);
  const size_t before = flying().size();
  engine.SetInputFeed([](engine::InputState& in) {
    in.KeyEvent(engine::Key::GamepadLeft, false);
    in.KeyEvent(engine::Key::GamepadRight, false);
  });
  Step(1);
  engine.SetInputFeed(nullptr);
  EXPECT_FALSE(stage->protecting);
  // Letting go of the right button fires the shot; the left one only lowers the shield.
  EXPECT_EQ(flying().size(), before + 1);
}

TEST_F(MainStageTest, EndingTheStageDropsItsVisualsAndEveryBulletInFlight) {
  match().rune_extraShield = true;
  stage->PressLeft();
  stage->PressRight();
  // Half a second: past the 0.3 s at which the first glow appears, but before the charge is full.
  Step(15);
  ASSERT_TRUE(ship->shield->activeSelf());
  ASSERT_TRUE(ship->charging1VFX->activeSelf());
  match().rune_spawnBullets = true;
  stage->SpawnDamageBullets();
  ASSERT_FALSE(flying().empty());
  stage->EndStage();
  EXPECT_TRUE(flying().empty());
  EXPECT_FALSE(stage->charging);
  EXPECT_FALSE(stage->protecting);
  // Everything the ship can show has to go, including the second glow, which this charge never
  // reached.
  for (engine::GameObject* o :
       {ship->shield, ship->extraShield, ship->charging1VFX, ship->charging2VFX, ship->shieldCue})
    EXPECT_FALSE(o->activeSelf()) << o->name;
}

TEST_F(MainStageTest, EachSublevelOpensItsUpgradePanelAndTheExtraShieldCooldownCarriesOver) {
  struct Case {
    int level, subLevel;
    bool rune, shop;
  };
  for (const Case c :
       {Case{0, 0, false, false}, Case{1, 0, true, false}, Case{0, 2, false, true}}) {
    SCOPED_TRACE(::testing::Message() << c.level << "." << c.subLevel);
    // Brings the interface back to the level, so that a panel opened by the previous case is not
    // taken for this one's.
    ui->ShowLevel();
    match().match_level = c.level;
    match().match_subLevel = c.subLevel;
    stage->extraShieldCooldown = 7.0f;
    stage->InitStage();
    // InitStage runs for every sublevel and must leave the cooldown alone, or each new sublevel
    // would hand the ship a fresh extra shield.
    EXPECT_EQ(stage->extraShieldCooldown, 7.0f);
    EXPECT_TRUE(ship->shieldCue->activeSelf());
    // Two seconds, to give the panels time to open.
    Step(60);
    EXPECT_EQ(ui->runePanel->IsShown(), c.rune);
    EXPECT_EQ(ui->shopPanel->IsShown(), c.shop);
  }
  // Unlike InitStage, this clears the cooldown.
  stage->ResetStage();
  EXPECT_EQ(stage->extraShieldCooldown, 0.0f);
}

TEST_F(MainStageTest, AnEnemyWithoutAPathWaitsAtTheBottomCentreAsOneOfThisStages) {
  stage->enemyPatterns.SetName("main");
  // The list is only named so far and has to be resolved before get() can be used.
  ASSERT_TRUE(stage->enemyPatterns.Resolve());
  game::EnemyPatternList* list = stage->enemyPatterns.get();
  ASSERT_FALSE(list->enemies.empty());
  std::vector<game::EnemyBase*> spawned;
  stage->SpawnEnemy(list->enemies.front(), nullptr, false, 0, spawned);
  ASSERT_EQ(spawned.size(), 1u);
  auto* enemy = dynamic_cast<game::MainEnemy*>(spawned.front());
  ASSERT_NE(enemy, nullptr);
  // The spawned enemy must be a copy; moving the list's own entry would spoil it for later spawns.
  EXPECT_NE(enemy, list->enemies.front());
  EXPECT_EQ(enemy->mainStage, stage);
  EXPECT_EQ(enemy->parentStage, stage);
  EXPECT_EQ(enemy->transform()->parent(), stage->transform());
  const glm::vec2 bottomCentre(hub->configUI->screenWidth * 0.5f, 0.0f);
  EXPECT_NEAR(enemy->Position().x, bottomCentre.x, 1e-4f);
  EXPECT_NEAR(enemy->Position().y, bottomCentre.y, 1e-4f);
  // A second passes to show that an enemy without a path stays where it was put and does not run
  // off.
  Step(30);
  EXPECT_NEAR(enemy->Position().x, bottomCentre.x, 1e-4f);
  EXPECT_NEAR(enemy->Position().y, bottomCentre.y, 1e-4f);
}

// The scene's wiring: the ship's collider takes enemy fire, the raised shield stops it first.
TEST_F(MainStageTest, EnemyFireHitsTheShipUnlessTheShieldIsUp) {
  struct Case {
    bool shield;
    int healthLost;
  };
  const int damage = params().bullet_enemy_damage;
  // With a damage of 0 the two cases would look the same.
  ASSERT_GT(damage, 0);
  for (const Case c : {Case{true, 0}, Case{false, damage}}) {
    SCOPED_TRACE(c.shield);
    // Three points more than the damage, so that the hit does not end the run.
    match().ship_health = match().ship_maxHealth = damage + 3;
    match().match_invincibleTime = 0.0f;
    if (c.shield) stage->PressLeft();
    // Gives the shield a frame to rise before the shot is on its way.
    Step(1);
    const glm::vec3 at = ship->transform()->position();
    game::MainBullet* shot =
        hub->bulletsLogic->Shoot(glm::vec2(at.x, at.y + 6.0f), glm::vec2(0.0f, -1.0f), nullptr,
                                 MainBulletType::ENEMY_BULLET, false);
    ASSERT_NE(shot, nullptr);
    // Ends as soon as the bullet is switched off by hitting something, and after 4 s at the
    // latest, so a miss fails the next check instead of looping on.
    for (int i = 0; i < 120 && shot->gameObject()->activeSelf(); ++i) Step(1);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_EQ(match().ship_health, damage + 3 - c.healthLost);
    stage->ReleaseLeft();
    hub->bulletsLogic->PoolActiveBullets();
  }
}

}  // namespace
}  // namespace gametest
