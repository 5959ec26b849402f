#include "engine/audio/SynthLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/data/DataError.h"

namespace engine {
namespace {

constexpr double kRate = 48000.0;
constexpr double kTwoPi = 6.283185307179586;
// Pitch, vibrato and filter cut-offs move at this many frames per step: smooth to the ear and
// far cheaper than working them out for every sample.
constexpr size_t kBlock = 32;
// Kept below the Nyquist frequency so the filter coefficients stay meaningful.
constexpr double kMaxCutoff = 20000.0;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

bool ParseWave(const std::string& name, Wave& wave) {
  static const std::pair<const char*, Wave> kNames[] = {{"sine", Wave::Sine},
                                                        {"square", Wave::Square},
                                                        {"triangle", Wave::Triangle},
                                                        {"saw", Wave::Saw},
                                                        {"noise", Wave::Noise}};
  for (const auto& [n, w] : kNames) {
    if (name == n) {
      wave = w;
      return true;
    }
  }
  return false;
}

// Band-limits the jump of a saw or square edge (polyBLEP): without it high notes alias into
// a harsh, out-of-tune fizz.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A sine table read with linear interpolation: within a few parts in ten million of std::sin
// and several times quicker, which counts for two songs made at start-up.
constexpr int kSineSize = 4096;
constexpr int kMaxNoisePeriod = 1 << 20;
constexpr float kMaxWobbleRate = 1000.0f;

float Sine(double phase) {
  // Callers keep the phase in [0, 1); wrapping here as well means no rate in a recipe can ever
  // index past the table.
  phase -= std::floor(phase);
  if (!(phase >= 0.0 && phase < 1.0)) phase = 0.0;
  static const std::vector<float> table = [] {
    std::vector<float> t(kSineSize + 1);
    for (int i = 0; i <= kSineSize; ++i)
      t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
  }();
  const double x = phase * kSineSize;
  const int i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  return table[static_cast<size_t>(i)] +
         f * (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]);
}

double OnePole(double cutoff) {
  return 1.0 - std::exp(-kTwoPi * std::min(cutoff, kMaxCutoff) / kRate);
}

}  // namespace

void SynthLayer::Fields(FieldVisitor& v) {
  v("wave", wave);
  v("duty", duty);
  v("noisePeriod", noisePeriod);
  v("frequency", frequency);
  v("frequencyEnd", frequencyEnd);
  v("sweep", sweep);
  v("sweepTime", sweepTime);
  v("sweepRepeat", sweepRepeat);
  v("vibratoRate", vibratoRate);
  v("vibratoDepth", vibratoDepth);
  v("vibratoDelay", vibratoDelay);
  v("tremoloRate", tremoloRate);
  v("tremoloDepth", tremoloDepth);
  v("attack", attack);
  v("decay", decay);
  v("sustain", sustain);
  v("sustainTime", sustainTime);
  v("release", release);
  v("start", start);
  v("gain", gain);
  v("lowPass", lowPass);
  v("lowPassEnd", lowPassEnd);
  v("highPass", highPass);
  v("seed", seed);
}

void SynthLayer::Validate(const std::string& file, const std::string& pointer) const {
  auto fail = [&](const char* field, const std::string& problem) {
    throw DataError(file, pointer + "/" + field, problem);
  };
  Wave w;
  if (!ParseWave(wave, w))
    fail("wave",
         "expected \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\", got \"" + wave + "\"");
  if (sweep != "exponential" && sweep != "linear")
    fail("sweep", "expected \"exponential\" or \"linear\", got \"" + sweep + "\"");
  if (!(duty > 0.0f && duty < 1.0f)) fail("duty", "expected a number between 0 and 1");
  // The noise table is allocated at this size.
  if (noisePeriod < 0 || noisePeriod > kMaxNoisePeriod)
    fail("noisePeriod", "expected 0 to " + std::to_string(kMaxNoisePeriod));
  // Wobbles are slow by nature; a rate past a few hundred hertz is a typo, and one past half the
  // sample rate would step the wobble's phase by more than a whole turn each sample.
  if (!(vibratoRate <= kMaxWobbleRate)) fail("vibratoRate", "expected at most 1000 Hz");
  if (!(tremoloRate <= kMaxWobbleRate)) fail("tremoloRate", "expected at most 1000 Hz");
  if (!(vibratoDepth <= 48.0f)) fail("vibratoDepth", "expected at most 48 semitones");
  if (!(frequency > 0.0f && frequency <= 96000.0f))
    fail("frequency", "expected a frequency above 0 Hz");
  if (!(frequencyEnd >= 0.0f && frequencyEnd <= 96000.0f))
    fail("frequencyEnd", "expected 0 (no sweep) or a frequency");
  const std::pair<const char*, float> seconds[] = {{"sweepTime", sweepTime},
                                                   {"vibratoRate", vibratoRate},
                                                   {"vibratoDepth", vibratoDepth},
                                                   {"vibratoDelay", vibratoDelay},
                                                   {"tremoloRate", tremoloRate},
                                                   {"attack", attack},
                                                   {"decay", decay},
                                                   {"sustainTime", sustainTime},
                                                   {"release", release},
                                                   {"start", start},
                                                   {"gain", gain},
                                                   {"lowPass", lowPass},
                                                   {"lowPassEnd", lowPassEnd},
                                                   {"highPass", highPass}};
  for (const auto& [field, value] : seconds)
    if (!(value >= 0.0f && std::isfinite(value))) fail(field, "expected a number of 0 or more");
  if (!(sustain >= 0.0f && sustain <= 1.0f)) fail("sustain", "expected a level from 0 to 1");
  if (!(tremoloDepth >= 0.0f && tremoloDepth <= 1.0f))
    fail("tremoloDepth", "expected a depth from 0 to 1");
  if (Duration(EffectGate()) > 60.0) fail("sustainTime", "the layer lasts longer than a minute");
}

std::vector<float> SynthLayer::NoiseTable() const {
  RandomStream random(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
  std::vector<float> table(static_cast<size_t>(std::clamp(noisePeriod, 0, kMaxNoisePeriod)));
  for (float& v : table) v = random.value() * 2.0f - 1.0f;
  return table;
}

void SynthLayer::Render(double pitchRatio, double gate, std::vector<float>& out,
                        size_t loopFrames) const {
  const std::vector<float> noise = NoiseTable();
  Voice voice(*this, noise.data(), pitchRatio, gate, loopFrames);
  if (loopFrames == 0) {
    if (out.size() < voice.length()) out.resize(voice.length(), 0.0f);
    voice.Add(out.data(), voice.length());
    return;
  }
  // A loop: the sound wraps around the buffer's end.
  for (size_t at = 0; !voice.done();) {
    const size_t index = at % loopFrames;
    const size_t n = std::min(loopFrames - index, voice.length() - at);
    voice.Add(out.data() + index, n);
    at += n;
  }
}

SynthLayer::Voice::Voice(const SynthLayer& layer, const float* noise, double pitchRatio,
                         double gate, size_t loopFrames)
    : layer_(&layer),
      noise_(noise),
      noiseSize_(static_cast<size_t>(std::max(0, layer.noisePeriod))),
      random_(static_cast<uint64_t>(static_cast<uint32_t>(layer.seed))) {
  Wave w = Wave::Square;
  ParseWave(layer.wave, w);
  wave_ = static_cast<int>(w);
  gate_ = gate;
  total_ = std::max(0.0, gate) + layer.release;
  startFrame_ = static_cast<size_t>(std::llround(layer.start * kRate));
  // Seconds come in as floats: 0.8f is a hair over 0.8, and that hair must not become one more
  // frame (in a loop it would land on the first).
  frames_ = static_cast<size_t>(std::ceil(total_ * kRate - 0.25));
  silent_ = frames_ == 0 || layer.gain <= 0.0f;
  if (silent_) return;

  f0_ = layer.frequency * pitchRatio;
  f1_ = (layer.frequencyEnd > 0.0f ? layer.frequencyEnd : layer.frequency) * pitchRatio;
  sweepLength_ = layer.sweepTime > 0.0f ? layer.sweepTime : total_;
  vibRate_ = layer.vibratoRate;
  double tremRate = layer.tremoloRate;
  if (loopFrames > 0) {
    const double loopSeconds = static_cast<double>(loopFrames) / kRate;
    auto whole = [&](double rate) {
      return rate > 0.0 ? std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds : 0.0;
    };
    vibRate_ = whole(vibRate_);
    tremRate = whole(tremRate);
    if (layer.sweepRepeat && layer.sweepTime > 0.0f)
      sweepLength_ = loopSeconds / std::max(1.0, std::round(loopSeconds / sweepLength_));
  }
  exponential_ = layer.sweep == "exponential";
  // A loop's pitch is nudged so the layer runs a whole number of cycles over the loop; the
  // sum below follows the render's own steps, so the count is exact.
  if (loopFrames > 0 && w != Wave::Noise) {
    double cycles = 0.0;
    const size_t span = std::min(loopFrames, frames_);
    for (size_t i = 0; i < span; i += kBlock)
      cycles += FrequencyAt(static_cast<double>(i) / kRate) *
                static_cast<double>(std::min(kBlock, span - i)) / kRate;
    if (span == loopFrames && cycles >= 0.5) pitchFix_ = std::round(cycles) / cycles;
  }

  perAttack_ = layer.attack > 0.0f ? 1.0 / layer.attack : 0.0;
  perDecay_ = layer.decay > 0.0f ? 1.0 / layer.decay : 0.0;
  perRelease_ = layer.release > 0.0f ? 1.0 / layer.release : 0.0;
  releaseFrom_ = AdsLevel(gate);

  // Each wave starts away from its edge: a saw at its zero crossing, a square in the middle of
  // its high part, so neither a start nor a loop seam lands on a jump.
  phase_ = w == Wave::Saw ? 0.5 : w == Wave::Square ? layer.duty * 0.5 : 0.0;
  useLowPass_ = layer.lowPass > 0.0f;
  useHighPass_ = layer.highPass > 0.0f;
  cutEnd_ = layer.lowPassEnd > 0.0f ? layer.lowPassEnd : layer.lowPass;
  if (useHighPass_) hpA_ = OnePole(layer.highPass);
  useTremolo_ = layer.tremoloDepth > 0.0f && tremRate > 0.0;
  tremoloStep_ = tremRate / kRate;
  lowPassGlides_ = useLowPass_ && cutEnd_ != layer.lowPass;
  if (useLowPass_) lpA_ = OnePole(layer.lowPass);

  // A layer that fills its loop warms its filters up on one whole pass first, so the start of
  // the loop finds them as its end leaves them; without it the seam clicks. Pitch and wobbles
  // run whole cycles over the pass, so they come back to where they began.
  if (loopFrames > 0 && frames_ >= loopFrames && (useLowPass_ || useHighPass_))
    for (size_t i = 0; i < loopFrames; ++i) Next(i);
}

double SynthLayer::Voice::FrequencyAt(double t) const {
  const SynthLayer& l = *layer_;
  double x =
      l.sweepRepeat ? std::fmod(t, sweepLength_) / sweepLength_ : std::min(1.0, t / sweepLength_);
  double f = f0_ == f1_ ? f0_ : exponential_ ? f0_ * std::pow(f1_ / f0_, x) : f0_ + (f1_ - f0_) * x;
  if (l.vibratoDepth > 0.0f && vibRate_ > 0.0 && t > l.vibratoDelay)
    f *= std::exp2(l.vibratoDepth / 12.0 * std::sin(kTwoPi * vibRate_ * (t - l.vibratoDelay)));
  return f;
}

double SynthLayer::Voice::AdsLevel(double t) const {
  const SynthLayer& l = *layer_;
  if (t < l.attack) return t * perAttack_;
  t -= l.attack;
  if (t < l.decay) {
    const double k = 1.0 - t * perDecay_;
    return l.sustain + (1.0 - l.sustain) * k * k;
  }
  return static_cast<double>(l.sustain);
}

double SynthLayer::Voice::Next(size_t i) {
  const SynthLayer& l = *layer_;
  const Wave w = static_cast<Wave>(wave_);
  const double t = static_cast<double>(i) * (1.0 / kRate);
  if (i % kBlock == 0) {
    increment_ = FrequencyAt(t) * pitchFix_ / kRate;
    if (lowPassGlides_) lpA_ = OnePole(l.lowPass * std::pow(cutEnd_ / l.lowPass, t / total_));
  }
  double v = 0.0;
  switch (w) {
    case Wave::Sine:
      v = Sine(phase_);
      break;
    case Wave::Square: {
      const double dt = std::min(increment_, 0.5);
      v = phase_ < l.duty ? 1.0 : -1.0;
      v += PolyBlep(phase_, dt);
      const double fall = phase_ < l.duty ? phase_ + 1.0 - l.duty : phase_ - l.duty;
      v -= PolyBlep(fall, dt);
      v -= 2.0 * l.duty - 1.0;  // a narrow pulse sits off centre
      break;
    }
    case Wave::Triangle: {
      const double q = phase_ < 0.75 ? phase_ + 0.25 : phase_ - 0.75;
      v = 1.0 - 4.0 * std::fabs(q - 0.5);
      break;
    }
    case Wave::Saw:
      v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, std::min(increment_, 0.5));
      break;
    case Wave::Noise:
      noisePhase_ += increment_;
      if (noisePhase_ >= 1.0) {
        noisePhase_ -= std::floor(noisePhase_);
        noiseValue_ =
            noiseSize_ == 0 ? random_.value() * 2.0 - 1.0 : noise_[noiseIndex_++ % noiseSize_];
      }
      v = noiseValue_;
      break;
  }
  phase_ += increment_;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);

  if (useLowPass_) {
    lp1_ += lpA_ * (v - lp1_);
    lp2_ += lpA_ * (lp1_ - lp2_);
    v = lp2_;
  }
  if (useHighPass_) {
    hp_ += hpA_ * (v - hp_);
    v -= hp_;
  }

  double level;
  if (t < gate_) {
    level = AdsLevel(t);
  } else {
    const double r = t - gate_;
    const double k = l.release > 0.0f ? std::max(0.0, 1.0 - r * perRelease_) : 0.0;
    level = releaseFrom_ * k * k;
  }
  if (useTremolo_) {
    // Down from full level and back: a cosine, read from the sine table a quarter ahead.
    double q = tremoloPhase_ + 0.25;
    if (q >= 1.0) q -= 1.0;
    level *= 1.0 - l.tremoloDepth * (0.5 - 0.5 * Sine(q));
    tremoloPhase_ += tremoloStep_;
    tremoloPhase_ -= std::floor(tremoloPhase_);
  }
  return v * level * l.gain;
}

void SynthLayer::Voice::Add(float* out, size_t n) {
  n = std::min(n, length() - std::min(length(), position_));
  const size_t end = position_ + n;
  if (silent_) {
    position_ = end;
    return;
  }
  size_t k = 0;
  if (position_ < startFrame_) {
    // The layer's own silence before it starts.
    const size_t quiet = std::min(end, startFrame_) - position_;
    k += quiet;
    position_ += quiet;
  }
  if (out) {
    for (; position_ < end; ++position_, ++k)
      out[k] += static_cast<float>(Next(position_ - startFrame_));
  } else {
    for (; position_ < end; ++position_) Next(position_ - startFrame_);
  }
}

}  // namespace engine
