#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Progress of a background scene load. The scene is built (inactive) first, then progress
// stays at 0.9 until activation is allowed; activation replaces the active scene at the end of
// a frame and sets isDone.
struct AsyncOperation {
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
};

// Builds the objects of a named scene into an unloaded scene.
using SceneBuilder = std::function<void(Scene&)>;
// Looks a built scene over before it wakes: what is wrong with it, or empty when nothing is.
using SceneCheck = std::function<std::string(const Scene&)>;

// Where scenes come from that no builder is registered for, and how a broken or refused one is
// reported. The data layer puts its scene files here (data/scenes/NAME.json, with errors naming
// the file); without it only registered scenes load.
class SceneFiles {
 public:
  virtual ~SceneFiles() = default;
  // The file of the scene NAME; throws for a name that cannot be one.
  virtual std::string PathOf(const std::string& name) = 0;
  // Builds the objects of the scene file at path into scene; throws naming the file.
  virtual void Load(const std::string& path, Scene& scene) = 0;
  // Stops the load of the scene from source (a file, or a registered scene's name) that a
  // load check refused.
  [[noreturn]] virtual void Refuse(const std::string& source, const std::string& problem) = 0;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  Scene& activeScene() { return *active_; }
  // Objects handed to DontDestroyOnLoad live here and survive every switch.
  Scene& persistentScene() { return *persistent_; }

  // The scene files; null takes them away. Not owned: the owner takes them away before it dies.
  void SetFiles(SceneFiles* files) { files_ = files; }

  // A scene built by code; otherwise a name means the scene file PathOf(name).
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // What the programs' --scene takes: a path to a scene file (it contains '/' or ends in
  // ".json") is registered under its file name, anything else names data/scenes/NAME.json.
  // Returns the scene name to load.
  std::string UseSceneArgument(const std::string& nameOrPath);

  // Every scene built from now on must pass the check before it wakes; one that does not stops
  // the load with the scene files' error naming its file and the problem, and the old scene
  // stays.
  void AddLoadCheck(SceneCheck check);

  // Replaces the active scene at the end of the current frame.
  void LoadScene(const std::string& name);
  // Builds the scene at the end of the frame and activates it once allowed. An additive load
  // adds its objects to the active scene instead of replacing it.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive = false);
  // Builds and activates a scene right now (start-up, tests).
  void LoadSceneImmediate(const std::string& name);

  void DontDestroyOnLoad(GameObject* object);

  // Called by the frame loop at the end of every frame.
  void ProcessPending();
  // Destroys every scene's objects (engine shutdown).
  void UnloadAll();

 private:
  std::unique_ptr<Scene> Build(const std::string& name);
  SceneFiles& files() const;
  void Activate(std::unique_ptr<Scene> scene);

  std::map<std::string, SceneBuilder> builders_;
  std::vector<SceneCheck> checks_;
  SceneFiles* files_ = nullptr;
  // The files of scenes named by path, for errors.
  std::map<std::string, std::string> paths_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> built;
    bool additive = false;
  };
  void Merge(std::unique_ptr<Scene> scene);
  std::unique_ptr<Pending> pending_;
};

}  // namespace engine
