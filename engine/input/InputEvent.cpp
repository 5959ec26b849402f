/*
 * Converts single input events to and from JSON and compares them. ToJson writes just the fields
 * that the event's kind uses, and FromJson chooses the kind from the first identifying key it
 * finds, then checks the values that kind needs. The first problem ends the read with a DataError
 * that carries the source and the position inside it. Both directions share the phase table, so a
 * phase name written by one is understood by the other.
 */
#include "engine/input/InputEvent.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/input/KeyNames.h"

namespace engine {

using nlohmann::json;

namespace {

const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                      {"moved", TouchPhase::Moved},
                                                      {"stationary", TouchPhase::Stationary},
                                                      {"ended", TouchPhase::Ended},
                                                      {"canceled", TouchPhase::Canceled}};

const char* PhaseName(TouchPhase p) {
  for (const auto& [name, phase] : kPhases)
    if (phase == p) return name;
  return "began";
}

// Widening a float to the double that the JSON value stores is exact, so reading it back as a
// float gives the same number.
nlohmann::ordered_json Pair(glm::vec2 v) { return nlohmann::ordered_json::array({v.x, v.y}); }

}  // namespace

InputEvent InputEvent::KeyChange(Key k, bool pressed) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = k;
  e.down = pressed;
  return e;
}

InputEvent InputEvent::Touched(int finger, TouchPhase phase, glm::vec2 position) {
  InputEvent e;
  e.kind = Kind::Touch;
  e.id = finger;
  e.phase = phase;
  e.position = position;
  return e;
}

// Fields the kind does not use are compared as well. They match as long as both events left them
// at their defaults, as the factories and FromJson do.
bool InputEvent::operator==(const InputEvent& o) const {
  return kind == o.kind && key == o.key && id == o.id && down == o.down && phase == o.phase &&
         position == o.position;
}

// The JSON library turns a braced list into an object when each element is a pair starting with a
// string. The null after the switch is reached only for a kind outside the enum.
nlohmann::ordered_json InputEvent::ToJson() const {
  switch (kind) {
    case Kind::Key:
      return {{"key", KeyName(key)}, {"down", down}};
    case Kind::MouseButton:
      return {{"mouse", id}, {"down", down}};
    case Kind::MouseMove:
      return {{"move", Pair(position)}};
    case Kind::Scroll:
      return {{"scroll", Pair(position)}};
    case Kind::Touch:
      return {{"touch", id}, {"phase", PhaseName(phase)}, {"position", Pair(position)}};
    case Kind::ReleaseAll:
      return {{"release", "all"}};
  }
  return nullptr;
}

// The keys are tried in a fixed order, so an object holding both "key" and "mouse" is read as a
// key event and its "mouse" is ignored.
InputEvent InputEvent::FromJson(const json& j, const std::string& source, const std::string& at) {
  auto fail = [&](const std::string& key, const std::string& problem) {
    throw DataError(source, key.empty() ? at : at + "/" + key, problem);
  };
  if (!j.is_object()) fail("", "expected an input event object");
  auto find = [&](const char* key) -> const json* {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  };
  auto whole = [&](const char* key, int max) {
    // The range is checked as long long before narrowing: 3000000000 is refused here instead of
    // wrapping to some other int.
    const json* v = find(key);
    if (!v || !v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > max)
      fail(key, "expected a whole number from 0 to " + std::to_string(max));
    return v->get<int>();
  };
  auto flag = [&](const char* key) {
    const json* v = find(key);
    if (!v || !v->is_boolean()) fail(key, "expected true or false");
    return v->get<bool>();
  };
  auto pair = [&](const char* key) {
    const json* v = find(key);
    if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
      fail(key, "expected [x, y]");
    glm::vec2 p((*v)[0].get<float>(), (*v)[1].get<float>());
    // A number such as 1e39 is valid JSON but beyond a float's range of about 3.4e38, so it can
    // turn into infinity when converted.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) fail(key, "expected finite numbers");
    return p;
  };

  InputEvent e;
  if (const json* k = find("key")) {
    e.kind = Kind::Key;
    std::optional<Key> key = k->is_string() ? KeyFromName(k->get<std::string>()) : std::nullopt;
    if (!key || *key == Key::Unknown) fail("key", "unknown key " + k->dump());
    e.key = *key;
    e.down = flag("down");
  } else if (find("mouse")) {
    e.kind = Kind::MouseButton;
    e.id = whole("mouse", InputState::kMouseButtons - 1);
    e.down = flag("down");
  } else if (find("move")) {
    e.kind = Kind::MouseMove;
    e.position = pair("move");
  } else if (find("scroll")) {
    e.kind = Kind::Scroll;
    e.position = pair("scroll");
  } else if (find("touch")) {
    e.kind = Kind::Touch;
    e.id = whole("touch", 1000000);
    const json* phase = find("phase");
    auto p = std::find_if(std::begin(kPhases), std::end(kPhases), [&](const auto& entry) {
      // A missing or non-string phase matches no entry, so it ends in the same error as an unknown
      // name.
      return phase && phase->is_string() && phase->get<std::string>() == entry.first;
    });
    if (p == std::end(kPhases))
      fail("phase", "expected began, moved, stationary, ended or canceled");
    e.phase = p->second;
    e.position = pair("position");
  } else if (const json* r = find("release")) {
    if (*r != "all") fail("release", "expected \"all\"");
    e.kind = Kind::ReleaseAll;
  } else {
    fail("", "expected one of \"key\", \"mouse\", \"move\", \"scroll\", \"touch\" or \"release\"");
  }
  return e;
}

}  // namespace engine
