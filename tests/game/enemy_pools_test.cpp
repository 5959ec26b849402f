/*
 * Tests the pools that hand out main enemies, side-stage obstacles and coins: what a fetch copies,
 * what it refreshes on a reused object and where a return puts it. Main enemies wait in one stack
 * for each template, keyed by the template's game object, while the obstacles of a side-stage
 * class share one pool and are restyled after the template asked for. Coins are fetched without
 * naming a template; it comes from the enemy configuration, and a missing or unsuitable one raises
 * a data error. The last test runs the start-up fill of the circle pool, which spreads over many
 * frames.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "WaveFixture.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "game/config/ConfigEnemies.h"
#include "game/enemies/MainEnemy.h"
#include "game/side/circle/CircleCoin.h"
#include "game/side/circle/CircleEnemy.h"
#include "game/side/circle/CircleStage.h"
#include "game/side/dodge/DodgeCoin.h"
#include "game/side/dodge/DodgeEnemy.h"
#include "game/side/mirror/MirrorCoin.h"
#include "game/side/mirror/MirrorEnemy.h"

namespace gametest {
namespace {

using game::EnemyType;
using game::MainEnemy;

// Gives each piece's own switch in the order of the pieces, so that a whole pattern can be
// compared at once.
std::vector<bool> ActivePieces(const game::EnemyBase* e) {
  std::vector<bool> out;
  for (const game::EnemyPiece* piece : e->pieces) out.push_back(piece->gameObject()->activeSelf());
  return out;
}

// Markers as children of the obstacle at the given local positions, some switched off.
template <class T>
void AddMarkers(T* enemy, const std::vector<glm::vec3>& positions, const std::vector<bool>& on) {
  engine::GameObject* root = enemy->gameObject();
  // The list of switches must be at least as long as the list of positions, since both are read by
  // the same index.
  for (size_t i = 0; i < positions.size(); ++i) {
    engine::GameObject* marker =
        root->scene()->CreateGameObject("Coin" + std::to_string(i), root, on[i]);
    marker->transform().SetLocalPosition(positions[i]);
    // Markers are added in the order given, so the tests can address them by the index of their
    // position.
    enemy->coinPositions.push_back(marker);
  }
}

// Holds the pools under test and an empty node that fetched objects are expected to hang under.
class EnemyPoolsTest : public EnemyFixture {
 protected:
  EnemyPoolsTest() {
    pools = &*hub->enemiesLogic;
    node = &scene().CreateGameObject("Node")->transform();
  }

  // Gives 0 both for a template that has no entry and for an entry whose stack is empty; a test
  // that must tell them apart looks at mainEnemies itself.
  size_t StackSize(const MainEnemy* t) const {
    auto it = pools->mainEnemies.find(t->gameObject());
    return it == pools->mainEnemies.end() ? 0 : it->second.size();
  }

  game::EnemiesLogic* pools = nullptr;
  engine::Transform* node = nullptr;
};

// --- Main enemies -------------------------------------------------------------------------

TEST_F(EnemyPoolsTest, AMainEnemyIsCopiedOnceThenReturnedAndHandedOutLastInFirstOut) {
  auto* t = MakeTemplate<MainEnemy>("test/a", EnemyType::MAIN_LIGHT, 2);
  MainEnemy* a = pools->GetMainEnemy(t, node);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, t);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->parent(), node);
  // The copy remembers its template because a return names only the enemy, and the enemy has to
  // reach the stack of that template.
  EXPECT_EQ(a->sourceTemplate, t->gameObject());
  // The copy's pieces are its own.
  EXPECT_EQ(a->pieces[0]->parentEnemy, a);
  // A piece still tied to the template would move and switch with the wrong object, so both the
  // enemy link and the parent must point into the copy.
  EXPECT_EQ(a->pieces[0]->gameObject()->transform().parent(), a->transform());
  // Making a copy adds no entry to the map; the first return does.
  EXPECT_EQ(pools->mainEnemies.count(t->gameObject()), 0u);

  MainEnemy* b = pools->GetMainEnemy(t, node);
  EXPECT_NE(a, b);
  pools->PoolMainEnemy(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(StackSize(t), 1u);
  pools->PoolMainEnemy(b);
  EXPECT_EQ(pools->GetMainEnemy(t, node), b);
  EXPECT_EQ(pools->GetMainEnemy(t, node), a);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(StackSize(t), 0u);
  // Both enemies are out again and the stack is empty, so this fetch has to make a third one.
  MainEnemy* c = pools->GetMainEnemy(t, node);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST_F(EnemyPoolsTest, TwoTemplatesOfOneKindKeepSeparateStacks) {
  // Both templates have the same enemy type, so a pool keyed by type would hand the first one's
  // enemy out for the second.
  auto* first = MakeTemplate<MainEnemy>("test/a", EnemyType::MAIN_HEAVY, 1);
  auto* second = MakeTemplate<MainEnemy>("test/b", EnemyType::MAIN_HEAVY, 1);
  MainEnemy* a = pools->GetMainEnemy(first, node);
  pools->PoolMainEnemy(a);
  MainEnemy* b = pools->GetMainEnemy(second, node);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->sourceTemplate, second->gameObject());
  // The fetch for the second template left the first one's enemy waiting in its stack.
  EXPECT_EQ(StackSize(first), 1u);
  pools->PoolMainEnemy(b);
  EXPECT_EQ(pools->GetMainEnemy(first, node), a);
  EXPECT_EQ(pools->GetMainEnemy(second, node), b);
}

struct PieceCase {
  EnemyType type;
  std::vector<bool> expected;
};

TEST_F(EnemyPoolsTest, WholeObstaclesComeBackCompleteAnyOtherKindWithTheTemplatesPieces) {
  const std::vector<bool> all = {true, true, true};
  const std::vector<bool> pattern = {true, false, true};
  const std::vector<PieceCase> cases = {
      {EnemyType::MAIN_ROCK, all},      {EnemyType::MAIN_RUBBER, all},
      {EnemyType::MAIN_STAR, all},      {EnemyType::MAIN_WALL, all},
      {EnemyType::MAIN_LIGHT, pattern}, {EnemyType::MAIN_HEAVY, pattern},
      {EnemyType::MAIN_BOSS, pattern},  {EnemyType::MAIN_SPLITTER, pattern},
  };
  int n = 0;
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto* t = MakeTemplate<MainEnemy>("test/kind" + std::to_string(n++), c.type, 3);
    // Switching off the middle piece gives the pattern on, off, on. Kinds that copy the template
    // show that gap; the four whole obstacles come back with all three pieces on.
    t->pieces[1]->gameObject()->SetActive(false);
    MainEnemy* e = pools->GetMainEnemy(t, node);
    EXPECT_EQ(ActivePieces(e), c.expected);
    // Pieces lost in play come back on the next fetch.
    e->pieces[0]->gameObject()->SetActive(false);
    e->pieces[2]->gameObject()->SetActive(false);
    pools->PoolMainEnemy(e);
    // It must be the same object: a fresh copy would have the right pieces anyway and prove
    // nothing about restoring them.
    ASSERT_EQ(pools->GetMainEnemy(t, node), e);
    EXPECT_EQ(ActivePieces(e), c.expected);
  }
}

// --- Side-stage obstacles -----------------------------------------------------------------

TEST_F(EnemyPoolsTest, ADodgeObstacleTakesTheTemplatesPiecesAndActiveCoinMarkersFlattened) {
  auto* t = MakeTemplate<game::DodgeEnemy>("test/dodge", EnemyType::DODGE_OBSTACLE, 2);
  t->pieces[1]->gameObject()->SetActive(false);
  // The heights and depths are not zero so that flattening shows: (1.5, 0.7, 0.3) must arrive as
  // (1.5, 0, 0). The middle marker is off and must be left out of the active list.
  AddMarkers(t, {{1.5f, 0.7f, 0.3f}, {-1.0f, 0.0f, 0.0f}, {-2.25f, -0.4f, 0.0f}},
             {true, false, true});
  // The opposite of the first template, with every piece on and every marker off, so that
  // restyling has to change both.
  auto* none = MakeTemplate<game::DodgeEnemy>("test/dodge_none", EnemyType::DODGE_OBSTACLE, 2);
  AddMarkers(none, {{0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},
             {false, false, false});

  game::DodgeEnemy* e = pools->GetDodgeEnemy(t, node);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform()->parent(), node);
  EXPECT_EQ(ActivePieces(e), (std::vector<bool>{true, false}));
  ASSERT_EQ(e->activeCoinPositions.size(), 2u);
  EXPECT_EQ(e->activeCoinPositions[0], e->coinPositions[0]);
  // The active list is packed: its second entry is the third marker, and it points to the
  // obstacle's own markers, not the template's.
  EXPECT_EQ(e->activeCoinPositions[1], e->coinPositions[2]);
  EXPECT_EQ(e->coinPositions[0]->transform().localPosition(), glm::vec3(1.5f, 0.0f, 0.0f));
  EXPECT_EQ(e->coinPositions[2]->transform().localPosition(), glm::vec3(-2.25f, 0.0f, 0.0f));
  EXPECT_FALSE(e->coinPositions[1]->activeSelf());

  // One stack serves every template of the class: the next fetch restyles the same object.
  pools->PoolDodgeEnemy(e);
  EXPECT_FALSE(e->gameObject()->activeSelf());
  ASSERT_EQ(pools->GetDodgeEnemy(none, node), e);
  EXPECT_TRUE(e->activeCoinPositions.empty());
  // The second piece was off under the first template, so a fetch must switch pieces on as well as
  // off.
  EXPECT_EQ(ActivePieces(e), (std::vector<bool>{true, true}));
  for (engine::GameObject* marker : e->coinPositions) EXPECT_FALSE(marker->activeSelf());
}

TEST_F(EnemyPoolsTest, AMirrorObstacleTakesTheMarkerPlacesButKeepsTheirActiveState) {
  auto* t = MakeTemplate<game::MirrorEnemy>("test/mirror", EnemyType::MIRROR_OBSTACLE, 3);
  t->pieces[0]->gameObject()->SetActive(false);
  AddMarkers(t, {{-1.25f, 0.6f, 0.2f}, {2.0f, -0.3f, 0.0f}}, {true, false});

  game::MirrorEnemy* e = pools->GetMirrorEnemy(t, node);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ActivePieces(e), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(e->coinPositions[0]->transform().localPosition(), glm::vec3(-1.25f, 0.0f, 0.0f));
  EXPECT_EQ(e->coinPositions[1]->transform().localPosition(), glm::vec3(2.0f, 0.0f, 0.0f));

  // Swaps both switches against the template and moves the second marker away. The next fetch must
  // put it back from (4, 1, 1) to (2, 0, 0) and leave the swapped switches alone, unlike a dodge
  // obstacle, whose markers follow the template.
  e->coinPositions[0]->SetActive(false);
  e->coinPositions[1]->SetActive(true);
  e->coinPositions[1]->transform().SetLocalPosition({4.0f, 1.0f, 1.0f});
  pools->PoolMirrorEnemy(e);
  ASSERT_EQ(pools->GetMirrorEnemy(t, node), e);
  EXPECT_FALSE(e->coinPositions[0]->activeSelf());
  EXPECT_TRUE(e->coinPositions[1]->activeSelf());
  EXPECT_EQ(e->coinPositions[1]->transform().localPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(EnemyPoolsTest, ACircleObstacleTakesTheTemplatesPiecesLooksAndDivisions) {
  // A look other than the healthy one the templates start with, so that a ring keeping its old
  // sprites would be noticed.
  const engine::SpriteRef other = Look("mask/circle");
  auto* first = MakeTemplate<game::CircleEnemy>("test/ring8", EnemyType::CIRCLE_OBSTACLE, 2);
  first->divisions = 8;
  first->pieces[1]->gameObject()->SetActive(false);
  auto* second = MakeTemplate<game::CircleEnemy>("test/ring12", EnemyType::CIRCLE_OBSTACLE, 2);
  second->divisions = 12;
  for (game::EnemyPiece* piece : second->pieces) piece->healthySprite = other;

  game::CircleEnemy* e = pools->GetCircleEnemy(first, node);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->divisions, 8);
  EXPECT_EQ(ActivePieces(e), (std::vector<bool>{true, false}));
  EXPECT_EQ(e->pieces[0]->healthySprite.name(), kHealthy);

  pools->PoolCircleEnemy(e);
  // The same ring goes from 8 to 12 divisions and gets its second piece back, so nothing of the
  // first template may stay behind.
  ASSERT_EQ(pools->GetCircleEnemy(second, node), e);
  EXPECT_EQ(e->divisions, 12);
  EXPECT_EQ(ActivePieces(e), (std::vector<bool>{true, true}));
  EXPECT_EQ(e->pieces[0]->healthySprite.get(), other.get());
  EXPECT_EQ(e->pieces[1]->healthySprite.get(), other.get());
}

// --- Coins --------------------------------------------------------------------------------

// Fetch and return for one coin class through the pools.
template <class T>
void CheckCoinPool(game::EnemiesLogic* pools, engine::Transform* node,
                   T* (game::EnemiesLogic::*get)(engine::Transform*),
                   void (game::EnemiesLogic::*put)(T*), const T* t) {
  // The pool has nothing to give at first, so this is a new copy; the template itself must never
  // be handed out.
  T* a = (pools->*get)(node);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, t);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->parent(), node);
  // An empty pool makes a new coin while others are out.
  T* b = (pools->*get)(node);
  EXPECT_NE(a, b);
  (pools->*put)(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  // PoolCoin goes back to the same pool.
  b->PoolCoin();
  // The coin returned last comes out first. Getting both in this order shows that the coin's own
  // PoolCoin and the pools' method feed the same stack.
  EXPECT_EQ((pools->*get)(node), b);
  EXPECT_EQ((pools->*get)(node), a);
}

TEST_F(EnemyPoolsTest, CoinsComeFromTheirPoolOrAsNewCopiesOfTheConfiguredTemplate) {
  auto enemies = std::make_shared<game::ConfigEnemies>();
  // The name given here comes back in the error as data/config/test.json, which points whoever
  // reads it to the file to mend.
  hub->configEnemies.Set(enemies, "test");
  // A stage asking for a coin nobody configured has broken data.
  try {
    pools->GetDodgeCoin(node);
    ADD_FAILURE() << "no error";
  } catch (const engine::DataError& e) {
    // Only the end of the message is compared, so whatever stands before the path is left open.
    EXPECT_TRUE(std::string(e.what()).ends_with(
        "data/config/test.json: /dodgeCoinTemplate: expected a template with a DodgeCoin"))
        << e.what();
  }
  // A template that exists but carries no coin component is refused just as a missing one is.
  enemies->mirrorCoinTemplate = catalog.prefabs().Create("test/not_a_coin");
  EXPECT_THROW(pools->GetMirrorCoin(node), engine::DataError);

  // The hub shares this configuration object, so templates filled in now are seen by the next
  // fetch without setting it again.
  enemies->dodgeCoinTemplate = catalog.prefabs().Create("test/dodge_coin");
  auto* dodge = enemies->dodgeCoinTemplate->AddComponent<game::DodgeCoin>();
  enemies->mirrorCoinTemplate = catalog.prefabs().Create("test/mirror_coin");
  auto* mirror = enemies->mirrorCoinTemplate->AddComponent<game::MirrorCoin>();
  enemies->circleCoinTemplate = catalog.prefabs().Create("test/circle_coin");
  auto* circle = enemies->circleCoinTemplate->AddComponent<game::CircleCoin>();
  {
    SCOPED_TRACE("dodge");
    CheckCoinPool(pools, node, &game::EnemiesLogic::GetDodgeCoin,
                  &game::EnemiesLogic::PoolDodgeCoin, dodge);
  }
  {
    SCOPED_TRACE("mirror");
    CheckCoinPool(pools, node, &game::EnemiesLogic::GetMirrorCoin,
                  &game::EnemiesLogic::PoolMirrorCoin, mirror);
  }
  {
    SCOPED_TRACE("circle");
    CheckCoinPool(pools, node, &game::EnemiesLogic::GetCircleCoin,
                  &game::EnemiesLogic::PoolCircleCoin, circle);
  }
}

// --- Start-up -----------------------------------------------------------------------------

TEST_F(EnemyPoolsTest, InitEmptiesThePoolsAndFillsTheCirclePoolInRealTimeUnderTheCircleStage) {
  auto enemies = std::make_shared<game::ConfigEnemies>();
  hub->configEnemies.Set(enemies, "test");
  auto* ring = MakeTemplate<game::CircleEnemy>("test/ring", EnemyType::CIRCLE_OBSTACLE, 1);
  // An unusual mark to look for at the end: pooled rings with 6 divisions must have come from this
  // template.
  ring->divisions = 6;
  enemies->circleEnemyTemplate = ring->gameObject();
  auto* circleStage = scene().CreateGameObject("Circle")->AddComponent<game::CircleStage>();
  logic->circleStage = circleStage;
  auto* t = MakeTemplate<MainEnemy>("test/a", EnemyType::MAIN_LIGHT, 1);
  // Leaves one enemy in a stack, so that Init has something to empty.
  pools->PoolMainEnemy(pools->GetMainEnemy(t, node));

  pools->Init();
  EXPECT_TRUE(pools->mainEnemies.empty());
  // Paused: the fill runs on real time.
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(4.9);
  // After 4.9 s no ring has been made yet; the fill waits before it starts.
  EXPECT_EQ(circleStage->transform()->childCount(), 0u);
  // Created first, one per frame, and returned only once all fifty are made.
  StepSeconds(0.5);
  // At 5.4 s some rings hang under the stage, but the pool is still empty because the batch is not
  // complete.
  EXPECT_GT(circleStage->transform()->childCount(), 0u);
  EXPECT_TRUE(pools->circleEnemies.empty());
  StepSeconds(4.0);
  // The time scale is global, so it goes back to 1 before the next check, which would leave the
  // test at once on failure and keep later tests paused.
  engine::Time::SetTimeScale(1.0f);
  ASSERT_EQ(pools->circleEnemies.size(), 50u);
  // Returned rings stay under the circle stage; pooling switches them off but does not move them.
  EXPECT_EQ(circleStage->transform()->childCount(), 50u);
  // A size of 50 alone would also fit one ring returned twice; the set counts each ring once.
  std::set<game::CircleEnemy*> distinct(pools->circleEnemies.begin(), pools->circleEnemies.end());
  EXPECT_EQ(distinct.size(), 50u);
  for (game::CircleEnemy* e : pools->circleEnemies) {
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(e->divisions, 6);
  }
}

}  // namespace
}  // namespace gametest
