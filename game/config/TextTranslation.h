#pragma once

#include <string>

#include "engine/data/AssetRef.h"
#include "game/config/TextLanguage.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// One text the player reads, in all six languages. Texts live in data/texts/FILE.json as
// { "KEY": { "en": ..., "es": ..., "pt": ..., "ru": ..., "ja": ..., "ch": ... } } and designer
// data names them "FILE/KEY". A text with a placeholder ("$1") keeps it in every language;
// whoever shows the text fills it in.
class TextTranslation {
 public:
  std::string en;
  std::string es;
  std::string pt;
  std::string ru;
  std::string ja;
  std::string ch;

  void Fields(engine::FieldVisitor& v);

  // The version in the current language (English while nothing says one). An empty version
  // stays empty: a missing translation should show, not hide behind English.
  const std::string& GetText() const;
  const std::string& GetText(TextLanguage language) const;

  // Who says the current language: the play scene's hub installs one when it is made, so the
  // records here never reach up to the text logic that holds it.
  using LanguageSource = TextLanguage (*)();
  static void SetLanguageSource(LanguageSource source);
};

}  // namespace game

namespace engine {

// "FILE/KEY" -> data/texts/FILE.json, entry KEY. Each file is read once, strictly: an entry
// without one of the six languages, or with any other key, stops the load naming file and
// entry. Null when the file or the entry does not exist.
template <>
struct AssetLookup<game::TextTranslation> {
  static constexpr const char* kKind = "text";
  static const game::TextTranslation* Find(const std::string& name);
};

}  // namespace engine

namespace game {

using TextRef = engine::AssetRef<TextTranslation>;

// The text with every "$1" replaced by the value.
std::string FillPlaceholder(const std::string& text, const std::string& value);

}  // namespace game
