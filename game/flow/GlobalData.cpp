#include "game/flow/GlobalData.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "base/audio/SoundManager.h"
#include "engine/core/Application.h"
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
  LevelHub* hub = LevelHub::Instance();
  if (hub && hub->textLogic) hub->textLogic->ChangeLanguage(language);
}

void SetMasterSound(bool on) { base::SoundManager::Instance()->EnableMaster(on, true); }

// Drops the keys of stored that shape (a record as written by this build) does not have, at
// every depth, so a record from a newer build still loads.
void KeepKnownKeys(nlohmann::json& stored, const nlohmann::ordered_json& shape) {
  if (!stored.is_object() || !shape.is_object()) return;
  for (auto it = stored.begin(); it != stored.end();) {
    auto known = shape.find(it.key());
    if (known == shape.end()) {
      it = stored.erase(it);
    } else {
      KeepKnownKeys(it.value(), *known);
      ++it;
    }
  }
}

}  // namespace

std::optional<GlobalData> GlobalData::Parse(const std::string& text, size_t shipCount) {
  try {
    nlohmann::json stored = engine::ParseJsonText(text, kPreferenceKey);
    GlobalData shapeRecord;
    engine::JsonWriter shape;
    shapeRecord.Fields(shape);
    KeepKnownKeys(stored, shape.result());

    GlobalData record;
    engine::JsonReader reader(stored, kPreferenceKey, "", nullptr);
    record.Fields(reader);
    reader.Finish();
    int language = static_cast<int>(record.currentLanguage);
    if (language < 0 || language >= kTextLanguageCount) return std::nullopt;
    // An index past the ship list would crash every start; treat it like any damage.
    if (record.selectedShip < 0 ||
        (shipCount > 0 && static_cast<size_t>(record.selectedShip) >= shipCount))
      return std::nullopt;
    return record;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool GlobalData::LoadGlobalData() {
  LevelHub* hub = LevelHub::Instance();
  size_t shipCount = hub && hub->configLevel ? hub->configLevel->shipParams.size() : 0;
  if (engine::Preferences::HasKey(kPreferenceKey)) {
    if (std::optional<GlobalData> stored =
            Parse(engine::Preferences::GetString(kPreferenceKey), shipCount)) {
      *this = *stored;
      if (!soundOn) SetMasterSound(false);
      TellTextLogic(currentLanguage);
      return false;
    }
  }

  // No record, or one we cannot trust: start over. The highscores are left as they are
  // (0 in a new record).
  exp = 0;
  selectedShip = 0;
  std::optional<TextLanguage> device = LanguageFromDevice(engine::Application::systemLanguage());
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
