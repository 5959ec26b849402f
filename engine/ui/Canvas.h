#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// A screen-space overlay canvas: the root of a UI hierarchy, drawn over the world.
//
// Scaling works like the usual canvas scaler set to "scale with screen size": with the screen
// at S pixels and the reference resolution R,
//   scaleFactor = 2 ^ lerp(log2(S.x / R.x), log2(S.y / R.y), matchWidthOrHeight)
// screen pixels per canvas unit, so 0 keeps the reference width across the screen and 1 the
// reference height. The canvas's rect covers the screen: its size in canvas units is
// S / scaleFactor. Its Transform is driven to sit at pivot * S with scale scaleFactor, so
// world space below an overlay canvas is screen pixels from the bottom left, the same pixels
// as pointer positions and Screen.
//
// Safe area: safeArea() is Screen::safeArea() in canvas units, measured from the canvas's
// bottom-left corner. A panel that must keep clear of notches can either use it as offsets of
// a fully stretched child (offsetMin = safe.min, offsetMax = safe.max - size()), or set its
// anchors to the safe area's fractions of the screen (anchorMin = safe.min / Screen::size(),
// anchorMax = safe.max / Screen::size()), which needs no units at all.
//
// Canvases draw in sortingOrder, lowest first (ties: the order they were enabled); inside one,
// graphics draw in hierarchy order. A Canvas below another canvas adds nothing: its objects
// belong to the outer one.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;

  Canvas();
  ~Canvas() override;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas's rect size in canvas units.
  glm::vec2 size() const;
  // Between screen pixels and canvas units, both measured from the bottom-left corner.
  glm::vec2 ScreenToCanvasPoint(glm::vec2 screenPoint) const;
  glm::vec2 CanvasToScreenPoint(glm::vec2 canvasPoint) const;
  Rect ScreenToCanvasRect(const Rect& screenRect) const;
  // The platform's safe area in canvas units.
  Rect safeArea() const;

  // No enabled Canvas above it.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;
  // Lays out this canvas's hierarchy (it also does so itself in LateUpdate).
  void UpdateLayout();

  static float ScaleFor(glm::vec2 screenSize, glm::vec2 referenceResolution,
                        float matchWidthOrHeight);
  // The enabled root canvases in drawing order, into a caller's buffer.
  static void RootCanvases(std::vector<Canvas*>& out);
  static void UpdateAllLayouts();

 private:
  // Found again whenever the hierarchy's shape changed (RectTransform::CurrentStructure).
  RectTransform* rect_ = nullptr;
  uint64_t rectVersion_ = 0;
};

}  // namespace engine
