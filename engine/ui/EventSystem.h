#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// Routes the mouse's left button and every touch finger to the UI, early in each frame. The
// code that builds the engine creates it next to the physics world:
//
//   engine::EventSystem events(engine);   // adds itself as a system, becomes Current()
//
// Raycast: a pointer hits the topmost raycast target under it, in reverse drawing order (higher
// canvases first, later siblings and children before earlier ones). Targets are enabled
// graphics with raycastTarget on active objects under a root canvas whose CanvasGroups block
// raycasts; a non-blocking group lets pointers through to what lies below.
//
// Per pointer: a press goes to the first object from the hit upwards with an enabled
// IPointerDownHandler (or, failing that, IPointerClickHandler) and, if the CanvasGroups above
// it allow interaction, that object's handlers get OnPointerDown; otherwise the press is
// swallowed. The release sends OnPointerUp to the same object, wherever the pointer is; then,
// unless the touch was cancelled, OnPointerClick if the pointer is over that object again and
// it is still interactable. So a finger that slides off and lets go outside gives an up and no
// click, and two fingers hold two buttons at once. An object that is destroyed, or inactive or
// out of every canvas when the pointer lets go, gets nothing more for that press.
//
// A tap that begins and ends within one frame still presses and clicks. Pointer positions are
// screen pixels from the bottom left, as Screen and the overlay canvases use; backends that
// also turn touches into mouse events must not, or every tap would press twice.
class EventSystem : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;

  explicit EventSystem(Engine& engine);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;
  ~EventSystem() override;

  static EventSystem* Current();

  void PreUpdate() override;

  // Whether the pointer (the mouse, or a finger touching now) is over a raycast target, so the
  // game can ignore taps meant for the UI.
  bool IsPointerOverUI(int pointerId = kMousePointerId);
  // The topmost raycast target under a screen point, or null.
  Graphic* Raycast(glm::vec2 screenPoint);
  // The object a pointer holds pressed, or null. Between frames it may name an object that was
  // destroyed since the last PreUpdate: compare it, never follow it then.
  GameObject* PressedObject(int pointerId) const;

 private:
  struct Pointer {
    int id = 0;
    bool mouse = false;
    bool active = false;  // down now
    bool seen = false;    // reported by the input this frame
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    GameObject* pressed = nullptr;
  };

  // Lays out, gathers the targets and forgets presses on objects that are gone, once a frame.
  void EnsureTargets();
  void CollectTargets();
  void Visit(GameObject* object, const CanvasGroup::State& above);
  Graphic* Hit(glm::vec2 screenPoint) const;
  Pointer& PointerFor(int id, bool mouse);
  void Press(Pointer& p, glm::vec2 position);
  void Release(Pointer& p, glm::vec2 position, bool canceled);
  void ProcessMouse();
  void ProcessTouches();

  Engine* engine_;
  EventSystem* previous_;
  std::vector<Pointer> pointers_;
  // Raycast targets in drawing order and every active object walked, rebuilt per use; kept
  // so a steady frame allocates nothing.
  std::vector<Graphic*> targets_;
  std::vector<GameObject*> visited_;
  std::vector<Canvas*> canvases_;
  bool targetsReady_ = false;
};

}  // namespace engine
