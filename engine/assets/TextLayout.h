#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Texture;

enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextLayoutSettings {
  float fontSize = 48.0f;       // pixel height of a line of the reference canvas
  glm::vec2 boxSize{100.0f};    // the text's rectangle, canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;             // break lines at spaces (and between CJK characters) to fit
  float lineSpacing = 1.0f;     // multiple of the font's line height
};

// One glyph to draw: a rectangle relative to the text box's bottom-left corner, y up.
struct GlyphQuad {
  glm::vec2 min;
  glm::vec2 max;
  glm::vec4 uv;  // u0, v0 (top), u1, v1 (bottom)
  const Texture* texture;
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
void LayoutText(std::string_view utf8, const TextLayoutSettings& settings, TextLayoutResult& out);

}  // namespace engine
