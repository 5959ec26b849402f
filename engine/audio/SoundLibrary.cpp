#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/audio/Synthesiser.h"
#include "engine/data/DataPaths.h"

namespace engine {
namespace {

struct Store {
  std::vector<std::unique_ptr<AudioClip>> added;  // every clip ever added, alive to the end
  std::map<std::string, const AudioClip*> byName;
  std::map<std::string, std::unique_ptr<AudioClip>> byPath;  // made from recipes
};

Store& store() {
  static Store s;
  return s;
}

std::string RecipePath(const std::string& name) {
  return DataPaths::Data("audio/" + name + ".json");
}

}  // namespace

const AudioClip* SoundLibrary::Find(const std::string& name) {
  Store& s = store();
  auto added = s.byName.find(name);
  if (added != s.byName.end()) return added->second;
  const std::string path = RecipePath(name);
  auto made = s.byPath.find(path);
  if (made != s.byPath.end()) return made->second.get();
  std::error_code ec;
  if (name.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  auto clip = std::make_unique<AudioClip>(Synthesiser::FromFile(path, name));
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
  const std::vector<std::string> names = RecipeNames();
  Store& s = store();
  for (const std::string& name : names) {
    const std::string path = RecipePath(name);
    if (s.byPath.count(path) == 0)
      s.byPath.emplace(path, std::make_unique<AudioClip>(Synthesiser::FromFile(path, name)));
  }
  return names.size();
}

std::vector<std::string> SoundLibrary::RecipeNames() {
  namespace fs = std::filesystem;
  const fs::path root = DataPaths::Data("audio");
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return names;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    fs::path relative = fs::relative(it->path(), root, ec);
    relative.replace_extension();
    names.push_back(relative.generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
