#include "engine/ui/Canvas.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Enabled canvases in the order they were enabled: the tie-break of equal sorting orders.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

// A canvas coming or going changes which rectangles lay out against the screen.
Canvas::Canvas() { RectTransform::StructureChanged(); }

Canvas::~Canvas() { RectTransform::StructureChanged(); }

void Canvas::Fields(FieldVisitor& v) {
  v("sortingOrder", sortingOrder);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    Log::Error("Canvas '" + name() + "': referenceResolution must be positive; drawing at scale 1");
}

void Canvas::OnEnable() {
  Registry().push_back(this);
  // Enabled or not decides whether the rectangle covers the screen.
  if (RectTransform* rt = rectTransform()) rt->MarkDirty();
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  if (RectTransform* rt = rectTransform()) rt->MarkDirty();
}

void Canvas::LateUpdate() {
  if (isRootCanvas()) UpdateLayout();
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  // A minimised window or a broken reference has no meaningful scale; 1 keeps sizes finite.
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f)
    return 1.0f;
  // Averaging in log space makes a screen twice as wide and half as tall come out at 1 with a
  // match of 0.5, where a plain average would not.
  float m = std::clamp(match, 0.0f, 1.0f);
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::scaleFactor() const {
  return ScaleFor(glm::vec2(Screen::size()), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::size() const { return glm::vec2(Screen::size()) / scaleFactor(); }

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 p) const { return p / scaleFactor(); }

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 p) const { return p * scaleFactor(); }

Rect Canvas::ScreenToCanvasRect(const Rect& r) const {
  float s = scaleFactor();
  return Rect(r.position() / s, r.size() / s);
}

Rect Canvas::safeArea() const { return ScreenToCanvasRect(Screen::safeArea()); }

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

RectTransform* Canvas::rectTransform() const {
  // A lookup cache: filling it changes nothing anyone can see.
  auto* self = const_cast<Canvas*>(this);
  const uint64_t now = RectTransform::CurrentStructure();
  if (self->rectVersion_ != now) {
    self->rect_ = GetComponent<RectTransform>();
    self->rectVersion_ = now;
  }
  return rect_;
}

void Canvas::UpdateLayout() { RectTransform::LayoutHierarchy(gameObject(), rectTransform()); }

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Registry())
    if (c->isRootCanvas()) out.push_back(c);
  // An insertion sort: stable like std::stable_sort, but without its temporary buffer, so a
  // frame allocates nothing (there are only ever a few canvases).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
      std::swap(out[j], out[j - 1]);
}

void Canvas::UpdateAllLayouts() {
  static std::vector<Canvas*> roots;
  RootCanvases(roots);
  for (Canvas* c : roots) c->UpdateLayout();
}

}  // namespace engine
