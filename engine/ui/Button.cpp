#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
}

Graphic* Button::graphic() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Button::ApplyTint() {
  Graphic* g = graphic();
  if (!g) return;
  if (!IsInteractable())
    g->SetTint(disabledColor);
  else
    g->SetTint(isPressed() ? pressedColor : normalColor);
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  pressedBy_.clear();
  released_ = false;
  if (Graphic* g = graphic()) g->SetTint(glm::vec4(1.0f));
}

// The flag and the groups can change from anywhere; once a frame before drawing is enough.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnPointerDown(const PointerEventData& eventData) {
  released_ = false;
  if (!IsInteractable()) return;
  if (std::find(pressedBy_.begin(), pressedBy_.end(), eventData.pointerId) != pressedBy_.end())
    return;
  pressedBy_.push_back(eventData.pointerId);
  ApplyTint();
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& eventData) {
  // Every accepted press ends with an up, even if the button was switched to non-interactable
  // meanwhile: a held fire button must always be let go.
  auto it = std::find(pressedBy_.begin(), pressedBy_.end(), eventData.pointerId);
  if (it == pressedBy_.end()) return;
  pressedBy_.erase(it);
  releasedPointer_ = eventData.pointerId;
  released_ = true;
  ApplyTint();
  onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData& eventData) {
  bool accepted = released_ && releasedPointer_ == eventData.pointerId;
  released_ = false;
  if (accepted && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
