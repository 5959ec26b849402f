/*
 * Reads TrueType fonts and turns characters into metrics and atlas glyphs. AddFont hands a file's
 * bytes to AddFontData, which scales the font against the first one; Lookup picks the font and
 * glyph for a character, and Glyph rasterises the Char it returned once per raster size. Lookup
 * and Glyph both keep their results for later calls.
 */
#include "engine/assets/FontSet.h"

#include <fstream>
#include <sstream>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/data/DataError.h"
#include "engine/render/Texture.h"

namespace engine {

// info keeps a pointer into bytes, so bytes must not change once stbtt_InitFont has run. Each Font
// sits behind a unique_ptr, so growing fonts_ never moves it.
struct FontSet::Font {
  std::string name;
  std::vector<uint8_t> bytes;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units per pixel of font size
};

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

void FontSet::AddFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, "", "cannot read font");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DataError(path, "", "cannot read font");
  const std::string s = text.str();
  AddFontData(path, std::vector<uint8_t>(s.begin(), s.end()));
}

void FontSet::AddFontData(const std::string& name, std::vector<uint8_t> bytes) {
  auto font = std::make_unique<Font>();
  font->name = name;
  font->bytes = std::move(bytes);
  // stb gets no length for the data, so an empty file must be turned away before it looks at the
  // header.
  const int offset = font->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset))
    throw DataError(name, "", "cannot read font: not a TrueType font");
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  if (fonts_.empty()) {
    if (ascent - descent <= 0) throw DataError(name, "", "cannot read font: no vertical metrics");
    // The first font defines the size: its ascent-to-descent height is one pixel of font size.
    font->scale = stbtt_ScaleForPixelHeight(&font->info, 1.0f);
    ascent_ = static_cast<float>(ascent) * font->scale;
    descent_ = static_cast<float>(descent) * font->scale;
    lineGap_ = static_cast<float>(gap) * font->scale;
  } else {
    // Fallback fonts match the first font's em, so their glyphs sit at the same visual size.
    const Font& first = *fonts_.front();
    // The inner division gives the first font's units per em. With 2048 of them and an
    // ascent-to-descent height of 2400 units, emPixels is 2048 / 2400 = 0.853, and a fallback with
    // 1000 units per em gets a scale of 0.000853.
    const float emPixels = 1.0f / stbtt_ScaleForMappingEmToPixels(&first.info, 1.0f) * first.scale;
    font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, emPixels);
  }
  fonts_.push_back(std::move(font));
  // What was missing before may be found now.
  asciiKnown_.fill(false);
  // References that Lookup gave out for characters from 128 up end here. The keys of glyphs_ stay
  // valid, since a new font goes at the end and shifts no index.
  chars_.clear();
}

int FontSet::FontFor(uint32_t codepoint) const {
  // CJK punctuation and the full-width forms belong with the CJK text around them: the Latin
  // font has a few of them, drawn narrow, which looks wrong in a Chinese or Japanese line.
  const bool cjkForm =
      (codepoint >= 0x3000 && codepoint <= 0x303F) || (codepoint >= 0xFF00 && codepoint <= 0xFFEF);
  if (cjkForm) {
    // Runs from the last font down to index 1 and leaves font 0 to the loop below, so the first
    // font still serves when no fallback has the character.
    for (size_t i = fonts_.size(); i-- > 1;)
      if (stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(codepoint)) != 0)
        return static_cast<int>(i);
  }
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(codepoint)) != 0)
      return static_cast<int>(i);
  }
  return -1;
}

const FontSet::Char& FontSet::Lookup(uint32_t codepoint) {
  Char* slot = nullptr;
  if (codepoint < ascii_.size()) {
    if (asciiKnown_[codepoint]) return ascii_[codepoint];
    slot = &ascii_[codepoint];
    asciiKnown_[codepoint] = true;
  } else {
    auto it = chars_.find(codepoint);
    if (it != chars_.end()) return it->second;
    slot = &chars_[codepoint];
  }
  Char c;
  c.font = FontFor(codepoint);
  uint32_t drawn = codepoint;
  // If no font has the replacement either, font stays -1 and the first font's glyph 0 supplies the
  // advance.
  if (c.font < 0 && codepoint != kReplacement) {
    c.font = FontFor(kReplacement);
    drawn = kReplacement;
  }
  const Font* font = c.font >= 0 ? fonts_[static_cast<size_t>(c.font)].get()
                                 : (fonts_.empty() ? nullptr : fonts_[0].get());
  if (font != nullptr) {
    c.glyph = c.font >= 0 ? stbtt_FindGlyphIndex(&font->info, static_cast<int>(drawn)) : 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, c.glyph, &advance, &bearing);
    c.advance = static_cast<float>(advance) * font->scale;
  }
  *slot = c;
  return *slot;
}

float FontSet::Kerning(const Char& left, const Char& right) const {
  if (left.font != 0 || right.font != 0 || fonts_.empty()) return 0.0f;
  const Font& font = *fonts_[0];
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&font.info, left.glyph, right.glyph)) *
         font.scale;
}

int FontSet::RasterSizeFor(float pixelSize) {
  // Relies on kRasterSizes rising: 40 gives 64, while 200 runs past the end and gives 128.
  for (int size : kRasterSizes) {
    if (pixelSize <= static_cast<float>(size)) return size;
  }
  return kRasterSizes.back();
}

const FontSet::GlyphImage& FontSet::Glyph(const Char& c, float pixelSize) {
  const int raster = RasterSizeFor(pixelSize);
  const int fontIndex = c.font >= 0 ? c.font : 0;
  // Glyph in the low 32 bits, font index in the next 8, raster size from bit 40 up, so font
  // indices must stay below 256. A Char with font -1 shares the entries of font 0, which draws it.
  const uint64_t key = (static_cast<uint64_t>(raster) << 40) |
                       (static_cast<uint64_t>(fontIndex) << 32) | static_cast<uint32_t>(c.glyph);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  // Stored before anything is drawn, so a blank glyph is remembered too and not measured again.
  GlyphImage& image = glyphs_[key];
  if (fonts_.empty()) return image;

  const Font& font = *fonts_[static_cast<size_t>(fontIndex)];
  const float scale = font.scale * static_cast<float>(raster);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font.info, c.glyph, scale, scale, &x0, &y0, &x1, &y1);
  const glm::ivec2 size(x1 - x0, y1 - y0);
  if (size.x <= 0 || size.y <= 0) return image;  // blank: nothing to draw

  scratch_.assign(static_cast<size_t>(size.x) * size.y, 0);
  stbtt_MakeGlyphBitmap(&font.info, scratch_.data(), size.x, size.y, size.x, scale, scale, c.glyph);
  const GlyphAtlas::Slot slot = atlas_.Allocate(size);
  GlyphAtlas::Write(slot, scratch_.data(), size);

  // Takes the raster size back out: at 64, a box from y0 = -48 to y1 = 16 becomes min.y = -0.25
  // and max.y = 0.75.
  const float perPixel = 1.0f / static_cast<float>(raster);
  // stb_truetype's boxes are y down from the baseline; layout is y up.
  image.min = glm::vec2(static_cast<float>(x0), static_cast<float>(-y1)) * perPixel;
  image.max = glm::vec2(static_cast<float>(x1), static_cast<float>(-y0)) * perPixel;
  const glm::vec2 page(static_cast<float>(slot.page->width), static_cast<float>(slot.page->height));
  image.uv = glm::vec4(glm::vec2(slot.position) / page, glm::vec2(slot.position + size) / page);
  image.texture = slot.page;
  return image;
}

}  // namespace engine
