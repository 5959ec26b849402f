#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"
#include "engine/io/PreferenceBackend.h"

namespace velmaric {

// A recorded run: what it started from and everything the player did, frame by frame, with
// hashes of the game's state along the way. Replaying it on the same version of the game
// (the desktop program or the simulator, whichever recorded it) gives the same run.
//
// On disk it is one JSON object:
//   { "format": "velmaric-replay", "formatVersion": 1, "gameVersion": "0.1",
//     "program": "velmaric-sim",
//     "start": { "scene": "Level", "seed": 5, "start": "2:dodge", "gallery": "",
//                "language": "en", "develop": false, "bot": true,
//                "screen": [1080, 1920], "safeArea": [0, 0, 1080, 1920], "window": [0, 0] },
//     "save": { "status": "ok", "problem": "", "values": { "GlobalData": "..." } },
//     "social": { "status": "missing", "problem": "", "values": {} },
//     "events": [ { "frame": 31, "key": "RightArrow", "down": true },
//                 { "frame": 40, "touch": 9, "phase": "began", "position": [540, 230] },
//                 { "frame": 95, "focus": false },
//                 { "frame": 96, "screen": [720, 1280], "safeArea": [0, 0, 720, 1280] } ],
//     "checkpoints": [ [30, "9c1d..."], [60, "..."] ],
//     "frames": 900, "hash": "5e0f..." }
// Frames count from 1; an event reaches the game at the start of its frame. Input events are
// engine::InputEvent's; "focus" and "screen" are the window's, as the program saw them.
struct Replay {
  static constexpr const char* kFormat = "velmaric-replay";
  static constexpr int kFormatVersion = 1;
  // A checkpoint hash every this many frames, so a replay that drifts says where.
  static constexpr int kCheckpointFrames = 30;

  struct Start {
    std::string scene;
    uint64_t seed = 1;
    std::string start;    // a --start request, empty for none
    std::string gallery;  // a --gallery request, empty for none
    std::string language = "en";
    bool develop = false;
    bool bot = false;  // the computer player made the events (replays never need it)
    glm::ivec2 screen{1080, 1920};
    glm::vec4 safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    glm::ivec2 window{0};  // the desktop window's size; zero when recorded headless
  };

  struct Event {
    enum class Kind { Input, Focus, Screen };
    int frame = 1;
    Kind kind = Kind::Input;
    engine::InputEvent input;
    bool focus = true;
    glm::ivec2 screen{0};
    glm::vec4 safeArea{0.0f};
  };

  struct Checkpoint {
    int frame = 0;
    uint64_t hash = 0;
  };

  std::string gameVersion;
  std::string program;
  Start start;
  // The save as the run found it: the preference table, or what stood in its way; and the same
  // of the on-device achievements and leaderboards, whose state decides what pops up.
  engine::PreferenceRead save;
  engine::PreferenceRead social;
  std::vector<Event> events;  // by frame, in the order they arrived
  std::vector<Checkpoint> checkpoints;
  int frames = 0;
  uint64_t hash = 0;

  // Reads a replay. Anything that is not a replay of this format and game version, or whose
  // frames do not add up, is an engine::DataError naming the file and the JSON path.
  static Replay Load(const std::string& path);
  static Replay FromJson(const nlohmann::json& j, const std::string& source);
  nlohmann::ordered_json ToJson() const;
  // Written whole to a temporary file and renamed into place; false with `error` set when the
  // file cannot be written.
  bool Save(const std::string& path, std::string& error) const;

  // The version of the game these programs are; a replay of another version is refused.
  static const char* GameVersion();
  // A backend in memory that reads back what `read` found, for a replay's run.
  static std::unique_ptr<engine::PreferenceBackend> Restore(const engine::PreferenceRead& read);
  static std::string HashText(uint64_t hash);
};

}  // namespace velmaric
