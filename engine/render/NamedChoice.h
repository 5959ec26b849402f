#pragma once

#include <cstddef>
#include <string>

#include "engine/data/AssetRef.h"

namespace engine {

// The names of an enumeration's values as designers write them. Specialise with
//   static constexpr const char* kKind = "simulation space (local or world)";
//   static constexpr std::pair<const char*, E> kNames[] = {{"local", E::Local}, ...};
template <class E>
struct ChoiceNames;

// A designer field that picks one of a few named values ("local", "world"). Designer data reads
// better with names than with the integers enumerations otherwise load as, and riding on the
// named-asset path of the field visitors means a misspelt name is a load error naming the file,
// the JSON path and the allowed names, with no extra support in the loaders.
template <class E>
class NamedChoice : public AssetRefBase {
 public:
  NamedChoice() { Set(E{}); }
  NamedChoice(E value) { Set(value); }  // NOLINT: implicit, so fields read like plain enums
  NamedChoice& operator=(E value) {
    Set(value);
    return *this;
  }

  E get() const { return value_; }
  operator E() const { return value_; }  // NOLINT

  void Set(E value) {
    value_ = value;
    for (const auto& entry : ChoiceNames<E>::kNames)
      if (entry.second == value) name_ = entry.first;
  }

  bool Resolve() override {
    for (const auto& entry : ChoiceNames<E>::kNames) {
      if (name_ == entry.first) {
        value_ = entry.second;
        return true;
      }
    }
    return false;
  }
  const char* kind() const override { return ChoiceNames<E>::kKind; }

 private:
  E value_{};
};

}  // namespace engine
