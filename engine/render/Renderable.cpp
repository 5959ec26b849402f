/*
 * Keeps a renderable in a render system's list only while it is enabled and alive.
 */
#include "engine/render/Renderable.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderable::~Renderable() {
  // Without this the system's list would keep a dangling pointer.
  if (system_) system_->Unregister(this);
}

void Renderable::Fields(FieldVisitor& v) {
  v("sortingLayer", sortingLayer);
  v("sortingOrder", sortingOrder);
}

void Renderable::OnEnable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Register(this);
}

void Renderable::OnDisable() {
  // Leaves the system actually joined, since Current() may have changed.
  if (system_) system_->Unregister(this);
}

SortKey Renderable::WorldSortKey() const {
  return {sortingLayer, sortingOrder, transform()->position().z};
}

}  // namespace engine
