/*
 * Checks how the player's record is saved, read back, repaired and applied to the language and
 * sound settings. Each test works on a GlobalData of its own and compares it with the text in the
 * preference store, so the exact JSON form is part of what is tested. The damage tests put a
 * separate in-memory backend under the store for each row, which lets them see what was set aside,
 * what was written in its place and what was logged. The hub must exist before a load, because
 * loading sets its current language and checks the selected ship against its configuration.
 */
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "GameFixture.h"
#include "base/audio/SoundManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/data/JsonFields.h"
#include "engine/io/MemoryPreferenceBackend.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Text.h"
#include "game/flow/GlobalData.h"
#include "game/flow/TextLabel.h"

namespace {

using game::GlobalData;
using game::TextLanguage;
using Table = std::map<std::string, std::string>;

// The record exactly as a fresh Spanish start saves it.
const char* kDefaultSpanish =
    R"({"exp":0,"selectedShip":0,"currentLanguage":1,"soundOn":true,"gameFinished":false,)"
    R"("tutorialData":{"stageMainHoldCompleted":false,"stageMainShootCompleted":false,)"
    R"("stageMainShieldCompleted":false,"stageMainBarsCompleted":false,"stageMainChargeCompleted":false,)"
    R"("stageDodgeCompleted":false,"stageMirrorCompleted":false,"stageCircleCompleted":false,)"
    R"("firstLevelCompleted":false},"standardHighscore":0,"laserHighscore":0,"oneDimensionHighscore":0,)"
    R"("patientHighscore":0,"infiniteHighscore":0})";

class GlobalDataTest : public gametest::GameFixture {
 protected:
  // GoogleTest builds a new fixture for each test, so a test may change this configuration without
  // affecting the next. The list gives the cost of each level: level 1 starts at 10 experience and
  // level 2 at 10 + 20 = 30. Five ships make 0 to 4 the valid selections.
  GlobalDataTest() {
    auto config = std::make_shared<game::ConfigLevel>();
    config->game_expLevels = {10, 20, 30};
    config->shipParams.resize(5);
    hub = MakeHub(config);
  }
  std::string Stored() { return engine::Preferences::GetString(GlobalData::kPreferenceKey); }

  game::LevelHub* hub = nullptr;
};

// The comparison is on the whole text, so a renamed, moved or added key fails here. The second
// record changes most fields from their defaults, which shows that values land under their own
// keys.
TEST_F(GlobalDataTest, SavedTextIsCompactJsonWithKeysInDeclarationOrder) {
  GlobalData g;
  g.currentLanguage = TextLanguage::ES;
  g.SaveGlobalData();
  EXPECT_EQ(Stored(), kDefaultSpanish);

  g.exp = 1234;
  g.selectedShip = 4;
  g.currentLanguage = TextLanguage::CH;
  g.soundOn = false;
  g.gameFinished = true;
  g.tutorialData.stageMainHoldCompleted = true;
  g.tutorialData.firstLevelCompleted = true;
  g.standardHighscore = 987;
  g.laserHighscore = 65;
  g.oneDimensionHighscore = 4;
  g.patientHighscore = 3210;
  g.infiniteHighscore = 10000;
  g.SaveGlobalData();
  EXPECT_EQ(
      Stored(),
      R"({"exp":1234,"selectedShip":4,"currentLanguage":5,"soundOn":false,"gameFinished":true,)"
      R"("tutorialData":{"stageMainHoldCompleted":true,"stageMainShootCompleted":false,)"
      R"("stageMainShieldCompleted":false,"stageMainBarsCompleted":false,"stageMainChargeCompleted":false,)"
      R"("stageDodgeCompleted":false,"stageMirrorCompleted":false,"stageCircleCompleted":false,)"
      R"("firstLevelCompleted":true},"standardHighscore":987,"laserHighscore":65,"oneDimensionHighscore":4,)"
      R"("patientHighscore":3210,"infiniteHighscore":10000})");
  // Saving writes through to the backend at once.
  auto& backend = dynamic_cast<engine::MemoryPreferenceBackend&>(platform.Preferences());
  // The cast to a reference throws if the platform has another kind of backend. Reading the
  // backend itself shows that the text got past the store in front of it.
  EXPECT_EQ(backend.stored().at(GlobalData::kPreferenceKey), Stored());

  // What was saved reads back as the same record.
  GlobalData back;
  ASSERT_TRUE(engine::Preferences::HasKey(GlobalData::kPreferenceKey));
  // The return value says whether the language panel must open first; a record that holds a
  // language gives false. Comparing the JSON of the loaded record then checks all the fields at
  // once.
  EXPECT_FALSE(back.LoadGlobalData());
  EXPECT_EQ(engine::ToJson(back), Stored());
}

// The rows fix how a device tag is matched: case doesn't matter, an underscore works like a
// hyphen, and a region after a known language is ignored. Whole parts are compared, so "eng" is
// not "en". Chinese needs Hans or CN, and a script goes before a region: "zh-Hant-CN" is refused
// although it ends in CN.
TEST_F(GlobalDataTest, FirstStartTakesTheDeviceLanguageOrAsksForOne) {
  struct Row {
    const char* device;
    TextLanguage language;
    bool pickLanguage;
  } rows[] = {
      {"en", TextLanguage::EN, false},
      {"ja", TextLanguage::JA, false},
      {"pt", TextLanguage::PT, false},
      {"ru", TextLanguage::RU, false},
      {"es", TextLanguage::ES, false},
      {"zh-Hans", TextLanguage::CH, false},
      {"pt-BR", TextLanguage::PT, false},
      {"es_MX", TextLanguage::ES, false},
      {"EN-gb", TextLanguage::EN, false},
      {"zh-CN", TextLanguage::CH, false},
      {"zh-Hans-HK", TextLanguage::CH, false},
      // No translation of ours: English, and the language panel opens first.
      {"fr", TextLanguage::EN, true},
      {"de-DE", TextLanguage::EN, true},
      {"zh", TextLanguage::EN, true},
      {"zh-Hant", TextLanguage::EN, true},
      {"zh-TW", TextLanguage::EN, true},
      {"zh-Hant-CN", TextLanguage::EN, true},
      {"", TextLanguage::EN, true},
      {"eng", TextLanguage::EN, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("device '") + r.device + "'");
    // Each row has to be a first start; the load saves a record, and without this the next row
    // would read that one instead of asking the device.
    engine::Preferences::DeleteAll();
    platform.SetDeviceLanguage(r.device);
    GlobalData g;
    EXPECT_EQ(g.LoadGlobalData(), r.pickLanguage);
    EXPECT_EQ(g.currentLanguage, r.language);
    EXPECT_EQ(hub->textLogic->currentLanguage, r.language);
    EXPECT_TRUE(g.soundOn);
    // The default record is saved during the load itself.
    GlobalData saved = *GlobalData::Parse(Stored(), 5);
    EXPECT_EQ(saved.currentLanguage, r.language);
  }
  // Ties the first start to the exact text that the saving test expects, so both ways of making a
  // default record must agree.
  platform.SetDeviceLanguage("es");
  engine::Preferences::DeleteAll();
  GlobalData g;
  g.LoadGlobalData();
  EXPECT_EQ(Stored(), kDefaultSpanish);
}

// Every error line of the log, one string.
std::string Errors() {
  std::string all;
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.level == engine::LogLevel::Error) all += l.text + "\n";
  return all;
}

// Each row stores a record, loads it and checks the fields that survive. A value that can't be
// used costs its own field, which falls back to what a first start would give, while its
// neighbours are kept. Forms that are merely unusual, such as 0 and 1 for a flag or 12.0 for a
// whole number, are read without an error and nothing is set aside.
TEST_F(GlobalDataTest, ADamagedRecordKeepsEveryFieldThatCanBeReadAndIsKeptAside) {
  // The last row cuts this text five characters into the first tutorial key, right after "stage".
  // The five fields before the tutorial data are complete and must survive; the highscore of 55
  // lies beyond the cut and comes back as 0.
  const std::string full =
      R"({"exp":700,"selectedShip":1,"currentLanguage":3,"soundOn":false,"gameFinished":true,)"
      R"("tutorialData":{"stageMainHoldCompleted":true},"standardHighscore":55})";
  struct Row {
    const char* name;
    std::string stored;
    const char* badField;  // named in the log; null when the record reads cleanly
    std::function<void(const GlobalData&)> check;
  } rows[] = {
      {"0 and 1 for a flag", R"({"exp":500,"soundOn":0,"gameFinished":1})", nullptr,
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 500);
         EXPECT_FALSE(g.soundOn);
         EXPECT_TRUE(g.gameFinished);
       }},
      {"whole float for a number", R"({"exp":12.0})", nullptr,
       [](const GlobalData& g) { EXPECT_EQ(g.exp, 12); }},
      {"fraction for a number", R"({"exp":12.5,"laserHighscore":40})", "/exp",
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 0);
         EXPECT_EQ(g.laserHighscore, 40);
       }},
      {"text for a number", R"({"exp":"12","patientHighscore":7})", "/exp",
       [](const GlobalData& g) { EXPECT_EQ(g.patientHighscore, 7); }},
      {"exp beyond 32 bits", R"({"exp":4294967296,"laserHighscore":3})", "/exp",
       [](const GlobalData& g) {
         // 4294967296 is 2 to the power of 32, which would also become 0 if it were cut to 32
         // bits. The logged "/exp" is what tells a refused value from a wrapped one.
         EXPECT_EQ(g.exp, 0);
         EXPECT_EQ(g.laserHighscore, 3);
       }},
      {"negative exp", R"({"exp":-1,"standardHighscore":9})", "/exp",
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 0);
         EXPECT_EQ(g.standardHighscore, 9);
       }},
      {"tutorial not a record", R"({"exp":500,"tutorialData":true})", "/tutorialData",
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 500);
         EXPECT_FALSE(g.tutorialData.stageMainHoldCompleted);
       }},
      {"tutorial flag not a flag",
       R"({"tutorialData":{"firstLevelCompleted":"yes","stageDodgeCompleted":true}})",
       "/tutorialData/firstLevelCompleted",
       [](const GlobalData& g) {
         EXPECT_TRUE(g.tutorialData.stageDodgeCompleted);
         EXPECT_FALSE(g.tutorialData.firstLevelCompleted);
       }},
      {"language out of range", R"({"exp":500,"currentLanguage":6})", "/currentLanguage",
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 500);
         EXPECT_EQ(g.currentLanguage, TextLanguage::ES);  // the device's, as on a first start
       }},
      {"ship out of range", R"({"exp":500,"selectedShip":5})", "/selectedShip",
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 500);
         EXPECT_EQ(g.selectedShip, 0);
       }},
      {"ship not unlocked yet", R"({"exp":29,"selectedShip":3})", "/selectedShip",
       [](const GlobalData& g) {
         // 29 experience is still level 1, one short of the 30 that ship 3 needs, so the ship
         // falls back to 0 while the experience stays.
         EXPECT_EQ(g.exp, 29);
         EXPECT_EQ(g.selectedShip, 0);
       }},
      {"number beyond a double", R"({"laserHighscore":3,"exp":1e400,"soundOn":false})",
       "/exp: number 1e400 is beyond the range of a double",
       [](const GlobalData& g) {
         EXPECT_EQ(g.laserHighscore, 3);
         EXPECT_EQ(g.exp, 0);
         EXPECT_FALSE(g.soundOn);  // the fields after it are kept too
       }},
      {"numbers beyond a double, one nested",
       R"({"exp":-9e9999,"tutorialData":{"stageDodgeCompleted":1e999,"stageMirrorCompleted":true},)"
       R"("standardHighscore":41})",
       "/tutorialData/stageDodgeCompleted: number 1e999",
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 0);
         EXPECT_FALSE(g.tutorialData.stageDodgeCompleted);
         EXPECT_TRUE(g.tutorialData.stageMirrorCompleted);
         EXPECT_EQ(g.standardHighscore, 41);
       }},
      {"cut off", full.substr(0, full.find("stageMainHold") + 5), "invalid JSON",
       [](const GlobalData& g) {
         EXPECT_EQ(g.exp, 700);
         EXPECT_EQ(g.selectedShip, 1);
         EXPECT_EQ(g.currentLanguage, TextLanguage::RU);
         EXPECT_FALSE(g.soundOn);
         EXPECT_TRUE(g.gameFinished);
         EXPECT_EQ(g.standardHighscore, 0);
       }},
  };
  // Set before the loop because the load compares the saved ship with this level.
  hub->configLevel->shipParams[3].expLevelNeeded = 2;  // from 30 experience
  platform.SetDeviceLanguage("es");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    engine::Log::Clear();
    // Backend and store are new for each row, so the set-aside copies can be counted from zero.
    // The store works on the backend, so the backend is declared first and destroyed last.
    engine::MemoryPreferenceBackend backend(
        Table{{GlobalData::kPreferenceKey, r.stored}, {"Other", "kept"}});
    engine::PreferenceStore store(backend);
    // Has to come before the load, which goes through the current store; otherwise it would not
    // see this row's record.
    store.MakeCurrent();
    GlobalData g;
    g.LoadGlobalData();
    r.check(g);
    if (r.badField) {
      EXPECT_NE(Errors().find(r.badField), std::string::npos) << Errors();
      // The record as it was stays beside the mended one, which is saved at once.
      ASSERT_EQ(backend.setAside().size(), 1u);
      EXPECT_EQ(backend.setAside()[0].at(GlobalData::kPreferenceKey), r.stored);
      EXPECT_EQ(backend.stored().at(GlobalData::kPreferenceKey), engine::ToJson(g));
    } else {
      EXPECT_EQ(Errors(), "");
      EXPECT_TRUE(backend.setAside().empty());
    }
    // Mending the record must leave the other preferences in the same store alone.
    EXPECT_EQ(engine::Preferences::GetString("Other"), "kept");
  }
}

// Covers text that isn't JSON, JSON that isn't an object, and an object cut off before its first
// field. With no field to save, the result is the same default record as on a first start, in the
// device's language, but the old text is set aside and an error is logged.
TEST_F(GlobalDataTest, NothingOfARecordLeftGivesTheDefaultAfterKeepingItAside) {
  const char* rows[] = {"GlobalData", "", "null", "[1, 2]", "42", "{", "\"text\""};
  platform.SetDeviceLanguage("es");
  for (const char* stored : rows) {
    SCOPED_TRACE(std::string("stored '") + stored + "'");
    engine::Log::Clear();
    engine::MemoryPreferenceBackend backend(
        Table{{GlobalData::kPreferenceKey, stored}, {"Other", "kept"}});
    engine::PreferenceStore store(backend);
    store.MakeCurrent();
    GlobalData g;
    g.exp = 77;  // left over from an earlier load: the fallback must not keep it
    EXPECT_FALSE(g.LoadGlobalData());
    EXPECT_EQ(g.exp, 0);
    EXPECT_EQ(g.currentLanguage, TextLanguage::ES);
    EXPECT_EQ(backend.stored().at(GlobalData::kPreferenceKey), kDefaultSpanish);
    ASSERT_EQ(backend.setAside().size(), 1u);
    EXPECT_EQ(backend.setAside()[0].at(GlobalData::kPreferenceKey), stored);
    EXPECT_EQ(backend.stored().at("Other"), "kept");
    EXPECT_NE(Errors(), "");
  }
}

// A store that can't be read differs from a damaged record: its contents are unknown, so writing a
// default could destroy good data. The load still gives a playable record in the device's
// language.
TEST_F(GlobalDataTest, AStoreThatCannotBeReadIsNotSavedOverButTheGamePlays) {
  engine::MemoryPreferenceBackend backend(Table{{GlobalData::kPreferenceKey, R"({"exp":900})"}});
  backend.SetReadStatus(engine::PreferenceRead::Status::Unreadable,
                        "prefs.json: Input/output error");
  engine::PreferenceStore store(backend);
  store.MakeCurrent();
  platform.SetDeviceLanguage("ru");
  GlobalData g;
  EXPECT_FALSE(g.LoadGlobalData());
  EXPECT_EQ(g.currentLanguage, TextLanguage::RU);
  g.ChangeSound();
  // Both the load and the sound toggle would normally save. A count of 0 shows that neither
  // reached the backend, and the next check that the 900 experience is untouched.
  EXPECT_EQ(backend.storeCount(), 0);
  EXPECT_EQ(backend.stored().at(GlobalData::kPreferenceKey), R"({"exp":900})");
  EXPECT_NE(Errors().find("saves nothing"), std::string::npos) << Errors();
}

TEST_F(GlobalDataTest, ARecordFromAnotherBuildKeepsWhatItHas) {
  // An older build did not write every key; a newer one wrote keys this build does not know.
  platform.SetDeviceLanguage("fr");
  engine::Preferences::SetString(
      GlobalData::kPreferenceKey,
      R"({"exp":35,"selectedShip":2,"currentLanguage":4,"soundOn":true,"future":[1],)"
      R"("tutorialData":{"stageMainHoldCompleted":true,"stageMainEvadeCompleted":true}})");
  GlobalData g;
  EXPECT_FALSE(g.LoadGlobalData());
  EXPECT_EQ(g.exp, 35);
  EXPECT_EQ(g.selectedShip, 2);
  EXPECT_EQ(g.currentLanguage, TextLanguage::JA);
  EXPECT_TRUE(g.tutorialData.stageMainHoldCompleted);
  EXPECT_FALSE(g.tutorialData.firstLevelCompleted);
  // A key the record lacks takes its default, and neither that nor the unknown keys stop the rest
  // from being read.
  EXPECT_EQ(g.infiniteHighscore, 0);
  EXPECT_EQ(hub->textLogic->currentLanguage, TextLanguage::JA);
}

TEST_F(GlobalDataTest, SoundSettingIsAppliedOnLoadAndEveryToggleSaves) {
  base::SoundManager* sound = base::SoundManager::Instance();
  engine::Preferences::SetString(GlobalData::kPreferenceKey, R"({"soundOn":false})");
  GlobalData g;
  g.LoadGlobalData();
  EXPECT_FALSE(g.soundOn);
  // Silenced at once, not faded.
  EXPECT_FALSE(sound->IsMasterEnabled());
  // No frame has been stepped since the load, so a fade would still leave some volume here.
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);

  g.ChangeSound();
  EXPECT_TRUE(sound->IsMasterEnabled());
  // Parsing the stored text after each toggle, instead of looking at g, shows that ChangeSound
  // saves by itself.
  EXPECT_TRUE(GlobalData::Parse(Stored(), 5)->soundOn);
  g.ChangeSound();
  EXPECT_FALSE(sound->IsMasterEnabled());
  EXPECT_FALSE(GlobalData::Parse(Stored(), 5)->soundOn);
}

TEST_F(GlobalDataTest, ChangingTheLanguageRelabelsAndSaves) {
  // Created inactive so that the label gets its Text component and its words before it is switched
  // on further down.
  engine::GameObject* label = scene().CreateGameObject("Label", nullptr, false);
  label->AddComponent<engine::Text>();
  auto* textLabel = label->AddComponent<game::TextLabel>();
  game::TextTranslation words;
  words.en = "Score";
  words.ru = "Очки";
  textLabel->textTranslation.Set(&words, "test/words");
  label->SetActive(true);

  GlobalData g;
  g.ChangeLanguage(TextLanguage::RU);
  // The test never tells the label about the change; ChangeLanguage has to reach the active labels
  // itself.
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Очки");
  EXPECT_EQ(GlobalData::Parse(Stored(), 5)->currentLanguage, TextLanguage::RU);
  // GetText takes no language, so it follows the current one that ChangeLanguage has set.
  EXPECT_EQ(words.GetText(), "Очки");
}

// Each level's cost is taken off in turn: 35 - 10 - 20 leaves 5 in level 2. Past the end of the
// list the level stays at the last index, 2, and its total at 30, but the last cost is taken off
// too: 70 - 60 leaves 10, and 100 - 60 leaves 40, which is more than the total.
TEST_F(GlobalDataTest, ExperienceLevelsWalkTheConfiguredList) {
  struct Row {
    int exp, level, inLevel, total;
  } rows[] = {{0, 0, 0, 10},  {9, 0, 9, 10},   {10, 1, 0, 20},  {29, 1, 19, 20},
              {35, 2, 5, 30}, {70, 2, 10, 30}, {100, 2, 40, 30}};
  for (const Row& r : rows) {
    GlobalData g;
    g.exp = r.exp;
    EXPECT_EQ(g.GetCurrentExpLevel(), r.level) << r.exp;
    EXPECT_EQ(g.GetCurrentExp(), r.inLevel) << r.exp;
    EXPECT_EQ(g.GetCurrentExpTotal(), r.total) << r.exp;
  }
}

// The copy has the values of the moment it was made. Writing to it must not reach the record, or
// progress could be saved without the record having been changed on purpose.
TEST_F(GlobalDataTest, TutorialCopiesAreIndependent) {
  GlobalData g;
  g.tutorialData.stageMainShootCompleted = true;
  std::shared_ptr<game::TutorialData> copy = g.CopyTutorialData();
  EXPECT_TRUE(copy->stageMainShootCompleted);
  copy->firstLevelCompleted = true;
  EXPECT_FALSE(g.tutorialData.firstLevelCompleted);
}

}  // namespace
