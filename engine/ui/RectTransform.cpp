#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Set while a layout pass walks: it reaches every child itself, so nothing needs flagging.
bool walking = false;

}  // namespace

RectTransform::RectTransform() { StructureChanged(); }

RectTransform::~RectTransform() { StructureChanged(); }

uint64_t RectTransform::CurrentStructure() {
  // Both counters only grow, so their sum changes whenever either does.
  return structureVersion_ + Transform::hierarchyVersion();
}

bool RectTransform::LinksCurrent() const { return linksVersion_ == CurrentStructure(); }

RectTransform* RectTransform::CachedParent() {
  const uint64_t now = CurrentStructure();
  if (lookupVersion_ != now) {
    Transform* p = transform()->parent();
    parentRect_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    canvas_ = GetComponent<Canvas>();
    lookupVersion_ = now;
  }
  return parentRect_;
}

Canvas* RectTransform::CachedCanvas() {
  CachedParent();
  return canvas_;
}

void RectTransform::MarkDirty() {
  dirty_ = true;
  FlagPathAbove();
}

void RectTransform::FlagPathAbove() {
  // With stale links the next pass walks everything anyway. A link is only followed from a
  // rectangle whose links are current, so it never leads to one that is gone.
  if (walking || !LinksCurrent()) return;
  const uint64_t now = CurrentStructure();
  for (RectTransform* r = walkParent_; r && !r->pathFlagged_; r = r->walkParent_) {
    r->pathFlagged_ = true;
    if (r->linksVersion_ != now) break;
  }
}

void RectTransform::Fields(FieldVisitor& v) {
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
  if (v.reading()) {
    // Loaded values win over whatever the Transform held.
    written_ = false;
    MarkDirty();
  }
}

glm::vec2 RectTransform::anchoredPosition() const {
  glm::vec2 a = anchoredPosition_;
  if (written_) a += glm::vec2(transform()->localPosition()) - lastWritten_;
  return a;
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::AdoptExternalMove() {
  if (!written_) return;
  glm::vec2 now(transform()->localPosition());
  if (now == lastWritten_) return;
  anchoredPosition_ += now - lastWritten_;
  lastWritten_ = now;
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
  AdoptExternalMove();
  anchorMin_ = v;
  MarkDirty();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
  AdoptExternalMove();
  anchorMax_ = v;
  MarkDirty();
}

void RectTransform::SetPivot(glm::vec2 v) {
  AdoptExternalMove();
  pivot_ = v;
  MarkDirty();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
  AdoptExternalMove();
  sizeDelta_ = v;
  MarkDirty();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  // A position set outright replaces any move made through the Transform since the last pass.
  if (written_) lastWritten_ = glm::vec2(transform()->localPosition());
  anchoredPosition_ = v;
  MarkDirty();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
  AdoptExternalMove();
  glm::vec2 shift = v - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= shift;
  anchoredPosition_ += shift * (glm::vec2(1.0f) - pivot_);
  MarkDirty();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  AdoptExternalMove();
  glm::vec2 shift = v - (anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
  sizeDelta_ += shift;
  anchoredPosition_ += shift * pivot_;
  MarkDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  RectTransform* parent = parentRectTransform();
  float parentSize = parent ? parent->rect().size()[i] : 0.0f;
  AdoptExternalMove();
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  MarkDirty();
}

RectTransform* RectTransform::parentRectTransform() const {
  // The cache is only a lookup: filling it changes nothing anyone can see.
  return const_cast<RectTransform*>(this)->CachedParent();
}

void RectTransform::WriteLocalPosition(glm::vec2 xy) {
  // Writing only real changes keeps the world matrices below cached when nothing moved.
  glm::vec3 local = transform()->localPosition();
  if (local.x != xy.x || local.y != xy.y) transform()->SetLocalPosition(glm::vec3(xy, local.z));
  lastWritten_ = xy;
  written_ = true;
}

bool RectTransform::ApplyAsCanvas() {
  Canvas* canvas = CachedCanvas();
  if (!canvas || !canvas->enabled()) return false;
  glm::vec2 screen(Screen::size());
  float scale = canvas->scaleFactor();
  Rect screenRect(glm::vec2(0.0f), screen);
  if (!dirty_ && asCanvas_ && screenRect == lastParentRect_ && scale == lastCanvasScale_)
    return true;

  glm::vec2 size = screen / scale;
  sizeDelta_ = size;
  const Rect before = rect_;
  rect_ = Rect(-pivot_ * size, size);
  ++layoutCount_;
  if (rect_ != before) RectChanged();
  WriteLocalPosition(pivot_ * screen);
  // The canvas owns its position: a move through the Transform is not an anchored move here.
  written_ = false;
  glm::vec3 wanted(scale);
  if (transform()->localScale() != wanted) transform()->SetLocalScale(wanted);
  lastParentRect_ = screenRect;
  lastCanvasScale_ = scale;
  asCanvas_ = true;
  dirty_ = false;
  return true;
}

void RectTransform::Apply(const Rect* parentRect) {
  if (!parentRect && ApplyAsCanvas()) return;
  if (asCanvas_) {
    asCanvas_ = false;
    dirty_ = true;
  }
  AdoptExternalMove();
  Rect p = parentRect ? *parentRect : Rect();
  if (!dirty_ && p == lastParentRect_) return;

  glm::vec2 a0 = p.min() + anchorMin_ * p.size();
  glm::vec2 a1 = p.min() + anchorMax_ * p.size();
  glm::vec2 size = (a1 - a0) + sizeDelta_;
  const Rect before = rect_;
  rect_ = Rect(-pivot_ * size, size);
  ++layoutCount_;
  if (rect_ != before) RectChanged();
  WriteLocalPosition(a0 + (a1 - a0) * pivot_ + anchoredPosition_);
  lastParentRect_ = p;
  dirty_ = false;
}

void RectTransform::RectChanged() {
  // The children lay out against this rect: the next pass (or this one) looks at them.
  pathFlagged_ = true;
  FlagPathAbove();
}

void RectTransform::ForceUpdateRectTransforms() {
  if (RectTransform* parent = CachedParent()) {
    parent->ForceUpdateRectTransforms();
    Apply(&parent->rect_);
  } else {
    Apply(nullptr);
  }
}

const Rect& RectTransform::rect() {
  ForceUpdateRectTransforms();
  return rect_;
}

void RectTransform::GetLocalCorners(glm::vec3 (&corners)[4]) {
  const Rect& r = rect();
  corners[0] = glm::vec3(r.xMin(), r.yMin(), 0.0f);
  corners[1] = glm::vec3(r.xMin(), r.yMax(), 0.0f);
  corners[2] = glm::vec3(r.xMax(), r.yMax(), 0.0f);
  corners[3] = glm::vec3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) {
  GetLocalCorners(corners);
  const glm::mat4& m = transform()->localToWorldMatrix();
  for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) {
  ForceUpdateRectTransforms();
  // The overlay projects straight down z, so only the x and y rows of the matrix matter:
  // solve  ax * lx + bx * ly = px,  ay * lx + by * ly = py  for the point on the local plane.
  const glm::mat4& m = transform()->localToWorldMatrix();
  glm::vec2 a(m[0]), b(m[1]);
  glm::vec2 d = screenPoint - glm::vec2(m[3]);
  float det = a.x * b.y - b.x * a.y;
  if (std::abs(det) < 1e-8f) return false;
  localPoint = glm::vec2((d.x * b.y - b.x * d.y) / det, (a.x * d.y - d.x * a.y) / det);
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) {
  glm::vec2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect_.Contains(local);
}

void RectTransform::LayoutChildren(Transform& parent, RectTransform* parentRect,
                                   RectTransform* above) {
  const uint64_t now = CurrentStructure();
  for (Transform* child : parent.children()) {
    RectTransform* rt = child->gameObject()->GetComponent<RectTransform>();
    if (rt) {
      rt->parentRect_ = parentRect;
      rt->canvas_ = rt->GetComponent<Canvas>();
      rt->lookupVersion_ = now;
      rt->walkParent_ = above;
      rt->walkChildren_.clear();
      rt->linksVersion_ = now;
      if (above) above->walkChildren_.push_back(rt);
      rt->Apply(parentRect ? &parentRect->rect_ : nullptr);
    }
    LayoutChildren(*child, rt, rt ? rt : above);
    // Everything below was just laid out.
    if (rt) rt->pathFlagged_ = false;
  }
}

void RectTransform::LayoutFlagged() {
  // Indexing, as a layout never changes the hierarchy, but nothing should rely on that.
  for (size_t i = 0; i < walkChildren_.size(); ++i) {
    RectTransform* child = walkChildren_[i];
    child->Apply(child->parentRect_ ? &child->parentRect_->rect_ : nullptr);
    if (child->pathFlagged_) child->LayoutFlagged();
  }
  pathFlagged_ = false;
}

void RectTransform::LayoutHierarchy(GameObject* root) {
  LayoutHierarchy(root, root->GetComponent<RectTransform>());
}

void RectTransform::LayoutHierarchy(GameObject* root, RectTransform* rt) {
  walking = true;
  if (!rt) {
    LayoutChildren(root->transform(), nullptr, nullptr);
  } else {
    rt->ForceUpdateRectTransforms();
    if (rt->LinksCurrent()) {
      if (rt->pathFlagged_) rt->LayoutFlagged();
    } else {
      // The hierarchy changed since the last walk: walk it all and record its links.
      RectTransform* above = nullptr;
      for (Transform* p = rt->transform()->parent(); p && !above; p = p->parent())
        above = p->gameObject()->GetComponent<RectTransform>();
      rt->walkParent_ = above;
      rt->walkChildren_.clear();
      rt->linksVersion_ = CurrentStructure();
      LayoutChildren(root->transform(), rt, rt);
      rt->pathFlagged_ = false;
    }
  }
  walking = false;
}

}  // namespace engine
