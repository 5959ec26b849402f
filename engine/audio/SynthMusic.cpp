/*
 * Turns a song recipe of instruments, text patterns and tracks into an interleaved stereo clip.
 * Notes checks the recipe, throwing DataError at the first bad field, and flattens the tracks into
 * a list of notes counted in steps. Render begins with that list, so it synthesises nothing from a
 * recipe that fails the checks. It makes each distinct sound through SynthLayer::Render, then adds
 * it at the note's frame with gains and pan applied. A looping song keeps its exact length and
 * wraps late tails to its start; any other grows to hold them.
 */
#include "engine/audio/SynthMusic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/data/DataError.h"

namespace engine {
namespace {

constexpr double kRate = AudioClip::kFrequency;

enum class StepKind { Rest, Tie, Hit };

// A midi of -1 marks a step without a pitch: a rest, a tie or the hit "x".
struct Step {
  StepKind kind = StepKind::Rest;
  int midi = -1;
  float velocity = 1.0f;
};

// Keeping '+' and '-' out of names lets a sequence entry be split at its first sign.
bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// The whole text must be used up, so "3x" fails where strtof stops at the x. The value may be
// overwritten even on failure.
bool ParseNumber(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

// One token of a pattern; problem says what is wrong with it.
bool ParseStep(const std::string& token, Step& step, std::string& problem) {
  if (token == ".") {
    step = {StepKind::Rest};
    return true;
  }
  if (token == "-") {
    step = {StepKind::Tie};
    return true;
  }
  std::string note = token;
  float velocity = 1.0f;
  // "C4:0.5" becomes the note C4 at velocity 0.5; "C4:" fails because the number is empty.
  const size_t colon = token.find(':');
  if (colon != std::string::npos) {
    note = token.substr(0, colon);
    if (!ParseNumber(token.substr(colon + 1), velocity) || velocity < 0.0f || velocity > 1.0f) {
      problem = "loudness after ':' must be a number from 0 to 1 in '" + token + "'";
      return false;
    }
  }
  int midi = -1;
  if (!SynthMusic::ParseNote(note, midi)) {
    problem = "unknown note '" + token + "' (expected a note such as C4 or F#3, x, - or .)";
    return false;
  }
  step = {StepKind::Hit, midi, velocity};
  return true;
}

}  // namespace

bool SynthMusic::ParseNote(const std::string& text, int& midi) {
  if (text == "x") {
    midi = -1;
    return true;
  }
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
  int n = kSemitone[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++n;
    ++i;
  } else if (text[i] == 'b') {
    --n;
    ++i;
  }
  // Exactly one digit must remain. The size test comes first, so "C#" is refused before text[i] is
  // read as a digit.
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  // C4 gives (4 + 1) * 12 + 0 = 60 and A4 gives 69. G9 is 127, the highest allowed, so G#9 is
  // refused.
  midi = (text[i] - '0' + 1) * 12 + n;
  return midi >= 0 && midi <= 127;
}

std::vector<SynthMusic::Note> SynthMusic::Notes(const std::string& file) const {
  auto fail = [&](const std::string& path, const std::string& problem) {
    throw DataError(file, path, problem);
  };
  if (!(tempo >= 20.0f && tempo <= 400.0f))
    fail("/tempo", "expected beats per minute from 20 to 400");
  if (stepsPerBeat < 1 || stepsPerBeat > 16) fail("/stepsPerBeat", "expected 1 to 16");
  if (stepsPerBar < 1 || stepsPerBar > 64) fail("/stepsPerBar", "expected 1 to 64");
  if (bars < 1) fail("/bars", "expected at least one bar");
  // This limit also bounds the song buffer that Render allocates.
  if (static_cast<double>(TotalSteps()) * StepSeconds() > 300.0)
    fail("/bars", "the song lasts longer than five minutes");
  if (!(gain >= 0.0f && std::isfinite(gain))) fail("/gain", "expected a number of 0 or more");
  if (instruments.empty()) fail("/instruments", "expected at least one instrument");
  if (tracks.empty()) fail("/tracks", "expected at least one track");

  std::map<std::string, int> instrumentIndex;
  for (size_t i = 0; i < instruments.size(); ++i) {
    const Instrument& in = instruments[i];
    const std::string at = "/instruments/" + std::to_string(i);
    if (!ValidName(in.name)) fail(at + "/name", "expected a name of letters, digits and '_'");
    if (!instrumentIndex.emplace(in.name, static_cast<int>(i)).second)
      fail(at + "/name", "a second instrument '" + in.name + "'");
    if (!(in.gain >= 0.0f && std::isfinite(in.gain)))
      fail(at + "/gain", "expected a number of 0 or more");
    if (!(in.gate > 0.0f && in.gate <= 1.0f))
      fail(at + "/gate", "expected a fraction of the note above 0, at most 1");
    if (in.layers.empty()) fail(at + "/layers", "expected at least one layer");
    for (size_t j = 0; j < in.layers.size(); ++j)
      in.layers[j].Validate(file, at + "/layers/" + std::to_string(j));
  }

  std::map<std::string, std::vector<Step>> parsed;
  for (size_t i = 0; i < patterns.size(); ++i) {
    const Pattern& p = patterns[i];
    const std::string at = "/patterns/" + std::to_string(i);
    if (!ValidName(p.name)) fail(at + "/name", "expected a name of letters, digits and '_'");
    std::vector<Step> steps;
    std::istringstream in(p.steps);
    std::string token;
    while (in >> token) {
      // Bar lines are only for the reader: they take no time and don't count in the step number of
      // an error.
      if (token == "|") continue;
      Step s;
      std::string problem;
      if (!ParseStep(token, s, problem))
        fail(at + "/steps", "step " + std::to_string(steps.size() + 1) + ": " + problem);
      steps.push_back(s);
    }
    // An empty pattern would add no steps, and a track made only of such patterns would never
    // reach the end of the song in the loop below.
    if (steps.empty()) fail(at + "/steps", "expected at least one step");
    if (!parsed.emplace(p.name, std::move(steps)).second)
      fail(at + "/name", "a second pattern '" + p.name + "'");
  }

  std::vector<Note> notes;
  const int64_t total = TotalSteps();
  for (size_t t = 0; t < tracks.size(); ++t) {
    const Track& track = tracks[t];
    const std::string at = "/tracks/" + std::to_string(t);
    auto found = instrumentIndex.find(track.instrument);
    if (found == instrumentIndex.end())
      fail(at + "/instrument", "no instrument '" + track.instrument + "'");
    if (!(track.gain >= 0.0f && std::isfinite(track.gain)))
      fail(at + "/gain", "expected a number of 0 or more");
    if (!(track.pan >= -1.0f && track.pan <= 1.0f))
      fail(at + "/pan", "expected -1 (left) to 1 (right)");
    if (track.sequence.empty()) fail(at + "/sequence", "expected at least one pattern");
    // The pointers stay good because parsed is not changed after this point.
    std::vector<std::pair<const std::vector<Step>*, int>> sequence;
    for (size_t j = 0; j < track.sequence.size(); ++j) {
      const std::string& entry = track.sequence[j];
      // "bassA+5" splits into "bassA" and "+5". Without a sign, find_first_of returns npos and
      // substr takes the whole entry.
      const size_t sign = entry.find_first_of("+-");
      const std::string name = entry.substr(0, sign);
      int transpose = 0;
      if (sign != std::string::npos) {
        float semitones = 0.0f;
        if (!ParseNumber(entry.substr(sign), semitones) || semitones != std::floor(semitones) ||
            std::fabs(semitones) > 48.0f)
          fail(at + "/sequence/" + std::to_string(j),
               "expected a pattern name with a whole number of semitones, as in 'bassA+5'");
        transpose = static_cast<int>(semitones);
      }
      auto p = parsed.find(name);
      if (p == parsed.end())
        fail(at + "/sequence/" + std::to_string(j), "no pattern '" + name + "'");
      sequence.push_back({&p->second, transpose});
    }

    bool open = false;
    // Ends the sounding note at the given step. The open flag starts false for each track, so
    // notes.back() is never a note of the track before. In "C4 - - ." from step 0, the rest closes
    // the note at step 3 with length 3.
    auto close = [&](int64_t step) {
      if (open) notes.back().length = step - notes.back().step;
      open = false;
    };
    int64_t step = 0;
    // The sequence starts over until the song is full, and the last pattern is cut off where the
    // song ends.
    for (size_t j = 0; step < total; j = (j + 1) % sequence.size()) {
      const auto& [steps, transpose] = sequence[j];
      for (const Step& s : *steps) {
        if (step >= total) break;
        if (s.kind == StepKind::Hit) {
          close(step);
          // Hits without a pitch ignore the transposition.
          const int midi = s.midi < 0 ? -1 : s.midi + transpose;
          if (s.midi >= 0 && (midi < 0 || midi > 127))
            fail(at + "/sequence/" + std::to_string(j),
                 "the transposed pattern leaves the range of notes");
          // The length of 1 is a placeholder that close replaces.
          notes.push_back({static_cast<int>(t), found->second, step, 1, midi, s.velocity});
          open = true;
        } else if (s.kind == StepKind::Rest) {
          close(step);
        }
        // A tie does nothing but advance the count, which lengthens an open note; after a rest it
        // just stays silent.
        ++step;
      }
    }
    close(total);
  }
  return notes;
}

AudioClip SynthMusic::Render(const std::string& name, const std::string& file) const {
  const std::vector<Note> notes = Notes(file);
  // Kept as a fraction and rounded only after multiplying by a step number, so rounding errors
  // don't build up along the song.
  const double stepFrames = StepSeconds() * kRate;
  const size_t songFrames =
      static_cast<size_t>(std::llround(static_cast<double>(TotalSteps()) * stepFrames));
  std::vector<float> out(songFrames * 2, 0.0f);

  // Repeated notes sound the same, so each (instrument, pitch, length) is made once.
  std::map<std::tuple<int, int, int64_t>, std::vector<float>> made;
  for (const Note& note : notes) {
    const Instrument& in = instruments[static_cast<size_t>(note.instrument)];
    const Track& track = tracks[static_cast<size_t>(note.track)];
    // One-shot instruments ignore the note's length, so a gate of 0 lets all lengths share one
    // cached sound. Others hold at least one frame: 2 steps of 6000 frames at gate 0.5 hold 6000.
    const int64_t gateFrames =
        in.oneShot ? 0
                   : std::max<int64_t>(
                         1, std::llround(static_cast<double>(note.length) * stepFrames * in.gate));
    std::vector<float>& sound = made[{note.instrument, note.midi, gateFrames}];
    // An empty buffer means not made yet. The layers share it, and each grows it if it runs longer
    // than those before.
    if (sound.empty()) {
      // Note 69 plays the layer's own frequency, 81 doubles it and 57 halves it; an unpitched hit
      // also keeps it as written.
      const double ratio = note.midi < 0 ? 1.0 : std::exp2((note.midi - 69) / 12.0);
      for (const SynthLayer& layer : in.layers)
        layer.Render(ratio,
                     in.oneShot ? layer.EffectGate() : static_cast<double>(gateFrames) / kRate,
                     sound);
    }
    const float amp = gain * in.gain * track.gain * note.velocity;
    // Panning only turns down the far side: 0 leaves both at full level, 0.5 gives left 0.5 and
    // right 1.
    const float left = amp * std::min(1.0f, 1.0f - track.pan);
    const float right = amp * std::min(1.0f, 1.0f + track.pan);
    size_t at = static_cast<size_t>(std::llround(static_cast<double>(note.step) * stepFrames));
    // Must come before the pointer into out is taken below, since resizing can move the buffer.
    if (!loop && out.size() < 2 * (at + sound.size())) out.resize(2 * (at + sound.size()), 0.0f);
    // Without a loop, one pass copies everything. With one, each pass stops at the song's end: in
    // a song of 1000 frames, a sound of 300 starting at 900 adds 100 frames there and 200 from
    // frame 0.
    for (size_t k = 0; k < sound.size();) {
      if (loop) at %= songFrames;
      const size_t n = loop ? std::min(sound.size() - k, songFrames - at) : sound.size() - k;
      float* o = out.data() + 2 * at;
      const float* s = sound.data() + k;
      for (size_t j = 0; j < n; ++j) {
        o[2 * j] += s[j] * left;
        o[2 * j + 1] += s[j] * right;
      }
      k += n;
      at += n;
    }
  }
  return AudioClip(name, 2, std::move(out));
}

}  // namespace engine
