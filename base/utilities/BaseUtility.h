#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace base {

// General helpers with no state.
class BaseUtility {
 public:
  // "[-][DD:][HH:][MM:]SS[.mmm]"; zero leading parts are left out unless asked for.
  static std::string SecondsToTimeString(float time, bool showZeroDays = false, bool showZeroHours = false,
                                         bool showZeroMinutes = false, bool showMilliSeconds = false);

  static glm::vec4 ColorSwapRGB(glm::vec4 colour, float r, float g, float b);
  static glm::vec4 ColorSwapR(glm::vec4 colour, float r);
  static glm::vec4 ColorSwapG(glm::vec4 colour, float g);
  static glm::vec4 ColorSwapB(glm::vec4 colour, float b);
  static glm::vec4 ColorSwapA(glm::vec4 colour, float a);

  // Sets the object's own flag only when the object exists and the flag differs.
  static void SetActive(engine::GameObject* object, bool active);
  static void SetActive(engine::Component* component, bool active);
};

}  // namespace base
