#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/FieldVisitor.h"

namespace engine {

// A reference met while reading, resolved once every object of the file exists.
struct PendingRef {
  RefSlot slot;
  nlohmann::json value;
  std::string pointer;  // JSON path of the field, for errors
};

// Reads designer fields from a JSON object. Absent keys keep the field's value; a key of the
// wrong type, or a key no field claims, is a DataError naming file and JSON path.
//
// With requireAll an absent key is a DataError too ("missing field"), at every depth: files
// that must spell out every value (the balance configuration) cannot quietly run on a
// default nobody chose.
class JsonReader : public FieldVisitor {
 public:
  // reserved: keys of the object that belong to the caller (for example "type").
  JsonReader(const nlohmann::json& object, std::string source, std::string pointer,
             std::vector<PendingRef>* refs, std::vector<std::string> reserved = {},
             bool requireAll = false);

  // Checks the top object for keys no field claimed.
  void Finish();
  // Reads what can be read instead of stopping at the first fault: a field of the wrong type
  // keeps its value and its fault goes to `problems` ("/exp: expected integer"), unknown keys
  // are skipped, and 0/1 pass for a boolean and 12.0 for an integer. For saves, where the
  // player's progress matters more than a strict file.
  void Salvage(std::vector<std::string>* problems);

  bool reading() const override { return true; }
  void Value(const char* name, bool& v) override;
  void Value(const char* name, int& v) override;
  void Value(const char* name, int64_t& v) override;
  void Value(const char* name, float& v) override;
  void Value(const char* name, double& v) override;
  void Value(const char* name, std::string& v) override;
  void Value(const char* name, glm::vec2& v) override;
  void Value(const char* name, glm::vec3& v) override;
  void Value(const char* name, glm::vec4& v) override;
  void Reference(const char* name, const RefSlot& slot) override;
  void Asset(const char* name, AssetRefBase& ref) override;
  bool BeginRecord(const char* name) override;
  void EndRecord() override;
  bool BeginArray(const char* name, size_t& size, size_t fixedSize) override;
  void EndArray() override;
  void Invalid(const char* name, const std::string& problem) override;

 private:
  struct Frame {
    const nlohmann::json* node;
    std::string pointer;
    size_t next = 0;                   // arrays: index of the next element
    std::vector<std::string> claimed;  // objects: keys read so far
  };
  // The node for a field (null when absent) and its JSON path.
  const nlohmann::json* Child(const char* name, std::string& pointer);
  [[noreturn]] void Fail(const std::string& pointer, const std::string& problem) const;
  // A fault in one field: fails, or while salvaging notes it and lets the field be.
  void Reject(const std::string& pointer, const std::string& problem);
  void CheckUnclaimed(const Frame& f) const;
  template <int N>
  void Vector(const char* name, float* out, int minCount, const char* expectation);

  std::string source_;
  std::vector<Frame> stack_;
  std::vector<PendingRef>* refs_;
  bool requireAll_ = false;
  std::vector<std::string>* salvaged_ = nullptr;
};

// Writes designer fields into an ordered JSON object: keys in declaration order. References go
// through the encoder (null target gives null).
class JsonWriter : public FieldVisitor {
 public:
  using RefEncoder =
      std::function<nlohmann::ordered_json(GameObject* object, Component* component)>;

  explicit JsonWriter(RefEncoder encoder = {});

  nlohmann::ordered_json& result() { return root_; }

  bool reading() const override { return false; }
  void Value(const char* name, bool& v) override;
  void Value(const char* name, int& v) override;
  void Value(const char* name, int64_t& v) override;
  void Value(const char* name, float& v) override;
  void Value(const char* name, double& v) override;
  void Value(const char* name, std::string& v) override;
  void Value(const char* name, glm::vec2& v) override;
  void Value(const char* name, glm::vec3& v) override;
  void Value(const char* name, glm::vec4& v) override;
  void Reference(const char* name, const RefSlot& slot) override;
  void Asset(const char* name, AssetRefBase& ref) override;
  bool BeginRecord(const char* name) override;
  void EndRecord() override;
  bool BeginArray(const char* name, size_t& size, size_t fixedSize) override;
  void EndArray() override;

 private:
  void Put(const char* name, nlohmann::ordered_json value);

  RefEncoder encoder_;
  nlohmann::ordered_json root_ = nlohmann::ordered_json::object();
  std::vector<nlohmann::ordered_json*> stack_;
};

// The shortest decimal that reads back as the same float (0.1f is written 0.1, not
// 0.100000001490116), so saved records stay readable and stable.
double ShortestFloat(float value);

// A plain record as compact JSON: keys in declaration order, no white space.
template <HasFields T>
std::string ToJson(T& record) {
  JsonWriter w;
  record.Fields(w);
  return w.result().dump();
}

// Reads a plain record from JSON text; errors name source and JSON path.
template <HasFields T>
void FromJson(const std::string& text, T& record, const std::string& source);

// A number a float field can take; past that the value would silently become infinity and
// spread through every sum it enters.
bool FitsFloat(const nlohmann::json& n);

nlohmann::json ParseJsonText(const std::string& text, const std::string& source);

template <HasFields T>
void FromJson(const std::string& text, T& record, const std::string& source) {
  nlohmann::json j = ParseJsonText(text, source);
  JsonReader r(j, source, "", nullptr);
  record.Fields(r);
  r.Finish();
}

// Reads a record from an already parsed JSON value (a part of a larger file).
template <HasFields T>
void FromJsonValue(const nlohmann::json& j, T& record, const std::string& source,
                   const std::string& pointer = "") {
  JsonReader r(j, source, pointer, nullptr);
  record.Fields(r);
  r.Finish();
}

}  // namespace engine
