#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/IAlphaTarget.h"
#include "engine/render/Renderable.h"

namespace engine {

class RectTransform;
struct Texture;

// Base of the UI's drawables (Image, Text): a colour, whether pointers can hit it, and the
// rectangle it fills. Graphics draw through their canvas in hierarchy order, never in the world
// pass, so the sortingLayer and sortingOrder of Renderable mean nothing here; their vertices are
// in world space below the canvas, which for an overlay canvas is screen pixels.
class Graphic : public Renderable, public IAlphaTarget {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  bool isUI() const override { return true; }
  void Fields(FieldVisitor& v) override;
  // Every UI object has a rectangle; one is added if the data forgot it.
  void Awake() override;

  RectTransform* rectTransform() const;

  // Animators fade graphics through the colour's alpha.
  float GetAlpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

  // A multiplier on color at drawing time. Buttons tint their target graphic through it, so the
  // colour the game sets and the colour a press shows never fight.
  const glm::vec4& tint() const { return tint_; }
  void SetTint(const glm::vec4& tint) { tint_ = tint; }
  // color * tint with the canvas groups' alpha, straight (not premultiplied).
  glm::vec4 DrawnColor(float groupAlpha) const;

 protected:
  static SortKey KeyFor(const RenderContext& context);
  // One quad over the local rectangle [min, max]; uv is u0, v0 (top), u1, v1 (bottom).
  void AddLocalQuad(RenderList& list, const RenderContext& context, const Texture* texture,
                    glm::vec2 min, glm::vec2 max, const glm::vec4& uv, uint32_t colour,
                    bool opaqueTexels = false) const;

 private:
  glm::vec4 tint_{1.0f};
};

}  // namespace engine
