#include "engine/assets/TextLayout.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/assets/FontSet.h"
#include "engine/assets/Utf8.h"

namespace engine {
namespace {

bool IsCjk(uint32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Japanese line-breaking rules (kinsoku): these never start a line...
bool NoLineStart(uint32_t c) {
  static constexpr char32_t kClosing[] =
      U"、。，．・：；？！ー」』）〕］｝〉》】〙〗〟’”ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュ"
      U"ョヮヵヶ…‥々％,.!?:;)]}";
  return std::find(std::begin(kClosing), std::end(kClosing) - 1, static_cast<char32_t>(c)) !=
         std::end(kClosing) - 1;
}

// ...and these never end one.
bool NoLineEnd(uint32_t c) {
  static constexpr char32_t kOpening[] = U"「『（〔［｛〈《【〘〖〝‘“([{";
  return std::find(std::begin(kOpening), std::end(kOpening) - 1, static_cast<char32_t>(c)) !=
         std::end(kOpening) - 1;
}

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }
// Control characters other than tab and newline draw nothing and take no room.
bool IsIgnored(uint32_t c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F; }

bool CanBreakBefore(uint32_t previous, uint32_t next) {
  if (IsSpace(previous)) return !IsSpace(next);
  if (IsSpace(next)) return false;
  return (IsCjk(previous) || IsCjk(next)) && !NoLineStart(next) && !NoLineEnd(previous);
}

struct Line {
  size_t begin;
  size_t end;  // past the last character drawn (trailing spaces dropped)
  float width;
};

// Reused between calls so laying out a label every frame allocates nothing once warm.
struct Scratch {
  std::vector<uint32_t> codepoints;
  std::vector<const FontSet::Char*> chars;
  std::vector<float> left;   // pen position before each character, from the line's start
  std::vector<float> right;  // pen position after it
  std::vector<Line> lines;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

void LayoutText(std::string_view utf8, const TextLayoutSettings& settings, TextLayoutResult& out) {
  Assets* assets = Assets::Current();
  if (assets == nullptr || assets->fonts() == nullptr)
    throw std::logic_error(
        "LayoutText: no fonts loaded (create engine::Assets and call Load or LoadFonts first)");
  LayoutText(*assets->fonts(), utf8, settings, out);
}

void LayoutText(FontSet& fonts, std::string_view utf8, const TextLayoutSettings& settings,
                TextLayoutResult& out) {
  out.Clear();
  const float size = settings.fontSize;
  if (utf8.empty() || !(size > 0.0f)) return;

  Scratch& s = TheScratch();
  s.codepoints.clear();
  DecodeUtf8(utf8, s.codepoints);
  const size_t n = s.codepoints.size();
  s.chars.assign(n, nullptr);
  s.left.assign(n, 0.0f);
  s.right.assign(n, 0.0f);
  s.lines.clear();

  const float boxWidth = settings.boxSize.x;
  const float slack = size * 1e-3f;
  // Closes the line [begin, end): drops trailing spaces and measures what is left.
  auto closeLine = [&](size_t begin, size_t end) {
    size_t last = end;
    while (last > begin && (IsSpace(s.codepoints[last - 1]) || IsIgnored(s.codepoints[last - 1])))
      --last;
    s.lines.push_back(Line{begin, last, last > begin ? s.right[last - 1] : 0.0f});
  };

  size_t lineBegin = 0;
  size_t firstDrawn = n;  // first character of the line that is not a space
  float pen = 0.0f;
  const FontSet::Char* previous = nullptr;
  for (size_t i = 0; i < n;) {
    const uint32_t cp = s.codepoints[i];
    if (cp == '\n') {
      closeLine(lineBegin, i);
      lineBegin = ++i;
      firstDrawn = n;
      pen = 0.0f;
      previous = nullptr;
      continue;
    }
    if (IsIgnored(cp)) {
      s.left[i] = s.right[i] = pen;
      ++i;
      continue;
    }
    const FontSet::Char& c = fonts.Lookup(cp == '\t' ? ' ' : cp);
    const float x = pen + (previous != nullptr ? fonts.Kerning(*previous, c) * size : 0.0f);
    const float after = x + c.advance * size;
    if (settings.wrap && !IsSpace(cp) && firstDrawn < i && after > boxWidth + slack) {
      // Too wide: break at the last opportunity after the line's first character, or right
      // here when the line is one long word.
      size_t at = i;
      for (size_t k = i; k > firstDrawn; --k) {
        if (CanBreakBefore(s.codepoints[k - 1], s.codepoints[k])) {
          at = k;
          break;
        }
      }
      // The spaces before a soft break end the old line and are not drawn (closeLine drops
      // them); the new line starts at the next word.
      closeLine(lineBegin, at);
      lineBegin = i = at;
      firstDrawn = n;
      pen = 0.0f;
      previous = nullptr;
      continue;
    }
    s.chars[i] = &c;
    s.left[i] = x;
    s.right[i] = after;
    pen = after;
    previous = &c;
    if (!IsSpace(cp) && firstDrawn == n) firstDrawn = i;
    ++i;
  }
  closeLine(lineBegin, n);

  const float lineAdvance =
      size * (fonts.ascent() - fonts.descent() + fonts.lineGap()) * settings.lineSpacing;
  const int lineCount = static_cast<int>(s.lines.size());
  float widest = 0.0f;
  for (const Line& line : s.lines) widest = std::max(widest, line.width);
  const float height =
      size * (fonts.ascent() - fonts.descent()) + static_cast<float>(lineCount - 1) * lineAdvance;
  out.lineCount = lineCount;
  out.extent = glm::vec2(widest, height);

  const int anchor = static_cast<int>(settings.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  const glm::vec2 box = settings.boxSize;
  const float top = row == 0 ? box.y : row == 1 ? (box.y + height) * 0.5f : height;
  for (int l = 0; l < lineCount; ++l) {
    const Line& line = s.lines[static_cast<size_t>(l)];
    const float offset = column == 0   ? 0.0f
                         : column == 1 ? (box.x - line.width) * 0.5f
                                       : box.x - line.width;
    const float baseline = top - fonts.ascent() * size - static_cast<float>(l) * lineAdvance;
    for (size_t k = line.begin; k < line.end; ++k) {
      const uint32_t cp = s.codepoints[k];
      if (IsSpace(cp) || IsIgnored(cp) || s.chars[k] == nullptr) continue;
      const FontSet::GlyphImage& g = fonts.Glyph(*s.chars[k], size);
      if (g.texture == nullptr) continue;
      GlyphQuad q;
      const glm::vec2 origin(offset + s.left[k], baseline);
      q.min = origin + g.min * size;
      q.max = origin + g.max * size;
      q.uv = g.uv;
      q.texture = g.texture;
      q.codepoint = cp;
      q.line = l;
      out.glyphs.push_back(q);
    }
  }
}

}  // namespace engine
