#include "engine/assets/TextLayout.h"

#include <algorithm>
#include <limits>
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
// A zero width space marks where a line may break. A text that holds one breaks only at its
// marks and spaces, so Japanese can keep its words whole: "右ボタンを\u200B長押しして".
constexpr uint32_t kBreakMark = 0x200B;
bool IsIgnored(uint32_t c) { return IsLayoutControl(c); }
bool IsDrawn(uint32_t c) { return c != '\n' && !IsSpace(c) && !IsIgnored(c); }

// Hangul sets words apart with spaces, as Latin does, so it breaks there and not between
// syllables.
bool IsHangul(uint32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF);
}
bool BreaksBetweenCharacters(uint32_t c) { return IsCjk(c) && !IsHangul(c); }

struct Line {
  size_t begin;
  size_t end;    // past the last character drawn (trailing spaces dropped)
  float origin;  // pen position of the line's start, in the unbroken measure
  float width;
};

// Reused between calls so laying out a label every frame allocates nothing once warm.
struct Scratch {
  std::vector<uint32_t> codepoints;
  std::vector<const FontSet::Char*> chars;
  // Pen positions before and after each character, measured as if the paragraph were one
  // line; a line's own positions are these less its origin.
  std::vector<float> left;
  std::vector<float> right;
  std::vector<Line> lines;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// Where lines of one paragraph may break, and how wide they come out at a given box width.
class LineBreaker {
 public:
  LineBreaker(const Scratch& s, bool marked, float slack) : s_(s), marked_(marked), slack_(slack) {}

  // May a line start at character k (drawn), the line before it ending at the last character
  // drawn before k?
  bool CanBreakBefore(size_t begin, size_t k) const {
    const uint32_t next = s_.codepoints[k];
    if (NoLineStart(next)) return false;
    bool space = false, mark = false;
    size_t p = k;
    while (p > begin && !IsDrawn(s_.codepoints[p - 1])) {
      --p;
      space = space || IsSpace(s_.codepoints[p]);
      mark = mark || s_.codepoints[p] == kBreakMark;
    }
    if (p == begin) return false;
    const uint32_t previous = s_.codepoints[p - 1];
    if (space || mark) return true;
    if (marked_ || NoLineEnd(previous)) return false;
    return BreaksBetweenCharacters(previous) || BreaksBetweenCharacters(next);
  }

  // Greedy breaking of [begin, end) at width: appends the lines to out (when given) and returns
  // how many there are; forced counts the breaks inside a word that did not fit.
  int Break(size_t begin, size_t end, float width, std::vector<Line>* out, int& forced) const {
    forced = 0;
    int count = 0;
    size_t lineBegin = begin;
    size_t first = end;  // first character drawn on the line
    float origin = begin < end ? s_.left[begin] : 0.0f;
    auto close = [&](size_t stop) {
      ++count;
      if (!out) return;
      size_t last = stop;
      while (last > lineBegin && !IsDrawn(s_.codepoints[last - 1])) --last;
      out->push_back(
          Line{lineBegin, last, origin, last > lineBegin ? s_.right[last - 1] - origin : 0.0f});
    };
    for (size_t i = begin; i < end; ++i) {
      if (!IsDrawn(s_.codepoints[i])) continue;
      if (first == end) {
        // The paragraph's first character; spaces before it indent the line.
        first = i;
        continue;
      }
      if (s_.right[i] - origin > width + slack_) {
        size_t at = i;
        bool found = false;
        for (size_t k = i; k > first; --k) {
          if (IsDrawn(s_.codepoints[k]) && CanBreakBefore(first, k)) {
            at = k;
            found = true;
            break;
          }
        }
        if (!found) ++forced;
        close(at);
        lineBegin = at;
        first = at;
        origin = s_.left[at];
        i = at;
      }
    }
    close(end);
    return count;
  }

 private:
  const Scratch& s_;
  bool marked_;
  float slack_;
};

}  // namespace

bool IsLayoutControl(uint32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F || (c >= 0x200B && c <= 0x200D) ||
         c == 0x2060 || c == 0xFEFF;
}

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

  // Measure each paragraph as one unbroken line.
  bool marked = false;
  float pen = 0.0f;
  const FontSet::Char* previous = nullptr;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t cp = s.codepoints[i];
    marked = marked || cp == kBreakMark;
    if (cp == '\n') {
      s.left[i] = s.right[i] = pen = 0.0f;
      previous = nullptr;
      continue;
    }
    if (IsIgnored(cp)) {
      s.left[i] = s.right[i] = pen;
      continue;
    }
    const FontSet::Char& c = fonts.Lookup(cp == '\t' ? ' ' : cp);
    const float x = pen + (previous != nullptr ? fonts.Kerning(*previous, c) * size : 0.0f);
    s.chars[i] = &c;
    s.left[i] = x;
    s.right[i] = pen = x + c.advance * size;
    previous = &c;
  }

  const float boxWidth = settings.boxSize.x;
  const float slack = size * 1e-3f;
  const LineBreaker breaker(s, marked, slack);
  for (size_t begin = 0; begin <= n;) {
    size_t end = begin;
    while (end < n && s.codepoints[end] != '\n') ++end;
    if (!settings.wrap) {
      int forced = 0;
      breaker.Break(begin, end, std::numeric_limits<float>::infinity(), &s.lines, forced);
    } else {
      // Greedy first; a paragraph that needs more than one line is then balanced: the
      // narrowest width that keeps its line count (and breaks no more words) evens the lines
      // out, so the last one never holds a lone word.
      int forced = 0;
      const int count = breaker.Break(begin, end, boxWidth, nullptr, forced);
      float width = boxWidth;
      if (count > 1) {
        float low = 0.0f;
        const float precision = std::max(size * 0.01f, 0.01f);
        while (width - low > precision) {
          const float mid = 0.5f * (low + width);
          int midForced = 0;
          if (breaker.Break(begin, end, mid, nullptr, midForced) == count && midForced <= forced)
            width = mid;
          else
            low = mid;
        }
      }
      breaker.Break(begin, end, width, &s.lines, forced);
    }
    begin = end + 1;
  }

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
      if (!IsDrawn(cp) || s.chars[k] == nullptr) continue;
      const FontSet::GlyphImage& g = fonts.Glyph(*s.chars[k], size);
      if (g.texture == nullptr) continue;
      GlyphQuad q;
      const glm::vec2 origin(offset + s.left[k] - line.origin, baseline);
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
