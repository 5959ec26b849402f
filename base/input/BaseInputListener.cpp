#include "base/input/BaseInputListener.h"

#include "base/input/InputManager.h"
#include "engine/data/FieldVisitor.h"

namespace base {

void BaseInputListener::Fields(engine::FieldVisitor& v) { v("inputGroup", inputGroup); }

void BaseInputListener::OnEnable() { InputManager::Instance()->AddInputListener(this); }

void BaseInputListener::OnDisable() {
  // At shutdown the manager may already be gone; asking would create a new one.
  if (InputManager* m = InputManager::Existing()) m->RemoveInputListener(this);
}

bool BaseInputListener::IsListenerVisible() const { return isActiveAndEnabled(); }

bool BaseInputListener::IsListenerReceivingInput() const {
  if (!IsListenerVisible()) return false;
  if (inputGroup == 0) return true;
  InputManager* m = InputManager::Existing();
  return m && inputGroup == m->topGroup;
}

}  // namespace base
