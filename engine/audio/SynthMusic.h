#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthLayer.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

// A music recipe: a step sequencer making one stereo song. The game plays it from its score
// (SongStream.h), made as it plays; Render makes the same samples in one go.
//
//   { "type": "music", "tempo": 150, "stepsPerBeat": 4, "stepsPerBar": 16, "bars": 24,
//     "instruments": [ { "name": "bass", "gain": 0.5, "gate": 0.8, "layers": [ ... ] } ],
//     "patterns":    [ { "name": "bassA", "steps": "A2 . A2 A3 | . A2 - - | ..." } ],
//     "tracks":      [ { "instrument": "bass", "pan": -0.2, "sequence": ["bassA", "bassA+5"] } ] }
//
// Steps are written one token each, separated by spaces ("|" only helps the eye):
//   C4, F#3, Bb2   a note (octave numbers as on a piano: A4 is 440 Hz)
//   x              a hit at the instrument's own pitch (drums)
//   -              holds the note before it one more step
//   .              silence (ends the note before it)
// A note or hit may carry a loudness: "x:0.4", "C5:0.7". A sequence entry "name+5" plays the
// pattern five semitones up ("-3" down). Each track plays its sequence over and over until the
// song's bars are filled; a note sounds for its steps times the instrument's gate, then its
// layers release (a oneShot instrument ignores the length).
//
// A looping song ("loop", the default) is exactly its bars long and the releases that ring
// past the end are laid over its beginning, so the loop is seamless. A song that does not
// loop (a jingle) lasts until its last release ends.
struct SynthMusic {
  struct Instrument {
    std::string name;
    float gain = 1.0f;
    float gate = 0.9f;
    // Each hit plays the layers' own envelopes (sustainTime included) whatever the note's
    // length: drums.
    bool oneShot = false;
    std::vector<SynthLayer> layers;
    void Fields(FieldVisitor& v) {
      v("name", name);
      v("gain", gain);
      v("gate", gate);
      v("oneShot", oneShot);
      v("layers", layers);
    }
  };
  struct Pattern {
    std::string name;
    std::string steps;
    void Fields(FieldVisitor& v) {
      v("name", name);
      v("steps", steps);
    }
  };
  struct Track {
    std::string instrument;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left to 1 right
    std::vector<std::string> sequence;
    void Fields(FieldVisitor& v) {
      v("instrument", instrument);
      v("gain", gain);
      v("pan", pan);
      v("sequence", sequence);
    }
  };
  // One note of the song, in steps from its start.
  struct Note {
    int track = 0;
    int instrument = 0;
    int64_t step = 0;
    int64_t length = 1;
    int midi = -1;  // -1: the instrument's own pitch
    float velocity = 1.0f;
  };

  float tempo = 120.0f;
  int stepsPerBeat = 4;
  int stepsPerBar = 16;
  int bars = 16;
  bool loop = true;
  float gain = 1.0f;
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<Track> tracks;

  void Fields(FieldVisitor& v) {
    v("tempo", tempo);
    v("stepsPerBeat", stepsPerBeat);
    v("stepsPerBar", stepsPerBar);
    v("bars", bars);
    v("loop", loop);
    v("gain", gain);
    v("instruments", instruments);
    v("patterns", patterns);
    v("tracks", tracks);
  }

  double StepSeconds() const { return 60.0 / (static_cast<double>(tempo) * stepsPerBeat); }
  int64_t TotalSteps() const { return static_cast<int64_t>(bars) * stepsPerBar; }
  // Checks the recipe and lists every note in step order per track; throws DataError naming
  // file and JSON path.
  std::vector<Note> Notes(const std::string& file) const;
  // The whole song as one float clip: what a SongPlayer gives block by block (tests compare
  // the two).
  AudioClip Render(const std::string& name, const std::string& file) const;

  // "C4" → 60, "A4" → 69, "x" → -1; false for anything else.
  static bool ParseNote(const std::string& text, int& midi);
};

}  // namespace engine
