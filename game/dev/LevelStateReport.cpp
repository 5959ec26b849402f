/*
 * Writes the running game's state into a JSON object that keeps its keys in the order they are
 * added. Dump finds the level logic, records its flags, current stage, visible panels, match
 * record and global record, and ends with the saved copy of the global record from the
 * preferences. Live and saved global data sit under separate keys, so a reader can compare them.
 * What does not exist at the moment comes out as null, false or an empty list, so the top-level
 * keys stay the same once a LevelLogic is present.
 */
#include "game/dev/LevelStateReport.h"

#include "engine/core/Objects.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"
#include "engine/io/Preferences.h"
#include "game/config/StageType.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/stages/StageBase.h"
#include "game/ui/AchievementsPanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/LeaderboardsPanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShipPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/StylePanel.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UILogic.h"

namespace game {

namespace {

// Runs the record's own Fields with a writer as the visitor, so a field added there appears in the
// dump with no change here.
template <class T>
nlohmann::ordered_json FieldsJson(T& record) {
  engine::JsonWriter w;
  record.Fields(w);
  return w.result();
}

// Names come out in the order of the table, not the order in which panels were opened. A null
// panel is skipped, and a new panel must be added to the table to be reported.
nlohmann::ordered_json Panels(const UILogic* ui) {
  nlohmann::ordered_json shown = nlohmann::ordered_json::array();
  if (!ui) return shown;
  const std::pair<const char*, const UIPanel*> panels[] = {
      {"gameOverPanel", ui->gameOverPanel},
      {"hudPanel", ui->hudPanel},
      {"mainMenuPanel", ui->mainMenuPanel},
      {"pausePanel", ui->pausePanel},
      {"runePanel", ui->runePanel},
      {"shipPanel", ui->shipPanel},
      {"shopPanel", ui->shopPanel},
      {"stylePanel", ui->stylePanel},
      {"settingsPanel", ui->settingsPanel},
      {"languagePanel", ui->languagePanel},
      {"tutorialPanel", ui->tutorialPanel},
      {"achievementsPanel", ui->achievementsPanel},
      {"leaderboardsPanel", ui->leaderboardsPanel}};
  for (const auto& [name, panel] : panels)
    if (panel && panel->IsShown()) shown.push_back(name);
  return shown;
}

}  // namespace

// Copies field by field, unlike the records that go through FieldsJson, so a new MatchData field
// needs its own line here.
nlohmann::ordered_json LevelStateReport::MatchDataJson(const MatchData& m) {
  nlohmann::ordered_json j;
  j["match_intensity"] = m.match_intensity;
  j["match_level"] = m.match_level;
  j["match_subLevel"] = m.match_subLevel;
  j["match_invincibleTime"] = m.match_invincibleTime;
  j["match_coinsCollected"] = m.match_coinsCollected;
  j["match_enemiesKilled"] = m.match_enemiesKilled;
  j["match_gameTime"] = m.match_gameTime;
  j["match_speedFactor"] = m.match_speedFactor;
  j["match_style"] = StyleTypeName(m.match_style);
  j["isTutorial"] = m.isTutorial;
  // The key is written either way; null tells a reader that there is no tutorial record.
  if (m.tutorialData)
    j["tutorialData"] = FieldsJson(*m.tutorialData);
  else
    j["tutorialData"] = nullptr;
  j["ship_health"] = m.ship_health;
  j["ship_maxHealth"] = m.ship_maxHealth;
  j["ship_ammo"] = m.ship_ammo;
  j["ship_maxAmmo"] = m.ship_maxAmmo;
  j["ship_ammoRechargeRate"] = m.ship_ammoRechargeRate;
  j["ship_shield"] = m.ship_shield;
  j["ship_maxShield"] = m.ship_maxShield;
  j["ship_shieldRechargeRate"] = m.ship_shieldRechargeRate;
  j["ship_coins"] = m.ship_coins;
  j["rune_doubleReflect"] = m.rune_doubleReflect;
  j["rune_doubleHit"] = m.rune_doubleHit;
  j["rune_absorbAmmo"] = m.rune_absorbAmmo;
  j["rune_enemiesExplode"] = m.rune_enemiesExplode;
  j["rune_halfChargeTime"] = m.rune_halfChargeTime;
  j["rune_heal"] = m.rune_heal;
  j["rune_maxHealth"] = m.rune_maxHealth;
  j["rune_spawnBullets"] = m.rune_spawnBullets;
  j["rune_extraShield"] = m.rune_extraShield;
  j["rune_maxAmmoShield"] = m.rune_maxAmmoShield;
  j["upgrade_maxHealth"] = m.upgrade_maxHealth;
  j["upgrade_maxAmmo"] = m.upgrade_maxAmmo;
  j["upgrade_maxShield"] = m.upgrade_maxShield;
  return j;
}

void LevelStateReport::Dump(nlohmann::ordered_json& out) {
  // Looked up directly: the hub's own lookup reports a missing hub, and most scenes have none.
  LevelLogic* logic = engine::FindObjectOfType<LevelLogic>();
  // Here out is left untouched, so the absence of these keys marks a scene without a LevelLogic.
  if (!logic) return;
  LevelHub* hub = engine::FindObjectOfType<LevelHub>();

  out["gameInitialized"] = logic->gameInitialized;
  out["pickInitialLanguage"] = logic->pickInitialLanguage;
  out["invincible"] = logic->invincible;
  out["paused"] = LevelLogic::IsPaused();
  // Both arms are made JSON values before the choice, so that having no stage gives a real JSON
  // null.
  out["currentStage"] = logic->currentStage
                            ? nlohmann::ordered_json(StageTypeName(logic->currentStage->stageType))
                            : nlohmann::ordered_json(nullptr);
  // The stage pointer is tested first, so with no stage this is false and stageStarted is not
  // called.
  out["stageStarted"] = logic->currentStage && logic->currentStage->stageStarted();
  // A missing hub gives an empty list, the same as no panel being shown.
  out["panelsShown"] = Panels(hub ? hub->uiLogic.find() : nullptr);
  out["matchData"] =
      logic->matchData ? MatchDataJson(*logic->matchData) : nlohmann::ordered_json(nullptr);
  out["globalData"] =
      logic->globalData ? FieldsJson(*logic->globalData) : nlohmann::ordered_json(nullptr);
  // What a restart of the program would read back.
  if (engine::Preferences::HasKey(GlobalData::kPreferenceKey)) {
    // Through the game's own bounded parser: a stored text nested 10^5 deep must not take the
    // dump down with it.
    const std::string text = engine::Preferences::GetString(GlobalData::kPreferenceKey);
    try {
      // The result is dropped because this call is a gate: when it throws DataError, the second
      // parse is skipped and the value becomes the word unreadable. Null, by contrast, means
      // nothing is stored under the key.
      engine::ParseJsonText(text, GlobalData::kPreferenceKey);
      // Parsed again to keep the stored order of the keys.
      out["savedGlobalData"] = nlohmann::ordered_json::parse(text);
    } catch (const engine::DataError&) {
      out["savedGlobalData"] = "unreadable";
    }
  } else {
    out["savedGlobalData"] = nullptr;
  }
}

}  // namespace game
