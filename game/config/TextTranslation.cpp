/*
 * Loads the game's texts and picks the language to show. A lookup by name splits off the file,
 * reads that file into a process-wide table the first time, and returns a pointer into the table.
 * The text's own field list drives the reading, and the language comes from a function installed
 * at run time, with English until then.
 */
#include "game/config/TextTranslation.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"

namespace game {

namespace {
TextTranslation::LanguageSource languageSource = nullptr;
}  // namespace

void TextTranslation::SetLanguageSource(LanguageSource source) { languageSource = source; }

void TextTranslation::Fields(engine::FieldVisitor& v) {
  v("en", en);
  v("es", es);
  v("pt", pt);
  v("ru", ru);
  v("ja", ja);
  v("ch", ch);
}

// Copies the stretches between placeholders and puts the value in place of each one: "$1 of $1"
// with "3" gives "3 of 3". A text without a placeholder comes back unchanged.
std::string FillPlaceholder(const std::string& text, const std::string& value) {
  static const std::string kPlaceholder = "$1";
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(kPlaceholder); at != std::string::npos;
       at = text.find(kPlaceholder, from)) {
    out.append(text, from, at - from);
    out += value;
    // The search goes on in the source text, not in the output, so a value that itself contains
    // "$1" is not expanded again and cannot loop.
    from = at + kPlaceholder.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

const std::string& TextTranslation::GetText() const {
  return GetText(languageSource ? languageSource() : TextLanguage::EN);
}

const std::string& TextTranslation::GetText(TextLanguage language) const {
  switch (language) {
    case TextLanguage::ES:
      return es;
    case TextLanguage::PT:
      return pt;
    case TextLanguage::RU:
      return ru;
    case TextLanguage::JA:
      return ja;
    case TextLanguage::CH:
      return ch;
    default:
      return en;
  }
}

}  // namespace game

namespace engine {
namespace {

// Texts are plain strings with no tie to an engine, so one table serves the whole process.
// Keyed by full path, so a different data root never sees another root's texts. std::map keeps
// every entry in place, which the refs rely on.
using TextFile = std::map<std::string, game::TextTranslation>;

const TextFile* LoadTextFile(const std::string& path) {
  static std::map<std::string, std::unique_ptr<TextFile>> files;
  auto it = files.find(path);
  if (it != files.end()) return it->second.get();
  // A missing file is not remembered, so a later lookup checks the disk again.
  if (!std::filesystem::exists(path)) return nullptr;
  nlohmann::json j = ReadJsonFile(path);
  if (!j.is_object()) throw DataError(path, "/", "expected an object of texts by name");
  auto file = std::make_unique<TextFile>();
  for (auto entry = j.begin(); entry != j.end(); ++entry) {
    game::TextTranslation text;
    JsonReader reader(entry.value(), path, "/" + EscapePointerKey(entry.key()), nullptr, {}, true);
    text.Fields(reader);
    reader.Finish();
    (*file)[entry.key()] = std::move(text);
  }
  // The table is stored only once every entry has been read; an exception on the way leaves
  // nothing half-filled behind.
  return files.emplace(path, std::move(file)).first->second.get();
}

}  // namespace

const game::TextTranslation* AssetLookup<game::TextTranslation>::Find(const std::string& name) {
  // The last slash divides file from key: "menu/shop/BUY" is key BUY in texts/menu/shop.json. A
  // name with an empty file or key part finds nothing.
  size_t slash = name.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == name.size()) return nullptr;
  std::string file = name.substr(0, slash);
  if (file.find("..") != std::string::npos || file.front() == '/') return nullptr;
  const TextFile* texts = LoadTextFile(DataPaths::Data("texts/" + file + ".json"));
  if (!texts) return nullptr;
  auto it = texts->find(name.substr(slash + 1));
  return it == texts->end() ? nullptr : &it->second;
}

}  // namespace engine
