#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/GlyphAtlas.h"

namespace engine {

struct Texture;

// The game's fonts in fallback order (DejaVu Sans for Latin and Cyrillic, then Droid Sans
// Fallback for Japanese and Chinese), read with stb_truetype. Every font is scaled to the same
// em as the first, and all metrics are per pixel of font size, where one pixel of font size is
// the first font's ascent-to-descent height. Glyphs are rasterised on first use into a shared
// glyph atlas at a few fixed pixel sizes and scaled from the nearest size above the one asked for.
class FontSet {
 public:
  static constexpr std::array<int, 3> kRasterSizes{32, 64, 128};
  static constexpr uint32_t kReplacement = 0xFFFD;

  // What layout needs of a character: its font and glyph and how far it moves the pen.
  struct Char {
    int font = -1;  // -1: no font has it; drawn as the first font's missing-glyph box
    int glyph = 0;
    float advance = 0.0f;  // per pixel of font size
  };
  // One rasterised glyph: its rectangle around the pen on the baseline (y up, per pixel of font
  // size) and where it sits in the atlas. Blank glyphs (spaces) have no texture.
  struct GlyphImage {
    const Texture* texture = nullptr;
    glm::vec4 uv{0.0f};  // u0, v0 (top), u1, v1 (bottom)
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
  };

  FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  ~FontSet();

  // Adds a font at the end of the fallback order. A missing or unreadable file, or one that is
  // no TrueType font, is a DataError naming the file.
  void AddFont(const std::string& path);
  void AddFontData(const std::string& name, std::vector<uint8_t> bytes);
  size_t fontCount() const { return fonts_.size(); }

  // Index of the first font that has the character, or -1.
  int FontFor(uint32_t codepoint) const;
  // Characters no font has fall back to U+FFFD where a font has it.
  const Char& Lookup(uint32_t codepoint);
  // Kerning between two neighbours, per pixel of font size; only within the first font, whose
  // pairs are designed for each other (mixing fonts has no pair table).
  float Kerning(const Char& left, const Char& right) const;
  // The glyph at the smallest raster size not below pixelSize (the largest one above that).
  const GlyphImage& Glyph(const Char& c, float pixelSize);

  // Vertical metrics per pixel of font size: ascent - descent == 1.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }

  const std::vector<std::unique_ptr<Texture>>& pages() const { return atlas_.pages(); }

 private:
  struct Font;
  static int RasterSizeFor(float pixelSize);

  std::vector<std::unique_ptr<Font>> fonts_;
  std::array<Char, 128> ascii_;
  std::array<bool, 128> asciiKnown_{};
  std::unordered_map<uint32_t, Char> chars_;
  std::unordered_map<uint64_t, GlyphImage> glyphs_;
  GlyphAtlas atlas_;
  std::vector<unsigned char> scratch_;
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  float lineGap_ = 0.0f;
};

}  // namespace engine
