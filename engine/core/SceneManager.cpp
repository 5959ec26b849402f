/*
 * Holds one active scene and one persistent scene that outlives scene changes. LoadScene and
 * LoadSceneAsync only record a request, and a newer one replaces one still pending. ProcessPending
 * builds the requested scene unloaded, runs the load checks on it, and activates or merges it once
 * the operation allows.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
  // A file path remembered for this name would no longer describe the new builder.
  paths_.erase(name);
}

bool SceneManager::HasScene(const std::string& name) const { return builders_.count(name) > 0; }

std::string SceneManager::UseSceneArgument(const std::string& nameOrPath) {
  auto endsWithJson = [](const std::string& s) {
    return s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0;
  };
  if (nameOrPath.find('/') == std::string::npos && !endsWithJson(nameOrPath)) return nameOrPath;
  size_t slash = nameOrPath.rfind('/');
  // A path such as "levels/Cave.json" registers the scene name "Cave".
  std::string name = nameOrPath.substr(slash == std::string::npos ? 0 : slash + 1);
  if (endsWithJson(name)) name.resize(name.size() - 5);
  RegisterScene(name, [this, nameOrPath](Scene& s) { files().Load(nameOrPath, s); });
  // Must follow RegisterScene, which erases the path stored for the name.
  paths_[name] = nameOrPath;
  return name;
}

SceneFiles& SceneManager::files() const {
  if (!files_) throw std::logic_error("no scene files to load scenes from");
  return *files_;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
  // Built unloaded, so its objects get no lifecycle calls before the scene is activated or merged.
  auto scene = std::make_unique<Scene>(name, false);
  auto it = builders_.find(name);
  auto path = paths_.find(name);
  std::string source = path != paths_.end() ? path->second : name;
  if (it != builders_.end()) {
    it->second(*scene);
  } else {
    source = files().PathOf(name);
    files().Load(source, *scene);
  }
  // The first check to return a non-empty text rejects the scene by throwing. The active scene has
  // not been touched at this point, so it stays in place.
  for (const SceneCheck& check : checks_)
    if (std::string problem = check(*scene); !problem.empty()) {
      if (files_) files_->Refuse(source, problem);
      throw std::runtime_error(source + ": " + problem);
    }
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // The old scene goes first, so its objects' OnDisable/OnDestroy run before the new scene wakes.
  active_->Clear();
  active_ = std::move(scene);
  active_->Activate();
}

void SceneManager::AddLoadCheck(SceneCheck check) { checks_.push_back(std::move(check)); }

void SceneManager::LoadScene(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  pending_ = std::make_unique<Pending>(Pending{name, op, nullptr, false});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             bool additive) {
  auto op = std::make_shared<AsyncOperation>();
  pending_ = std::make_unique<Pending>(Pending{name, op, nullptr, additive});
  return op;
}

void SceneManager::Merge(std::unique_ptr<Scene> scene) {
  // Copied because RemoveRoot shrinks the scene's own list during the loop.
  std::vector<GameObject*> roots = scene->roots();
  for (GameObject* g : roots) {
    scene->RemoveRoot(g);
    g->SetSceneRecursive(active_.get());
    active_->AddRoot(g);
  }
  // Refreshes only after all roots have moved, so objects that wake can already find each other in
  // the active scene.
  for (GameObject* g : roots) g->RefreshActive();
}

void SceneManager::LoadSceneImmediate(const std::string& name) {
  pending_.reset();
  Activate(Build(name));
}

void SceneManager::ProcessPending() {
  if (!pending_) return;
  if (!pending_->built) {
    pending_->built = Build(pending_->name);
    // Progress rests at 0.9 while allowSceneActivation is false, and later calls reuse the built
    // scene instead of building it again.
    pending_->op->progress = 0.9f;
  }
  if (!pending_->op->allowSceneActivation) return;
  // Taken out of pending_ first, so a LoadScene call from a waking object records a fresh request
  // without destroying the one being finished here.
  std::unique_ptr<Pending> p = std::move(pending_);
  if (p->additive)
    Merge(std::move(p->built));
  else
    Activate(std::move(p->built));
  p->op->progress = 1.0f;
  p->op->isDone = true;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  // Only whole hierarchies move: a child goes with its root.
  Transform* root = object->transform().root();
  if (root->gameObject()->scene() == persistent_.get()) return;
  root->SetParent(nullptr);
  GameObject* g = root->gameObject();
  if (Scene* s = g->scene()) s->RemoveRoot(g);
  g->SetSceneRecursive(persistent_.get());
  persistent_->AddRoot(g);
}

void SceneManager::UnloadAll() {
  // Drops the request along with any scene already built for it, so nothing is activated
  // afterwards.
  pending_.reset();
  if (active_) active_->Clear();
  if (persistent_) persistent_->Clear();
}

}  // namespace engine
