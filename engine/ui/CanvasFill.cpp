#include "engine/ui/CanvasFill.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

void CanvasFill::OnEnable() { Fit(); }

void CanvasFill::LateUpdate() { Fit(); }

void CanvasFill::Fit() {
  auto* rect = GetComponent<RectTransform>();
  RectTransform* parent = rect ? rect->parentRectTransform() : nullptr;
  if (!parent) return;
  // World space under an overlay canvas is screen pixels: take the screen's corners into the
  // parent's space and make them this rectangle's corners.
  const Rect& p = parent->rect();
  const glm::mat4 toParent = parent->transform()->worldToLocalMatrix();
  const glm::vec2 screen(Screen::size());
  const glm::vec2 a(toParent * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  const glm::vec2 b(toParent * glm::vec4(screen, 0.0f, 1.0f));
  const glm::vec2 offsetMin = glm::min(a, b) - p.min();
  const glm::vec2 offsetMax = glm::max(a, b) - p.max();
  if (rect->anchorMin() != glm::vec2(0.0f)) rect->SetAnchorMin(glm::vec2(0.0f));
  if (rect->anchorMax() != glm::vec2(1.0f)) rect->SetAnchorMax(glm::vec2(1.0f));
  // Tiny drifts from the matrices must not dirty the layout every frame.
  if (glm::any(glm::greaterThan(glm::abs(rect->offsetMin() - offsetMin), glm::vec2(0.01f))))
    rect->SetOffsetMin(offsetMin);
  if (glm::any(glm::greaterThan(glm::abs(rect->offsetMax() - offsetMax), glm::vec2(0.01f))))
    rect->SetOffsetMax(offsetMax);
}

}  // namespace engine
