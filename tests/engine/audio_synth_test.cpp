/*
 * Checks the sound engine from single synth layers up to whole songs and the game's own recipes.
 * Small JSON recipes are rendered to float samples, and helpers measure pitch, level and loop
 * seams, so expectations are stated as audible properties rather than stored waveforms. Songs get
 * a stricter check: blocks made by a player must equal the whole render bit for bit, wherever play
 * starts. The rest covers note parsing, the file, path and message of recipe errors, and the
 * library's handling of clips. Tests that read real recipes must hold a SourceTreeRoot while they
 * do so.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SongStream.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SynthLayer.h"
#include "engine/audio/SynthMusic.h"
#include "engine/audio/Synthesiser.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"

using engine::AudioClip;
using engine::SynthLayer;

namespace {

// Turns seconds into sample indexes in all the helpers below, so it must equal the rate the engine
// renders at: a one-second song is expected to have 48000 frames.
constexpr double kRate = 48000.0;

// Reads a bare layer without going through Synthesiser, so the recipe limits enforced there do not
// apply; the last test depends on this.
SynthLayer Layer(const std::string& json) {
  SynthLayer layer;
  engine::FromJson(json, layer, "test");
  return layer;
}

// Passes the layer's own effect gate, so the note lasts as long as it would in an effect, where no
// song step sets its length.
std::vector<float> Render(const SynthLayer& layer) {
  std::vector<float> out;
  layer.Render(1.0, layer.EffectGate(), out);
  return out;
}

// Cycles per second between two times, from the first to the last upward zero crossing
// (interpolated between samples, so short windows still measure finely).
double Frequency(const std::vector<float>& s, double from, double to, size_t channels = 1,
                 size_t channel = 0) {
  // Unlike Rms and Peak, the end is not clamped to the buffer, so the caller must keep the whole
  // window inside the rendered samples.
  const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) {
    const float p = s[(i - 1) * channels + channel], q = s[i * channels + channel];
    if (p < 0.0f && q >= 0.0f) {
      // Puts the crossing where a straight line between the two samples meets zero. With p = -0.25
      // and q = 0.75 the offset is -0.25 / -1.0 = 0.25 of a sample. The condition above makes p -
      // q negative, so it cannot divide by zero.
      const double at = static_cast<double>(i - 1) + p / (p - q);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  // N crossings enclose N - 1 whole cycles: 101 crossings spread over 9600 samples give 100 *
  // 48000 / 9600 = 500 Hz. Fewer than two crossings enclose no cycle and report 0.
  return crossings > 1 ? (crossings - 1) * kRate / (last - first) : 0.0;
}

// Measures one channel of interleaved samples. The window's end is clamped to the buffer, and an
// empty window gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& s, double from, double to, size_t channels = 1,
           size_t channel = 0) {
  const size_t a = static_cast<size_t>(from * kRate),
               b = std::min(static_cast<size_t>(to * kRate), s.size() / channels);
  double sum = 0;
  for (size_t i = a; i < b; ++i)
    sum += static_cast<double>(s[i * channels + channel]) * s[i * channels + channel];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

// Indexes values rather than frames, so the times are right for mono samples only. The end is
// clamped, which lets callers pass a time past the end to mean the rest of the clip.
float Peak(const std::vector<float>& s, double from, double to) {
  float peak = 0;
  for (size_t i = static_cast<size_t>(from * kRate);
       i < std::min(s.size(), static_cast<size_t>(to * kRate)); ++i)
    peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// The kink across a loop's seam (its second difference) against the clip's own kinks (their
// 99.9th percentile): a click stands out far above 1.
double SeamKink(const std::vector<float>& s, size_t channels) {
  const size_t n = s.size() / channels;
  // The modulo treats the clip as a ring, so the neighbours of the first and last frames are taken
  // from the other end, just as a looping player would hear them.
  auto kink = [&](size_t i, size_t c) {
    return std::fabs(s[((i + 1) % n) * channels + c] - 2 * s[(i % n) * channels + c] +
                     s[((i + n - 1) % n) * channels + c]);
  };
  std::vector<float> inside;
  float seam = 0;
  for (size_t c = 0; c < channels; ++c) {
    // Leaves out the first and last frames of each channel, whose second differences reach across
    // the seam, so that the yardstick holds interior kinks alone. The clip needs at least three
    // frames, or there is nothing to index below.
    for (size_t i = 1; i + 1 < n; ++i) inside.push_back(kink(i, c));
    // The two kinks that span the seam: one centred on the last frame, and one on frame 0, which
    // index n wraps to.
    seam = std::max({seam, kink(n - 1, c), kink(n, c)});
  }
  // The percentile ignores a few freak values but keeps regular edges. For 4798 kinks the index is
  // 4793, so four larger ones may be passed over, while the many jumps of a square wave still
  // raise the yardstick and its edge at the seam does not count as a click.
  std::nth_element(inside.begin(), inside.begin() + inside.size() * 999 / 1000, inside.end());
  const float p999 = inside[inside.size() * 999 / 1000];
  // A clip whose percentile kink is zero reports 0 rather than dividing by zero.
  return p999 > 0 ? seam / p999 : 0.0;
}

// Takes the full route of a real recipe, including its type, validation and mixing; "t" is the
// clip's name and "test" stands in for the file path.
AudioClip Make(const std::string& json) {
  return engine::Synthesiser::FromJson(engine::ParseJsonText(json, "test"), "t", "test");
}

TEST(Synth, EveryWaveSoundsAtItsPitch) {
  for (const char* wave : {R"("sine")", R"("square", "duty": 0.5)", R"("square", "duty": 0.25)",
                           R"("triangle")", R"("saw")"}) {
    SCOPED_TRACE(wave);
    // No attack or decay and a sustain of 1 keep the level flat, so the window from 0.1 to 0.4 s
    // shows the wave itself and not its envelope.
    std::vector<float> s = Render(Layer(
        std::string(R"({"wave": )") + wave +
        R"(, "frequency": 500, "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.5, "release": 0.01, "gain": 0.5})"));
    EXPECT_NEAR(Frequency(s, 0.1, 0.4), 500.0, 5.0);
    // The gain is 0.5: the lower bound shows that the wave reaches nearly full level, while the
    // upper one leaves room for shapes that overshoot it.
    EXPECT_GT(Peak(s, 0.1, 0.4), 0.45f);
    EXPECT_LT(Peak(s, 0.1, 0.4), 0.8f);
  }
}

TEST(Synth, TheEnvelopeShapesTheLevel) {
  // A 100 Hz square sits at full level between its edges, so the window peaks trace the envelope.
  std::vector<float> s = Render(Layer(
      R"({"wave": "square", "frequency": 100, "attack": 0.1, "decay": 0.1, "sustain": 0.5, "sustainTime": 0.2, "release": 0.1, "gain": 1})"));
  // The stages add up to the length: 0.1 attack + 0.1 decay + 0.2 sustain + 0.1 release = 0.5 s.
  EXPECT_NEAR(s.size() / kRate, 0.5, 1e-3);
  // Each level is the envelope's value near the middle of a 10 ms window. Decay and release are
  // expected to fall with the square of the time left: half way through the decay the level is 0.5
  // + 0.5 * 0.25 = 0.625, and half way through the release 0.5 * 0.25 = 0.125. A straight fall
  // would give 0.75 and 0.25 and fail.
  struct Point {
    double time;
    float level;
  } points[] = {{0.045, 0.5f}, {0.095, 1.0f},   {0.145, 0.625f},
                {0.3, 0.5f},   {0.445, 0.125f}, {0.499, 0.0f}};
  for (const Point& p : points)
    EXPECT_NEAR(Peak(s, p.time, p.time + 0.01), p.level, 0.06f) << "at " << p.time << " s";
}

TEST(Synth, SweepsAndVibratoMoveThePitch) {
  // Half way from 200 to 800 Hz is sqrt(200 * 800) = 400 for the exponential sweep and (200 + 800)
  // / 2 = 500 for the linear one. With no sweepTime the sweep is expected to span the whole 0.4 s.
  // The repeating one restarts every 0.1 s, so 0.25 s is half way through its third pass.
  struct Case {
    const char* layer;
    double at;
    double hz;
  } cases[] = {
      {R"("sweep": "exponential")", 0.2, 400.0},  // half way in pitch
      {R"("sweep": "linear")", 0.2, 500.0},       // half way in Hz
      {R"("sweep": "exponential", "sweepTime": 0.1, "sweepRepeat": true)", 0.25, 400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    std::vector<float> s = Render(
        Layer(std::string(R"({"wave": "sine", "frequency": 200, "frequencyEnd": 800, )") + c.layer +
              R"(, "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.4, "release": 0})"));
    EXPECT_NEAR(Frequency(s, c.at - 0.02, c.at + 0.02), c.hz, c.hz * 0.05);
  }
  std::vector<float> v = Render(Layer(
      R"({"wave": "sine", "frequency": 1000, "vibratoRate": 5, "vibratoDepth": 1, "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.4, "release": 0})"));
  // At 5 Hz one wobble takes 0.2 s, so the crest falls at 0.05 s and the trough at 0.15 s. A depth
  // of 1 is one semitone, which takes 1000 Hz to about 1059 and 944; the 20 ms windows sit around
  // those extremes, where the pitch changes slowest.
  EXPECT_NEAR(Frequency(v, 0.04, 0.06), 1000.0 * std::exp2(1.0 / 12.0), 30.0)
      << "a semitone up at the crest";
  EXPECT_NEAR(Frequency(v, 0.14, 0.16), 1000.0 / std::exp2(1.0 / 12.0), 30.0)
      << "and down in the trough";
}

TEST(Synth, FiltersCutTheirSide) {
  // The ratios compare filtered with unfiltered level for a tone well inside or well outside the
  // passed band, three octaves or more from the cutoff. The upper bound of 1.01 allows a little
  // measuring error but no real boost.
  struct Case {
    int hz;
    const char* filter;
    double minRatio, maxRatio;
  } cases[] = {
      {4000, R"("lowPass": 500)", 0.0, 0.2},
      {100, R"("lowPass": 2000)", 0.9, 1.01},
      {100, R"("highPass": 2000)", 0.0, 0.1},
      {4000, R"("highPass": 500)", 0.9, 1.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::string base =
        R"({"wave": "sine", "frequency": )" + std::to_string(c.hz) +
        R"(, "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.3, "release": 0)";
    // Both levels are taken from 0.1 s on, after the filter has settled, and RMS does not notice
    // the phase shift a filter adds. The base string stays unclosed so that the filter field can
    // be appended.
    const double plain = Rms(Render(Layer(base + "}")), 0.1, 0.3);
    const double filtered = Rms(Render(Layer(base + ", " + c.filter + "}")), 0.1, 0.3);
    EXPECT_GE(filtered / plain, c.minRatio);
    EXPECT_LE(filtered / plain, c.maxRatio);
  }
}

TEST(Synth, NoiseIsTheSameForTheSameSeed) {
  const std::string noise =
      R"({"wave": "noise", "frequency": 48000, "sustainTime": 0.1, "gain": 0.5, "seed": )";
  const std::vector<float> a = Render(Layer(noise + "7}"));
  // Compares all samples exactly: a seed must fix the whole noise, not just its loudness.
  EXPECT_EQ(a, Render(Layer(noise + "7}")));
  EXPECT_NE(a, Render(Layer(noise + "8}")));
  EXPECT_GT(Rms(a, 0.02, 0.1), 0.15);
  // The window runs past the 0.1 s sustain to take in the release as well; Peak stops at the last
  // sample.
  EXPECT_LE(Peak(a, 0.0, 1.0), 0.5f);
}

TEST(Synth, LayersMixAndStartWhenTold) {
  const AudioClip clip = Make(R"({"type": "effect", "gain": 0.5, "layers": [
      {"wave": "sine", "frequency": 300, "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.1, "release": 0, "gain": 1},
      {"wave": "sine", "frequency": 1200, "start": 0.2, "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.1, "release": 0.05, "gain": 1}]})");
  EXPECT_EQ(clip.channels(), 1);
  // The second layer ends last: start 0.2 + sustain 0.1 + release 0.05 = 0.35 s.
  EXPECT_NEAR(clip.length(), 0.35, 1e-3);
  EXPECT_NEAR(Frequency(clip.Floats(), 0.0, 0.1), 300.0, 15.0);
  // The gap between the layers must be exact silence. The window stays 0.5 ms, or 24 samples, away
  // from each edge so that rounding at a boundary cannot bring a sounding sample into it.
  EXPECT_EQ(Peak(clip.Floats(), 0.1005, 0.1995), 0.0f);
  EXPECT_NEAR(Frequency(clip.Floats(), 0.2, 0.3), 1200.0, 15.0);
  // Both layers have gain 1 and never overlap, so the peak is the recipe's gain of 0.5 alone and
  // not a sum.
  EXPECT_NEAR(Peak(clip.Floats(), 0.0, 0.35), 0.5f, 0.01f) << "the recipe's gain";
}

TEST(Synth, LoopingEffectsMeetThemselvesAtTheSeam) {
  // 441 Hz does not fit 0.1 s; 33 Hz tremolo and a 0.03 s repeating sweep do not either.
  for (const char* extra :
       {R"("wave": "sine")", R"("wave": "saw", "lowPass": 1500)",
        R"("wave": "triangle", "tremoloRate": 33, "tremoloDepth": 0.5)",
        R"("wave": "square", "frequencyEnd": 900, "sweepTime": 0.03, "sweepRepeat": true)"}) {
    SCOPED_TRACE(extra);
    const AudioClip clip = Make(
        std::string(R"({"type": "effect", "loop": true, "length": 0.1, "layers": [{)") + extra +
        R"(, "frequency": 441, "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.1, "release": 0}]})");
    // The loop must keep the length asked for, 0.1 s * 48000, even though 441 Hz makes 44.1 cycles
    // in it; the seam may not be hidden by stretching the clip to whole cycles.
    EXPECT_EQ(clip.samples(), 4800);
    EXPECT_LT(SeamKink(clip.Floats(), 1), 1.0);
  }
}

// One bar of eight steps at 120 beats per minute and four steps per beat: 6000 frames a step.
std::string Song(const std::string& instrument, const std::string& steps, const std::string& track,
                 const std::string& extra = "") {
  // A step is 60 / 120 / 4 = 0.125 s. The extra text is pasted straight before "instruments", so
  // it must be empty or end with a comma. The pattern is always named "p", which tracks must use
  // in their sequences.
  return R"({"type": "music", "tempo": 120, "stepsPerBeat": 4, "stepsPerBar": 8, "bars": 1, )" +
         extra + R"("instruments": [)" + instrument +
         R"(], "patterns": [{"name": "p", "steps": ")" + steps + R"("}], "tracks": [)" + track +
         "]}";
}

// Lasts about 12 ms (0.001 + 0.01 + 0.001), far less than a step, so there is true silence between
// hits.
const char* kClick =
    R"({"name": "click", "oneShot": true, "layers": [{"wave": "square", "frequency": 1000, "attack": 0.001, "decay": 0.01, "sustain": 0, "sustainTime": 0, "release": 0.001}]})";
// A gate of 1 holds the note for its full steps, and the 0.2 s release then rings past them; the
// tests below count on both.
const char* kTone =
    R"({"name": "tone", "gate": 1, "layers": [{"wave": "sine", "frequency": 440, "attack": 0.002, "decay": 0, "sustain": 1, "release": 0.2, "gain": 0.5}]})";

TEST(Synth, MusicPlacesNotesOnTheirSteps) {
  const AudioClip clip =
      Make(Song(kClick, "x . . . x . . .", R"({"instrument": "click", "sequence": ["p"]})"));
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_EQ(clip.samples(), 48000);
  EXPECT_GT(Rms(clip.Floats(), 0.0, 0.01, 2), 0.05);
  // The hits fall on steps 0 and 4, at 0 and 0.5 s, and each is over within about 12 ms, so the
  // time between must be exactly zero.
  EXPECT_EQ(Rms(clip.Floats(), 0.02, 0.49, 2), 0.0);
  EXPECT_GT(Rms(clip.Floats(), 0.5, 0.51, 2), 0.05);

  // A four-step sequence in an eight-step song plays twice.
  const AudioClip twice =
      Make(Song(kClick, "x . . .", R"({"instrument": "click", "sequence": ["p"]})"));
  EXPECT_GT(Rms(twice.Floats(), 0.5, 0.51, 2), 0.05);
}

TEST(Synth, NotesTakeTheirPitchLengthAndPan) {
  const AudioClip clip = Make(Song(kTone, "A4 - - . . . . .",
                                   R"({"instrument": "tone", "pan": -1, "sequence": ["p+12"]})",
                                   R"("loop": false, )"));
  // "p+12" raises the pattern by 12 semitones, taking A4 from 440 to 880 Hz.
  EXPECT_NEAR(Frequency(clip.Floats(), 0.05, 0.35, 2, 0), 880.0, 10.0) << "an octave up";
  EXPECT_GT(Rms(clip.Floats(), 0.3, 0.37, 2, 0), 0.2) << "held over three steps";
  // The note and its two holds last 3 * 0.125 = 0.375 s, and the 0.2 s release ends at 0.575 s,
  // just before this window.
  EXPECT_LT(Rms(clip.Floats(), 0.58, 0.6, 2, 0), 0.01) << "then released";
  EXPECT_EQ(Rms(clip.Floats(), 0.0, 0.4, 2, 1), 0.0) << "panned hard left";
}

TEST(Synth, ALoopingSongLaysItsLastReleasesOverItsStart) {
  const std::string track = R"({"instrument": "tone", "sequence": ["p"]})";
  const AudioClip looped = Make(Song(kTone, ". . . . . . . A4", track));
  EXPECT_EQ(looped.samples(), 48000);
  // The note sits on the last step, 0.875 to 1.0 s, so its whole 0.2 s release lies beyond the end
  // and must be added to the first 0.2 s of the loop. Nothing else plays there, so any sound is
  // that release.
  EXPECT_GT(Rms(looped.Floats(), 0.0, 0.05, 2), 0.05) << "the last note rings on at the start";
  EXPECT_LT(SeamKink(looped.Floats(), 2), 1.0);

  const AudioClip once = Make(Song(kTone, ". . . . . . . A4", track, R"("loop": false, )"));
  // The same song without looping must leave its start silent and grow to 1.2 s instead.
  EXPECT_EQ(Rms(once.Floats(), 0.0, 0.05, 2), 0.0);
  EXPECT_NEAR(once.length(), 1.0 + 0.2, 0.01) << "a jingle lasts until its release ends";
}

// The song as SynthMusic::Render makes it whole: what the player must give, sample for sample.
std::vector<float> WholeSong(const nlohmann::json& recipe) {
  nlohmann::json fields = recipe;
  // Works on a copy because "type" selects the kind of recipe and is not one of the song's own
  // fields, while callers still need the recipe intact.
  fields.erase("type");
  engine::SynthMusic music;
  engine::FromJsonValue(fields, music, "test");
  return music.Render("t", "test").data();
}

// Frames [start, start + frames) of the song, wrapping at a loop's seam, made through one player
// in blocks of at most block frames, as the mixer asks for them.
std::vector<float> Played(const AudioClip& clip, int64_t start, int64_t frames, int block) {
  // One player serves all the blocks, so what it carries from one call to the next, across block
  // edges and the seam, is part of what gets compared.
  auto player = std::make_unique<engine::SongPlayer>();
  std::vector<float> out;
  for (int64_t at = start; frames > 0;) {
    if (at >= clip.samples()) at = 0;
    // A block is cut short at the end of the song so that no request crosses the seam. From frame
    // 47900 of 48000 with a block of 256, the first call asks for 100 frames and the next starts
    // again at frame 0.
    const int n = static_cast<int>(std::min<int64_t>({block, frames, clip.samples() - at}));
    const float* made = player->Render(*clip.score(), at, n);
    // Frames are stereo pairs, hence two values for each. They are copied out before the player is
    // asked for its next block.
    out.insert(out.end(), made, made + 2 * n);
    at += n;
    frames -= n;
  }
  return out;
}

// The first value where the played frames differ from the whole song's, or -1.
int64_t FirstDifference(const std::vector<float>& whole, int64_t start,
                        const std::vector<float>& played) {
  // Counts values, not frames, which is why start is doubled below. From frame 47900 of a
  // 48000-frame song, played value 200 maps to (95800 + 200) % 96000 = 0, the first value after
  // the seam. The index returned counts from the start of what was played.
  const auto values = static_cast<int64_t>(whole.size());
  for (size_t i = 0; i < played.size(); ++i)
    if (played[i] != whole[static_cast<size_t>((2 * start + static_cast<int64_t>(i)) % values)])
      return static_cast<int64_t>(i);
  return -1;
}

TEST(SongStream, BlocksAreTheWholeRendersSamplesWhereverPlayStartsAndAcrossTheSeam) {
  // A one-second loop: a pad whose 1.5 s release outlasts the loop (two passes of it sound at
  // once), a filtered bass, a noise drum with a repeating table and one drawing fresh values.
  const char* recipe = R"({"type": "music", "tempo": 120, "stepsPerBeat": 4, "stepsPerBar": 8,
    "bars": 1, "instruments": [
      {"name": "pad", "gate": 0.5, "layers": [{"wave": "triangle", "frequency": 440,
        "release": 1.5, "vibratoRate": 5, "vibratoDepth": 0.3, "gain": 0.2},
        {"wave": "saw", "frequency": 880, "lowPass": 2000, "lowPassEnd": 500, "release": 0.4,
        "start": 0.01, "gain": 0.1}]},
      {"name": "bass", "layers": [{"wave": "square", "duty": 0.3, "frequency": 440,
        "highPass": 60, "tremoloRate": 7, "tremoloDepth": 0.4, "release": 0.3, "gain": 0.3}]},
      {"name": "drum", "oneShot": true, "layers": [{"wave": "noise", "frequency": 9000,
        "noisePeriod": 64, "seed": 3, "decay": 0.05, "sustain": 0, "sustainTime": 0,
        "release": 0.02}, {"wave": "noise", "frequency": 6000, "seed": 5, "decay": 0.1,
        "sustain": 0, "sustainTime": 0, "release": 0.05, "gain": 0.2}]}],
    "patterns": [{"name": "pad", "steps": "C4 - - . . . E4:0.6 -"},
                 {"name": "bass", "steps": "A2 . A2 A3 . A2 - G2"},
                 {"name": "drum", "steps": "x . x:0.5 . x . . x"}],
    "tracks": [{"instrument": "pad", "pan": -0.4, "sequence": ["pad"]},
               {"instrument": "bass", "pan": 0.2, "sequence": ["bass", "bass+3"]},
               {"instrument": "drum", "gain": 0.7, "sequence": ["drum"]}]})";
  const nlohmann::json json = engine::ParseJsonText(recipe, "test");
  const AudioClip clip = engine::Synthesiser::FromJson(json, "t", "test");
  // Played dereferences the score, so a clip that holds plain samples has to stop the test here.
  ASSERT_NE(clip.score(), nullptr);
  EXPECT_EQ(clip.samples(), 48000);
  EXPECT_LT(clip.bytes(), 64u * 1024) << "a score, not the 375 KB of its samples";
  const std::vector<float> whole = WholeSong(json);
  ASSERT_EQ(whole.size(), 96000u);
  // Starts and block sizes are chosen to miss convenient alignments: 173 does not divide the
  // 6000-frame step, 20011 falls inside the fourth step, and a block of 1 makes the player resume
  // at each single frame.
  struct Case {
    const char* what;
    int64_t start, frames;
    int block;
  } cases[] = {
      {"from the start, round the seam twice", 0, 2 * 48000 + 9000, 256},
      {"in uneven blocks", 0, 48000 + 5000, 173},
      {"from just before the seam", 48000 - 100, 3000, 256},
      {"from part-way, with notes already sounding", 20011, 48000, 256},
      {"from the very start of the second step", 6000, 7000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The comparison is exact, with no tolerance, so the player has to do the same arithmetic in
    // the same order as the whole render; even a change in how voices are summed can break it.
    EXPECT_EQ(FirstDifference(whole, c.start, Played(clip, c.start, c.frames, c.block)), -1);
  }
  // Asking a score clip for its floats must also give the whole render, since other tests measure
  // songs that way.
  EXPECT_EQ(clip.Floats(), whole);
}

// Points the data root at the source tree for one test, and back after it.
struct SourceTreeRoot {
  // The member initialiser runs before the constructor body, so the old root is saved before it is
  // replaced. The destructor restores it even when a failed ASSERT leaves the test early.
  std::string old = engine::DataPaths::root();
  SourceTreeRoot() { engine::DataPaths::SetRoot(VELMARIC_SOURCE_ROOT); }
  ~SourceTreeRoot() { engine::DataPaths::SetRoot(old); }
};

TEST(SongStream, TheGamesSongsAndJinglesPlayAsTheirWholeRender) {
  const SourceTreeRoot root;
  for (const char* name : {"songMainStage", "victory"}) {
    SCOPED_TRACE(name);
    const std::string path = engine::DataPaths::Data(std::string("audio/") + name + ".json");
    const nlohmann::json json = engine::ReadJsonFile(path);
    const AudioClip clip = engine::Synthesiser::FromJson(json, name, path);
    ASSERT_NE(clip.score(), nullptr);
    EXPECT_LT(clip.bytes(), 256u * 1024) << "was megabytes of samples";
    const std::vector<float> whole = WholeSong(json);
    ASSERT_EQ(static_cast<size_t>(clip.samples()) * 2, whole.size());
    // A song across its loop point from a seek a little before it; a jingle whole.
    const bool loops = clip.score()->loop();
    // Starts 30000 frames before the seam and plays 60000, so half of the comparison lies on each
    // side. The song must be longer than 30000 frames for this start to be valid.
    const int64_t start = loops ? clip.samples() - 30000 : 0;
    const int64_t frames = loops ? 60000 : clip.samples();
    EXPECT_EQ(FirstDifference(whole, start, Played(clip, start, frames, 256)), -1);
  }
}

TEST(Synth, NoteNames) {
  // Octave numbers change at C, so B3 is 59 and C4 is 60, and C#4 and Db4 are the same key. "x" is
  // a valid hit without a pitch and gives -1. Lower-case letters, a missing octave, two-digit
  // octaves and double accidentals are refused.
  struct Case {
    const char* text;
    bool ok;
    int midi;
  } cases[] = {{"C4", true, 60}, {"A4", true, 69},  {"C#4", true, 61}, {"Db4", true, 61},
               {"B3", true, 59}, {"x", true, -1},   {"H4", false, 0},  {"C", false, 0},
               {"c4", false, 0}, {"C10", false, 0}, {"A#", false, 0},  {"E#b4", false, 0}};
  for (const Case& c : cases) {
    // A starting value that no row expects, unlike the -1 of "x", so a parse that succeeds without
    // writing its result is caught.
    int midi = -99;
    EXPECT_EQ(engine::SynthMusic::ParseNote(c.text, midi), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(midi, c.midi) << c.text;
    }
  }
}

TEST(Synth, BrokenRecipesNameTheFileAndThePath) {
  // Shared valid fields for the song cases, so each one breaks a single thing in its patterns or
  // tracks.
  const std::string song =
      R"("tempo": 120, "bars": 1, "instruments": [{"name": "i", "layers": [{}]}])";
  // The path must point at the exact faulty field and counts from zero, while steps in the message
  // count from one: the second step of the first pattern is "/patterns/0" and "step 2".
  struct Case {
    std::string recipe;
    std::string path;
    std::string says;
  } cases[] = {
      {R"({"type": "sound"})", "/type", "\"effect\" or \"music\""},
      {R"({"type": "effect", "layers": [{"wave": "sqare"}]})", "/layers/0/wave", "\"sqare\""},
      {R"({"type": "effect", "layers": [{"frequency": "high"}]})", "/layers/0/frequency",
       "expected"},
      {R"({"type": "effect", "layers": [{"wav": "sine"}]})", "/layers/0/wav", "unknown field"},
      {R"({"type": "effect", "layers": [{"sustain": 2}]})", "/layers/0/sustain", "0 to 1"},
      {R"({"type": "effect", "layers": []})", "/layers", "at least one layer"},
      // Each once passed and then read past the sine table, allocated gigabytes or became inf.
      {R"({"type": "effect", "layers": [{"tremoloRate": 96000, "tremoloDepth": 1}]})",
       "/layers/0/tremoloRate", "at most 1000 Hz"},
      {R"({"type": "effect", "layers": [{"vibratoRate": 1e30, "vibratoDepth": 1}]})",
       "/layers/0/vibratoRate", "at most 1000 Hz"},
      {R"({"type": "effect", "layers": [{"wave": "noise", "noisePeriod": 2147483647}]})",
       "/layers/0/noisePeriod", "0 to 1048576"},
      {R"({"type": "effect", "layers": [{"gain": 1e39}]})", "/layers/0/gain", "range of a float"},
      {R"({"type": "effect", "loop": true, "layers": [{}]})", "/length", "length"},
      {R"({"type": "music", )" + song +
           R"(, "patterns": [{"name": "a", "steps": "C4 H4"}], "tracks": [{"instrument": "i", "sequence": ["a"]}]})",
       "/patterns/0/steps", "step 2: unknown note 'H4'"},
      {R"({"type": "music", )" + song +
           R"(, "patterns": [{"name": "a", "steps": "C4"}], "tracks": [{"instrument": "j", "sequence": ["a"]}]})",
       "/tracks/0/instrument", "no instrument 'j'"},
      {R"({"type": "music", )" + song +
           R"(, "patterns": [{"name": "a", "steps": "C4"}], "tracks": [{"instrument": "i", "sequence": ["a", "b+2"]}]})",
       "/tracks/0/sequence/1", "no pattern 'b'"},
      {R"({"type": "music", )" + song +
           R"(, "patterns": [{"name": "a", "steps": "x:2"}], "tracks": [{"instrument": "i", "sequence": ["a"]}]})",
       "/patterns/0/steps", "loudness"},
      // Each note rings for most of a minute over a one-second loop: far more voices than play.
      {R"({"type": "music", "tempo": 120, "bars": 1, "instruments": [{"name": "i", "layers": [{"release": 50}]}])"
       R"(, "patterns": [{"name": "a", "steps": "C4"}], "tracks": [{"instrument": "i", "sequence": ["a"]}]})",
       "/tracks", "at most 64 can play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    try {
      engine::Synthesiser::FromJson(engine::ParseJsonText(c.recipe, "data/audio/broken.json"),
                                    "broken", "data/audio/broken.json");
      // Reached only when the recipe was accepted, which would otherwise pass unnoticed because
      // the checks sit in the handler.
      ADD_FAILURE() << "expected a DataError";
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.file(), "data/audio/broken.json");
      EXPECT_EQ(e.jsonPath(), c.path);
      // Looks for a fragment only, so the wording around it may change without breaking the test.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(SoundLibrary, ClipsAddedInCodeAreFoundAndOutliveTheirName) {
  const AudioClip& first =
      engine::SoundLibrary::Add(AudioClip("libraryTest", 1, std::vector<float>(10, 0.5f)));
  EXPECT_EQ(engine::SoundLibrary::Find("libraryTest"), &first);
  const AudioClip& second =
      engine::SoundLibrary::Add(AudioClip("libraryTest", 1, std::vector<float>(20, 0.25f)));
  // Adding a name again changes what Find returns but must not free or move the earlier clip,
  // since references to it are still held. The differing lengths and values tell the two clips
  // apart.
  EXPECT_EQ(engine::SoundLibrary::Find("libraryTest"), &second);
  EXPECT_EQ(first.samples(), 10) << "a source may still be playing the first";
  EXPECT_EQ(first.data()[9], 0.5f);
}

// Every sound the game's audio configuration names, in its order.
const char* const kConfigAudio[] = {"songMainStage",
                                    "songOtherStage",
                                    "bulletEnemy",
                                    "bulletMainShip",
                                    "bulletMainLaser",
                                    "enemyBounce",
                                    "enemyDestroy",
                                    "enemyDestroyRune",
                                    "enemyHit",
                                    "enemyHitWall",
                                    "enemyHitMetal",
                                    "enemyReflect",
                                    "enemyLaserCharged",
                                    "shipCharge",
                                    "shipDestroy",
                                    "shipHeal",
                                    "shipHit",
                                    "shipLoseCoins",
                                    "shipGainCoins",
                                    "shipShield",
                                    "shipShieldAbsorb",
                                    "shipShieldReflect",
                                    "shipExtraShieldHit",
                                    "shipExtraShieldRecharged",
                                    "shipCircleMove",
                                    "shipDodgeMove",
                                    "shipNotEnoughShield",
                                    "shipNotEnoughAmmo",
                                    "stageSwitch",
                                    "victory",
                                    "gameOver",
                                    "buttonPress",
                                    "selectRune",
                                    "shopBuy",
                                    "notEnoughCoins"};

TEST(SoundRecipes, EverySoundOfTheGameIsMadeCleanly) {
  const SourceTreeRoot root;
  const std::vector<std::string> recipes = engine::SoundLibrary::RecipeNames();
  for (const char* name : kConfigAudio) {
    SCOPED_TRACE(name);
    // A missing recipe ends the whole test, since nothing after it could be checked for that name.
    ASSERT_NE(std::find(recipes.begin(), recipes.end(), name), recipes.end()) << "no recipe";
    const std::string path = engine::DataPaths::Data(std::string("audio/") + name + ".json");
    const nlohmann::json recipe = engine::ReadJsonFile(path);
    const bool music = recipe.at("type") == "music";
    // When a recipe does not say, music loops and an effect does not; this default decides which
    // of the two edge checks below applies.
    const bool loops = recipe.value("loop", music);
    const AudioClip* clip = engine::SoundLibrary::Find(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float> d = clip->Floats();
    const size_t channels = static_cast<size_t>(clip->channels());
    float peak = 0;
    for (float s : d) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.2f) << "audible";
    EXPECT_LE(peak, 0.85f) << "headroom for the mix";
    if (loops) {
      EXPECT_LT(SeamKink(d, channels), 1.0) << "no click at the loop seam";
    } else {
      // A sound that plays once has no seam, so its first and last frames must be near zero in
      // each channel: a jump from or to silence would be heard as a click.
      for (size_t c = 0; c < channels; ++c) {
        EXPECT_LT(std::fabs(d[c]), 0.05f) << "starts without a click";
        EXPECT_LT(std::fabs(d[d.size() - channels + c]), 0.01f) << "ends in silence";
      }
    }
    // True only for names that begin with "song"; a jingle such as "victory" is free of the
    // looping and length rules.
    if (std::string(name).rfind("song", 0) == 0) {
      EXPECT_TRUE(loops);
      const int bars = recipe.at("bars");
      EXPECT_GE(bars, 16);
      EXPECT_LE(bars, 32);
    }
  }
  // Loading everything must succeed for each recipe found, including those the list above does not
  // name. It runs while the root still points at the source tree.
  EXPECT_EQ(engine::SoundLibrary::LoadAll(), recipes.size());
}

}  // namespace

TEST(SynthLayer, WobblesFasterThanTheSampleRateStayInsideTheSineTable) {
  // Validation turns such rates away; the render must hold even so (under ASan this read
  // far past the table before).
  for (const char* recipe :
       {R"({"tremoloRate": 150000, "tremoloDepth": 1, "sustainTime": 0.05})",
        R"({"wave": "sine", "frequency": 90000, "vibratoRate": 999, "vibratoDepth": 48,
            "sustainTime": 0.05})"}) {
    // A 150000 Hz tremolo advances 150000 / 48000 = 3.125 cycles per sample, and 90000 Hz raised
    // by 48 semitones is 1440000 Hz, or 30 cycles per sample. Taking one cycle off the phase would
    // not bring it back into range, so the render has to wrap it fully.
    SCOPED_TRACE(recipe);
    std::vector<float> samples = Render(Layer(recipe));
    // Without this an empty render would skip the loop and pass.
    ASSERT_FALSE(samples.empty());
    for (float v : samples) ASSERT_TRUE(std::isfinite(v));
  }
}
