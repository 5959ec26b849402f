#pragma once

#include <string>

#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"

namespace base {

// Designer data holds enumerations as their integer values. A value outside the list fails the
// load, naming the component and the field, instead of making the object do something else.
template <class E>
void CheckedEnumField(engine::FieldVisitor& v, const char* component, const char* name, E& field,
                      int count) {
  int raw = static_cast<int>(field);
  v(name, raw);
  if (!v.reading()) return;
  if (raw < 0 || raw >= count)
    throw engine::DataError(
        component, std::string("/") + name,
        "expected a value from 0 to " + std::to_string(count - 1) + ", got " + std::to_string(raw));
  field = static_cast<E>(raw);
}

}  // namespace base
