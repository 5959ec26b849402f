#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/PreferenceBackend.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SocialService.h"

namespace engine {

// The backend of tests, bots and the simulator: a simulated clock that only moves when told,
// no window, no sound, no sleeping. The same inputs and seed give the same run, frame for frame.
class HeadlessPlatform : public Platform {
 public:
  // The game's target frame time; one simulated frame advances the clock by exactly this.
  static constexpr double kFrameTime = 1.0 / 30.0;

  // Without a backend the preferences live in memory. The social service is the on-device one,
  // its records in memory too, until SetSocialService gives another.
  explicit HeadlessPlatform(std::unique_ptr<PreferenceBackend> preferences = nullptr);
  ~HeadlessPlatform() override;

  void Advance(double seconds) { clock_ += seconds; }
  // Input to deliver at the next poll (the start of the next frame).
  void Queue(std::function<void(InputState&)> event) { queued_.push_back(std::move(event)); }

  void SetDeviceLanguage(std::string code) { language_ = std::move(code); }
  void SetPersistentDataPath(std::string path);
  void SetScreenSize(glm::ivec2 size) { screen_ = size; }
  // Another social service: the null one (a platform without any), a stand-in for a platform's
  // own, or the on-device one over a file.
  void SetSocialService(std::unique_ptr<SocialService> service);
  // The date the on-device social service writes beside what is reached (none by default, so a
  // run's records do not depend on the day it ran).
  void SetCalendarDate(std::string date) { date_ = std::move(date); }
  const std::string& calendarDate() const { return date_; }
  void SetSafeArea(glm::vec4 area) {
    safeArea_ = area;
    hasSafeArea_ = true;
  }

  double Now() override { return clock_; }
  void PollEvents(InputState& input) override;
  RuntimePlatform Identity() const override { return RuntimePlatform::Headless; }
  std::string DeviceLanguage() const override { return language_; }
  std::string PersistentDataPath() const override { return dataPath_; }
  PreferenceBackend& Preferences() override { return *preferences_; }
  SocialService& Social() override { return *social_; }
  glm::ivec2 ScreenSize() const override { return screen_; }
  glm::vec4 SafeArea() const override;
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  // As a window going to the background and coming back.
  void SetFocus(bool focused) { focused_ = focused; }
  bool hasFocus() const override { return focused_; }

 private:
  double clock_ = 0;
  std::vector<std::function<void(InputState&)>> queued_;
  std::unique_ptr<PreferenceBackend> preferences_;
  std::unique_ptr<SocialService> social_;
  std::string date_;
  std::string language_ = "en";
  std::string dataPath_ = "./";
  glm::ivec2 screen_{1080, 1920};
  glm::vec4 safeArea_{0.0f};
  bool hasSafeArea_ = false;
  bool quitRequested_ = false;
  bool focused_ = true;
};

}  // namespace engine
