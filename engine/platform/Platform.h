#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

class InputState;
class PreferenceBackend;
class SocialService;

// What the game may ask about the device it runs on.
enum class RuntimePlatform { Editor, Desktop, Web, IPhonePlayer, Android, Headless };

// The small interface every backend (sdl/, web/, headless/) implements. The frame loop is a
// Tick() the backend calls, never a blocking loop, so a browser can drive it.
class Platform {
 public:
  virtual ~Platform() = default;

  // Seconds on the platform's monotonic clock (simulated on the headless backend).
  virtual double Now() = 0;
  // Feeds the events since the last call into the input state.
  virtual void PollEvents(InputState& input) = 0;
  virtual RuntimePlatform Identity() const = 0;
  // ISO 639-1 code of the device language, lower case ("en", "ja", "zh", ...).
  virtual std::string DeviceLanguage() const = 0;
  // Folder for screenshots and other user files; ends with '/'.
  virtual std::string PersistentDataPath() const = 0;
  virtual PreferenceBackend& Preferences() = 0;
  // Achievements and leaderboards: the platform's own service, the on-device one, or the null
  // service (the default) that shows and reports nothing.
  virtual SocialService& Social();
  // Screen size in pixels and the safe area inside it (x, y, width, height from the bottom left).
  virtual glm::ivec2 ScreenSize() const = 0;
  virtual glm::vec4 SafeArea() const {
    glm::ivec2 s = ScreenSize();
    return {0.0f, 0.0f, static_cast<float>(s.x), static_cast<float>(s.y)};
  }
  // The game asks for a frame rate; backends that pace frames honour it.
  virtual void SetTargetFrameRate(int /*fps*/) {}
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  // False while the window is in the background (input was released when it went there);
  // backends without windows always have focus.
  virtual bool hasFocus() const { return true; }
};

}  // namespace engine
