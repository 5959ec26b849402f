/*
 * Owns game objects in a flat list, while a list of roots and the transforms' parent links
 * describe the hierarchy. A new object is placed in these before its active state is refreshed.
 * Destroying one refreshes it as inactive, calls OnDestroy through its subtree, detaches it and
 * only then frees the memory.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, bool loaded) : name_(std::move(name)), loaded_(loaded) {}

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent, bool active) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* g = owned.get();
  g->scene_ = this;
  g->activeSelf_ = active;
  objects_.push_back(std::move(owned));
  if (parent) {
    Transform::HierarchyChanged();
    g->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&g->transform_);
  } else {
    roots_.push_back(g);
  }
  // Comes last, so whatever the refresh triggers sees an object that already has its scene and
  // parent.
  g->RefreshActive();
  return g;
}

GameObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  // Roots may share a name, so when the rest of the path fails under one, the search goes on to
  // the next.
  for (GameObject* r : roots_) {
    if (r->name != rootName) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1)))
      return t->gameObject();
  }
  return nullptr;
}

void Scene::Activate() {
  loaded_ = true;
  // Iterates over a copy, because callbacks during the refresh may add or remove roots.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots) r->RefreshActive();
}

void Scene::Clear() {
  while (!roots_.empty()) DestroyImmediate(roots_.back());
  objects_.clear();
}

void Scene::Adopt(std::unique_ptr<GameObject> object) { objects_.push_back(std::move(object)); }

// Hands ownership to the caller, or returns null if this scene does not own the object. The list
// of roots is left untouched.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

void Scene::AddRoot(GameObject* object, int index) {
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(object);
  else
    roots_.insert(roots_.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

namespace {
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (Transform* c : g->transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

void Scene::DestroyImmediate(GameObject* object) {
  // Makes a repeated destroy, say from the object's own OnDisable, do nothing.
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  object->RefreshActive();  // delivers OnDisable through the subtree

  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* g : subtree) {
    g->destroyPending_ = true;
    // Walks by index and rereads the size, since OnDestroy may change the component list. Clearing
    // awoken_ before the call keeps OnDestroy from being delivered twice.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  }
  object->transform_.Detach();

  // Children go before their parents so no object outlives the one that holds it.
  auto keep = std::stable_partition(
      objects_.begin(), objects_.end(),
      [](const std::unique_ptr<GameObject>& o) { return !o->destroyPending_; });
  // Ownership leaves objects_ before any destructor runs. The subtree is then freed in reverse
  // order, so a chain A, B, C goes as C, B, A.
  std::unordered_set<GameObject*> doomed;
  for (auto it = keep; it != objects_.end(); ++it) doomed.insert(it->release());
  objects_.erase(keep, objects_.end());
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    if (doomed.erase(*it)) delete *it;
  for (GameObject* g : doomed) delete g;
}

}  // namespace engine
