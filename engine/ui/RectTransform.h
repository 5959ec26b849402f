#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The rectangle of a UI object, kept alongside its Transform (which stays the one source of
// position, rotation and scale for everything else: drawing, physics, tweens).
//
// Layout rule. Let P be the parent's rect (in the parent's local space, relative to its pivot):
//   anchor box     A0 = P.min + anchorMin * P.size,   A1 = P.min + anchorMax * P.size
//   size           = (A1 - A0) + sizeDelta
//   local position = A0 + (A1 - A0) * pivot + anchoredPosition   (written into Transform x, y)
//   rect           = (-pivot * size, size)                       (relative to the pivot)
// so anchoredPosition is the pivot's offset from its anchor reference point, and with stretched
// anchors sizeDelta is how much larger than the anchor box the rectangle is. The Transform's z,
// rotation and scale are left alone; they turn and scale the rectangle about its pivot.
//
// Without a parent RectTransform the parent rect is empty at the origin (size = sizeDelta,
// position = anchoredPosition), except on a root Canvas, whose rect is the whole screen in
// canvas units (see Canvas).
//
// Moving the Transform from outside (a tween of localPosition) moves anchoredPosition with it,
// as the two are one value seen two ways. The layout pass runs before raycasts and before
// drawing; the getters below lay out on demand, so values read mid-frame are always current.
//
// Layout only runs where something changed. The setters mark their rectangle dirty and flag
// the path above it; a rectangle whose size or pivot changed has its children looked at; a
// root canvas checks the screen and its scale on every pass. The pass walks only flagged paths,
// through links to the rectangles below it that it keeps from the last full walk; any change of
// parents (Transform::hierarchyVersion) or a rectangle or canvas coming or going makes the next
// pass a full walk again, so what it finds is always what a full layout would.
class RectTransform : public Component {
 public:
  enum class Axis : uint8_t { Horizontal, Vertical };

  RectTransform();
  ~RectTransform() override;

  void Fields(FieldVisitor& v) override;

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  // Lower-left and upper-right corners relative to the anchor box's corners.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;

  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetPivot(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  // Sizes the rectangle along one axis, keeping the anchors: sizeDelta takes up the difference
  // to the anchor box.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The local rectangle relative to the pivot.
  const Rect& rect();
  // Corners in world space (for an overlay canvas: screen pixels), in the order bottom-left,
  // top-left, top-right, bottom-right, with the rotation and scale of every Transform above.
  void GetWorldCorners(glm::vec3 (&corners)[4]);
  void GetLocalCorners(glm::vec3 (&corners)[4]);

  // The point of this rectangle's plane that a screen pixel sees (the overlay looks straight
  // down z), in local coordinates. False when the plane is seen edge on.
  bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint);
  bool ContainsScreenPoint(glm::vec2 screenPoint);

  // Brings this rectangle (and those above it) up to date now.
  void ForceUpdateRectTransforms();
  // The layout pass over a hierarchy: every RectTransform below root, parents first. Nothing is
  // recomputed or written where neither the fields nor the parent rect changed.
  static void LayoutHierarchy(GameObject* root);
  // The same for a root whose rectangle the caller knows (null: it has none).
  static void LayoutHierarchy(GameObject* root, RectTransform* rootRect);

  // Marks the rectangle for the next layout (canvases switching on and off use it).
  void MarkDirty();
  // A stamp of the hierarchy's shape for caches of lookups: it changes with any parent change
  // and with any rectangle or canvas coming or going.
  static uint64_t CurrentStructure();

  // The rect as of the last layout, for drawing right after the pass.
  const Rect& laidOutRect() const { return rect_; }
  // The RectTransform of the parent object, or null.
  RectTransform* parentRectTransform() const;

  // How many times any rectangle was laid out anew (its fields or its parent's rect changed):
  // what the dirty flags save is visible in tests and profiles.
  static uint64_t layoutCount() { return layoutCount_; }
  // Rectangles, canvases and parents changing make the cached links stale (see above).
  static void StructureChanged() { ++structureVersion_; }

 private:
  // Lays out from the parent's rect (null: no parent rectangle); the parent must be current.
  void Apply(const Rect* parentRect);
  bool ApplyAsCanvas();
  void WriteLocalPosition(glm::vec2 xy);
  // Folds a move of the Transform made by someone else into anchoredPosition.
  void AdoptExternalMove();
  // Flags the path from the last full walk's root down to this rectangle.
  void FlagPathAbove();
  void RectChanged();
  // The parent's rectangle and this object's canvas, looked up again when the hierarchy changed.
  RectTransform* CachedParent();
  Canvas* CachedCanvas();
  bool LinksCurrent() const;
  // The full walk: lays out everything below parent and records the links on the way.
  static void LayoutChildren(Transform& parent, RectTransform* parentRect, RectTransform* above);
  // The quick walk along flagged paths.
  void LayoutFlagged();

  static inline uint64_t layoutCount_ = 0;
  static inline uint64_t structureVersion_ = 1;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};

  Rect rect_;
  Rect lastParentRect_;
  float lastCanvasScale_ = 0.0f;
  glm::vec2 lastWritten_{0.0f};
  bool written_ = false;   // lastWritten_ holds what layout last put into the Transform
  bool asCanvas_ = false;  // last laid out as a root canvas
  bool dirty_ = true;

  // Links of the hierarchy, valid while linksVersion_ is CurrentStructure(): the parent's
  // rectangle and the canvas (any walk), the nearest rectangle above and those below through
  // objects without one (a full walk only).
  RectTransform* parentRect_ = nullptr;
  Canvas* canvas_ = nullptr;
  uint64_t lookupVersion_ = 0;
  RectTransform* walkParent_ = nullptr;
  std::vector<RectTransform*> walkChildren_;
  uint64_t linksVersion_ = 0;
  // Something below on the walk needs laying out.
  bool pathFlagged_ = false;
};

}  // namespace engine
