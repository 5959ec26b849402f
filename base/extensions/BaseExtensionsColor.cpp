/*
 * Finds the colour of a sprite, mesh or UI object and reads or changes it in place. Three finders
 * turn an object into a pointer to the colour field inside its component, and four small helpers
 * act on that pointer. A missing object and a missing component both become a null pointer, which
 * the helpers absorb. The lookup is repeated on every call, so no pointer outlives the call.
 */
#include "base/extensions/BaseExtensionsColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace base {
namespace {

glm::vec4* SpriteColour(const engine::GameObject* object) {
  if (!object) return nullptr;
  auto* r = object->GetComponentInChildren<engine::SpriteRenderer>(true);
  return r ? &r->color : nullptr;
}

glm::vec4* MeshColour(const engine::GameObject* object) {
  if (!object) return nullptr;
  auto* r = object->GetComponentInChildren<engine::MeshRenderer>(true);
  return r ? &r->material.color : nullptr;
}

// A sprite anywhere among the object and its children wins, even over an image on the object
// itself. SpriteColour accepts null, so the null test can wait until the image lookup.
glm::vec4* UIColour(const engine::GameObject* object) {
  if (glm::vec4* sprite = SpriteColour(object)) return sprite;
  if (!object) return nullptr;
  auto* image = object->GetComponentInChildren<engine::Image>(true);
  return image ? &image->color : nullptr;
}

glm::vec4 Get(const glm::vec4* c) { return c ? *c : glm::vec4(0.0f); }

void Set(glm::vec4* c, glm::vec4 colour) {
  if (c) *c = colour;
}

void SetRGB(glm::vec4* c, float r, float g, float b, bool add) {
  if (!c) return;
  const glm::vec3 rgb(r, g, b);
  // Building a three-component vector from the colour drops alpha, which is put back from c->a
  // below. Nothing is clamped: 0.75 red plus 0.5 is stored as 1.25.
  const glm::vec3 now(*c);
  *c = glm::vec4(add ? now + rgb : rgb, c->a);
}

// Colour channels stay as they are and the sum is not clamped, so a fade that adds steps must stop
// at its own limit.
void SetAlpha(glm::vec4* c, float a, bool add) {
  if (c) c->a = add ? c->a + a : a;
}

}  // namespace

glm::vec4 BaseExtensionsColor::GetSpriteColor(const GameObject* o) { return Get(SpriteColour(o)); }
void BaseExtensionsColor::SetSpriteColor(GameObject* o, glm::vec4 c) { Set(SpriteColour(o), c); }
void BaseExtensionsColor::SetSpriteColorRGB(GameObject* o, float r, float g, float b, bool add) {
  SetRGB(SpriteColour(o), r, g, b, add);
}
void BaseExtensionsColor::SetSpriteColorAlpha(GameObject* o, float a, bool add) {
  SetAlpha(SpriteColour(o), a, add);
}

glm::vec4 BaseExtensionsColor::GetMeshColor(const GameObject* o) { return Get(MeshColour(o)); }
void BaseExtensionsColor::SetMeshColor(GameObject* o, glm::vec4 c) { Set(MeshColour(o), c); }
void BaseExtensionsColor::SetMeshColorRGB(GameObject* o, float r, float g, float b, bool add) {
  SetRGB(MeshColour(o), r, g, b, add);
}
void BaseExtensionsColor::SetMeshColorAlpha(GameObject* o, float a, bool add) {
  SetAlpha(MeshColour(o), a, add);
}

glm::vec4 BaseExtensionsColor::GetUIColor(const GameObject* o) { return Get(UIColour(o)); }
void BaseExtensionsColor::SetUIColor(GameObject* o, glm::vec4 c) { Set(UIColour(o), c); }
void BaseExtensionsColor::SetUIColorRGB(GameObject* o, float r, float g, float b, bool add) {
  SetRGB(UIColour(o), r, g, b, add);
}
void BaseExtensionsColor::SetColorUIAlpha(GameObject* o, float a, bool add) {
  SetAlpha(UIColour(o), a, add);
}

}  // namespace base
