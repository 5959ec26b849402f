/*
 * Turns a UI graphic's colour, tint and local rectangle into world-space quads for the render
 * list, keyed by the canvas being drawn.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

glm::vec4 Graphic::DrawnColor(float groupAlpha) const {
  glm::vec4 c = color * tint_;
  // Only alpha takes the group's fade, as the colour is not premultiplied: 0.8 with tint 0.5 and
  // group 0.5 gives 0.2.
  c.a *= groupAlpha;
  return c;
}

SortKey Graphic::KeyFor(const RenderContext& context) {
  SortKey key;
  // Graphics of one canvas get equal keys, so the key alone does not order them.
  key.order = context.canvas ? context.canvas->sortingOrder : 0;
  return key;
}

void Graphic::AddLocalQuad(RenderList& list, const RenderContext& context, const Texture* texture,
                           glm::vec2 min, glm::vec2 max, const glm::vec4& uv, uint32_t colour,
                           bool opaqueTexels) const {
  const glm::mat4& m = transform()->localToWorldMatrix();
  auto corner = [&](float x, float y, float u, float v) {
    return RenderVertex{glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)), glm::vec2(u, v), colour};
  };
  // Counter-clockwise from the bottom left. Local y grows upwards but v downwards, so the bottom
  // corners take uv.w: with uv (0, 0, 1, 1) the first corner gets (0, 1).
  const RenderVertex corners[4] = {
      corner(min.x, min.y, uv.x, uv.w), corner(max.x, min.y, uv.z, uv.w),
      corner(max.x, max.y, uv.z, uv.y), corner(min.x, max.y, uv.x, uv.y)};
  list.AddQuad(KeyFor(context), texture, StencilMode::None, corners, opaqueTexels);
}

}  // namespace engine
