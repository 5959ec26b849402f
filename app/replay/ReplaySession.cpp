/*
 * Records a run and later checks that a replay of it goes the same way, both by hashing the game's
 * state. The recorder collects input through the engine's observer and picks up window changes
 * after the frame, adding a hash at regular frames and one at the end. The player feeds those
 * events back through the engine's input feed and compares its own hashes at the same frames. Both
 * hook callbacks holding `this` into the engine, so the engine must outlive them, and their
 * AfterFrame has to run after each frame for the two sides to line up.
 */
#include "app/replay/ReplaySession.h"

#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "game/dev/BotPlayer.h"
#include "game/dev/LevelStateReport.h"

namespace velmaric {

namespace {

// Frame 0 means no match yet, as frames count from 1.
std::string Matched(int frame) {
  return frame > 0 ? "it matched at frame " + std::to_string(frame)
                   : "no checkpoint before it matched";
}

// FNV-1a, 64 bits: stable across machines and builds, unlike std::hash.
struct Hasher {
  uint64_t value = 14695981039346656037ull;

  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value ^= p[i];
      value *= 1099511628211ull;
    }
  }
  // Includes the terminating null, so "ab" then "c" hashes apart from "a" then "bc".
  void Text(const std::string& s) { Bytes(s.data(), s.size() + 1); }
  // Hashes the floats' exact bits, with no tolerance: the smallest drift in a position changes the
  // result.
  void Vector(const glm::vec3& v) {
    float f[3] = {v.x, v.y, v.z};
    Bytes(f, sizeof f);
  }
};

// A skipped object takes its whole subtree with it. The bot is left out so that a run it played
// can match a replay driven by the recorded events alone.
void HashObject(Hasher& h, engine::GameObject* object) {
  if (!object->activeInHierarchy() || object->GetComponent<game::BotPlayer>()) return;
  // A sound's playback runs on the audio device's clock where there is one, so whether its
  // object is still on is the device's business, not the run's.
  if (object->GetComponent<engine::AudioSource>()) return;
  h.Text(object->name);
  // Objects laid out by a RectTransform count by name and nesting, without their position,
  // rotation or scale.
  if (!object->GetComponent<engine::RectTransform>()) {
    const engine::Transform& t = object->transform();
    h.Vector(t.localPosition());
    h.Vector(t.localEulerAngles());
    h.Vector(t.localScale());
  }
  for (engine::Transform* child : object->transform().children())
    HashObject(h, child->gameObject());
  // Closes the object's children, so a different nesting of the same names hashes apart.
  h.Text("");
}

}  // namespace

// Combines the level report with the object trees of the active and the persistent scene. The
// order of roots and children counts too, so the same objects in another order give another hash.
uint64_t GameStateHash(engine::Engine& engine) {
  Hasher h;
  nlohmann::ordered_json level;
  game::LevelStateReport::Dump(level);
  h.Text(level.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  for (engine::Scene* scene :
       {&engine.scenes().activeScene(), &engine.scenes().persistentScene()}) {
    h.Text(scene->name());
    for (engine::GameObject* root : scene->roots()) HashObject(h, root);
  }
  return h.value;
}

ReplayRecorder::ReplayRecorder(engine::Engine& engine, engine::Platform& platform,
                               Replay::Start start, engine::PreferenceRead save,
                               engine::PreferenceRead social, std::string program)
    : engine_(engine), platform_(platform) {
  replay_.gameVersion = Replay::GameVersion();
  replay_.program = std::move(program);
  replay_.start = std::move(start);
  replay_.save = std::move(save);
  replay_.social = std::move(social);
  focus_ = platform_.hasFocus();
  // The platform's present size and safe area replace whatever the caller put in `start`, and are
  // what AfterFrame compares with.
  screen_ = replay_.start.screen = platform_.ScreenSize();
  safeArea_ = replay_.start.safeArea = platform_.SafeArea();
  engine_.input().SetObserver([this](const engine::InputEvent& e) {
    Replay::Event ev;
    ev.frame = engine::Time::frameCount();
    ev.input = e;
    // A moving mouse reports many positions a frame; the last one is all the frame keeps.
    if (e.kind == engine::InputEvent::Kind::MouseMove && !replay_.events.empty()) {
      // Merges only with the event directly before it: a key pressed between two moves keeps both,
      // so the press still happens at the right position.
      Replay::Event& last = replay_.events.back();
      if (last.frame == ev.frame && last.kind == Replay::Event::Kind::Input &&
          last.input.kind == engine::InputEvent::Kind::MouseMove) {
        last.input = e;
        return;
      }
    }
    replay_.events.push_back(ev);
  });
}

ReplayRecorder::~ReplayRecorder() { engine_.input().SetObserver(nullptr); }

void ReplayRecorder::AfterFrame() {
  const int frame = engine::Time::frameCount();
  // The window changed during this frame's poll, before anything of the frame read it.
  if (platform_.hasFocus() != focus_) {
    focus_ = platform_.hasFocus();
    Replay::Event ev;
    ev.frame = frame;
    ev.kind = Replay::Event::Kind::Focus;
    ev.focus = focus_;
    replay_.events.push_back(ev);
  }
  if (platform_.ScreenSize() != screen_ || platform_.SafeArea() != safeArea_) {
    screen_ = platform_.ScreenSize();
    safeArea_ = platform_.SafeArea();
    Replay::Event ev;
    ev.frame = frame;
    ev.kind = Replay::Event::Kind::Screen;
    ev.screen = screen_;
    ev.safeArea = safeArea_;
    replay_.events.push_back(ev);
  }
  // With an interval of 30 this hashes after frames 30, 60, 90 and so on.
  if (frame % Replay::kCheckpointFrames == 0)
    replay_.checkpoints.push_back({frame, GameStateHash(engine_)});
}

// Call it after the last frame, while the scenes are still up, since the final hash is taken here.
bool ReplayRecorder::Finish(const std::string& path, std::string& error) {
  replay_.frames = engine::Time::frameCount();
  if (replay_.frames < 1) {
    error = "no frame was run, nothing to record in " + path;
    return false;
  }
  // The bot's presses made in the last frame never reached the game.
  while (!replay_.events.empty() && replay_.events.back().frame > replay_.frames)
    replay_.events.pop_back();
  replay_.hash = GameStateHash(engine_);
  return replay_.Save(path, error);
}

ReplayPlayer::ReplayPlayer(engine::Engine& engine, const Replay& replay, Window window)
    : engine_(engine),
      replay_(replay),
      window_(std::move(window)),
      recordedScreen_(replay.start.screen) {
  engine_.SetInputFeed([this](engine::InputState&) { Feed(engine::Time::frameCount()); });
}

ReplayPlayer::~ReplayPlayer() { engine_.SetInputFeed(nullptr); }

// Applies everything due up to and including `frame`, in recorded order. The index only moves
// forward, so an event reaches the game once.
void ReplayPlayer::Feed(int frame) {
  const auto& events = replay_.events;
  for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
    const Replay::Event& e = events[nextEvent_];
    switch (e.kind) {
      case Replay::Event::Kind::Input: {
        engine::InputEvent input = e.input;
        const bool pointer = input.kind == engine::InputEvent::Kind::MouseMove ||
                             input.kind == engine::InputEvent::Kind::Touch;
        if (pointer && window_.currentScreen) {
          const glm::ivec2 now = window_.currentScreen();
          // Positions are in pixels of the recorded screen. Recorded at 1080x1920 and shown at
          // 540x960, a touch at (540, 230) lands at (270, 115). A window with no area is left out,
          // as it would flatten positions to zero.
          if (now != recordedScreen_ && now.x > 0 && now.y > 0)
            input.position *= glm::vec2(now) / glm::vec2(recordedScreen_);
        }
        engine_.input().Apply(input);
        break;
      }
      case Replay::Event::Kind::Focus:
        if (window_.setFocus) window_.setFocus(e.focus);
        break;
      case Replay::Event::Kind::Screen:
        // Updated even when there is no setScreen callback, because later pointer positions were
        // recorded against this size.
        recordedScreen_ = e.screen;
        if (window_.setScreen) window_.setScreen(e.screen, e.safeArea);
        break;
    }
  }
}

// True also when this frame has no checkpoint. Checkpoints of frames already past are skipped
// untested, and false leaves the reason in `mismatch_`.
bool ReplayPlayer::AfterFrame() {
  const int frame = engine::Time::frameCount();
  const auto& marks = replay_.checkpoints;
  while (nextCheckpoint_ < marks.size() && marks[nextCheckpoint_].frame < frame) ++nextCheckpoint_;
  if (nextCheckpoint_ >= marks.size() || marks[nextCheckpoint_].frame != frame) return true;
  if (GameStateHash(engine_) != marks[nextCheckpoint_++].hash) {
    mismatch_ = "the state differs from the recording's at frame " + std::to_string(frame) + " (" +
                Matched(lastMatch_) + ")";
    return false;
  }
  // Kept for the messages: it narrows a drift to the frames after this one.
  lastMatch_ = frame;
  return true;
}

bool ReplayPlayer::done() const { return engine::Time::frameCount() >= replay_.frames; }

// The first problem found wins, so a checkpoint's mismatch is not overwritten by a later one. The
// final hash covers the frames after the last checkpoint: in a run of 95 frames, those from 91 to
// 95. It reads the present state, so the run must stop once done() is true.
bool ReplayPlayer::Finish(int framesRun) {
  if (!mismatch_.empty()) return false;
  if (framesRun < replay_.frames) {
    mismatch_ = "the run ended at frame " + std::to_string(framesRun) + ", the recording at " +
                std::to_string(replay_.frames) + " (" + Matched(lastMatch_) + ")";
    return false;
  }
  if (GameStateHash(engine_) != replay_.hash) {
    mismatch_ = "the final state at frame " + std::to_string(replay_.frames) +
                " differs from the recording's (" + Matched(lastMatch_) + ")";
    return false;
  }
  return true;
}

}  // namespace velmaric
