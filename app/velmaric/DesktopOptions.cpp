/*
 * Turns the command line into a DesktopOptions value or ends the process. Parse walks the
 * arguments once from left to right and converts each value as it is read, so the first bad value
 * is the one reported. Rules that involve several options wait until the walk is over, so the
 * order of the arguments does not matter to them. WholeNumber and Parse report trouble through
 * Fail, which does not return, so code after a check can count on it having passed.
 */
#include "app/velmaric/DesktopOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velmaric {
namespace {

// Callers use this as the end of a branch and return nothing after it, so it must keep leaving the
// process. std::exit does not unwind the stack: locals of the callers are not destroyed.
[[noreturn]] void Fail(const std::string& problem) {
  std::fprintf(stderr, "velmaric: %s\n", problem.c_str());
  std::exit(2);
}

// Both limits are inclusive. `what` completes the message "expected ...", so it should describe
// the accepted range.
long WholeNumber(const std::string& option, const std::string& text, long min, long max,
                 const char* what) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success; a value left by an earlier
  // call would reject a good number.
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test: strtol then leaves `end` on the terminating zero, as it does
  // after a complete number. "12px" stops at the p and fails the second test, and a number too
  // large for long is caught by errno.
  if (text.empty() || *end != '\0' || errno != 0 || v < min || v > max)
    Fail(option + ": expected " + what + ", got '" + text + "'");
  return v;
}

// "a,b,c,d" as numbers; empty when the text is not exactly `count` numbers.
std::vector<float> Numbers(const std::string& text, char separator, size_t count) {
  std::vector<float> out;
  size_t start = 0;
  while (true) {
    size_t stop = text.find(separator, start);
    std::string part =
        text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    char* end = nullptr;
    float v = std::strtof(part.c_str(), &end);
    // One bad part rejects the whole list: "1,,3,4" fails at its empty second part, and "1,2,3,"
    // at the empty part after the last comma.
    if (part.empty() || *end != '\0') return {};
    out.push_back(v);
    if (stop == std::string::npos) break;
    // At most the length of the text, even after a trailing separator, so the next substr cannot
    // throw.
    start = stop + 1;
  }
  return out.size() == count ? out : std::vector<float>{};
}

}  // namespace

// The defaults quoted here are plain text: a changed initialiser in DesktopOptions needs the same
// change in this string. The lines from game::DesignerStart come from the type that also parses
// the --start value.
std::string DesktopOptions::Usage() {
  return std::string(
             "usage: velmaric [--scene NAME|FILE] [--size WxH] [--fullscreen] [--safe-area "
             "X,Y,W,H]\n"
             "                [--lang CODE] [--prefs DIR] [--seed S] [--develop] [--stats]\n"
             "                [--screenshot FILE [--after-frames N] [--scale K]] [--offscreen]\n"
             "                [--input FILE] [--bot] [--start LEVEL[-SUB]:STAGE] [--data-root "
             "DIR]\n"
             "                [--assets DIR] [--analytics FILE] [--record FILE | --replay FILE]\n"
             "  --scene NAME|FILE   a scene name (data/scenes/NAME.json) or a scene file (default "
             "splash)\n"
             "  --size WxH          window size (default 540x960); F11 toggles fullscreen\n"
             "  --fullscreen        start in desktop fullscreen\n"
             "  --safe-area X,Y,W,H the safe area in playfield pixels from the bottom left "
             "(default "
             "all)\n"
             "  --lang CODE         two-letter language instead of the device's\n"
             "  --prefs DIR         keep preferences and user files in DIR (default: the user data "
             "folder)\n"
             "  --seed S            seed of the gameplay random stream (default 1)\n"
             "  --develop           switch on the designer's shortcuts (F12: the stats overlay)\n"
             "  --stats             show fps, CPU ms per frame, draw calls and fill over the game\n"
             "  --screenshot FILE   draw N frames on a fixed 1/30 s clock, write them as PNG and "
             "exit\n"
             "  --after-frames N    frames before the screenshot (default 30)\n"
             "  --scale K           screenshot size as 1 to 4 times the playfield (default 1)\n"
             "  --offscreen         no window (SDL's offscreen driver): the same pixels without a "
             "display\n"
             "  --input FILE        scripted key, mouse and touch events by frame (JSON)\n"
             "  --bot               a computer player plays (watch it, or take screenshots of "
             "it)\n"
             "  --record FILE       write the run as a replay when it ends (options, starting "
             "save,\n"
             "                      input events by frame, state hashes)\n"
             "  --replay FILE       watch a replay with its own options and save; exit 0 when "
             "the\n"
             "                      state matches the recording's to the end, 1 when it "
             "differs\n") +
         game::DesignerStart::Usage() +
         std::string(
             "  --data-root DIR     folder holding data/ (default: the source tree)\n"
             "  --assets DIR        folder of the built sprites and fonts\n"
             "  --analytics FILE    append every run event (start, lost, won, restart, quit) to "
             "FILE,\n"
             "                      one JSON object a line\n");
}

DesktopOptions DesktopOptions::Parse(int argc, char** argv) {
  DesktopOptions o;
  // These note that an option was named, which its value cannot show: --seed 1 equals the default,
  // yet must still be refused beside --replay. sizeGiven sits in the struct instead because
  // DesktopApp asks for it when it applies a replay.
  bool framesGiven = false, scaleGiven = false, sceneGiven = false, seedGiven = false;
  // A repeated option overwrites the earlier one: --seed 3 --seed 5 leaves 5.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` on to the value, so afterwards argv[i] is the value as typed while `a` still names
    // the option. The --lang and --record branches rely on this.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--scene") {
      o.scene = value();
      sceneGiven = true;
      if (o.scene.empty()) Fail("--scene: expected a scene name or file");
    } else if (a == "--size") {
      std::string t = value();
      // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the right side is
      // "960x2", which WholeNumber refuses, as it does an empty side.
      size_t x = t.find('x');
      if (x == std::string::npos) Fail("--size: expected WxH such as 540x960, got '" + t + "'");
      o.windowSize.x = static_cast<int>(
          WholeNumber(a, t.substr(0, x), 64, 16384, "WxH with sides of 64 to 16384"));
      o.windowSize.y = static_cast<int>(
          WholeNumber(a, t.substr(x + 1), 64, 16384, "WxH with sides of 64 to 16384"));
      o.sizeGiven = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--safe-area") {
      std::string t = value();
      std::vector<float> v = Numbers(t, ',', 4);
      // Numbers returns an empty vector for malformed text, so that test must come before the
      // indexing.
      if (v.empty() || v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0)
        Fail("--safe-area: expected X,Y,W,H with a positive width and height, got '" + t + "'");
      o.safeArea = glm::vec4(v[0], v[1], v[2], v[3]);
    } else if (a == "--lang") {
      std::string t = value();
      bool letters = t.size() == 2;
      // Lowers ASCII capitals in place, so "JA" is stored as "ja"; the message below quotes
      // argv[i] to show what was typed.
      for (char& c : t) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        letters = letters && c >= 'a' && c <= 'z';
      }
      if (!letters)
        Fail("--lang: expected a two-letter language code such as en or ja, got '" +
             std::string(argv[i]) + "'");
      o.language = t;
    } else if (a == "--prefs") {
      o.prefs = value();
      if (o.prefs.empty()) Fail("--prefs: expected a folder");
    } else if (a == "--seed") {
      std::string t = value();
      char* end = nullptr;
      errno = 0;
      o.seed = std::strtoull(t.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps the result, so "-1" would become
      // 18446744073709551615 without the test for it.
      if (t.empty() || *end != '\0' || t[0] == '-' || errno != 0)
        Fail("--seed: expected a whole number, got '" + t + "'");
      seedGiven = true;
    } else if (a == "--develop") {
      o.develop = true;
    } else if (a == "--screenshot") {
      o.screenshot = value();
      if (o.screenshot.empty()) Fail("--screenshot: expected a file name");
    } else if (a == "--after-frames") {
      o.afterFrames =
          static_cast<int>(WholeNumber(a, value(), 1, 1000000, "a positive whole number"));
      framesGiven = true;
    } else if (a == "--scale") {
      o.scale = static_cast<int>(WholeNumber(a, value(), 1, 4, "1, 2, 3 or 4"));
      scaleGiven = true;
    } else if (a == "--offscreen") {
      o.offscreen = true;
    } else if (a == "--input") {
      o.input = value();
      if (o.input.empty()) Fail("--input: expected a file name");
    } else if (a == "--data-root") {
      o.dataRoot = value();
    } else if (a == "--assets") {
      o.assetRoot = value();
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--analytics") {
      o.analytics = value();
      if (o.analytics.empty()) Fail("--analytics: expected a file name");
    } else if (a == "--start") {
      std::string error;
      // The text is kept beside the parsed request because a recording stores the text, and a
      // replay parses it again.
      o.startText = value();
      o.start = game::DesignerStart::Parse(o.startText, error);
      if (!o.start) Fail(error);
    } else if (a == "--record" || a == "--replay") {
      (a == "--record" ? o.record : o.replay) = value();
      // value() has already moved `i`, so this one check serves both options.
      if (argv[i][0] == '\0') Fail(a + ": expected a file name");
    } else if (a == "--help" || a == "-h") {
      // Help ends the program at once: arguments after it are not looked at, but a bad one before
      // it has already failed.
      std::fputs(Usage().c_str(), stdout);
      std::exit(0);
    } else {
      Fail("unknown option '" + a + "' (see --help)");
    }
  }
  // A replay brings its own scene, seed, start, language and develop setting, which would silently
  // replace those given here. Scene and seed are tested by flag since their defaults are not
  // empty. Options such as --size, --stats and --screenshot stay allowed.
  if (!o.replay.empty() &&
      (sceneGiven || o.safeArea || !o.language.empty() || !o.prefs.empty() || seedGiven ||
       o.develop || !o.input.empty() || o.bot || o.start || !o.record.empty()))
    Fail(
        "--replay takes the run from the file: no --scene, --safe-area, --lang, --prefs, "
        "--seed, --develop, --input, --bot, --start or --record with it");
  // Tested by flag, so --scale 1 without --screenshot is refused too, although it equals the
  // default. With both given, the message names --after-frames.
  if (o.screenshot.empty() && (framesGiven || scaleGiven))
    Fail(std::string(framesGiven ? "--after-frames" : "--scale") +
         " only applies with --screenshot");
  return o;
}

}  // namespace velmaric
