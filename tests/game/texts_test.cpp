/*
 * Checks the shipped texts as data, then how they reach the screen. The data test walks the JSON
 * files under data/texts and compares the versions of each text with its English one through
 * Placeholders. The label tests build objects holding a Text and a TextLabel, switch the language
 * through the hub's textLogic and read back what the Text holds. The last test calls GetText on a
 * hand-filled translation, with no scene at all.
 */
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "GameFixture.h"
#include "engine/data/DataPaths.h"
#include "engine/ui/Text.h"
#include "game/config/TextTranslation.h"
#include "game/flow/TextLabel.h"

namespace {

const char* const kLanguages[] = {"en", "es", "pt", "ru", "ja", "ch"};

// "$1", "$2"... each counted, so "$1 / $1" and "$1" differ.
std::multiset<std::string> Placeholders(const std::string& text) {
  // A plain scan: std::regex trips GCC 12's uninitialised-use warning in optimised builds.
  std::multiset<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') continue;
    size_t end = i + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // A "$" with no digit after it leaves end at i + 1 and is not counted, while "$12" is taken
    // whole as one placeholder.
    if (end > i + 1) out.insert(text.substr(i, end - i));
  }
  return out;
}

// Every text the game ships: all six languages written, the same placeholders in each.
TEST(TextsDataTest, EveryTextHasAllSixLanguagesAndTheSamePlaceholders) {
  std::filesystem::path folder = std::filesystem::path(gametest::SourceRoot()) / "data" / "texts";
  int texts = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    nlohmann::json j = engine::ReadJsonFile(file.path().string());
    ASSERT_TRUE(j.is_object()) << file.path();
    for (auto entry = j.begin(); entry != j.end(); ++entry) {
      std::string name = file.path().stem().string() + "/" + entry.key();
      SCOPED_TRACE(name);
      ++texts;
      ASSERT_TRUE(entry->is_object());
      // Six entries here, plus the contains check on each language below, rule out an extra or
      // misspelt key. The size has to be read first: operator[] on a non-const json adds a null
      // entry when "en" is absent, which is_string then rejects.
      EXPECT_EQ(entry->size(), 6u) << "only the six languages belong in a text";
      const auto& english = (*entry)["en"];
      ASSERT_TRUE(english.is_string());
      for (const char* language : kLanguages) {
        ASSERT_TRUE(entry->contains(language)) << "no " << language;
        const auto& version = (*entry)[language];
        ASSERT_TRUE(version.is_string()) << language;
        std::string text = version.get<std::string>();
        EXPECT_FALSE(text.empty()) << language;
        EXPECT_EQ(Placeholders(text), Placeholders(english.get<std::string>()))
            << language << ": " << text;
        EXPECT_EQ(text.find_first_of("\n\t"), std::string::npos) << language;
      }
    }
  }
  // An empty folder would otherwise pass with nothing checked.
  EXPECT_GT(texts, 0);
}

class TextLabelTest : public gametest::GameFixture {
 protected:
  engine::GameObject* Label(const std::string& name, const std::string& textName, bool active) {
    engine::GameObject* g = scene().CreateGameObject(name, nullptr, false);
    g->AddComponent<engine::Text>()->text = "scene text";
    auto* label = g->AddComponent<game::TextLabel>();
    if (!textName.empty()) {
      label->textTranslation.SetName(textName);
      // The helper returns a value, so a fatal ASSERT cannot be used in it; a failed lookup is
      // recorded and the test goes on.
      EXPECT_TRUE(label->textTranslation.Resolve()) << textName;
    }
    g->SetActive(active);
    return g;
  }
  static const std::string& Shown(engine::GameObject* g) {
    return g->GetComponent<engine::Text>()->text;
  }
};

// The language panel relabels itself at once; a hidden menu catches up when it opens; a label
// without a text is left alone.
TEST_F(TextLabelTest, LabelsFollowTheLanguageWhenShownOrWhenItChanges) {
  game::LevelHub* hub = LoadHub(1);
  engine::GameObject* panel = Label("Panel", "ui/Settings_SoundOn_Label", true);
  engine::GameObject* menu = Label("Menu", "ui/GameOver_Score_Label", false);
  engine::GameObject* bare = Label("Bare", "", true);
  EXPECT_EQ(Shown(panel), "Sonido: activado");

  hub->textLogic->ChangeLanguage(game::TextLanguage::JA);
  EXPECT_EQ(Shown(panel), "サウンド：オン");
  // The menu is still inactive, so the change to Japanese has not reached it.
  EXPECT_EQ(Shown(menu), "scene text");
  EXPECT_EQ(Shown(bare), "scene text");
  menu->SetActive(true);
  EXPECT_EQ(Shown(menu), "スコア");

  // The level caption keeps its placeholder for the HUD to fill.
  EXPECT_EQ(hub->configText->Level_Label->GetText(), "ステージ $1");
  hub->textLogic->ChangeLanguage(game::TextLanguage::CH);
  EXPECT_EQ(hub->configText->Level_Label->GetText(), "关卡 $1");
  EXPECT_EQ(Shown(menu), "得分");
}

TEST(TextTranslationTest, AMissingVersionShowsEmptyInsteadOfAnotherLanguage) {
  game::TextTranslation t;
  t.en = "Score";
  t.es = "Puntuación";
  // An unset version stays empty even though English is filled in, while the out-of-range value 9
  // below falls back to English.
  EXPECT_EQ(t.GetText(game::TextLanguage::JA), "");
  EXPECT_EQ(t.GetText(game::TextLanguage::ES), "Puntuación");
  EXPECT_EQ(t.GetText(static_cast<game::TextLanguage>(9)), "Score");
}

}  // namespace
