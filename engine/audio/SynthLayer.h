#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Random.h"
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

  // The repeating noise a noisePeriod above 0 asks for (empty for 0): the same values every
  // time, drawn from the seed.
  std::vector<float> NoiseTable() const;

  // One sounding of the layer, made a run of frames at a time: what Render adds in one go, a
  // Voice adds piece by piece with the very same values, so a song can be made as it plays.
  // Frames count from the sound's start, the layer's own `start` silence included. Making one
  // allocates nothing; the layer and its noise table must outlive it.
  class Voice {
   public:
    Voice() = default;
    // noise is the layer's NoiseTable() (noisePeriod values); loopFrames as for Render.
    Voice(const SynthLayer& layer, const float* noise, double pitchRatio, double gate,
          size_t loopFrames = 0);
    // Frames from the sound's start to the end of its release.
    size_t length() const { return startFrame_ + frames_; }
    size_t position() const { return position_; }
    bool done() const { return position_ >= length(); }
    // Adds the next n frames (or fewer, up to the end) into out[0..n); a null out computes them
    // and throws them away, as a seek does.
    void Add(float* out, size_t n);

   private:
    double FrequencyAt(double t) const;
    double AdsLevel(double t) const;
    // The value of frame i of the layer (counted after its start silence), moving the state on.
    double Next(size_t i);

    const SynthLayer* layer_ = nullptr;
    const float* noise_ = nullptr;
    size_t noiseSize_ = 0;
    int wave_ = 0;
    size_t startFrame_ = 0;
    size_t frames_ = 0;
    size_t position_ = 0;
    double gate_ = 0.0, total_ = 0.0;
    double f0_ = 0.0, f1_ = 0.0, sweepLength_ = 0.0, vibRate_ = 0.0, pitchFix_ = 1.0;
    double perAttack_ = 0.0, perDecay_ = 0.0, perRelease_ = 0.0, releaseFrom_ = 0.0;
    double lpA_ = 0.0, hpA_ = 0.0, cutEnd_ = 0.0, tremoloStep_ = 0.0;
    bool exponential_ = true, useLowPass_ = false, useHighPass_ = false, useTremolo_ = false;
    bool lowPassGlides_ = false;
    bool silent_ = true;
    // State carried from frame to frame.
    RandomStream random_;
    size_t noiseIndex_ = 0;
    double noiseValue_ = 0.0, noisePhase_ = 1.0;
    double phase_ = 0.0, increment_ = 0.0;
    double lp1_ = 0.0, lp2_ = 0.0, hp_ = 0.0, tremoloPhase_ = 0.0;
  };
};

}  // namespace engine
