/*
 * Turns a recorded run into JSON and back, refusing input that breaks the format. Loading goes
 * through a small reader that pairs a JSON object with its path, so an error names the exact
 * field; the format and game version are checked before the rest, and the frame count before the
 * events and checkpoints it bounds. Saving builds an ordered object, lays it out by hand and
 * renames a finished temporary file into place. The status names and the hash text are shared
 * rules between the two directions: what one writes, the other must accept.
 */
#include "app/replay/Replay.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/io/MemoryPreferenceBackend.h"

namespace velmaric {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Both ReadTable and WriteTable go through these pairs, so a status added here can be written and
// read back alike.
const std::pair<const char*, engine::PreferenceRead::Status> kSaveStatus[] = {
    {"ok", engine::PreferenceRead::Status::Ok},
    {"missing", engine::PreferenceRead::Status::Missing},
    {"damaged", engine::PreferenceRead::Status::Damaged},
    {"unreadable", engine::PreferenceRead::Status::Unreadable}};

// Reads one object's fields and names the path of anything wrong with them.
struct Reader {
  // The object and the source name are held by reference, so both must outlive the reader.
  const json& j;
  const std::string& source;
  // JSON path of the object, without a trailing slash; empty for the top level.
  std::string at;

  // With `at` "/start" and key "scene" the error names "/start/scene"; an empty key blames the
  // object itself. It never returns, which is why callers can use a value straight after their
  // check.
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw engine::DataError(source, key.empty() ? at : at + "/" + key, problem);
  }
  // Checks for an object first, so a reader can be made over any value and the wrong type is
  // reported at the first field asked for.
  const json& Get(const char* key) const {
    if (!j.is_object()) Fail("", "expected an object");
    auto it = j.find(key);
    if (it == j.end()) Fail(key, "missing");
    return *it;
  }
  std::string String(const char* key) const {
    const json& v = Get(key);
    if (!v.is_string()) Fail(key, "expected a string");
    return v.get<std::string>();
  }
  bool Bool(const char* key) const {
    const json& v = Get(key);
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
  }
  // Both bounds are allowed. An unsigned value too big for long long turns negative in the
  // conversion, and so falls below the minimum of 0 or 1 that the callers here pass.
  long long Whole(const char* key, long long min, long long max) const {
    const json& v = Get(key);
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
      Fail(key,
           "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return v.get<long long>();
  }
  // An element that is not a finite number is left out, so the one size check at the end catches a
  // wrong type, a wrong length and a bad element alike.
  std::vector<float> Numbers(const char* key, size_t count) const {
    const json& v = Get(key);
    std::vector<float> out;
    if (v.is_array() && v.size() == count)
      for (const json& n : v)
        if (n.is_number() && std::isfinite(n.get<double>())) out.push_back(n.get<float>());
    if (out.size() != count) Fail(key, "expected " + std::to_string(count) + " numbers");
    return out;
  }
  // The numbers arrive as floats, which hold whole values up to the 65536 limit exactly, so the
  // casts to int lose nothing. Callers pass 1 as the minimum for a screen and 0 for a window.
  glm::ivec2 Size(const char* key, int min) const {
    std::vector<float> v = Numbers(key, 2);
    for (float f : v)
      if (f != std::floor(f) || f < static_cast<float>(min) || f > 65536.0f)
        Fail(key, "expected [width, height] in whole pixels");
    return {static_cast<int>(v[0]), static_cast<int>(v[1])};
  }
  glm::vec4 Area(const char* key) const {
    std::vector<float> v = Numbers(key, 4);
    return {v[0], v[1], v[2], v[3]};
  }
  // Accepts exactly what HashText writes: 16 digits, lower case. Sixteen hexadecimal digits fill
  // 64 bits, so the conversion below cannot overflow. A value that is not a string counts as empty
  // text and fails on its length.
  uint64_t Hash(const json& v, const std::string& key) const {
    std::string text = v.is_string() ? v.get<std::string>() : "";
    bool hex = text.size() == 16;
    for (char c : text) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!hex) Fail(key, "expected a hash of 16 hexadecimal digits");
    return std::stoull(text, nullptr, 16);
  }
};

// Takes the table's own key as the start of its path, so a bad status in the save is reported at
// "/save/status". All three fields are required, even when the status is "missing".
engine::PreferenceRead ReadTable(const Reader& top, const char* key) {
  Reader table{top.Get(key), top.source, std::string("/") + key};
  engine::PreferenceRead read;
  const std::string status = table.String("status");
  bool known = false;
  for (const auto& [name, value] : kSaveStatus)
    if (status == name) {
      read.status = value;
      known = true;
    }
  if (!known) table.Fail("status", "expected ok, missing, damaged or unreadable");
  read.problem = table.String("problem");
  const json& values = table.Get("values");
  if (!values.is_object()) table.Fail("values", "expected an object of strings");
  for (auto it = values.begin(); it != values.end(); ++it) {
    // The table's keys are free text and may contain a slash, so the key is escaped before it
    // joins the error path.
    if (!it->is_string())
      table.Fail("values/" + engine::EscapePointerKey(it.key()), "expected a string");
    read.values[it.key()] = it->get<std::string>();
  }
  return read;
}

// A status that is not in the table is written as "missing", which keeps the output readable by
// ReadTable.
ordered_json WriteTable(const engine::PreferenceRead& read) {
  ordered_json values = ordered_json::object();
  for (const auto& [key, value] : read.values) values[key] = value;
  const char* status = "missing";
  for (const auto& [name, value] : kSaveStatus)
    if (read.status == value) status = name;
  return {{"status", status}, {"problem", read.problem}, {"values", std::move(values)}};
}

json Pair(glm::ivec2 v) { return json::array({v.x, v.y}); }
json Area(glm::vec4 v) { return json::array({v.x, v.y, v.z, v.w}); }

}  // namespace

const char* Replay::GameVersion() { return VELMARIC_VERSION; }

// A missing table gives an empty backend, whatever values or problem came with it. Any other
// status keeps the values, and one that is not Ok is set on the backend with its problem, so the
// replayed run meets the same obstacle.
std::unique_ptr<engine::PreferenceBackend> Replay::Restore(const engine::PreferenceRead& read) {
  if (read.status == engine::PreferenceRead::Status::Missing)
    return std::make_unique<engine::MemoryPreferenceBackend>();
  auto backend = std::make_unique<engine::MemoryPreferenceBackend>(read.values);
  if (read.status != engine::PreferenceRead::Status::Ok)
    backend->SetReadStatus(read.status, read.problem);
  return backend;
}

// Sixteen digits and the terminating null fill the buffer. The zero padding matters, since
// Reader::Hash refuses shorter text: 255 becomes "00000000000000ff".
std::string Replay::HashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

Replay Replay::Load(const std::string& path) { return FromJson(engine::ReadJsonFile(path), path); }

Replay Replay::FromJson(const json& j, const std::string& source) {
  Reader top{j, source, ""};
  // The order of these tests matters: indexing a const object by a key it lacks is not allowed, so
  // contains() has to come before the comparison.
  if (!j.is_object() || !j.contains("format") || j["format"] != kFormat)
    top.Fail("", "not a Velmaric replay (no \"format\": \"" + std::string(kFormat) + "\")");
  const long long format = top.Whole("formatVersion", 0, std::numeric_limits<int>::max());
  if (format != kFormatVersion)
    top.Fail("formatVersion", "replay format " + std::to_string(format) +
                                  ", but this program reads format " +
                                  std::to_string(kFormatVersion));
  Replay r;
  r.gameVersion = top.String("gameVersion");
  if (r.gameVersion != GameVersion())
    top.Fail("gameVersion",
             "recorded by Velmaric " + r.gameVersion + ", but this is Velmaric " + GameVersion());
  r.program = top.String("program");
  // The upper limit fits an int. The count is read ahead of the events and checkpoints because
  // their frames are checked against it.
  r.frames = static_cast<int>(top.Whole("frames", 1, 1000000000));
  r.hash = top.Hash(top.Get("hash"), "hash");

  Reader start{top.Get("start"), source, "/start"};
  Start& s = r.start;
  s.scene = start.String("scene");
  if (s.scene.empty()) start.Fail("scene", "expected a scene name or file");
  // Whole() goes through long long, which cannot hold the upper half of the seed's range, so the
  // seed is read as unsigned here. A negative number in the file is parsed as signed and is
  // refused.
  const json& seed = start.Get("seed");
  if (!seed.is_number_unsigned()) start.Fail("seed", "expected a whole number");
  s.seed = seed.get<uint64_t>();
  s.start = start.String("start");
  s.gallery = start.String("gallery");
  s.language = start.String("language");
  s.develop = start.Bool("develop");
  s.bot = start.Bool("bot");
  s.screen = start.Size("screen", 1);
  s.safeArea = start.Area("safeArea");
  s.window = start.Size("window", 0);

  r.save = ReadTable(top, "save");
  r.social = ReadTable(top, "social");

  const json& events = top.Get("events");
  if (!events.is_array()) top.Fail("events", "expected an array of events");
  // Events may share a frame but not go back: frames 5, 5, 7 pass, while 7, 5 fails.
  // ReplayPlayer::Feed walks the list once and relies on this.
  int last = 1;
  for (size_t i = 0; i < events.size(); ++i) {
    Reader e{events[i], source, "/events/" + std::to_string(i)};
    Event ev;
    ev.frame = static_cast<int>(e.Whole("frame", 1, r.frames));
    if (ev.frame < last)
      e.Fail("frame", "earlier than the event before it (" + std::to_string(last) + ")");
    last = ev.frame;
    // The kind is not stored by name; the field present decides it. An object with neither "focus"
    // nor "screen" is taken as input, and InputEvent reports what is wrong with it.
    if (e.j.contains("focus")) {
      ev.kind = Event::Kind::Focus;
      ev.focus = e.Bool("focus");
    } else if (e.j.contains("screen")) {
      ev.kind = Event::Kind::Screen;
      ev.screen = e.Size("screen", 1);
      ev.safeArea = e.Area("safeArea");
    } else {
      ev.kind = Event::Kind::Input;
      ev.input = engine::InputEvent::FromJson(e.j, source, e.at);
    }
    r.events.push_back(ev);
  }

  const json& checkpoints = top.Get("checkpoints");
  if (!checkpoints.is_array()) top.Fail("checkpoints", "expected an array of [frame, hash]");
  int previous = 0;
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    // No leading slash here, as Fail puts one between the reader's path and the key.
    const std::string at = "checkpoints/" + std::to_string(i);
    const json& c = checkpoints[i];
    if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer())
      top.Fail(at, "expected [frame, hash]");
    // Compared as long long before it is narrowed, so a huge frame cannot wrap into range. Frames
    // must rise strictly from 1: 30, 60 pass, but a second 30 fails, since the player tests one
    // checkpoint per frame.
    const long long frame = c[0].get<long long>();
    if (frame <= previous || frame > r.frames)
      top.Fail(at + "/0", "expected a frame after " + std::to_string(previous) +
                              " and no later than " + std::to_string(r.frames));
    previous = static_cast<int>(frame);
    r.checkpoints.push_back({previous, top.Hash(c[1], at + "/1")});
  }
  return r;
}

// The ordered type keeps the members in the order they are assigned, which is also their order in
// the saved file.
ordered_json Replay::ToJson() const {
  ordered_json j;
  j["format"] = kFormat;
  j["formatVersion"] = kFormatVersion;
  j["gameVersion"] = gameVersion;
  j["program"] = program;
  j["start"] = {{"scene", start.scene},
                {"seed", start.seed},
                {"start", start.start},
                {"gallery", start.gallery},
                {"language", start.language},
                {"develop", start.develop},
                {"bot", start.bot},
                {"screen", Pair(start.screen)},
                {"safeArea", Area(start.safeArea)},
                {"window", Pair(start.window)}};
  j["save"] = WriteTable(save);
  j["social"] = WriteTable(social);
  ordered_json list = ordered_json::array();
  for (const Event& e : events) {
    ordered_json item;
    item["frame"] = e.frame;
    switch (e.kind) {
      case Event::Kind::Input: {
        const ordered_json input = e.input.ToJson();
        // The input's fields go beside "frame" in the same object, not into a nested one; FromJson
        // hands that whole object back to InputEvent.
        for (auto it = input.begin(); it != input.end(); ++it) item[it.key()] = *it;
        break;
      }
      case Event::Kind::Focus:
        item["focus"] = e.focus;
        break;
      case Event::Kind::Screen:
        item["screen"] = Pair(e.screen);
        item["safeArea"] = Area(e.safeArea);
        break;
    }
    list.push_back(std::move(item));
  }
  j["events"] = std::move(list);
  ordered_json marks = ordered_json::array();
  // The braces make an array of two, [frame, hash], because the first element is a number and not
  // a string key.
  for (const Checkpoint& c : checkpoints) marks.push_back({c.frame, HashText(c.hash)});
  j["checkpoints"] = std::move(marks);
  j["frames"] = frames;
  j["hash"] = HashText(hash);
  return j;
}

bool Replay::Save(const std::string& path, std::string& error) const {
  // One event per line keeps a replay readable and its changes small in a diff.
  const ordered_json j = ToJson();
  std::string text = "{\n";
  bool first = true;
  // A top-level array that is not empty gets a line per element; everything else, an empty array
  // included, stays on its member's line.
  for (auto it = j.begin(); it != j.end(); ++it) {
    text += first ? "  " : ",\n  ";
    first = false;
    // Dumping the key as a JSON string adds its quotes and any escapes.
    text += json(it.key()).dump() + ": ";
    if (it->is_array() && !it->empty()) {
      text += "[\n";
      for (size_t i = 0; i < it->size(); ++i)
        text += "    " + (*it)[i].dump(-1, ' ', false, json::error_handler_t::replace) +
                (i + 1 < it->size() ? ",\n" : "\n");
      text += "  ]";
    } else {
      // Bytes that are not valid UTF-8 are written as the replacement character; by default dump()
      // would throw on them and lose the recording.
      text += it->dump(-1, ' ', false, json::error_handler_t::replace);
    }
  }
  text += "\n}\n";
  // It sits in the same folder as the target, so the rename stays within one file system and an
  // older replay at `path` is left alone until the new text is complete.
  const std::string temporary = path + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered text out now, so a full disk shows in the stream's state before the check.
    // The block then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      error = "cannot write the replay " + path;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = "cannot write the replay " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace velmaric
