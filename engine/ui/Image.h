#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

// A sprite (or, without one, a flat rectangle of its colour) stretched over its rectangle.
// Filled images show only fillAmount of it, cut from the fill origin: geometry and texture
// coordinates are cut together, so the visible part keeps its look rather than squashing
// (health bars, timers). With preserveAspect the sprite keeps its proportions inside the
// rectangle, placed by the pivot.
class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical };
  // fillOrigin values for each method.
  enum OriginHorizontal : int { Left = 0, Right = 1 };
  enum OriginVertical : int { Bottom = 0, Top = 1 };

  SpriteRef sprite;
  Type type = Type::Simple;  // "imageType" in data: "type" is the component's own name there
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = Left;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Collect(RenderList& list, const RenderContext& context) override;

  // What Collect draws inside the rectangle r: the quad's local corners and its uv (u0, v0
  // top, u1, v1 bottom). False when nothing shows (an empty fill).
  bool ComputeQuad(const Rect& r, glm::vec2& min, glm::vec2& max, glm::vec4& uv) const;
  // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit, one pixel per canvas
  // unit).
  void SetNativeSize();
};

}  // namespace engine
