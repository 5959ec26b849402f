#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

EventSystem* current = nullptr;

// The first object from object upwards with an enabled component implementing Handler.
template <class Handler>
GameObject* HandlerObject(GameObject* object) {
  for (GameObject* g = object; g;) {
    for (const auto& c : g->components())
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return g;
    Transform* parent = g->transform().parent();
    g = parent ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

// Calls send on every enabled Handler of object. Indexing, because a handler may add
// components.
template <class Handler, class Send>
void SendTo(GameObject* object, Send send) {
  const auto& components = object->components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (auto* h = dynamic_cast<Handler*>(c); h && c->isActiveAndEnabled()) send(*h);
  }
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(&engine), previous_(current) {
  current = this;
  engine.AddSystem(this);
}

EventSystem::~EventSystem() {
  if (current == this) current = previous_;
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
}

EventSystem* EventSystem::Current() { return current; }

void EventSystem::Visit(GameObject* object, const CanvasGroup::State& above) {
  // An object queued for destruction is gone as far as pointers are concerned.
  if (!object->activeInHierarchy() || object->destroyQueued()) return;
  visited_.push_back(object);
  CanvasGroup::State state = CanvasGroup::Combine(object, above);
  if (state.blocksRaycasts) {
    for (const auto& c : object->components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget)
        targets_.push_back(g);
  }
  for (Transform* child : object->transform().children()) Visit(child->gameObject(), state);
}

void EventSystem::CollectTargets() {
  targets_.clear();
  visited_.clear();
  Canvas::RootCanvases(canvases_);
  for (Canvas* c : canvases_) {
    Transform* parent = c->transform()->parent();
    Visit(c->gameObject(), CanvasGroup::StateOf(parent ? parent->gameObject() : nullptr));
  }
}

Graphic* EventSystem::Hit(glm::vec2 screenPoint) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    Graphic* g = *it;
    // A handler earlier in this frame may have switched it off.
    if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
    RectTransform* rt = g->rectTransform();
    if (rt && rt->ContainsScreenPoint(screenPoint)) return g;
  }
  return nullptr;
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) {
  CollectTargets();
  // Rebuilt without checking the presses: mark the list so the next press or release does.
  targetsReady_ = false;
  return Hit(screenPoint);
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  const InputState& in = engine_->input();
  if (pointerId == kMousePointerId)
    return in.mousePresent() && Raycast(in.mousePosition()) != nullptr;
  for (const Touch& t : in.touches())
    if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
  return false;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
  bool mouse = pointerId == kMousePointerId;
  for (const Pointer& p : pointers_)
    if (p.active && p.mouse == mouse && p.id == pointerId) return p.pressed;
  return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id, bool mouse) {
  for (Pointer& p : pointers_)
    if (p.mouse == mouse && p.id == id) return p;
  Pointer p;
  p.id = id;
  p.mouse = mouse;
  pointers_.push_back(p);
  return pointers_.back();
}

void EventSystem::Press(Pointer& p, glm::vec2 position) {
  EnsureTargets();
  p.active = true;
  p.seen = true;
  p.position = p.pressPosition = position;
  p.pressed = nullptr;
  Graphic* hit = Hit(position);
  if (!hit) return;
  GameObject* target = HandlerObject<IPointerDownHandler>(hit->gameObject());
  if (!target) target = HandlerObject<IPointerClickHandler>(hit->gameObject());
  if (!target || !CanvasGroup::GroupsAllowInteraction(target)) return;
  p.pressed = target;

  PointerEventData data;
  data.pointerId = p.id;
  data.position = data.pressPosition = position;
  data.pointerPress = target;
  data.pointerCurrentRaycast = hit->gameObject();
  SendTo<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Release(Pointer& p, glm::vec2 position, bool canceled) {
  EnsureTargets();
  p.active = false;
  p.position = position;
  GameObject* pressed = p.pressed;
  p.pressed = nullptr;
  if (!pressed) return;

  Graphic* hit = canceled ? nullptr : Hit(position);
  PointerEventData data;
  data.pointerId = p.id;
  data.position = position;
  data.pressPosition = p.pressPosition;
  data.pointerPress = pressed;
  data.pointerCurrentRaycast = hit ? hit->gameObject() : nullptr;
  data.canceled = canceled;
  SendTo<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });

  // The up handlers may have switched things off; look again rather than trust the hit.
  if (canceled || !hit || !hit->isActiveAndEnabled()) return;
  if (HandlerObject<IPointerClickHandler>(hit->gameObject()) != pressed) return;
  if (!CanvasGroup::GroupsAllowInteraction(pressed)) return;
  SendTo<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void EventSystem::ProcessMouse() {
  const InputState& in = engine_->input();
  glm::vec2 at = in.mousePosition();
  bool down = in.GetMouseButtonDown(0);
  bool up = in.GetMouseButtonUp(0);
  if (!down && !up) {
    for (Pointer& p : pointers_)
      if (p.mouse && p.active) p.position = at;
    return;
  }
  Pointer& p = PointerFor(kMousePointerId, true);
  // Up before down: a release and a new press in one frame leave the button held.
  if (up && p.active) Release(p, at, false);
  if (down) {
    Press(p, at);
    // Pressed and released within the frame: a whole click.
    if (!in.GetMouseButton(0)) Release(p, at, false);
  }
}

void EventSystem::ProcessTouches() {
  const InputState& in = engine_->input();
  for (Pointer& p : pointers_)
    if (!p.mouse) p.seen = false;
  for (size_t i = 0; i < in.touches().size(); ++i) {
    const Touch t = in.touches()[i];
    Pointer& p = PointerFor(t.fingerId, false);
    switch (t.phase) {
      case TouchPhase::Began:
        // The end of an earlier touch with this finger went missing: it never clicks.
        if (p.active) Release(p, p.position, true);
        Press(p, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A finger already down when this system started is not ours to route.
        p.position = t.position;
        p.seen = true;
        break;
      case TouchPhase::Ended:
        // Began and ended within one frame: the press is still owed.
        if (!p.active) Press(p, t.position);
        Release(p, t.position, false);
        p.seen = true;
        break;
      case TouchPhase::Canceled:
        if (p.active) Release(p, t.position, true);
        p.seen = true;
        break;
    }
  }
  // A finger that vanished without an end is a cancel.
  for (Pointer& p : pointers_)
    if (!p.mouse && p.active && !p.seen) Release(p, p.position, true);
}

void EventSystem::EnsureTargets() {
  if (targetsReady_) return;
  targetsReady_ = true;
  Canvas::UpdateAllLayouts();
  CollectTargets();
  // A pressed object that left the UI since the press (destroyed, deactivated, moved out of
  // every canvas) gets nothing more; only its address is compared, never followed.
  for (Pointer& p : pointers_)
    if (p.pressed && std::find(visited_.begin(), visited_.end(), p.pressed) == visited_.end())
      p.pressed = nullptr;
}

void EventSystem::PreUpdate() {
  const InputState& in = engine_->input();
  bool mouseEdge = in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0);
  if (!mouseEdge && in.touchCount() == 0 && pointers_.empty()) return;
  // Targets are gathered on the first press or release of the frame: fingers that only move
  // or rest cost nothing.
  targetsReady_ = false;
  ProcessMouse();
  ProcessTouches();
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const Pointer& p) { return !p.active; }),
                  pointers_.end());
}

}  // namespace engine
