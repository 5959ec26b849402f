#pragma once

#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"

namespace engine {

// One voice of a synthesised sound: an oscillator with a pitch sweep and vibrato, an ADSR
// envelope with tremolo, and a low-pass and a high-pass filter. Effects mix several layers
// (data/audio/*.json, "layers"); music instruments are layers played at the pitch of each note.
//
//   wave          "sine", "square" (with duty), "triangle", "saw" or "noise"
//   duty          square: fraction of the cycle that is high (0.5 is a plain square)
//   noisePeriod   noise: repeat every n values (a metallic, pitched buzz); 0 never repeats
//   frequency     Hz at the start; for noise, how often a new value is drawn. In an instrument
//                 440 means "the note played" (an octave up is 880)
//   frequencyEnd  Hz at the end of the sweep (0: no sweep)
//   sweep         "exponential" (even in pitch) or "linear" (even in Hz)
//   sweepTime     seconds the sweep takes (0: the whole sound); sweepRepeat starts it over
//   vibrato*      rate (Hz), depth (semitones) and delay (seconds) of a pitch wobble
//   tremolo*      rate (Hz) and depth (0 to 1) of a loudness wobble
//   attack, decay, sustain (level), sustainTime, release   the envelope in seconds; an
//                 instrument holds the sustain for as long as its note instead of sustainTime
//   start         seconds of silence before the layer
//   gain          loudness of the layer
//   lowPass, lowPassEnd, highPass   cut-off frequencies in Hz (0: off); the low-pass glides
//                 from lowPass to lowPassEnd over the sound
//   seed          noise: the generator's seed, so every run makes the same sound
struct SynthLayer {
  std::string wave = "square";
  float duty = 0.5f;
  int noisePeriod = 0;
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;
  std::string sweep = "exponential";
  float sweepTime = 0.0f;
  bool sweepRepeat = false;
  float vibratoRate = 0.0f;
  float vibratoDepth = 0.0f;
  float vibratoDelay = 0.0f;
  float tremoloRate = 0.0f;
  float tremoloDepth = 0.0f;
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float sustainTime = 0.1f;
  float release = 0.05f;
  float start = 0.0f;
  float gain = 0.5f;
  float lowPass = 0.0f;
  float lowPassEnd = 0.0f;
  float highPass = 0.0f;
  int seed = 1;

  void Fields(FieldVisitor& v);
  // Throws DataError naming file and the JSON path of the first bad field under pointer.
  void Validate(const std::string& file, const std::string& pointer) const;

  // Seconds an effect layer holds its note: attack, decay and sustainTime.
  double EffectGate() const { return attack + decay + sustainTime; }
  // Seconds from the sound's start to the end of this layer's release.
  double Duration(double gate) const { return start + gate + release; }

  // Adds the layer, held for gate seconds and with every frequency times pitchRatio, into the
  // mono buffer at 48 kHz, growing it as needed. With loopFrames above 0 the buffer is a loop
  // of that many frames: the sound wraps around its end, and the pitch, vibrato, tremolo and a
  // repeating sweep are nudged to whole cycles of the loop so the seam cannot click.
  void Render(double pitchRatio, double gate, std::vector<float>& out, size_t loopFrames = 0) const;
};

}  // namespace engine
