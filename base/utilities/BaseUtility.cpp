/*
 * Formats times, swaps colour channels, measures what a camera sees, fits a layout into the safe
 * area, and starts or hastens the transitions of whole object trees. The camera edges all build on
 * one size and one position, both zero without a camera. The three bulk calls first gather their
 * active objects through ActiveUnder, then walk that fixed list and return the longest time
 * reported, which a caller can wait out before going on.
 */
#include "base/utilities/BaseUtility.h"

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <vector>

#include "base/effects/BaseTransitionCore.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace base {
namespace {
// parent and the active objects below it, or every active object of the loaded scene, in
// hierarchy order. Collected before anything starts: a leave that ends at once switches off
// what lies below it.
void CollectActive(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
  // An inactive object ends the walk of its branch, as nothing below it can be active in the
  // hierarchy.
  if (!object->activeInHierarchy()) return;
  out.push_back(object);
  for (engine::Transform* child : object->transform().children())
    CollectActive(child->gameObject(), out);
}

std::vector<engine::GameObject*> ActiveUnder(engine::GameObject* parent) {
  std::vector<engine::GameObject*> out;
  if (parent) {
    CollectActive(parent, out);
  } else {
    const std::vector<engine::GameObject*> roots =
        engine::Engine::Current().scenes().activeScene().roots();
    for (engine::GameObject* root : roots) CollectActive(root, out);
  }
  return out;
}

// The width is a minimum: 7 at width 2 becomes 07, while 123 days stay 123.
void AppendPadded(std::string& out, long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  out += buf;
}
}  // namespace

// Works on the absolute value and takes off days, then hours, then minutes; what remains is
// floored. 3725.5 gives 0 days, 1 hour, a rest of 125.5, 2 minutes and 5 seconds: 01:02:05, or
// 01:02:05.500 with milliseconds. The sign comes from time itself, so -0.5 reads -00.
std::string BaseUtility::SecondsToTimeString(float time, bool showZeroDays, bool showZeroHours,
                                             bool showZeroMinutes, bool showMilliSeconds) {
  const float a = std::fabs(time);
  const float days = std::floor(a / 86400.0f);
  const float hours = std::floor((a - days * 86400.0f) / 3600.0f);
  const float rest = a - days * 86400.0f - hours * 3600.0f;
  const float minutes = std::floor(rest / 60.0f);
  const float seconds = std::floor(rest - minutes * 60.0f);
  const float millis = std::floor((a - std::floor(a)) * 1000.0f);

  std::string out = time < 0 ? "-" : "";
  const bool anyDays = days > 0 || showZeroDays;
  // A shown part brings the smaller ones with it even at zero, so a field can be told by its
  // position: 86400 seconds give 01:00:00:00.
  const bool anyHours = anyDays || hours > 0 || showZeroHours;
  if (anyDays) {
    AppendPadded(out, static_cast<long long>(days), 2);
    out += ':';
  }
  if (anyHours) {
    AppendPadded(out, static_cast<long long>(hours), 2);
    out += ':';
  }
  if (anyHours || minutes > 0 || showZeroMinutes) {
    AppendPadded(out, static_cast<long long>(minutes), 2);
    out += ':';
  }
  AppendPadded(out, static_cast<long long>(seconds), 2);
  if (showMilliSeconds) {
    out += '.';
    AppendPadded(out, static_cast<long long>(millis), 3);
  }
  return out;
}

glm::vec4 BaseUtility::ColorSwapRGB(glm::vec4 c, float r, float g, float b) {
  return {r, g, b, c.a};
}
glm::vec4 BaseUtility::ColorSwapR(glm::vec4 c, float r) { return {r, c.g, c.b, c.a}; }
glm::vec4 BaseUtility::ColorSwapG(glm::vec4 c, float g) { return {c.r, g, c.b, c.a}; }
glm::vec4 BaseUtility::ColorSwapB(glm::vec4 c, float b) { return {c.r, c.g, b, c.a}; }
glm::vec4 BaseUtility::ColorSwapA(glm::vec4 c, float a) { return {c.r, c.g, c.b, a}; }

void BaseUtility::SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

void BaseUtility::SetActive(engine::Component* component, bool active) {
  if (component && component->gameObject()) SetActive(component->gameObject(), active);
}

glm::vec2 BaseUtility::GetCameraWorldSize(const engine::Camera* camera) {
  // orthographicSize is half the visible height: 5 at an aspect of 0.5 sees 5 by 10 units.
  if (!camera || !camera->orthographic) return glm::vec2(0.0f);
  return {camera->orthographicSize * camera->aspect() * 2.0f, camera->orthographicSize * 2.0f};
}

glm::vec2 BaseUtility::GetCameraWorldHalfSize(const engine::Camera* camera) {
  return GetCameraWorldSize(camera) * 0.5f;
}

namespace {
glm::vec2 CameraXY(const engine::Camera* camera) {
  return camera ? glm::vec2(camera->transform()->position()) : glm::vec2(0.0f);
}
}  // namespace

float BaseUtility::GetCameraWorldLeft(const engine::Camera* c) {
  // The camera stands in the middle of its view, so at x = 3 with a width of 5 the left edge is
  // 0.5 and the right edge 5.5.
  return CameraXY(c).x - GetCameraWorldHalfSize(c).x;
}
float BaseUtility::GetCameraWorldRight(const engine::Camera* c) {
  return CameraXY(c).x + GetCameraWorldHalfSize(c).x;
}
float BaseUtility::GetCameraWorldBottom(const engine::Camera* c) {
  return CameraXY(c).y - GetCameraWorldHalfSize(c).y;
}
float BaseUtility::GetCameraWorldTop(const engine::Camera* c) {
  return CameraXY(c).y + GetCameraWorldHalfSize(c).y;
}

engine::Rect BaseUtility::GetAdjustedSafeArea() { return engine::Screen::safeArea(); }

void BaseUtility::ResizeSafeAreaWrapper(engine::GameObject* canvas,
                                        engine::RectTransform* wrapperRect, float scale) {
  ResizeSafeAreaWrapper(canvas, wrapperRect, scale, GetAdjustedSafeArea());
}

void BaseUtility::ResizeSafeAreaWrapper(engine::GameObject* canvas,
                                        engine::RectTransform* wrapperRect, float scale,
                                        const engine::Rect& safe) {
  if (!canvas || !wrapperRect) return;
  // A canvas takes its scale from the screen only when it is laid out, which happens once a
  // frame; read before that (at start-up, or after a resize) it still holds the old screen's.
  if (auto* canvasRect = canvas->GetComponent<engine::RectTransform>())
    canvasRect->ForceUpdateRectTransforms();
  const glm::vec3 canvasScale = canvas->transform().localScale();
  // Pixels are divided by the canvas scale below to become canvas units; a zero scale counts as 1
  // to keep that division finite.
  const float sx = canvasScale.x == 0.0f ? 1.0f : canvasScale.x;
  const float sy = canvasScale.y == 0.0f ? 1.0f : canvasScale.y;
  const float screenHeight = static_cast<float>(engine::Screen::height());
  // An empty screen or safe area has no sensible fit; dividing by it would fill the layout with
  // infinities.
  if (screenHeight <= 0.0f || safe.height <= 0.0f || scale <= 0.0f) return;
  // A safe height of 1800 on a 2000 pixel screen at scale 1 gives s = 0.9. With a canvas scale of
  // 2 the wrapper becomes 1800 / 2 / 0.9 = 1000 units high, the full screen height in canvas
  // units, and its local scale of 0.9 brings that back to 900 units, or 1800 pixels.
  const float s = safe.height / screenHeight * scale;
  wrapperRect->SetAnchoredPosition({safe.x / sx, safe.y / sy});
  wrapperRect->SetSizeDelta({safe.width / sx / s, safe.height / sy / s});
  wrapperRect->transform()->SetLocalScale({s, s, 1.0f});
}

float BaseUtility::ShowAllWithTransition(engine::GameObject* parent) {
  float longest = 0.0f;
  for (engine::GameObject* g : ActiveUnder(parent))
    longest = std::max(longest, BaseExtensionsUtilities::TransitionIn(g, false, true));
  return longest;
}

float BaseUtility::RemoveAllWithTransition(engine::GameObject* parent, bool destroy) {
  float longest = 0.0f;
  for (engine::GameObject* g : ActiveUnder(parent))
    longest = std::max(longest, BaseExtensionsUtilities::RemoveWithTransition(g, true, destroy));
  return longest;
}

float BaseUtility::RemoveAllNow(engine::GameObject* parent, bool destroy) {
  float longest = 0.0f;
  for (engine::GameObject* g : ActiveUnder(parent)) {
    BaseTransitionCore* t = BaseExtensionsUtilities::GetTransition(g);
    if (!t) {
      if (destroy) engine::Destroy(g);
      continue;
    }
    // Set whatever destroy says, as that argument decides only for objects without a transition.
    // It has to come before LeaveNow, which may end the leave at once.
    t->transitionOutDestroy = true;
    longest = std::max(longest, t->LeaveNow());
  }
  return longest;
}

}  // namespace base
