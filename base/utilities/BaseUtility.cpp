#include "base/utilities/BaseUtility.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Component.h"

namespace base {
namespace {
void AppendPadded(std::string& out, long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  out += buf;
}
}  // namespace

std::string BaseUtility::SecondsToTimeString(float time, bool showZeroDays, bool showZeroHours, bool showZeroMinutes,
                                             bool showMilliSeconds) {
  const float a = std::fabs(time);
  const float days = std::floor(a / 86400.0f);
  const float hours = std::floor((a - days * 86400.0f) / 3600.0f);
  const float rest = a - days * 86400.0f - hours * 3600.0f;
  const float minutes = std::floor(rest / 60.0f);
  const float seconds = std::floor(rest - minutes * 60.0f);
  const float millis = std::floor((a - std::floor(a)) * 1000.0f);

  std::string out = time < 0 ? "-" : "";
  const bool anyDays = days > 0 || showZeroDays;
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

glm::vec4 BaseUtility::ColorSwapRGB(glm::vec4 c, float r, float g, float b) { return {r, g, b, c.a}; }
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

}  // namespace base
