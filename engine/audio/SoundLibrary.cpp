/*
 * Keeps every sound clip of the run and makes missing ones from recipe files, on demand, all at
 * once or on one worker thread. Clips added in code are looked up first and stay with the main
 * thread; recipe clips are kept by path behind a mutex shared with the worker. The queued map
 * tells Find which clips are still on their way, and a condition variable wakes it as each is
 * published. Synthesis runs outside the lock, so neither thread holds up the other for a whole
 * clip.
 */
#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/audio/Synthesiser.h"
#include "engine/data/DataPaths.h"

namespace engine {
namespace {

// Clips sit behind unique_ptr, so growing the vector or the map never moves one that a source
// points to.
struct Store {
  std::vector<std::unique_ptr<AudioClip>> added;  // every clip ever added, alive to the end
  std::map<std::string, const AudioClip*> byName;

  // Shared with the worker, behind the mutex.
  std::mutex mutex;
  std::condition_variable made;
  std::map<std::string, std::unique_ptr<AudioClip>> byPath;  // made from recipes
  std::map<std::string, std::string> queued;                 // path -> name, for the worker
  std::exception_ptr failure;                                // the worker's first error
  bool stop = false;
  std::thread worker;

  // A std::thread destroyed while joinable ends the program, so the worker is joined before any
  // member goes.
  ~Store() { Join(); }
  void Join() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    // The lock is released before joining because the worker needs it to publish its clip; holding
    // it here would deadlock.
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> lock(mutex);
    // Cleared again so that a worker started later does not quit at once.
    stop = false;
    queued.clear();
  }
};

Store& store() {
  static Store s;
  return s;
}

std::string RecipePath(const std::string& name) {
  return DataPaths::Data("audio/" + name + ".json");
}

// The worker: every queued recipe in name order, each published as soon as it is made.
void Work(std::vector<std::pair<std::string, std::string>> jobs) {
  Store& s = store();
  for (const auto& [path, name] : jobs) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.stop || s.failure) break;
    }
    std::unique_ptr<AudioClip> clip;
    std::exception_ptr failure;
    try {
      // An exception leaving a thread's function would end the program, so it is caught and stored
      // for the main thread to rethrow.
      clip = std::make_unique<AudioClip>(Synthesiser::FromFile(path, name));
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    if (clip) s.byPath.emplace(path, std::move(clip));
    if (failure && !s.failure) s.failure = failure;
    // Unqueued under the same lock that stored the clip, so a waiting Find wakes to either the
    // clip or the failure.
    s.queued.erase(path);
    s.made.notify_all();
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  // After an early stop, the recipes left over must leave the queue, or a Find waiting for one
  // would never wake.
  s.queued.clear();
  s.made.notify_all();
}

}  // namespace

const AudioClip* SoundLibrary::Find(const std::string& name) {
  Store& s = store();
  auto added = s.byName.find(name);
  if (added != s.byName.end()) return added->second;
  const std::string path = RecipePath(name);
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    // A clip the worker still has to make is waited for, so every run hears the same clip
    // wherever the worker happens to be.
    s.made.wait(lock, [&] { return s.queued.count(path) == 0 || s.failure; });
    if (s.failure) std::rethrow_exception(s.failure);
    auto made = s.byPath.find(path);
    if (made != s.byPath.end()) return made->second.get();
  }
  std::error_code ec;
  // The error_code form turns a file system error into "no such clip" instead of an exception.
  if (name.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  auto clip = std::make_unique<AudioClip>(Synthesiser::FromFile(path, name));
  std::lock_guard<std::mutex> lock(s.mutex);
  // emplace keeps a clip already stored under this path, so pointers handed out earlier stay
  // valid.
  return s.byPath.emplace(path, std::move(clip)).first->second.get();
}

const AudioClip& SoundLibrary::Add(AudioClip clip) {
  Store& s = store();
  s.added.push_back(std::make_unique<AudioClip>(std::move(clip)));
  const AudioClip& kept = *s.added.back();
  s.byName[kept.name()] = &kept;
  return kept;
}

size_t SoundLibrary::LoadAll() {
  // Waits for a running worker first, so no recipe is made twice, and lets its error out here.
  FinishInBackground();
  const std::vector<std::string> names = RecipeNames();
  Store& s = store();
  for (const std::string& name : names) {
    const std::string path = RecipePath(name);
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.byPath.count(path) != 0) continue;
    }
    auto clip = std::make_unique<AudioClip>(Synthesiser::FromFile(path, name));
    std::lock_guard<std::mutex> lock(s.mutex);
    s.byPath.emplace(path, std::move(clip));
  }
  return names.size();
}

size_t SoundLibrary::LoadAllInBackground() {
  // The previous worker must be joined before s.worker is assigned below; assigning over a
  // joinable thread ends the program.
  FinishInBackground();
  const std::vector<std::string> names = RecipeNames();
  Store& s = store();
  std::vector<std::pair<std::string, std::string>> jobs;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const std::string& name : names) {
      const std::string path = RecipePath(name);
      if (s.byPath.count(path) != 0) continue;
      jobs.emplace_back(path, name);
      // Queued before the thread starts, so a Find right after this call already knows to wait.
      s.queued.emplace(path, name);
    }
  }
  if (!jobs.empty()) s.worker = std::thread(Work, std::move(jobs));
  return names.size();
}

void SoundLibrary::FinishInBackground() {
  Store& s = store();
  if (!s.worker.joinable()) return;
  s.worker.join();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.failure) {
    std::exception_ptr failure = s.failure;
    // Cleared before the rethrow, so later calls to Find are not failed by the same error.
    s.failure = nullptr;
    std::rethrow_exception(failure);
  }
}

void SoundLibrary::StopInBackground() { store().Join(); }

std::vector<std::string> SoundLibrary::RecipeNames() {
  namespace fs = std::filesystem;
  const fs::path root = DataPaths::Data("audio");
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return names;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // A file ui/click.json below the root becomes "ui/click", with forward slashes on every
    // platform.
    fs::path relative = fs::relative(it->path(), root, ec);
    relative.replace_extension();
    names.push_back(relative.generic_string());
  }
  // Directory order is unspecified; sorting gives each run the same order of work.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
