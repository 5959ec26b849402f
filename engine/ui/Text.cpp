/*
 * Lays out a string and queues one quad for each glyph that has a texture. Both layout() and
 * Collect go through LayoutFor, which reuses the stored result while its inputs still match. They
 * differ in the rectangle: layout() brings it up to date first, while Collect relies on the layout
 * pass having run.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
  // Every setting LayoutFor fills in must be compared here, or changing it would leave the old
  // layout in place.
  return a.fontSize == b.fontSize && a.boxSize == b.boxSize && a.alignment == b.alignment &&
         a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

}  // namespace

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("fontSize", fontSize);
  v("alignment", alignment);
  v("horizontalOverflow", horizontalOverflow);
  v("lineSpacing", lineSpacing);
}

const TextLayoutResult& Text::LayoutFor(const Rect& r) {
  TextLayoutSettings s;
  s.fontSize = static_cast<float>(fontSize);
  s.boxSize = r.size();
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.lineSpacing = lineSpacing;

  // Only the box's size counts, so moving the rectangle keeps the layout.
  bool fresh = laid_ && laidText_ == text && SameSettings(s, laidSettings_);
  // A glyph atlas that changed may have moved the glyphs this layout points at.
  for (size_t i = 0; fresh && i < atlasVersions_.size(); ++i)
    fresh = atlasVersions_[i].first->version == atlasVersions_[i].second;
  if (fresh) return layout_;

  layout_.Clear();
  LayoutText(text, s, layout_);
  laidText_ = text;
  laidSettings_ = s;
  laid_ = true;
  // Records each texture once with its version at layout time, for the freshness check above.
  atlasVersions_.clear();
  for (const GlyphQuad& g : layout_.glyphs) {
    if (!g.texture) continue;
    auto known = std::find_if(atlasVersions_.begin(), atlasVersions_.end(),
                              [&](const auto& entry) { return entry.first == g.texture; });
    if (known == atlasVersions_.end()) atlasVersions_.emplace_back(g.texture, g.texture->version);
  }
  return layout_;
}

const TextLayoutResult& Text::layout() {
  RectTransform* rt = rectTransform();
  return LayoutFor(rt ? rt->rect() : Rect());
}

void Text::Collect(RenderList& list, const RenderContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  glm::vec4 c = DrawnColor(context.alpha);
  if (c.a <= 0.0f) return;
  const Rect& r = rt->laidOutRect();
  const TextLayoutResult& laid = LayoutFor(r);
  uint32_t colour = PackPremultiplied(c);
  // Glyph quads start at the rectangle's bottom-left corner, but drawing is relative to the pivot,
  // hence this offset.
  glm::vec2 origin = r.min();
  // Blank glyphs have no texture, and a null texture would draw a white box.
  for (const GlyphQuad& g : laid.glyphs)
    if (g.texture)
      AddLocalQuad(list, context, g.texture, origin + g.min, origin + g.max, g.uv, colour);
}

}  // namespace engine
