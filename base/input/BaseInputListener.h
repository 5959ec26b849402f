#pragma once

#include "engine/core/Component.h"

namespace base {

// Something that takes input as part of a layer. Group 0 always receives input; any other group
// receives it only while it is the highest group among the visible listeners, so a popup with a
// higher group silences the screen under it.
class BaseInputListener : public engine::Component {
 public:
  int inputGroup = 0;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  virtual bool IsListenerVisible() const;
  virtual bool IsListenerReceivingInput() const;
  virtual void SetInteractable(bool /*state*/) {}
  virtual bool IsInteractable() const { return true; }
  virtual void Press(bool /*doublePress*/) {}
};

}  // namespace base
