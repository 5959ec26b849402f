#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

// A pressable control. Three separate events, so a button can act on press (the ship's fire
// buttons, held with one finger each) or on click (menus):
//   onPointerDown  a pointer pressed it while it was interactable
//   onPointerUp    that same pointer let go (wherever it is by then, cancelled or not)
//   onClick        that pointer let go over it again, not cancelled, still interactable
// Each pointer counts separately: two fingers on one button give two downs and two ups.
// Interactable means the button's own flag and every CanvasGroup above it allow interaction.
// The target graphic (its own Graphic when none is set) is tinted normal, pressed or disabled.
// A button that is switched off forgets its presses without events, as its object gets none.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  UIEvent onPointerDown;
  UIEvent onPointerUp;
  UIEvent onClick;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;

  bool IsInteractable() const;
  // Some pointer holds it down.
  bool isPressed() const { return !pressedBy_.empty(); }
  // The graphic the tint goes to.
  Graphic* graphic() const;

 private:
  void ApplyTint();

  std::vector<int> pressedBy_;
  // The pointer whose accepted press just ended; only it may click (its click follows its up).
  int releasedPointer_ = 0;
  bool released_ = false;
};

}  // namespace engine
