#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class FontSet;
struct Texture;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextLayoutSettings {
  float fontSize = 48.0f;     // pixel height of a line of the reference canvas
  glm::vec2 boxSize{100.0f};  // the text's rectangle, canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines to fit the box (see LayoutText)
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

// One glyph to draw: a rectangle relative to the text box's bottom-left corner, y up.
struct GlyphQuad {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec4 uv{0.0f};  // u0, v0 (top), u1, v1 (bottom)
  const Texture* texture = nullptr;
  uint32_t codepoint = 0;  // the character drawn (U+FFFD for broken UTF-8)
  int line = 0;            // 0 is the top line
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;
  int lineCount = 0;
  glm::vec2 extent{0.0f};  // size of the laid-out text
  void Clear() {
    glyphs.clear();
    lineCount = 0;
    extent = glm::vec2(0.0f);
  }
};

// Lays out UTF-8 text with the game's fonts: each character from the first font that has it
// (DejaVu Sans for Latin and Cyrillic, then Droid Sans Fallback for Japanese and Chinese),
// rasterised once into a glyph atlas texture. Implemented by the font system in engine/assets.
// Uses the fonts of the current asset set (Assets::Current()); calling it with no fonts loaded
// is a programming error and throws std::logic_error.
//
// Lines break at spaces and, in Japanese and Chinese, between any two characters except before
// closing punctuation and small kana or after opening brackets; Korean breaks at its spaces. A
// text holding a zero width space (U+200B) marks its own break points: its Japanese and Chinese
// then break only there and at spaces, so words stay whole. A word wider than the box breaks
// where it must. A paragraph that wraps is balanced: it takes the narrowest width that keeps its
// line count, so its last line is as full as the others. Spaces at a soft break are dropped;
// explicit '\n' always breaks.
void LayoutText(std::string_view utf8, const TextLayoutSettings& settings, TextLayoutResult& out);
// Control and format characters other than tab and newline (zero width spaces and joiners among
// them): the layout draws nothing for them and gives them no room.
bool IsLayoutControl(uint32_t c);
// The same with a given font set (tests, tools).
void LayoutText(FontSet& fonts, std::string_view utf8, const TextLayoutSettings& settings,
                TextLayoutResult& out);

}  // namespace engine
