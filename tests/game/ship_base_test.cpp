/*
 * Checks what a ship shows of the match: the sprite picked by its health, the bank angle picked by
 * its stage's buttons, the bob of its piece, and the particles and sound of its effects. The tests
 * write the shared match and stage data directly, call the ship's methods by hand and read back
 * the fields they changed. The speed factor and the button flags have to be in place before a
 * glide call, because each call works from their current values.
 */
#include <string>

#include "LevelFixture.h"
#include "base/audio/SoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Objects.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigParticles.h"
#include "game/flow/ParticlesLogic.h"
#include "game/stages/ShipBase.h"

namespace gametest {
namespace {

constexpr float kStep = 0.02f;  // the fixed step

// The play scene's ships, driven by hand: the tests call the glide directly so that each call
// is exactly one fixed step.
class ShipBaseTest : public LevelFixture {
 protected:
  void SetUp() override {
    // Goes into the saved record before StartLevel, so the level starts from a record that already
    // has this step done.
    SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainBarsCompleted = true; });
    StartLevel("en");
    // With a factor of 1 a glide step is unscaled; tests that need another speed set it
    // themselves.
    match().match_speedFactor = 1.0f;
  }
  // Writes the flags straight into the stage's data, because PressLeft and PressRight have no
  // effect on a stage that has not started.
  void Buttons(game::StageBase* stage, bool left, bool right) {
    data(stage).leftPressed = left;
    data(stage).rightPressed = right;
  }
};

TEST_F(ShipBaseTest, TheLookFollowsAbsoluteHealthPointsNotTheShareOfTheMaximum) {
  game::ShipBase* ship = logic->mainStage->ship;
  // The three looks must differ by name, or the comparisons below would pass with the wrong sprite
  // showing.
  ASSERT_NE(ship->healthySprite.name(), ship->damagedSprite.name());
  ASSERT_NE(ship->damagedSprite.name(), ship->veryDamagedSprite.name());
  struct Case {
    int health;
    const engine::SpriteRef* look;
  };
  // With a maximum of 10, a health of 3 is only 30 percent and still has to look healthy. The
  // damaged look belongs to exactly 2 points, the very damaged one to 1 and 0.
  match().ship_maxHealth = 10;
  for (const Case c : {Case{10, &ship->healthySprite}, Case{3, &ship->healthySprite},
                       Case{2, &ship->damagedSprite}, Case{1, &ship->veryDamagedSprite},
                       Case{0, &ship->veryDamagedSprite}}) {
    SCOPED_TRACE(c.health);
    match().ship_health = c.health;
    ship->UpdateSprite();
    EXPECT_EQ(ship->spriteRenderer->sprite.name(), c.look->name());
  }
}

TEST_F(ShipBaseTest, TheLevelLogicGivesEveryShipTheSelectedShipsLooks) {
  // The selection is an index into shipParams and is set before UpdateShipSprites, which reads it
  // to hand out the sprites.
  logic->globalData->selectedShip = 2;
  logic->UpdateShipSprites();
  const game::ShipsParams& params = hub->configLevel->shipParams[2];
  // Two points select the damaged look, so UpdateSprite below has to show the very sprite that was
  // handed out.
  match().ship_health = 2;
  // Five ships on four stages, as the mirror stage has two. The casts give the braced list a
  // single element type, without which the loop would not compile.
  for (game::ShipBase* ship :
       {logic->mainStage->ship, logic->dodgeStage->ship,
        static_cast<game::ShipBase*>(logic->mirrorStage->part1),
        static_cast<game::ShipBase*>(logic->mirrorStage->part2), logic->circleStage->ship}) {
    SCOPED_TRACE(ship->gameObject()->name);
    EXPECT_EQ(ship->damagedSprite.name(), params.damagedSprite.name());
    ship->UpdateSprite();
    EXPECT_EQ(ship->spriteRenderer->sprite.name(), params.damagedSprite.name());
  }
}

TEST_F(ShipBaseTest, TheBankFollowsTheButtonsAtTwoHundredDegreesPerSecondScaled) {
  game::StageBase* dodge = logic->dodgeStage;
  game::ShipBase* ship = dodge->ship;
  struct Case {
    bool left, right;
    float speedFactor;
    float from, to;  // degrees
    // One step turns 0.02 * 200 = 4 degrees, so 20 degrees take 5 steps. At factor 2 a step is 8
    // degrees: 20, 12, 4, then 0, the third step being cut short at the target.
    int steps;       // to get there
  };
  // Both or neither level the ship; right banks to -20, left to +20.
  for (const Case c :
       {Case{false, true, 1.0f, 0.0f, -20.0f, 5}, Case{true, false, 1.0f, 0.0f, 20.0f, 5},
        Case{true, true, 1.0f, 20.0f, 0.0f, 5}, Case{false, false, 1.0f, -20.0f, 0.0f, 5},
        Case{true, true, 2.0f, 20.0f, 0.0f, 3}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.left << c.right << " x" << c.speedFactor << " from " << c.from);
    match().match_speedFactor = c.speedFactor;
    Buttons(dodge, c.left, c.right);
    // Written directly so that each case starts from its own angle, whatever the case before left
    // behind.
    ship->rotZ = c.from;
    const float perStep = kStep * 200.0f * c.speedFactor;
    ship->UpdateGlide();
    EXPECT_NEAR(std::abs(ship->rotZ - c.from), std::min(perStep, std::abs(c.to - c.from)), 1e-3f);
    // Counts from 1 because the first step was already taken and checked above.
    for (int i = 1; i < c.steps; ++i) ship->UpdateGlide();
    // It lands exactly on the target and stays there.
    EXPECT_EQ(ship->rotZ, c.to);
    ship->UpdateGlide();
    EXPECT_EQ(ship->rotZ, c.to);
  }
}

TEST_F(ShipBaseTest, TheMirrorShipsBankInOppositeDirectionsAndTheMainShipNever) {
  game::MirrorStage* mirror = logic->mirrorStage;
  Buttons(mirror, false, true);
  mirror->part1->rotZ = mirror->part2->rotZ = 0.0f;
  // Ten steps could turn 40 degrees, twice what is needed, so this checks the limits as well as
  // the directions. With right pressed, part1 goes to +20, the side other ships take for left.
  for (int i = 0; i < 10; ++i) {
    mirror->part1->UpdateGlide();
    mirror->part2->UpdateGlide();
  }
  EXPECT_EQ(mirror->part1->rotZ, 20.0f);
  EXPECT_EQ(mirror->part2->rotZ, -20.0f);

  game::StageBase* main = logic->mainStage;
  Buttons(main, false, true);
  main->ship->rotZ = 7.0f;  // left over from a side stage
  // A bank that followed the buttons would leave 7 on the first step, as 7 is neither level nor a
  // limit.
  for (int i = 0; i < 10; ++i) main->ship->UpdateGlide();
  EXPECT_EQ(main->ship->rotZ, 7.0f);
}

TEST_F(ShipBaseTest, TheGlideMovesThePieceWithinItsRangeAndASpeedFactorOfZeroFreezesIt) {
  game::ShipBase* ship = logic->dodgeStage->ship;
  Buttons(logic->dodgeStage, false, true);
  ship->rotZ = 0.0f;
  float lowest = 0.0f, highest = 0.0f;
  // 2000 steps are 40 seconds of fixed time, enough for the wave to reach both ends.
  for (int i = 0; i < 2000; ++i) {
    ship->UpdateGlide();
    lowest = std::min(lowest, ship->tiltWave);
    highest = std::max(highest, ship->tiltWave);
    // The wave may pass 1 by up to one step before it turns back.
    ASSERT_LE(std::abs(ship->glideWave), 1.0f + kStep);
  }
  // The bob swings both ways and turns at its ends.
  EXPECT_LT(lowest, -0.9f);
  EXPECT_GT(highest, 0.9f);
  const engine::Transform& piece = ship->piece->transform();
  // The piece's place and size follow from the two waves alone: at a tiltWave of 1 it sits 0.3 up
  // at a scale of 1.06, at -1 it sits 0.3 down at 0.94.
  EXPECT_NEAR(piece.localPosition().x, ship->glideWave * 0.15f, 1e-5f);
  EXPECT_NEAR(piece.localPosition().y, ship->tiltWave * 0.3f, 1e-5f);
  EXPECT_NEAR(piece.localScale().x, 1.0f + ship->tiltWave * 0.06f, 1e-5f);

  match().match_speedFactor = 0.0f;
  // The ship is banked to -20 by now, and left asks for +20, so a bank that ignored the zero
  // factor would move.
  Buttons(logic->dodgeStage, true, false);
  const float tilt = ship->tiltWave, glide = ship->glideWave, bank = ship->rotZ;
  const glm::vec3 pos = piece.localPosition();
  for (int i = 0; i < 50; ++i) ship->UpdateGlide();
  EXPECT_EQ(ship->tiltWave, tilt);
  EXPECT_EQ(ship->glideWave, glide);
  EXPECT_EQ(ship->rotZ, bank);
  EXPECT_EQ(piece.localPosition(), pos);
}

TEST_F(ShipBaseTest, EachEffectShowsItsParticlesAtTheShipInItsColoursWithItsSound) {
  engine::AudioMixer mixer{engine};
  game::ShipBase* ship = logic->dodgeStage->ship;
  // Each effect family gets its own pair of colours, so a mix-up between families or between the
  // two ends of a pair shows. Destroy and hit share the hit colours.
  ship->hitColor1 = {1, 0, 0, 1};
  ship->hitColor2 = {0.5f, 0, 0, 1};
  ship->coinColor1 = {1, 1, 0, 1};
  ship->coinColor2 = {0.5f, 0.5f, 0, 1};
  ship->healColor1 = {0, 1, 0, 1};
  ship->healColor2 = {0, 0.5f, 0, 1};
  const game::ConfigParticles& fx = *hub->configParticles;
  const game::ConfigAudio& audio = *hub->configAudio;
  struct Case {
    const char* name;
    void (game::ShipBase::*show)();
    engine::GameObject* particles;
    const base::BaseAudioElement* sound;
    glm::vec4 c1, c2;
  };
  const Case cases[] = {
      {"destroy", &game::ShipBase::ShowDestroyEffect, fx.destroy, &audio.shipDestroy,
       ship->hitColor1, ship->hitColor2},
      {"hit", &game::ShipBase::ShowHitEffect, fx.hit, &audio.shipHit, ship->hitColor1,
       ship->hitColor2},
      {"lose coins", &game::ShipBase::ShowLoseCoinsEffect, fx.shipLoseCoins, &audio.shipLoseCoins,
       ship->coinColor1, ship->coinColor2},
      {"gain coins", &game::ShipBase::ShowGainCoinsEffect, fx.shipGainCoins, &audio.shipGainCoins,
       ship->coinColor1, ship->coinColor2},
      {"heal", &game::ShipBase::ShowHealEffect, fx.shipHeal, &audio.shipHeal, ship->healColor1,
       ship->healColor2},
  };
  // Away from the origin, so particles left at a default position are told apart from those placed
  // at the ship.
  ship->transform()->SetPosition({3.0f, 4.0f, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.particles, nullptr);
    auto* sound = const_cast<base::BaseAudioElement*>(c.sound);
    // Silences the previous case, so the check after the call can only be met by the sound this
    // effect starts.
    base::SoundManager::Instance()->StopAllSounds();
    (ship->*c.show)();
    EXPECT_TRUE(base::SoundManager::Instance()->IsPlayingSound(sound));
    // Finds the shown element by the template it came from; it stays null if the effect put up
    // nothing from that template.
    const game::ParticleElement* shown = nullptr;
    for (const game::ParticleElement* e : engine::FindObjectsOfType<game::ParticleElement>())
      if (e->sourceTemplate == c.particles) shown = e;
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->transform()->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(shown->transform()->position().y, 4.0f, 1e-5f);
    ASSERT_NE(shown->ps, nullptr);
    // The ship's first colour is the lower end of the start colour range and its second the upper
    // end.
    EXPECT_EQ(shown->ps->main.startColor.minColor, c.c1);
    EXPECT_EQ(shown->ps->main.startColor.maxColor, c.c2);
  }
}

}  // namespace
}  // namespace gametest
