// The desktop backend on SDL's offscreen video driver: a real GL context and real SDL event
// queue, no X server. Also the pieces that need no window: pacing, language, audio output.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/io/PreferenceBackend.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/SdlInputTranslator.h"
#include "engine/platform/sdl/SdlLanguage.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

using engine::FramePacer;
using engine::SdlLanguage;
using engine::SdlPlatform;
using engine::SdlPlatformOptions;

TEST(FramePacerTest, PeriodFollowsVsyncAndTheAskedRate) {
  struct Case {
    bool vsync;
    int refreshHz;
    int targetFps;
    double expected;
  } cases[] = {
      {true, 60, -1, 0.0},        // vsync paces on its own
      {true, 60, 60, 0.0},        // asking for the display's rate changes nothing
      {true, 60, 30, 1.0 / 30},   // fewer frames than the display shows: the clock paces
      {false, 60, -1, 1.0 / 60},  // no vsync and no wish: the display's rate, not a busy loop
      {false, 0, -1, 1.0 / 60},   // unknown refresh rate counts as 60
      {false, 144, 30, 1.0 / 30},
  };
  for (const Case& c : cases) {
    FramePacer p;
    p.SetVsync(c.vsync, c.refreshHz);
    p.SetTargetFrameRate(c.targetFps);
    EXPECT_DOUBLE_EQ(p.period(), c.expected) << c.vsync << " " << c.refreshHz << " " << c.targetFps;
  }
  FramePacer unpaced;
  unpaced.SetTargetFrameRate(30);
  unpaced.SetUnpaced(true);
  EXPECT_EQ(unpaced.AfterPresent(1.0), 0.0);
}

TEST(FramePacerTest, SleepsToAbsoluteDeadlinesAndDoesNotRushAfterALateFrame) {
  FramePacer p;
  p.SetVsync(false, 60);
  p.SetTargetFrameRate(30);
  const double f = 1.0 / 30;
  EXPECT_NEAR(p.AfterPresent(0.0), f, 1e-9);
  // The sleep came back a little late: the next one is shorter, so frames keep to the grid.
  EXPECT_NEAR(p.AfterPresent(f + 0.004 + 0.001), f - 0.005, 1e-9);
  // A stall of three frames: no burst of unpaced frames to catch up, just one full period.
  double late = 6 * f;
  EXPECT_NEAR(p.AfterPresent(late), 0.0, 1e-9);
  EXPECT_NEAR(p.AfterPresent(late + 0.01), f - 0.01, 1e-9);
}

TEST(FramePacerTest, StopsTrustingAVsyncThatDoesNotWait) {
  // `honest` waits for every refresh; `broken` waits for the first blocks of frames, then the
  // window is minimised and the swap returns at once.
  FramePacer honest, broken;
  honest.SetVsync(true, 60);
  broken.SetVsync(true, 60);
  const int blocks = 4, frames = blocks * (FramePacer::kVsyncProbeFrames + 1);
  double brokenClock = 0;
  for (int i = 0; i < frames; ++i) {
    honest.AfterPresent(i / 60.0);
    brokenClock += i < frames / 2 ? 1.0 / 60 : 0.001;
    broken.AfterPresent(brokenClock);
    if (i == frames / 2 - 1) {
      EXPECT_TRUE(broken.vsyncTrusted());
    }
  }
  EXPECT_TRUE(honest.vsyncTrusted());
  EXPECT_EQ(honest.period(), 0.0);
  EXPECT_FALSE(broken.vsyncTrusted());
  EXPECT_DOUBLE_EQ(broken.period(), 1.0 / 60);
}

TEST(SdlLanguageTest, KeepsTheTwoLetterLanguageOfALocale) {
  struct Case {
    const char* locale;
    const char* expected;
  } cases[] = {
      {"pt_BR", "pt"}, {"zh-Hans", "zh"}, {"DE", "de"}, {"ja", "ja"}, {"ru_RU.UTF-8", "ru"},
      {"C", ""},       {"POSIX", ""},     {"fil", ""},  {"", ""},     {nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SdlLanguage::Normalise(c.locale), c.expected) << (c.locale ? c.locale : "null");
}

TEST(SdlLanguageTest, DetectsTheUserLocaleAndFallsBackToEnglish) {
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(SdlLanguage::Detect(), "ja");
  setenv("LANG", "C", 1);
  EXPECT_EQ(SdlLanguage::Detect(), "en");
}

TEST(SdlAudioOutputTest, PlaysSilenceUntilASourceIsSetThenPullsFromIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::SdlAudioOutput out;
  ASSERT_TRUE(out.isOpen()) << out.description();
  std::vector<float> buffer(64 * 2, 0.7f);
  out.Fill(buffer.data(), 64);
  for (float s : buffer) ASSERT_EQ(s, 0.0f);

  int asked = 0;
  out.SetSource([&](float* samples, int frames) {
    asked = frames;
    for (int i = 0; i < frames * 2; ++i) samples[i] = 0.25f;
  });
  out.Fill(buffer.data(), 64);
  EXPECT_EQ(asked, 64);
  EXPECT_EQ(buffer.back(), 0.25f);
  out.SetSource(nullptr);
}

TEST(SdlAudioOutputTest, WithoutADeviceTheGameRunsSilentlyAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  {
    engine::SdlAudioOutput out;
    EXPECT_FALSE(out.isOpen());
    out.SetSource([](float*, int) {});
    std::vector<float> buffer(8, 1.0f);
    out.Fill(buffer.data(), 2);
  }
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Info);
  EXPECT_NE(engine::Log::Lines()[0].text.find("silently"), std::string::npos);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class SdlPlatformTest : public ::testing::Test {
 protected:
  SdlPlatformTest() {
    engine::Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder =
        std::filesystem::temp_directory_path() /
        ("velmaric-sdl-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    options.offscreen = true;
    options.audio = false;
    options.dataFolder = folder.string();
  }
  ~SdlPlatformTest() override { std::filesystem::remove_all(folder); }

  static void Push(SDL_Event e) { SDL_PushEvent(&e); }

  std::filesystem::path folder;
  SdlPlatformOptions options;
};

TEST_F(SdlPlatformTest, OpensAGlesContextAndReportsTheLetterboxedPlayfield) {
  options.windowSize = {800, 960};
  SdlPlatform platform(options);
  EXPECT_TRUE(platform.isGles()) << platform.glDescription();
  EXPECT_EQ(platform.drawableSize(), glm::ivec2(800, 960));
  EXPECT_EQ(platform.ScreenSize(), glm::ivec2(800, 960));

  glm::ivec2 asked{0};
  platform.SetViewportResolver([&](glm::ivec2 drawable) {
    asked = drawable;
    return glm::ivec4(130, 0, 540, 960);
  });
  EXPECT_EQ(asked, glm::ivec2(800, 960));
  EXPECT_EQ(platform.ScreenSize(), glm::ivec2(540, 960));
  EXPECT_EQ(platform.SafeArea(), glm::vec4(0, 0, 540, 960));

  // Clicks are translated with the playfield the resolver gave.
  engine::InputState input;
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 130;
  click.button.y = 959;
  Push(click);
  platform.PollEvents(input);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(input.mousePosition().x, 0.5f);
  EXPECT_FLOAT_EQ(input.mousePosition().y, 0.5f);
}

TEST_F(SdlPlatformTest, FallsBackToDesktopGl) {
  options.desktopGl = true;
  SdlPlatform platform(options);
  EXPECT_FALSE(platform.isGles());
  EXPECT_EQ(platform.glDescription().rfind("OpenGL ES", 0), std::string::npos)
      << platform.glDescription();
}

TEST_F(SdlPlatformTest, FocusLossReleasesInputAndWindowCloseQuits) {
  options.safeArea = glm::vec4(0, 40, 540, 880);
  SdlPlatform platform(options);
  EXPECT_EQ(platform.SafeArea(), glm::vec4(0, 40, 540, 880));
  engine::InputState input;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  Push(key);
  platform.PollEvents(input);
  ASSERT_TRUE(input.GetKey(engine::Key::Space));
  EXPECT_TRUE(platform.hasFocus());

  input.BeginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  platform.PollEvents(input);
  EXPECT_TRUE(input.GetKeyUp(engine::Key::Space));
  EXPECT_FALSE(platform.hasFocus());
  EXPECT_FALSE(platform.QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  platform.PollEvents(input);
  EXPECT_TRUE(platform.QuitRequested());
}

TEST_F(SdlPlatformTest, GamepadsCanBePluggedInAndPulledWhilePlaying) {
  // The offscreen window never has focus, and SDL drops pad input of unfocused programs.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  engine::Log::Clear();
  SdlPlatform platform(options);
  engine::InputState input;
  auto frame = [&] {
    input.BeginFrame();
    platform.PollEvents(input);
  };
  // A virtual pad with SDL's standard layout: shoulders are buttons 9 and 10, triggers axes 4
  // and 5, which rest at the bottom of their range.
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  frame();
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(pad, nullptr) << "the platform did not open the pad it was told about";
  SDL_JoystickSetVirtualAxis(pad, 4, -32768);
  SDL_JoystickSetVirtualAxis(pad, 5, -32768);
  frame();
  EXPECT_FALSE(input.GetKey(engine::Key::GamepadLeft));

  SDL_JoystickSetVirtualButton(pad, 9, 1);
  SDL_JoystickSetVirtualAxis(pad, 5, 32767);
  frame();
  EXPECT_TRUE(input.GetKeyDown(engine::Key::GamepadLeft));
  EXPECT_TRUE(input.GetKeyDown(engine::Key::GamepadRight));

  SDL_JoystickDetachVirtual(device);
  frame();
  EXPECT_TRUE(input.GetKeyUp(engine::Key::GamepadLeft));
  EXPECT_TRUE(input.GetKeyUp(engine::Key::GamepadRight));
  unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
}

TEST_F(SdlPlatformTest, KeepsPreferencesInTheDataFolderAndRunsTheGameClockByAdvanceOnly) {
  options.unpaced = true;
  options.language = "ru";
  {
    SdlPlatform platform(options);
    EXPECT_EQ(platform.DeviceLanguage(), "ru");
    EXPECT_EQ(platform.PersistentDataPath(), folder.string() + "/");
    ASSERT_TRUE(platform.Preferences().Store({{"best", "120"}}));
    EXPECT_EQ(platform.Now(), 0.0);
    // Presenting, however slow, never moves the game's clock; only the frames stepped do.
    for (int i = 0; i < 3; ++i) platform.Present();
    EXPECT_EQ(platform.Now(), 0.0);
    for (int i = 0; i < 3; ++i) platform.Advance(1.0 / 30);
    EXPECT_DOUBLE_EQ(platform.Now(), 3.0 / 30);
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json"));
  SdlPlatform again(options);
  EXPECT_EQ(again.Preferences().Read().values.at("best"), "120");
}

}  // namespace
