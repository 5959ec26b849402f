#pragma once

#include <string>

namespace engine {

// A designer field naming an asset (a sprite, a font, a particle recipe...) by its name. The
// JSON reader resolves it when it reads the name, so an unknown name is a load error naming
// the file and JSON path; an empty name means none.
class AssetRefBase {
 public:
  virtual ~AssetRefBase() = default;
  const std::string& name() const { return name_; }
  // Looks the name up; false when no such asset exists. An empty name resolves to none.
  virtual bool Resolve() = 0;
  // What kind of asset, for messages ("sprite", "font", ...).
  virtual const char* kind() const = 0;
  void SetName(std::string name) { name_ = std::move(name); }

 protected:
  std::string name_;
};

// AssetRef<T> needs `static const T* AssetLookup<T>::Find(const std::string&)` and
// `static constexpr const char* AssetLookup<T>::kKind`.
template <class T>
struct AssetLookup;

template <class T>
class AssetRef : public AssetRefBase {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string name) { SetName(std::move(name)); }
  // Named and found (or resolved from code with Set).
  const T* get() const { return asset_; }
  const T* operator->() const { return asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  void Set(const T* asset, std::string name) {
    asset_ = asset;
    name_ = std::move(name);
  }
  bool Resolve() override {
    asset_ = name_.empty() ? nullptr : AssetLookup<T>::Find(name_);
    return name_.empty() || asset_ != nullptr;
  }
  const char* kind() const override { return AssetLookup<T>::kKind; }

 private:
  const T* asset_ = nullptr;
};

}  // namespace engine
