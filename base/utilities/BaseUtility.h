#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace base {

// General helpers with no state.
class BaseUtility {
 public:
  // "[-][DD:][HH:][MM:]SS[.mmm]"; zero leading parts are left out unless asked for.
  static std::string SecondsToTimeString(float time, bool showZeroDays = false,
                                         bool showZeroHours = false, bool showZeroMinutes = false,
                                         bool showMilliSeconds = false);

  static glm::vec4 ColorSwapRGB(glm::vec4 colour, float r, float g, float b);
  static glm::vec4 ColorSwapR(glm::vec4 colour, float r);
  static glm::vec4 ColorSwapG(glm::vec4 colour, float g);
  static glm::vec4 ColorSwapB(glm::vec4 colour, float b);
  static glm::vec4 ColorSwapA(glm::vec4 colour, float a);

  // Sets the object's own flag only when the object exists and the flag differs.
  static void SetActive(engine::GameObject* object, bool active);
  static void SetActive(engine::Component* component, bool active);

  // What an orthographic camera sees in world units: (size x aspect x 2, size x 2). A
  // perspective camera (or none) has no extent: (0, 0), so its edges are its own position.
  static glm::vec2 GetCameraWorldSize(const engine::Camera* camera);
  static glm::vec2 GetCameraWorldHalfSize(const engine::Camera* camera);
  static float GetCameraWorldLeft(const engine::Camera* camera);
  static float GetCameraWorldRight(const engine::Camera* camera);
  static float GetCameraWorldBottom(const engine::Camera* camera);
  static float GetCameraWorldTop(const engine::Camera* camera);

  // The platform's safe rectangle in screen pixels (x, y, width, height from the bottom left).
  static engine::Rect GetAdjustedSafeArea();
  // Fits wrapperRect (anchored and pivoted at the bottom left of the canvas) over the safe
  // rectangle. Its content is scaled uniformly by safe height / screen height x scale and its
  // size in its own units grows to match, so a layout made for the full height fits the safe
  // height undistorted. Nothing happens without a canvas or wrapper, or on an empty screen.
  // The canvas is laid out first, so its scale is the current screen's even before the first
  // frame has drawn.
  static void ResizeSafeAreaWrapper(engine::GameObject* canvas, engine::RectTransform* wrapperRect,
                                    float scale);
  // The same over any rectangle of the screen in pixels (a safe area narrowed further).
  static void ResizeSafeAreaWrapper(engine::GameObject* canvas, engine::RectTransform* wrapperRect,
                                    float scale, const engine::Rect& area);

  // Starts the enter of parent and every active object below it (of every active object of the
  // loaded scene without a parent) and returns the longest time one takes, 0 for none.
  static float ShowAllWithTransition(engine::GameObject* parent);
  // Likewise starts their leaves, each destroying its object at the end; objects without a
  // transition are destroyed when destroy is set. Returns the longest time.
  static float RemoveAllWithTransition(engine::GameObject* parent, bool destroy);
  // The same in a hurry: every leave starts or goes on without its wait, and what has not
  // begun to show is switched off (BaseTransitionCore::LeaveNow). Returns the longest time left.
  static float RemoveAllNow(engine::GameObject* parent, bool destroy);
};

}  // namespace base
