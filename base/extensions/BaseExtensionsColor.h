#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace base {

// Colour shorthands on a scene object. Each family works on the first matching part among the
// object and its children (switched-off ones included, so a panel can be tinted before it
// shows); without one the getters give (0, 0, 0, 0) and the setters do nothing. Every setter's
// `add` adds the given channels to the current ones instead of replacing them.
class BaseExtensionsColor {
 public:
  using GameObject = engine::GameObject;

  // The sprite renderer's colour.
  static glm::vec4 GetSpriteColor(const GameObject* object);
  static void SetSpriteColor(GameObject* object, glm::vec4 colour);
  static void SetSpriteColorRGB(GameObject* object, float r, float g, float b, bool add = false);
  static void SetSpriteColorAlpha(GameObject* object, float a, bool add = false);

  // The mesh renderer's material colour.
  static glm::vec4 GetMeshColor(const GameObject* object);
  static void SetMeshColor(GameObject* object, glm::vec4 colour);
  static void SetMeshColorRGB(GameObject* object, float r, float g, float b, bool add = false);
  static void SetMeshColorAlpha(GameObject* object, float a, bool add = false);

  // A sprite renderer when there is one, else the UI image.
  static glm::vec4 GetUIColor(const GameObject* object);
  static void SetUIColor(GameObject* object, glm::vec4 colour);
  static void SetUIColorRGB(GameObject* object, float r, float g, float b, bool add = false);
  static void SetColorUIAlpha(GameObject* object, float a, bool add = false);
};

}  // namespace base
