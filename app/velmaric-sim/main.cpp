// velmaric-sim: runs a scene headless with the simulated clock and, on request, dumps the
// final state as JSON or measures frame times.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/boot/RunLog.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplaySession.h"
#include "app/velmaric-sim/SimScreenshot.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonDocumentFormat.h"
#include "engine/data/ObjectLoader.h"
#include "engine/data/StateReports.h"
#include "engine/input/InputScript.h"
#include "engine/io/FilePreferenceBackend.h"
#include "engine/io/MemoryPreferenceBackend.h"
#include "engine/io/Preferences.h"
#include "engine/platform/CalendarDate.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/social/DeviceSocialService.h"
#include "game/dev/BotPlayer.h"
#include "game/dev/BotStrategy.h"
#include "game/dev/DesignerStart.h"
#include "game/dev/EnemyGallery.h"

namespace {

// CPU time of the calling thread: a frame preempted on a busy machine does not count the wait.
double ThreadCpuMicros() {
  // Only the difference of two readings means anything, and both must come from the same thread;
  // Run takes one before the Tick and one after. Seconds and nanoseconds are joined into
  // microseconds: 2 s and 500,000 ns give 2,000,500.
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// "N frames, mean, p50, p99, max at frame K" of per-frame times in microseconds; frames count
// from 1, as Time::frameCount does once the first frame has run.
std::string FrameStatistics(const std::vector<double>& micros) {
  // A sorted copy serves the percentiles, while `micros` keeps the order the frames ran in, which
  // the number of the slowest frame is read from.
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest frame time that this share of the frames does not exceed.
  auto pct = [&](double p) {
    if (sorted.empty()) return 0.0;
    // With 10 frames, p50 has rank 5 and reads index 4; p99 has rank ceil(9.9) = 10 and reads
    // index 9, the slowest frame. The test for rank 0 keeps the unsigned subtraction from
    // wrapping.
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
  };
  double sum = 0;
  for (double v : sorted) sum += v;
  // max_element gives the first of equal maxima, so a tie names the earliest frame. With several
  // gallery kinds the times lie one kind after another: at 300 frames each, the second kind's
  // first frame is number 301.
  const auto worst = std::max_element(micros.begin(), micros.end());
  const long worstFrame = worst == micros.end() ? 0 : 1 + (worst - micros.begin());
  char text[160];
  std::snprintf(text, sizeof text,
                "%ld frames, mean %.1f us, p50 %.1f us, p99 %.1f us, max %.1f us at frame %ld",
                static_cast<long>(sorted.size()),
                sorted.empty() ? 0.0 : sum / static_cast<double>(sorted.size()), pct(0.5),
                pct(0.99), sorted.empty() ? 0.0 : sorted.back(), worstFrame);
  return text;
}

// Built before main starts, so BotStrategy::StyleNames and DesignerStart::Usage run during static
// initialization. They must not depend on globals of their own source files that are themselves
// filled in at run time.
const std::string kUsage =
    std::string(
        "usage: velmaric-sim --scene NAME|FILE [--frames N | --seconds S] [--seed S] [--prefs "
        "DIR]\n"
        "                    [--lang CODE] [--input FILE] [--data-root DIR] [--asset-root DIR]\n"
        "                    [--screenshot FILE [--scale K]] [--dump] [--bench] [--gallery "
        "KIND,...]\n"
        "                    [--bot [--bot-style NAME] [--bot-ship N]] [--start "
        "LEVEL[-SUB]:STAGE]\n"
        "                    [--analytics FILE] [--record FILE | --replay FILE]\n"
        "  --scene NAME|FILE  a scene name (data/scenes/NAME.json) or a path to a scene file\n"
        "  --frames N         frames to run at 1/30 s each (default 300)\n"
        "  --seconds S        game seconds to run instead of a frame count\n"
        "  --seed S           seed of the gameplay random stream (default 1)\n"
        "  --prefs DIR        keep preferences in DIR/prefs.json and the achievements and\n"
        "                     leaderboards in DIR/social.json (default: in memory)\n"
        "  --lang CODE        device language reported to the game (default en)\n"
        "  --input FILE       scripted key, mouse and touch events by frame (JSON)\n"
        "  --data-root DIR    folder holding data/ (default: the source tree)\n"
        "  --asset-root DIR   folder of built sprites and fonts (default: the build's)\n"
        "  --screenshot FILE  draw the last frame with GL on an offscreen context, as PNG\n"
        "  --scale K          screenshot size, 1 to 4 times the 1080x1920 screen (default 1)\n"
        "  --dump             print the final state as one JSON object on stdout\n"
        "  --bench            print frame time statistics on stdout: wall clock, and the main\n"
        "                     thread's CPU time (steadier on a busy machine)\n"
        "  --gallery KIND[:LOOK]  one enemy (data/prefabs/enemies/KIND.json) alone before the\n"
        "                     ship, in the gallery scene unless --scene names another; LOOK is\n"
        "                     healthy (default), damaged or broken. Several, comma-separated,\n"
        "                     or all (every template) are shown one after another in one run,\n"
        "                     each in a freshly loaded scene for the same frames; --screenshot\n"
        "                     then names a folder that gets KIND.png (KIND-LOOK.png) of each\n"
        "  --bot              a computer player plays: it starts runs from the menu, fires at "
        "what\n"
        "                     lines up with the ship and shields against bullets; it logs the\n"
        "                     run's progress as \"bot: ...\" lines\n"
        "  --bot-style NAME   the style the bot's runs play: ") +
    game::BotStrategy::StyleNames() +
    "\n"
    "                     (the save must have it unlocked)\n"
    "  --bot-ship N       the ship the bot flies, 0 to 4 (the save must have it unlocked)\n"
    "  --analytics FILE   append every run event (start, lost, won, restart, quit) to FILE,\n"
    "                     one JSON object a line\n"
    "  --record FILE      write the run as a replay: its options, the save it started from\n"
    "                     and every input event by frame (the bot's too), with state hashes\n"
    "  --replay FILE      play a replay back with its own options and save; exit 0 when the\n"
    "                     state matches the recording's to the end, 1 naming the first\n"
    "                     frame found to differ, 2 for a file that is not a replay of this\n"
    "                     version\n" +
    game::DesignerStart::Usage();

// The run as asked for. Parse fills it from the command line, and for a replay FromReplay then
// overwrites the parts that define the run. An empty string stands for an option that was not
// given, which is why several options refuse an empty value.
struct Options {
  std::string scene;
  long frames = 300;
  // Kept apart from `frames` so that Parse can tell when both were given; Run reads only `frames`,
  // into which Parse converts this.
  std::optional<double> seconds;
  unsigned long long seed = 1;
  std::string prefs;
  std::string lang = "en";
  std::string dataRoot;
  std::string assetRoot;
  std::string input;
  std::string screenshot;
  int scale = 1;
  bool dump = false;
  bool bench = false;
  std::string gallery;
  bool bot = false;
  std::string analytics;
  game::BotStrategy::Choice botChoice;
  std::optional<game::DesignerStart::Request> start;
  // The text `start` was parsed from. A recording stores this text, and FromReplay parses it
  // again, so the two fields must be set together.
  std::string startText;
  std::string record;
  std::string replay;
};

// Ends the program with exit code 2. std::exit does not unwind the stack, so the locals of Run are
// not destroyed when it is called from there; those calls all come before the first frame.
[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "velmaric-sim: %s\n", problem.c_str());
  std::exit(2);
}

// strtol stops at the first character it cannot use, so "12x" leaves `end` on the x and is
// refused, as are "0" and "-5". Options for which 0 is a valid value, such as --seed and
// --bot-ship, do their own parsing.
long ParseCount(const std::string& option, const std::string& text) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v <= 0)
    Usage(option + ": expected a positive whole number, got '" + text + "'");
  return v;
}

// Works in two passes: the loop takes options in any order, the last of a repeated one winning,
// and the checks that involve several options wait until all are read. Bad input does not return
// to the caller, as Usage exits.
Options Parse(int argc, char** argv) {
  Options o;
  bool framesGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` on to the value, so the loop does not read it as an option. Whatever comes next is
    // taken, even if it begins with dashes: "--scene --dump" asks for a scene called "--dump".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--scene") {
      o.scene = value();
    } else if (a == "--frames") {
      o.frames = ParseCount(a, value());
      // The default of 300 cannot show whether --frames was given, and the checks after the loop
      // need to know.
      framesGiven = true;
    } else if (a == "--seconds") {
      std::string t = value();
      char* end = nullptr;
      double s = std::strtod(t.c_str(), &end);
      // Written as !(s > 0) so that "nan", which strtod accepts, is refused too; "inf" passes that
      // test and is caught by isfinite.
      if (t.empty() || *end != '\0' || !(s > 0) || !std::isfinite(s))
        Usage("--seconds: expected a positive number, got '" + t + "'");
      o.seconds = s;
    } else if (a == "--seed") {
      std::string t = value();
      char* end = nullptr;
      o.seed = std::strtoull(t.c_str(), &end, 10);
      // The empty text needs its own test because strtoull turns it into 0, a valid seed, with
      // `end` at the terminator. The minus sign needs one because strtoull accepts "-1" and wraps
      // it to the largest value.
      if (t.empty() || *end != '\0' || t[0] == '-')
        Usage("--seed: expected a whole number, got '" + t + "'");
    } else if (a == "--prefs") {
      o.prefs = value();
    } else if (a == "--lang") {
      o.lang = value();
      if (o.lang.empty()) Usage("--lang: expected a language code");
    } else if (a == "--data-root") {
      o.dataRoot = value();
    } else if (a == "--screenshot") {
      o.screenshot = value();
      if (o.screenshot.empty()) Usage("--screenshot: expected a file name");
    } else if (a == "--scale") {
      long k = ParseCount(a, value());
      if (k > 4) Usage("--scale: expected 1, 2, 3 or 4");
      o.scale = static_cast<int>(k);
    } else if (a == "--input") {
      o.input = value();
    } else if (a == "--asset-root") {
      o.assetRoot = value();
    } else if (a == "--dump") {
      o.dump = true;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--analytics") {
      o.analytics = value();
      if (o.analytics.empty()) Usage("--analytics: expected a file name");
    } else if (a == "--bot-style") {
      const std::string name = value();
      o.botChoice.style = game::BotStrategy::ParseStyle(name);
      if (!o.botChoice.style)
        Usage("--bot-style: expected one of " + std::string(game::BotStrategy::StyleNames()) +
              ", got '" + name + "'");
    } else if (a == "--bot-ship") {
      const std::string t = value();
      char* end = nullptr;
      const long ship = std::strtol(t.c_str(), &end, 10);
      // 0 is a ship, so an empty text, which strtol reads as 0, must be refused by itself. The
      // upper bound only keeps the number small enough for the cast; whether such a ship exists is
      // not checked here.
      if (t.empty() || *end != '\0' || ship < 0 || ship > 99)
        Usage("--bot-ship: expected a ship number from 0, got '" + t + "'");
      o.botChoice.ship = static_cast<int>(ship);
    } else if (a == "--start") {
      std::string error;
      o.startText = value();
      o.start = game::DesignerStart::Parse(o.startText, error);
      if (!o.start) Usage(error);
    } else if (a == "--record" || a == "--replay") {
      (a == "--record" ? o.record : o.replay) = value();
      // value() has moved `i` on, so argv[i] is the name just stored. An empty one would look to
      // the rest of the program as if the option had not been given.
      if (argv[i][0] == '\0') Usage(a + ": expected a file name");
    } else if (a == "--gallery") {
      o.gallery = value();
      if (o.gallery.empty()) Usage("--gallery: expected an enemy template name");
    } else if (a == "--help" || a == "-h") {
      // Acts as soon as it is met: options after it are not looked at, while a bad one before it
      // has already ended the program.
      std::fputs(kUsage.c_str(), stdout);
      std::exit(0);
    } else {
      Usage("unknown option '" + a + "' (see --help)");
    }
  }
  // --seed and --lang are not refused, but FromReplay overwrites both. Options that only observe
  // the run, such as --dump, --bench and --screenshot, stay usable. The early return skips the
  // checks below, since `scene` is still empty at this point.
  if (!o.replay.empty()) {
    // The run's options come from the replay; anything that would change the run is refused.
    if (!o.scene.empty() || framesGiven || o.seconds || !o.prefs.empty() || !o.input.empty() ||
        o.bot || o.start || !o.gallery.empty() || !o.record.empty())
      Usage(
          "--replay takes the run from the file: no --scene, --frames, --seconds, --prefs, "
          "--input, --bot, --start, --gallery or --record with it");
    return o;
  }
  // Must come before the check for a missing scene, so that --gallery alone is enough.
  if (o.scene.empty() && !o.gallery.empty()) o.scene = "gallery";
  if (o.scene.empty()) Usage("--scene is required (see --help)");
  if (framesGiven && o.seconds) Usage("--frames and --seconds exclude each other");
  if ((o.botChoice.style || o.botChoice.ship) && !o.bot)
    Usage("--bot-style and --bot-ship need --bot");
  // Rounds up, so a part of a frame still runs as a whole one: 3.3 frames become 4. The small
  // subtraction absorbs floating-point noise: a quotient of 3.0000000000000004 would otherwise
  // become 4 frames instead of 3.
  if (o.seconds)
    o.frames =
        static_cast<long>(std::ceil(*o.seconds / engine::HeadlessPlatform::kFrameTime - 1e-9));
  return o;
}

// A replay's run: its options and the save it started from, in memory.
std::unique_ptr<engine::PreferenceBackend> FromReplay(const velmaric::Replay& replay, Options& o) {
  // Writes into the options so that Run goes on as if they had come from the command line. The
  // recorded `bot` flag is not copied: the bot's input is already among the recorded events, and a
  // second bot would add to it.
  const velmaric::Replay::Start& s = replay.start;
  o.scene = s.scene;
  o.seed = s.seed;
  o.lang = s.language;
  o.gallery = s.gallery;
  o.startText = s.start;
  if (!s.start.empty()) {
    std::string error;
    o.start = game::DesignerStart::Parse(s.start, error);
    // The bad text is in the replay file, not on the command line, so this is thrown as a data
    // error naming the file and the place in it; main prints it and exits with 2.
    if (!o.start) throw engine::DataError(o.replay, "/start/start", error);
  }
  o.frames = replay.frames;
  // A process-wide flag, set here because Run calls this before it makes the platform, the boot
  // and the scene. The recorder stores the same flag.
  engine::Application::developMode = s.develop;
  return velmaric::Replay::Restore(replay.save);
}

// Sets up the save, platform, boot and gallery list, then the recorder or player, runs the frames,
// and reports last. Returns 0, 1 when a replay's state differs, or 2 when a recording or picture
// cannot be written. The order of the locals matters, as they are destroyed in reverse. `o` is a
// copy because FromReplay changes it.
int Run(Options o, const char* argv0) {
  // The player keeps a reference to this replay, so it is declared first and outlives the player.
  std::optional<velmaric::Replay> replay;
  std::unique_ptr<engine::PreferenceBackend> prefs;
  if (!o.replay.empty()) {
    replay = velmaric::Replay::Load(o.replay);
    prefs = FromReplay(*replay, o);
  }
  // Parse refuses --prefs together with --replay, so this cannot replace the save restored from a
  // replay.
  if (!o.prefs.empty()) {
    auto file = std::make_unique<engine::FilePreferenceBackend>(o.prefs);
    // As on the desktop, so a long run's frame times do not include the save's fsyncs.
    file->WriteInBackground();
    prefs = std::move(file);
  }
  engine::HeadlessPlatform platform(std::move(prefs));
  engine::PreferenceRead startingSocial;
  platform.SetDeviceLanguage(o.lang);
  if (!o.prefs.empty()) {
    platform.SetPersistentDataPath(o.prefs);
    auto social = std::make_unique<engine::FilePreferenceBackend>(
        o.prefs, "social.json", engine::JsonDocumentFormat::Instance());
    social->WriteInBackground();
    // Has to be read before the backend is moved into the social service below. Without --prefs
    // there is no earlier social data, and `startingSocial` stays as constructed.
    if (!o.record.empty()) startingSocial = social->Read();
    // The file is the player's to read: it carries the real date of what was reached.
    platform.SetCalendarDate(engine::LocalCalendarDate());
    platform.SetSocialService(std::make_unique<engine::DeviceSocialService>(
        std::move(social), [&platform] { return platform.calendarDate(); }));
  }
  // Done before the boot, so whatever the boot and the scene load ask of the platform is answered
  // with the recorded screen. Later changes arrive through the player's setScreen.
  if (replay) {
    platform.SetScreenSize(replay->start.screen);
    platform.SetSafeArea(replay->start.safeArea);
    platform.SetSocialService(
        std::make_unique<engine::DeviceSocialService>(velmaric::Replay::Restore(replay->social)));
  }
  // The save as the run finds it, before the game reads it.
  engine::PreferenceRead startingSave;
  if (!o.record.empty()) startingSave = platform.Preferences().Read();
  // Declared before the boot, so it is destroyed after it.
  velmaric::RunLog runLog;
  if (std::string error; !o.analytics.empty() && !runLog.Open(o.analytics, error))
    Usage("--analytics: " + error);
  // --dump and --bench print their results on stdout. A dump still carries the log lines, under
  // "log".
  engine::Log::SetEcho(!o.dump && !o.bench);

  // Nothing pulls the mixer's samples headless; playback positions still advance with
  // simulated time. Rendering has no renderer: lists are still built on request, and cameras
  // find their system.
  velmaric::BootOptions bootOptions;
  bootOptions.dataRoot = o.dataRoot;
  bootOptions.assetRoot = o.assetRoot;
  bootOptions.argv0 = argv0;
  bootOptions.cacheFolder = velmaric::GameBoot::UserCacheFolder();
  bootOptions.soundsInBackground = true;
  bootOptions.seed = o.seed;
  velmaric::GameBoot boot(platform, bootOptions);
  // Only a cache fault is worth a line here: the usual read or first write would only crowd
  // what a run says.
  if (!boot.cacheReport().routine)
    std::fprintf(stderr, "velmaric-sim: %s\n", boot.cacheReport().line.c_str());
  engine::Engine& engine = boot.engine();
  engine::RenderSystem& render = boot.render();
  // The gallery's requests name templates under the data root the boot has just set.
  std::vector<std::string> requests;
  // The "x" only serves to get a path whose parent is the template folder; no such file is opened.
  // The sort is needed because directory_iterator gives entries in no fixed order. "all" is
  // recognised only as the whole value, not as one item of a list.
  if (o.gallery == "all") {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(game::EnemyGallery::TemplatePath("x")).parent_path()))
      if (entry.path().extension() == ".json") requests.push_back(entry.path().stem().string());
    std::sort(requests.begin(), requests.end());
  } else if (!o.gallery.empty()) {
    // "a,b" gives pieces at 0 and 2, then `start` becomes 4, past the size of 3, and the loop
    // ends. Because the test is <=, "a,b," also gives a last, empty piece; empty pieces are kept
    // and go through the checks below like the others.
    for (size_t start = 0; start <= o.gallery.size();) {
      size_t comma = o.gallery.find(',', start);
      if (comma == std::string::npos) comma = o.gallery.size();
      requests.push_back(o.gallery.substr(start, comma - start));
      start = comma + 1;
    }
  }
  // All requests are checked before any runs, so a misspelt last kind is reported at once and not
  // after the frames of those before it.
  for (const std::string& request : requests) {
    std::string kind;
    int look = 0;
    if (!game::EnemyGallery::ParseRequest(request, kind, look))
      Usage("--gallery: expected KIND or KIND:healthy|damaged|broken, got '" + request + "'");
    if (!std::filesystem::is_regular_file(game::EnemyGallery::TemplatePath(kind)))
      Usage("--gallery: no enemy template " + game::EnemyGallery::TemplatePath(kind));
  }
  // With one request --screenshot names a file; with more it names a folder. The count decides, so
  // "all" over a folder with one template still writes a single file.
  const bool severalPictures = requests.size() > 1 && !o.screenshot.empty();
  if (requests.size() > 1 && !o.record.empty()) Usage("--record: one --gallery kind at a time");
  // The frame loop runs once per request. The empty one stands for a plain scene, for which no
  // gallery kind is set.
  if (requests.empty()) requests.push_back("");

  // `o.scene` keeps the text as given, possibly a path, and that is what a recording stores; the
  // returned name is what gets loaded.
  const std::string sceneName = engine.scenes().UseSceneArgument(o.scene);
  // Declared outside the block because the input feed holds a reference to it, so it must last
  // until the final Tick. The player uses the engine's input feed as well; the two do not meet, as
  // Parse refuses --input with --replay.
  engine::InputScript script;
  if (!o.input.empty()) {
    script = engine::InputScript::Load(o.input);
    engine.SetInputFeed(
        [&script](engine::InputState& in) { script.Apply(engine::Time::frameCount(), in); });
  }
  // Simulated frames come far faster than real ones: a clip the worker has not made yet would
  // be waited for inside some early frame. Measured frames start once every sound is made.
  if (o.bench) engine::SoundLibrary::FinishInBackground();
  // Declared after the boot, so its GL context goes before the assets and systems do.
  SimScreenshot screenshots;
  std::unique_ptr<velmaric::ReplayRecorder> recorder;
  if (!o.record.empty()) {
    velmaric::Replay::Start start;
    start.scene = o.scene;
    start.seed = o.seed;
    start.start = o.startText;
    start.gallery = o.gallery;
    start.language = platform.DeviceLanguage();
    start.develop = engine::Application::developMode;
    start.bot = o.bot;
    recorder = std::make_unique<velmaric::ReplayRecorder>(engine, platform, start, startingSave,
                                                          startingSocial, "velmaric-sim");
  }
  std::unique_ptr<velmaric::ReplayPlayer> player;
  if (replay) {
    // currentScreen is left empty: the platform has the recorded screen size, so pointer positions
    // need no scaling.
    velmaric::ReplayPlayer::Window window;
    window.setFocus = [&platform](bool focused) { platform.SetFocus(focused); };
    window.setScreen = [&platform](glm::ivec2 screen, glm::vec4 safeArea) {
      platform.SetScreenSize(screen);
      platform.SetSafeArea(safeArea);
    };
    player = std::make_unique<velmaric::ReplayPlayer>(engine, *replay, window);
  }

  std::vector<double> frameMicros, frameCpuMicros;
  if (o.bench) {
    // Room for all frames is taken up front. The CPU reading comes after frameMicros.push_back, so
    // a vector growing there would be counted in that frame's CPU time.
    frameMicros.reserve(static_cast<size_t>(o.frames) * requests.size());
    frameCpuMicros.reserve(frameMicros.capacity());
  }
  // Lives outside the loops because the replay check and the dump need it afterwards. It starts
  // again with each kind, so after several it holds the count of the last one.
  long frame = 0;
  bool replayDiffered = false;
  for (const std::string& request : requests) {
    if (!request.empty()) game::EnemyGallery::SetRequestedKind(request);
    // Each later kind starts from the seed again, as a run of its own would.
    if (&request != &requests.front()) engine::Random::InitState(o.seed);
    engine.scenes().LoadSceneImmediate(sceneName);
    if (o.bot) game::BotPlayer::Attach(o.botChoice);
    if (o.start) game::DesignerStart::Attach(*o.start);

    for (frame = 0; frame < o.frames && !platform.QuitRequested(); ++frame) {
      // The simulated clock moves before the Tick that uses it, and outside the measured time, as
      // `start` is read after it.
      platform.Advance(engine::HeadlessPlatform::kFrameTime);
      auto start = std::chrono::steady_clock::now();
      const double cpuStart = o.bench ? ThreadCpuMicros() : 0.0;
      engine.Tick();
      // Inside the measured span: with --bench, the work of the recorder or the player counts
      // towards the frame's time.
      if (recorder) recorder->AfterFrame();
      if (player && !player->AfterFrame()) {
        // The break skips the loop's own increment, though this Tick has run. A difference found
        // while `frame` is 89 must be reported as 90 frames run.
        ++frame;
        replayDiffered = true;
        break;
      }
      if (o.bench) {
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        frameCpuMicros.push_back(ThreadCpuMicros() - cpuStart);
      }
    }
    if (replayDiffered) break;
    if (severalPictures) {
      std::string file = request;
      // A request with a look, KIND:broken, becomes KIND-broken.png.
      std::replace(file.begin(), file.end(), ':', '-');
      std::error_code ec;
      // The error code form keeps a failure from throwing a filesystem_error, which main does not
      // catch.
      std::filesystem::create_directories(o.screenshot, ec);
      std::string error;
      // Taken before the next kind's load replaces the scene. A failure ends the whole run; the
      // pictures already written stay.
      if (!screenshots.Take(render,
                            (std::filesystem::path(o.screenshot) / (file + ".png")).string(),
                            o.scale, error)) {
        std::fprintf(stderr, "velmaric-sim: %s\n", error.c_str());
        return 2;
      }
    }
  }

  // Every save of the run is on disk before anything is reported.
  engine::Preferences::Flush();
  if (recorder) {
    std::string error;
    // Finish takes the final hash, so it runs before the screenshot is drawn, on the state the
    // last Tick left.
    if (!recorder->Finish(o.record, error)) {
      std::fprintf(stderr, "velmaric-sim: %s\n", error.c_str());
      return 2;
    }
  }
  int status = 0;
  if (player) {
    if (!player->Finish(static_cast<int>(frame))) {
      std::fprintf(stderr, "velmaric-sim: replay %s: %s\n", o.replay.c_str(),
                   player->mismatch().c_str());
      // Does not return here, so the picture, statistics and dump of the differing state can still
      // be had. A failed screenshot below returns 2 in place of this 1.
      status = 1;
    } else if (!o.dump && !o.bench) {
      std::printf("replay %s matches: %ld frames, state %s\n", o.replay.c_str(), frame,
                  velmaric::Replay::HashText(replay->hash).c_str());
    }
  }
  platform.Social().Flush();
  if (!o.screenshot.empty() && !severalPictures) {
    std::string error;
    if (!screenshots.Take(render, o.screenshot, o.scale, error)) {
      std::fprintf(stderr, "velmaric-sim: %s\n", error.c_str());
      return 2;
    }
  }
  // With both --bench and --dump, these two lines come before the JSON on stdout, so a program
  // that parses the dump should ask for --dump alone.
  if (o.bench) {
    std::printf("scene %s: %s\n", sceneName.c_str(), FrameStatistics(frameMicros).c_str());
    std::printf("scene %s, main thread CPU: %s\n", sceneName.c_str(),
                FrameStatistics(frameCpuMicros).c_str());
  }
  if (o.dump) {
    // An ordered object keeps keys in the order they are added, so dumps of two runs can be
    // compared line by line. "scene" is the scene active at the end, which need not be the one the
    // run began with.
    nlohmann::ordered_json out;
    out["scene"] = engine.scenes().activeScene().name();
    out["frames"] = frame;
    out["time"] = engine::Time::time();
    out["unscaledTime"] = engine::Time::unscaledTime();
    out["objects"] = engine::DumpScene(engine.scenes().activeScene());
    out["persistent"] = engine::DumpScene(engine.scenes().persistentScene());
    engine::StateReports::DumpAll(out);
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (const engine::LogLine& l : engine::Log::Lines())
      log.push_back(
          {{"level", l.level == engine::LogLevel::Error ? "error" : "info"}, {"text", l.text}});
    out["log"] = std::move(log);
    // Log lines can quote damaged bytes (a broken save's text): printed as U+FFFD, not a crash.
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Outside the try, as problems on the command line exit through Usage. Data errors thrown in
  // Run, from a replay with a bad start text for example, end with the same code 2, leaving 1 to
  // mean a replay that differs.
  Options o = Parse(argc, argv);
  try {
    return Run(o, argv[0]);
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "velmaric-sim: %s\n", e.what());
    return 2;
  }
}
