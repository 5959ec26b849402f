#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI's component types by their data names: RectTransform, Canvas, CanvasGroup,
// Image, Text, Button.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace engine
