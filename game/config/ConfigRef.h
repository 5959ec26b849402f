#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/core/TypeName.h"
#include "engine/data/AssetRef.h"
#include "game/config/ConfigLoader.h"

namespace game {

// A designer field naming a configuration asset: "configLevel": "level" reads
// data/config/level.json into a record of type T. The ref owns its record, and the record
// stays writable, because the UI fit rewrites the visible bounds of ConfigUI at run time.
// A copy of the holder (Instantiate) reads the file again; only one hub ever holds them.
// The scene's load check makes sure the hub names every record, so callers use them without
// testing; reaching through one that was never set (a hub made in code without it) throws,
// naming the record, instead of reading through null.
template <class T>
class ConfigRef : public engine::AssetRefBase {
 public:
  T* operator->() const { return &operator*(); }
  T& operator*() const {
    if (!record_)
      throw std::logic_error("no " + base::TypeName(typeid(T)) + " record: the hub names none");
    return *record_;
  }
  bool empty() const { return record_ == nullptr; }

  // A record made in code (tests, tools).
  void Set(std::shared_ptr<T> record, std::string name) {
    record_ = std::move(record);
    name_ = std::move(name);
  }

  // Reads the named file; false when there is no such file. A file that exists but is wrong
  // throws its DataError, so the message names the config file and the field.
  bool Resolve() override {
    if (name_.empty()) {
      record_.reset();
      return true;
    }
    std::string path = ConfigLoader::PathOf(name_);
    if (path.empty() || !std::filesystem::exists(path)) return false;
    auto record = std::make_shared<T>();
    ConfigLoader::Load(path, *record);
    record_ = std::move(record);
    return true;
  }
  const char* kind() const override { return "config"; }

 private:
  std::shared_ptr<T> record_;
};

}  // namespace game
