/*
 * Reads a scripted list of input events from JSON and plays it into an InputState one frame at a
 * time. Parse checks each entry strictly, stops at the first error with a DataError, and finally
 * sorts the events by frame. Apply depends on that order to find a frame's events by binary
 * search. It keeps no cursor, so frames may be asked for in any order, but asking twice for the
 * same frame delivers its events twice.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"
#include "engine/input/KeyNames.h"

namespace engine {

using nlohmann::json;

namespace {

// Holds references to one event and the source name, so it must not outlive them; Parse makes a
// new one on each pass of its loop.
struct Reader {
  const json& e;
  const std::string& source;
  std::string at;

  // An empty key blames the event itself, as in "/events/3"; the key "frame" gives
  // "/events/3/frame". Because this never returns, callers can use a value straight after their
  // checks.
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw DataError(source, key.empty() ? at : at + "/" + key, problem);
  }
  const json* Find(const char* key) const {
    auto it = e.find(key);
    return it == e.end() ? nullptr : &*it;
  }
  int Int(const char* key, int min) const {
    const json* v = Find(key);
    if (!v) Fail(key, "missing");
    // The upper limit is below the largest 32-bit int, 2147483647, so the conversion to int that
    // follows cannot overflow.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > 1000000000)
      Fail(key, "expected whole number of at least " + std::to_string(min));
    return v->get<int>();
  }
  bool Bool(const char* key) const {
    const json* v = Find(key);
    if (!v) Fail(key, "missing");
    if (!v->is_boolean()) Fail(key, "expected true or false");
    return v->get<bool>();
  }
};

const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                      {"moved", TouchPhase::Moved},
                                                      {"stationary", TouchPhase::Stationary},
                                                      {"ended", TouchPhase::Ended},
                                                      {"canceled", TouchPhase::Canceled}};

}  // namespace

InputScript InputScript::Parse(const json& j, const std::string& source) {
  if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
    throw DataError(source, "/events", "expected an array of events");
  // Unknown fields are errors here and in each event, so a misspelled name is reported instead of
  // being silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "events")
      throw DataError(source, "/" + EscapePointerKey(it.key()), "unknown field");
  InputScript script;
  const json& list = j["events"];
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    Reader r{e, source, "/events/" + std::to_string(i)};
    if (!e.is_object()) r.Fail("", "expected object");
    static const char* kKeys[] = {"frame", "key", "mouse", "touch", "down", "phase", "position"};
    for (auto it = e.begin(); it != e.end(); ++it)
      if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
        r.Fail(EscapePointerKey(it.key()), "unknown field");
    Event ev;
    ev.frame = r.Int("frame", 1);
    // Counting the kinds refuses an entry that names two devices, which the if chain below would
    // otherwise settle by its order.
    int kinds =
        (e.contains("key") ? 1 : 0) + (e.contains("mouse") ? 1 : 0) + (e.contains("touch") ? 1 : 0);
    if (kinds != 1) r.Fail("", "expected exactly one of \"key\", \"mouse\" or \"touch\"");
    if (const json* k = r.Find("key")) {
      ev.kind = Event::Kind::Key;
      std::optional<Key> key = k->is_string() ? KeyFromName(k->get<std::string>()) : std::nullopt;
      if (!key) r.Fail("key", "unknown key " + k->dump());
      ev.key = *key;
      ev.down = r.Bool("down");
    } else if (r.Find("mouse")) {
      ev.kind = Event::Kind::Mouse;
      ev.button = r.Int("mouse", 0);
      if (ev.button >= InputState::kMouseButtons) r.Fail("mouse", "expected button 0, 1 or 2");
      // Unlike for keys, "down" is optional for the mouse and stays false when left out.
      if (r.Find("down")) ev.down = r.Bool("down");
    } else {
      ev.kind = Event::Kind::Touch;
      ev.button = r.Int("touch", 0);
      const json* phase = r.Find("phase");
      if (!phase || !phase->is_string())
        r.Fail("phase", "expected began, moved, stationary, ended or canceled");
      auto p = std::find_if(std::begin(kPhases), std::end(kPhases), [&](const auto& entry) {
        return phase->get<std::string>() == entry.first;
      });
      if (p == std::end(kPhases))
        r.Fail("phase", "expected began, moved, stationary, ended or canceled");
      ev.phase = p->second;
    }
    if (const json* pos = r.Find("position")) {
      if (!pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() || !(*pos)[1].is_number())
        r.Fail("position", "expected [x, y]");
      // Checked before the conversion, since JSON numbers are doubles and can be too large for a
      // float.
      if (!FitsFloat((*pos)[0]) || !FitsFloat((*pos)[1]))
        r.Fail("position", "expected numbers within the range of a float");
      ev.hasPosition = true;
      ev.position = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
    } else if (ev.kind == Event::Kind::Touch) {
      r.Fail("position", "missing");
    }
    script.events_.push_back(ev);
  }
  // The sort must be stable: a press and a release of one key in the same frame have to arrive in
  // the order written.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

InputScript InputScript::Load(const std::string& path) { return Parse(ReadJsonFile(path), path); }

void InputScript::Apply(int frame, InputState& input) const {
  // Finds the first event at or after the frame. With events at 30, 45, 45 and 60, frame 45 starts
  // at the first 45 and stops at 60, while frame 50 lands on 60 and delivers nothing.
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const Event& e, int f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it) {
    switch (it->kind) {
      case Event::Kind::Key:
        input.KeyEvent(it->key, it->down);
        break;
      case Event::Kind::Mouse:
        // The pointer moves before the button changes, so a press is seen at its new position.
        if (it->hasPosition) input.MouseMove(it->position);
        // With a position, a button event is sent only if the state changes: "down" true while the
        // button is already held is just a drag. Without a position the event is sent regardless.
        if (!it->hasPosition || it->down != input.GetMouseButton(it->button))
          input.MouseButtonEvent(it->button, it->down);
        break;
      case Event::Kind::Touch:
        input.TouchEvent(it->button, it->phase, it->position);
        break;
    }
  }
}

}  // namespace engine
