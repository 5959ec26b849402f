#include "game/flow/GlobalData.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "base/audio/SoundManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/JsonFields.h"
#include "engine/io/Preferences.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/flow/TextLogic.h"

namespace game {

void GlobalData::Fields(engine::FieldVisitor& v) {
  v("exp", exp);
  v("selectedShip", selectedShip);
  v("currentLanguage", currentLanguage);
  v("soundOn", soundOn);
  v("gameFinished", gameFinished);
  v("tutorialData", tutorialData);
  v("standardHighscore", standardHighscore);
  v("laserHighscore", laserHighscore);
  v("oneDimensionHighscore", oneDimensionHighscore);
  v("patientHighscore", patientHighscore);
  v("infiniteHighscore", infiniteHighscore);
}

namespace {

void TellTextLogic(TextLanguage language) {
  LevelHub::Instance()->textLogic->ChangeLanguage(language);
}

void SetMasterSound(bool on) { base::SoundManager::Instance()->EnableMaster(on, true); }

}  // namespace

std::optional<GlobalData> GlobalData::Parse(const std::string& text, size_t shipCount,
                                            std::vector<std::string>* problems) {
  std::vector<std::string> local;
  std::vector<std::string>& faults = problems ? *problems : local;
  // A cut-off text still holds the fields before the cut; a number too large to read loses only
  // its own field.
  std::string cut;
  nlohmann::json stored = engine::ParseJsonPrefix(text, cut, &faults);
  if (!cut.empty()) faults.push_back(cut);
  if (!stored.is_object()) {
    if (cut.empty()) faults.push_back("/: expected object");
    return std::nullopt;
  }

  GlobalData record;
  engine::JsonReader reader(stored, kPreferenceKey, "", nullptr);
  reader.Salvage(&faults);
  record.Fields(reader);
  reader.Finish();
  // Cut off before the language: the player's language is unknown, not English.
  if (!cut.empty() && !stored.contains("currentLanguage"))
    faults.push_back("/currentLanguage: cut off, read as 0");

  auto fallBack = [&](const char* field, const std::string& why, auto& value, auto fallback) {
    faults.push_back(std::string("/") + field + ": " + why + ", read as " +
                     std::to_string(static_cast<int>(fallback)));
    value = fallback;
  };
  auto notNegative = [&](const char* field, int& value) {
    if (value < 0) fallBack(field, std::to_string(value) + " is below 0", value, 0);
  };
  notNegative("exp", record.exp);
  notNegative("standardHighscore", record.standardHighscore);
  notNegative("laserHighscore", record.laserHighscore);
  notNegative("oneDimensionHighscore", record.oneDimensionHighscore);
  notNegative("patientHighscore", record.patientHighscore);
  notNegative("infiniteHighscore", record.infiniteHighscore);
  int language = static_cast<int>(record.currentLanguage);
  if (language < 0 || language >= kTextLanguageCount)
    fallBack("currentLanguage", "no language " + std::to_string(language), record.currentLanguage,
             TextLanguage::EN);
  // An index past the ship list would crash every start.
  if (record.selectedShip < 0 ||
      (shipCount > 0 && static_cast<size_t>(record.selectedShip) >= shipCount))
    fallBack("selectedShip", "no ship " + std::to_string(record.selectedShip), record.selectedShip,
             0);
  return record;
}

bool GlobalData::LoadGlobalData() {
  const ConfigLevel& config = *LevelHub::Instance()->configLevel;
  size_t shipCount = config.shipParams.size();
  std::optional<TextLanguage> device = LanguageFromDevice(engine::Application::systemLanguage());
  if (engine::Preferences::HasKey(kPreferenceKey)) {
    std::vector<std::string> problems;
    std::optional<GlobalData> stored =
        Parse(engine::Preferences::GetString(kPreferenceKey), shipCount, &problems);
    bool languageLost = false;
    if (stored) {
      *this = *stored;
      for (const std::string& p : problems)
        languageLost |= p.compare(0, 17, "/currentLanguage:") == 0;
      if (languageLost) currentLanguage = device.value_or(TextLanguage::EN);
      // A ship the record's experience has not unlocked yet is no choice the player made.
      if (static_cast<size_t>(selectedShip) < config.shipParams.size() &&
          !config.game_expLevels.empty() &&
          config.shipParams[static_cast<size_t>(selectedShip)].expLevelNeeded >
              GetCurrentExpLevel()) {
        problems.push_back("/selectedShip: ship " + std::to_string(selectedShip) +
                           " is not unlocked yet, read as 0");
        selectedShip = 0;
      }
    }
    if (!problems.empty()) {
      // Whatever could not be read stays on disk, beside the mended save.
      for (const std::string& p : problems)
        engine::Log::Error(std::string("saved ") + kPreferenceKey + ": " + p);
      engine::Preferences::KeepStoredAside(std::string("the saved ") + kPreferenceKey +
                                           " record is damaged");
    }
    if (stored) {
      if (!soundOn) SetMasterSound(false);
      if (!problems.empty()) SaveGlobalData();
      TellTextLogic(currentLanguage);
      return languageLost && !device.has_value();
    }
  }

  // No record, or nothing of one left: start over. The highscores are left as they are
  // (0 in a new record).
  exp = 0;
  selectedShip = 0;
  currentLanguage = device.value_or(TextLanguage::EN);
  soundOn = true;
  gameFinished = false;
  tutorialData = TutorialData();
  SaveGlobalData();
  TellTextLogic(currentLanguage);
  return !device.has_value();
}

void GlobalData::SaveGlobalData() {
  engine::Preferences::SetString(kPreferenceKey, engine::ToJson(*this));
  // A failed write keeps the value in memory for the next save, and the store logs why.
  engine::Preferences::Save();
}

void GlobalData::ChangeLanguage(TextLanguage language) {
  currentLanguage = language;
  TellTextLogic(language);
  SaveGlobalData();
}

void GlobalData::ChangeSound() {
  soundOn = !soundOn;
  SetMasterSound(soundOn);
  SaveGlobalData();
}

std::shared_ptr<TutorialData> GlobalData::CopyTutorialData() const {
  return std::make_shared<TutorialData>(tutorialData);
}

namespace {
// The walk through the experience list: levels passed and the experience left over.
int WalkLevels(int exp, int& rest) {
  const std::vector<int>& levels = LevelHub::Instance()->configLevel->game_expLevels;
  int n = static_cast<int>(levels.size());
  rest = exp;
  int i = 0;
  while (i < n && rest >= levels[static_cast<size_t>(i)]) {
    rest -= levels[static_cast<size_t>(i)];
    ++i;
  }
  return std::min(i, n - 1);
}
}  // namespace

int GlobalData::GetCurrentExpLevel() const {
  int rest = 0;
  return WalkLevels(exp, rest);
}

int GlobalData::GetCurrentExp() const {
  int rest = 0;
  WalkLevels(exp, rest);
  return rest;
}

int GlobalData::GetCurrentExpTotal() const {
  return LevelHub::Instance()
      ->configLevel->game_expLevels[static_cast<size_t>(GetCurrentExpLevel())];
}

std::optional<TextLanguage> GlobalData::LanguageFromDevice(const std::string& code) {
  std::string c;
  for (char ch : code)
    c += ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string primary = c.substr(0, c.find('-'));
  if (primary == "en") return TextLanguage::EN;
  if (primary == "ja") return TextLanguage::JA;
  if (primary == "pt") return TextLanguage::PT;
  if (primary == "ru") return TextLanguage::RU;
  if (primary == "es") return TextLanguage::ES;
  if (primary == "zh") {
    // Only a code that says simplified script, or a region that writes it, is ours; plain
    // "zh" could be either script and traditional readers should pick for themselves.
    auto has = [&](const char* part) {
      std::string p = std::string("-") + part;
      size_t at = c.find(p);
      return at != std::string::npos && (at + p.size() == c.size() || c[at + p.size()] == '-');
    };
    if (has("hans")) return TextLanguage::CH;
    if (has("hant")) return std::nullopt;
    if (has("cn") || has("sg")) return TextLanguage::CH;
  }
  return std::nullopt;
}

}  // namespace game
