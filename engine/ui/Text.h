#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };

// UTF-8 text laid out inside its rectangle: wrapped at the rectangle's width (or running past
// it with Overflow), placed by alignment, lines lineSpacing font lines apart. fontSize is in
// canvas units, so text scales with the canvas like everything else.
//
// The layout is kept until the text, a setting, the rectangle's size or a glyph atlas it uses
// changes, so a steady label costs only its quads each frame.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 48;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1.0f;

  void Fields(FieldVisitor& v) override;
  void Collect(RenderList& list, const RenderContext& context) override;

  // The text laid out in its current rectangle; glyph quads are relative to the rectangle's
  // bottom-left corner. extent is the size the text needs (a label can size itself to it).
  const TextLayoutResult& layout();

 private:
  const TextLayoutResult& LayoutFor(const Rect& r);

  TextLayoutResult layout_;
  std::string laidText_;
  TextLayoutSettings laidSettings_;
  std::vector<std::pair<const Texture*, uint32_t>> atlasVersions_;
  bool laid_ = false;
};

}  // namespace engine
