/*
 * Reads and writes records as JSON through the two visitors that a record's Fields method is run
 * with. JsonReader keeps a stack of frames, finds each field's node through Child, and notes the
 * key as claimed so that unknown keys can be found when a record ends. JsonWriter keeps a stack of
 * pointers to the open objects and arrays and adds each value to the innermost one through Put. In
 * both, a Begin call that returns true must be matched by its End call, since the pair pushes and
 * pops the stack. Finish comes last on a reader, after every field has been visited.
 */
#include "engine/data/JsonFields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/data/DataError.h"

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

// The reader keeps a pointer to object, so the JSON must outlive it. Reserved keys start out as
// claimed, which keeps them from being reported as unknown. With refs null, any reference field
// that is present gets rejected.
JsonReader::JsonReader(const json& object, std::string source, std::string pointer,
                       std::vector<PendingRef>* refs, std::vector<std::string> reserved,
                       bool requireAll)
    : source_(std::move(source)), refs_(refs), requireAll_(requireAll) {
  if (!object.is_object()) Fail(pointer, "expected object");
  stack_.push_back({&object, std::move(pointer), 0, std::move(reserved)});
}

void JsonReader::Fail(const std::string& pointer, const std::string& problem) const {
  throw DataError(source_, pointer.empty() ? "/" : pointer, problem);
}

// A null name takes the next element of an array frame, a real name looks up a key of an object
// frame. In the array at "/waves", the second call yields index 1 and the path "/waves/1"; past
// the end it yields null, even with requireAll_. The path is filled in before the lookup, so
// errors about absent fields can use it.
const json* JsonReader::Child(const char* name, std::string& pointer) {
  Frame& f = stack_.back();
  if (!name) {
    size_t index = f.next++;
    pointer = f.pointer + "/" + std::to_string(index);
    return index < f.node->size() ? &(*f.node)[index] : nullptr;
  }
  pointer = f.pointer + "/" + EscapePointerKey(name);
  f.claimed.emplace_back(name);
  auto it = f.node->find(name);
  if (it == f.node->end()) {
    if (requireAll_) Fail(pointer, "missing field");
    return nullptr;
  }
  return &*it;
}

// Array frames pass unchecked, as their elements have no keys to claim.
void JsonReader::CheckUnclaimed(const Frame& f) const {
  // A salvaged record may come from a newer build with keys this one does not know.
  if (salvaged_ || !f.node->is_object()) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it) {
    if (std::find(f.claimed.begin(), f.claimed.end(), it.key()) == f.claimed.end())
      Fail(f.pointer + "/" + EscapePointerKey(it.key()), "unknown field");
  }
}

// Covers the outermost object alone; nested records are checked in EndRecord.
void JsonReader::Finish() { CheckUnclaimed(stack_.front()); }

// Must be called before the fields are read, as it changes how later faults are handled. The
// reader keeps the pointer, so the list has to live as long as reading goes on; null brings back
// the strict mode.
void JsonReader::Salvage(std::vector<std::string>* problems) { salvaged_ = problems; }

// Returns only while salvaging. Callers must leave the field at once afterwards, since the node
// does not have the type they were about to read.
void JsonReader::Reject(const std::string& pointer, const std::string& problem) {
  if (!salvaged_) Fail(pointer, problem);
  salvaged_->push_back((pointer.empty() ? std::string("/") : pointer) + ": " + problem);
}

bool FitsFloat(const json& n) {
  if (!n.is_number()) return false;
  // The range is tested as a double, before any narrowing: 1e39 is a finite double but lies above
  // FLT_MAX, about 3.4e38.
  double d = n.get<double>();
  return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
}

namespace {

// What an integer field holds when written by another serializer as a float ("12.0").
bool IntegralFloat(const json& n) {
  if (!n.is_number_float()) return false;
  double d = n.get<double>();
  // Below 9.0e15, just under 2 to the power 53, a double holds every whole number exactly, so the
  // later conversion to an integer loses nothing.
  return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15;
}
}  // namespace

void JsonReader::Value(const char* name, bool& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (n->is_boolean()) {
    v = n->get<bool>();
    return;
  }
  // Serializers that know no booleans write 0 and 1; a save is read as generously as it can be.
  if (salvaged_ && n->is_number_integer() && (n->get<int64_t>() == 0 || n->get<int64_t>() == 1)) {
    v = n->get<int64_t>() == 1;
    return;
  }
  Reject(p, "expected true or false");
}

void JsonReader::Value(const char* name, int& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!n->is_number_integer() && !(salvaged_ && IntegralFloat(*n)))
    return Reject(p, "expected integer");
  // The library's parser stores non-negative integers as unsigned. Those are compared as uint64_t,
  // because a huge one read as int64_t could turn negative and slip past the upper limit.
  // 2147483647 passes and 2147483648 is rejected. A whole float let in while salvaging takes the
  // signed branch.
  if (n->is_number_unsigned()
          ? n->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
          : (n->get<int64_t>() < std::numeric_limits<int>::min() ||
             n->get<int64_t>() > std::numeric_limits<int>::max()))
    return Reject(p, "expected integer in 32-bit range");
  v = static_cast<int>(n->get<int64_t>());
}

void JsonReader::Value(const char* name, int64_t& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!n->is_number_integer()) return Reject(p, "expected integer");
  // Only the unsigned form can exceed int64_t, for example 9223372036854775808, which is one past
  // the maximum.
  if (n->is_number_unsigned() && n->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    return Reject(p, "expected integer in 64-bit range");
  v = n->get<int64_t>();
}

void JsonReader::Value(const char* name, float& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!n->is_number()) return Reject(p, "expected number");
  if (!FitsFloat(*n)) return Reject(p, "expected a number within the range of a float");
  v = n->get<float>();
}

void JsonReader::Value(const char* name, double& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!n->is_number()) return Reject(p, "expected number");
  v = n->get<double>();
}

void JsonReader::Value(const char* name, std::string& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!n->is_string()) return Reject(p, "expected string");
  v = n->get<std::string>();
}

namespace {
// Both counts are inclusive. All elements are checked before the caller reads one, so a vector is
// either replaced whole or left as it was.
bool NumberArray(const json& n, size_t minCount, size_t maxCount) {
  if (!n.is_array() || n.size() < minCount || n.size() > maxCount) return false;
  return std::all_of(n.begin(), n.end(),
                     [](const json& e) { return e.is_number() && FitsFloat(e); });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes out only when the whole string is valid, so a failed attempt leaves the caller's colour
// alone. "#ff8000" has three pairs, 255, 128 and 0, which become 1.0, about 0.502 and 0.0; alpha
// stays at its preset 1 unless a fourth pair is given.
bool ParseHexColour(const std::string& s, glm::vec4& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}
}  // namespace

void JsonReader::Value(const char* name, glm::vec2& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!NumberArray(*n, 2, 2)) return Reject(p, "expected [x, y]");
  v = glm::vec2((*n)[0].get<float>(), (*n)[1].get<float>());
}

void JsonReader::Value(const char* name, glm::vec3& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!NumberArray(*n, 2, 3)) return Reject(p, "expected [x, y, z] or [x, y]");
  // A two-element array sets z to 0 rather than keeping the old z.
  v = glm::vec3((*n)[0].get<float>(), (*n)[1].get<float>(),
                n->size() > 2 ? (*n)[2].get<float>() : 0.0f);
}

void JsonReader::Value(const char* name, glm::vec4& v) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  // A string that is no valid colour falls through to the array check, which rejects it with the
  // message that names both forms.
  if (n->is_string() && ParseHexColour(n->get<std::string>(), v)) return;
  if (!NumberArray(*n, 3, 4))
    return Reject(p, "expected [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"");
  v = glm::vec4((*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>(),
                n->size() > 3 ? (*n)[3].get<float>() : 1.0f);
}

// Checks only the shape of the value and queues a copy of it; the target may not have been built
// yet. Null is queued as well, so that resolving clears the field. The field behind slot must stay
// in place until then.
void JsonReader::Reference(const char* name, const RefSlot& slot) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!refs_) return Reject(p, "references are not allowed here");
  if (!n->is_null() && !n->is_string() && !n->is_object())
    return Reject(p, "expected a path string, \"prefab:NAME\" or null");
  refs_->push_back({slot, *n, p});
}

void JsonReader::Asset(const char* name, AssetRefBase& ref) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return;
  if (!n->is_string()) return Reject(p, std::string("expected ") + ref.kind() + " name");
  // The name goes in first because Resolve takes no argument and works from the ref itself.
  ref.SetName(n->get<std::string>());
  if (!ref.Resolve())
    return Reject(p, std::string("unknown ") + ref.kind() + " '" + ref.name() + "'");
}

// False means no frame was pushed, so the caller must then skip both the inner fields and
// EndRecord.
bool JsonReader::BeginRecord(const char* name) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return false;
  if (!n->is_object()) {
    Reject(p, "expected object");
    return false;
  }
  stack_.push_back({n, p, 0, {}});
  return true;
}

void JsonReader::EndRecord() {
  // The check needs the frame's claimed keys, so it comes before the pop.
  CheckUnclaimed(stack_.back());
  stack_.pop_back();
}

// A fixedSize of 0 accepts any length. The size argument is written only on success; the caller
// then visits that many elements with null names.
bool JsonReader::BeginArray(const char* name, size_t& size, size_t fixedSize) {
  std::string p;
  const json* n = Child(name, p);
  if (!n) return false;
  if (!n->is_array()) {
    Reject(p, "expected array");
    return false;
  }
  if (fixedSize > 0 && n->size() != fixedSize) {
    Reject(p, "expected " + std::to_string(fixedSize) + " elements");
    return false;
  }
  size = n->size();
  stack_.push_back({n, p, 0, {}});
  return true;
}

// Elements left unread are not reported, unlike unread keys of a record.
void JsonReader::EndArray() { stack_.pop_back(); }

// Lets a record report a value that has the right type but breaks a rule of its own, with the same
// strict or salvaging outcome as a type fault.
void JsonReader::Invalid(const char* name, const std::string& problem) {
  const Frame& f = stack_.back();
  Reject(f.pointer + "/" + EscapePointerKey(name), problem);
}

// ---------------------------------------------------------------------------------------------

double ShortestFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buf[32];
  // Nine significant digits are enough to tell any two floats apart, so the loop finds a match by
  // then. 16777216 comes back as 16777200 with six digits and 16777220 with seven; eight digits
  // give the exact value.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    double d = std::strtod(buf, nullptr);
    if (static_cast<float>(d) == value) return d;
  }
  return static_cast<double>(value);
}

JsonWriter::JsonWriter(RefEncoder encoder) : encoder_(std::move(encoder)) {
  stack_.push_back(&root_);
}

// Inside an array the name is ignored and the value appended, so callers may pass null there.
void JsonWriter::Put(const char* name, ordered_json value) {
  ordered_json* cur = stack_.back();
  if (cur->is_array())
    cur->push_back(std::move(value));
  else
    (*cur)[name] = std::move(value);
}

void JsonWriter::Value(const char* name, bool& v) { Put(name, v); }
void JsonWriter::Value(const char* name, int& v) { Put(name, v); }
void JsonWriter::Value(const char* name, int64_t& v) { Put(name, v); }
void JsonWriter::Value(const char* name, float& v) { Put(name, ShortestFloat(v)); }
void JsonWriter::Value(const char* name, double& v) { Put(name, v); }
void JsonWriter::Value(const char* name, std::string& v) { Put(name, v); }
void JsonWriter::Value(const char* name, glm::vec2& v) {
  Put(name, ordered_json::array({ShortestFloat(v.x), ShortestFloat(v.y)}));
}
void JsonWriter::Value(const char* name, glm::vec3& v) {
  Put(name, ordered_json::array({ShortestFloat(v.x), ShortestFloat(v.y), ShortestFloat(v.z)}));
}
void JsonWriter::Value(const char* name, glm::vec4& v) {
  Put(name, ordered_json::array(
                {ShortestFloat(v.x), ShortestFloat(v.y), ShortestFloat(v.z), ShortestFloat(v.w)}));
}

void JsonWriter::Reference(const char* name, const RefSlot& slot) {
  // A component reference also yields the object that owns the component, so the encoder gets
  // both. If either is missing, null is written.
  Component* component = slot.isComponent ? slot.getComponent(slot.field) : nullptr;
  GameObject* object = slot.isComponent ? (component ? component->gameObject() : nullptr)
                                        : slot.getObject(slot.field);
  if (!object || !encoder_)
    Put(name, nullptr);
  else
    Put(name, encoder_(object, component));
}

void JsonWriter::Asset(const char* name, AssetRefBase& ref) { Put(name, ref.name()); }

bool JsonWriter::BeginRecord(const char* name) {
  ordered_json* cur = stack_.back();
  Put(name, ordered_json::object());
  // Points at the node just inserted. Adding a sibling later may move the parent's storage, but
  // Put writes only to the top of the stack, so this pointer has been popped by then.
  stack_.push_back(cur->is_array() ? &cur->back() : &(*cur)[name]);
  return true;
}

void JsonWriter::EndRecord() { stack_.pop_back(); }

// The size arguments are ignored: the array grows with each value put into it.
bool JsonWriter::BeginArray(const char* name, size_t&, size_t) {
  ordered_json* cur = stack_.back();
  Put(name, ordered_json::array());
  stack_.push_back(cur->is_array() ? &cur->back() : &(*cur)[name]);
  return true;
}

void JsonWriter::EndArray() { stack_.pop_back(); }

}  // namespace engine
