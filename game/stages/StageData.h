#pragma once

#include <map>
#include <vector>

#include "game/stages/EnemyToAdd.h"

namespace game {

class CoinBase;
class EnemyBase;

// What one stage knows while it runs: the buttons, whether it is live, the pattern bookkeeping
// and everything it has on the field. The stage owns it for the whole run; cleaning a stage
// resets the button and live flags but keeps the usage counters, which only a run start clears,
// and the spawn queue, which the next visit's tutorial step replaces.
class StageData {
 public:
  bool leftPressed = false;
  bool rightPressed = false;
  bool leftUsed = false;  // pressed since the last clean: the tutorials test it
  bool rightUsed = false;
  bool stageStarted = false;
  bool waitForEnemiesToStartPattern = false;
  float waitTimeAfterEachPattern = 0.0f;
  float waitToStartWaves = 0.0f;  // not read
  int totalCoins = 0;
  int spawnedEnemies = 0;
  // Enemies those requests put on the field since the last clean: one circle ring is many.
  int enemiesPlaced = 0;
  // What the side-stage ships touched since the last clean: coins picked up, obstacle pieces hit.
  int coinsTaken = 0;
  int piecesHit = 0;
  std::map<int, int> usedEnemyGroups;
  std::map<int, int> usedEnemyCategories;
  std::map<int, int> usedEnemyTemplates;
  std::vector<EnemyBase*> activeEnemies;
  std::vector<EnemyBase*> activeProps;
  std::vector<CoinBase*> activeCoins;
  float patternTime = 0.0f;
  // Spawn requests in queue order; the wave logic serves them as pattern time passes.
  std::vector<EnemyToAdd> enemiesToAdd;
};

}  // namespace game
