/*
 * Turns an image's sprite, colour and fill settings into at most one textured quad per Collect
 * call. Collect takes the rectangle from the last layout pass, lets ComputeQuad fit and cut it,
 * and hands the corners and uv to AddLocalQuad. The order inside ComputeQuad matters: the aspect
 * fit comes first, so a fill is a share of the fitted sprite and not of the whole rectangle.
 * SetNativeSize works the other way, sizing the rectangle from the sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite);
  // "type" names the component in scene data, so the image's own type goes by another name.
  v("imageType", type);
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillAmount", fillAmount);
  v("preserveAspect", preserveAspect);
}

void Image::Awake() {
  // Errors are only logged and the values kept: ComputeQuad then treats an unknown type as Simple,
  // an unknown fillMethod as Horizontal and an unknown fillOrigin as 0.
  Graphic::Awake();
  // Enumerations arrive from data as plain integers; say so rather than draw something odd.
  if (type != Type::Simple && type != Type::Filled)
    Log::Error("Image '" + name() + "': unknown imageType " +
               std::to_string(static_cast<int>(type)));
  if (fillMethod != FillMethod::Horizontal && fillMethod != FillMethod::Vertical)
    Log::Error("Image '" + name() + "': unknown fillMethod " +
               std::to_string(static_cast<int>(fillMethod)));
  if (fillOrigin != 0 && fillOrigin != 1)
    Log::Error("Image '" + name() + "': unknown fillOrigin " + std::to_string(fillOrigin));
}

bool Image::ComputeQuad(const Rect& r, glm::vec2& min, glm::vec2& max, glm::vec4& uv) const {
  const Sprite* s = sprite.get();
  uv = s ? s->uv : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  min = r.min();
  max = r.max();

  // These checks keep both divisions below away from zero; if one fails, the sprite simply
  // stretches.
  if (preserveAspect && s && s->pixelSize.x > 0.0f && s->pixelSize.y > 0.0f && r.height != 0.0f) {
    float spriteAspect = s->pixelSize.x / s->pixelSize.y;
    glm::vec2 pivot(0.5f);
    if (RectTransform* rt = rectTransform()) pivot = rt->pivot();
    // A square sprite in a 200 by 100 rectangle gets w = 100; a pivot of 0.5 shifts min.x by 50,
    // leaving equal gaps.
    if (r.width / r.height > spriteAspect) {
      float w = r.height * spriteAspect;
      min.x += (r.width - w) * pivot.x;
      max.x = min.x + w;
    } else {
      float h = r.width / spriteAspect;
      min.y += (r.height - h) * pivot.y;
      max.y = min.y + h;
    }
  }

  if (type != Type::Filled) return true;
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0.0f) return false;
  if (fillMethod == FillMethod::Vertical) {
    // v0 is the top row, v1 the bottom one.
    float h = max.y - min.y;
    float dv = uv.w - uv.y;
    // With Top, h = 100 and f = 0.25, the quad keeps its upper 25 units and v runs over the first
    // quarter from v0.
    if (fillOrigin == Top) {
      min.y = max.y - h * f;
      uv.w = uv.y + dv * f;
    } else {
      max.y = min.y + h * f;
      uv.y = uv.w - dv * f;
    }
  } else {
    float w = max.x - min.x;
    float du = uv.z - uv.x;
    if (fillOrigin == Right) {
      min.x = max.x - w * f;
      uv.x = uv.z - du * f;
    } else {
      max.x = min.x + w * f;
      uv.z = uv.x + du * f;
    }
  }
  return true;
}

void Image::Collect(RenderList& list, const RenderContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  glm::vec4 c = DrawnColor(context.alpha);
  if (c.a <= 0.0f) return;
  glm::vec2 min, max;
  glm::vec4 uv;
  if (!ComputeQuad(rt->laidOutRect(), min, max, uv)) return;
  const Sprite* s = sprite.get();
  const Texture* texture = s && s->texture ? s->texture : WhiteTexture();
  // Without a sprite the image is a flat rectangle of its colour.
  const bool opaqueTexels = s ? s->opaque && s->texture : true;
  AddLocalQuad(list, context, texture, min, max, uv, PackPremultiplied(c), opaqueTexels);
}

void Image::SetNativeSize() {
  const Sprite* s = sprite.get();
  RectTransform* rt = rectTransform();
  if (!s || !rt || s->pixelsPerUnit <= 0.0f) return;
  // A 64 pixel side at 50 pixels per unit becomes 128 canvas units.
  glm::vec2 size = s->pixelSize * (100.0f / s->pixelsPerUnit);
  // With both anchors equal the anchor box is empty, so sizeDelta alone is the size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

}  // namespace engine
