#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"

namespace engine {

class Component;
class GameObject;
class FieldVisitor;

// A pointer field to another object or component, typed at compile time and handled by the
// visitors at run time.
struct RefSlot {
  void* field = nullptr;
  const std::type_info* type = nullptr;  // the pointee type
  bool isComponent = false;
  GameObject* (*getObject)(void* field) = nullptr;
  Component* (*getComponent)(void* field) = nullptr;
  // Points the field at object (its first component of the field's type, or exactly component
  // when one is given). False when the object has no such component.
  bool (*assign)(void* field, GameObject* object, Component* component) = nullptr;
};

template <class T>
RefSlot MakeRefSlot(T*& field);

// Something that has designer fields: components and plain records list them once, by their
// design names, in declaration order.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};

// Walks designer fields. One list of fields per type drives JSON loading, cloning, the save
// format and the debug dump; each of those is a visitor.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // True when the visitor writes into the fields (loading), false when it only reads them.
  virtual bool reading() const = 0;

  virtual void Value(const char* name, bool& v) = 0;
  virtual void Value(const char* name, int& v) = 0;
  virtual void Value(const char* name, int64_t& v) = 0;
  virtual void Value(const char* name, float& v) = 0;
  virtual void Value(const char* name, double& v) = 0;
  virtual void Value(const char* name, std::string& v) = 0;
  virtual void Value(const char* name, glm::vec2& v) = 0;
  virtual void Value(const char* name, glm::vec3& v) = 0;
  virtual void Value(const char* name, glm::vec4& v) = 0;
  virtual void Reference(const char* name, const RefSlot& slot) = 0;
  virtual void Asset(const char* name, AssetRefBase& ref) = 0;
  // False when a reading visitor finds no such record in the data: the record keeps its values.
  virtual bool BeginRecord(const char* name) = 0;
  virtual void EndRecord() = 0;
  // A reading visitor sets size to the number of elements in the data; a fixed size (above 0)
  // makes any other count an error. False when absent: the container keeps its values.
  virtual bool BeginArray(const char* name, size_t& size, size_t fixedSize) = 0;
  virtual void EndArray() = 0;

  // The one call components and records use: v("health", health).
  template <class T>
  void operator()(const char* name, T& field);

  // Holds a number just read to the range the code can live with, where it loops, allocates
  // or indexes with it: v.Range("maxParticles", main.maxParticles, 0, 100000). Out of range
  // is a load error naming the field; visitors that do not load ignore it.
  template <class T>
  void Range(const char* name, T value, T lo, T hi) {
    if (reading() && !(value >= lo && value <= hi))
      Invalid(name,
              "expected " + RangeText(lo) + " to " + RangeText(hi) + ", got " + RangeText(value));
  }
  // What the loader does with a value out of its range: a JSON reader stops with the field's
  // path; others let it be.
  virtual void Invalid(const char* name, const std::string& problem) {
    (void)name;
    (void)problem;
  }

 private:
  template <class T>
  static std::string RangeText(T value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }
};

template <class T>
void VisitContainer(FieldVisitor& v, const char* name, std::vector<T>& list);
template <class T, size_t N>
void VisitContainer(FieldVisitor& v, const char* name, std::array<T, N>& list);

template <class T>
void FieldVisitor::operator()(const char* name, T& field) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
                std::is_same_v<T, float> || std::is_same_v<T, double> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
    Value(name, field);
  } else if constexpr (std::is_enum_v<T>) {
    // Designer data holds enumerations as their integer values.
    int raw = static_cast<int>(field);
    Value(name, raw);
    if (reading()) field = static_cast<T>(raw);
  } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
    Asset(name, field);
  } else if constexpr (std::is_pointer_v<T>) {
    Reference(name, MakeRefSlot(field));
  } else if constexpr (HasFields<T>) {
    if (BeginRecord(name)) {
      field.Fields(*this);
      EndRecord();
    }
  } else {
    // Containers.
    VisitContainer(*this, name, field);
  }
}

template <class T>
void VisitContainer(FieldVisitor& v, const char* name, std::vector<T>& list) {
  size_t size = list.size();
  if (!v.BeginArray(name, size, 0)) return;
  if (v.reading()) list.resize(size);
  if constexpr (std::is_same_v<T, bool>) {
    for (size_t i = 0; i < list.size(); ++i) {
      bool b = list[i];
      v.Value(nullptr, b);
      list[i] = b;
    }
  } else {
    for (T& element : list) v(nullptr, element);
  }
  v.EndArray();
}

template <class T, size_t N>
void VisitContainer(FieldVisitor& v, const char* name, std::array<T, N>& list) {
  size_t size = N;
  if (!v.BeginArray(name, size, N)) return;
  for (T& element : list) v(nullptr, element);
  v.EndArray();
}

template <class T>
RefSlot MakeRefSlot(T*& field) {
  RefSlot slot;
  slot.field = &field;
  slot.type = &typeid(T);
  if constexpr (std::is_same_v<T, GameObject>) {
    slot.getObject = [](void* f) { return *static_cast<GameObject**>(f); };
    slot.assign = [](void* f, GameObject* object, Component*) {
      *static_cast<GameObject**>(f) = object;
      return true;
    };
  } else {
    static_assert(std::is_base_of_v<Component, T>, "references point at objects or components");
    slot.isComponent = true;
    slot.getComponent = [](void* f) -> Component* { return *static_cast<T**>(f); };
    slot.getObject = [](void* f) -> GameObject* {
      T* c = *static_cast<T**>(f);
      return c ? static_cast<Component*>(c)->gameObject() : nullptr;
    };
    slot.assign = [](void* f, GameObject* object, Component* component) {
      T* target = nullptr;
      if (component)
        target = dynamic_cast<T*>(component);
      else if (object)
        target = object->template GetComponent<T>();
      *static_cast<T**>(f) = target;
      return target != nullptr || (!object && !component);
    };
  }
  return slot;
}

}  // namespace engine
