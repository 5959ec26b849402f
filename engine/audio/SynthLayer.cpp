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

void SynthLayer::Render(double pitchRatio, double gate, std::vector<float>& out,
                        size_t loopFrames) const {
  Wave w = Wave::Square;
  ParseWave(wave, w);
  const double total = std::max(0.0, gate) + release;
  const size_t startFrame = static_cast<size_t>(std::llround(start * kRate));
  // Seconds come in as floats: 0.8f is a hair over 0.8, and that hair must not become one more
  // frame (in a loop it would land on the first).
  const size_t frames = static_cast<size_t>(std::ceil(total * kRate - 0.25));
  if (loopFrames == 0 && out.size() < startFrame + frames) out.resize(startFrame + frames, 0.0f);
  if (frames == 0 || gain <= 0.0f) return;

  const double f0 = frequency * pitchRatio;
  const double f1 = (frequencyEnd > 0.0f ? frequencyEnd : frequency) * pitchRatio;
  double sweepLength = sweepTime > 0.0f ? sweepTime : total;
  double vibRate = vibratoRate;
  double tremRate = tremoloRate;
  if (loopFrames > 0) {
    const double loopSeconds = static_cast<double>(loopFrames) / kRate;
    auto whole = [&](double rate) {
      return rate > 0.0 ? std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds : 0.0;
    };
    vibRate = whole(vibRate);
    tremRate = whole(tremRate);
    if (sweepRepeat && sweepTime > 0.0f)
      sweepLength = loopSeconds / std::max(1.0, std::round(loopSeconds / sweepLength));
  }
  const bool exponential = sweep == "exponential";
  auto frequencyAt = [&](double t) {
    double x =
        sweepRepeat ? std::fmod(t, sweepLength) / sweepLength : std::min(1.0, t / sweepLength);
    double f = f0 == f1 ? f0 : exponential ? f0 * std::pow(f1 / f0, x) : f0 + (f1 - f0) * x;
    if (vibratoDepth > 0.0f && vibRate > 0.0 && t > vibratoDelay)
      f *= std::exp2(vibratoDepth / 12.0 * std::sin(kTwoPi * vibRate * (t - vibratoDelay)));
    return f;
  };
  // A loop's pitch is nudged so the layer runs a whole number of cycles over the loop; the
  // sum below follows the render's own steps, so the count is exact.
  double pitchFix = 1.0;
  if (loopFrames > 0 && w != Wave::Noise) {
    double cycles = 0.0;
    const size_t span = std::min(loopFrames, frames);
    for (size_t i = 0; i < span; i += kBlock)
      cycles += frequencyAt(static_cast<double>(i) / kRate) *
                static_cast<double>(std::min(kBlock, span - i)) / kRate;
    if (span == loopFrames && cycles >= 0.5) pitchFix = std::round(cycles) / cycles;
  }

  const double perAttack = attack > 0.0f ? 1.0 / attack : 0.0;
  const double perDecay = decay > 0.0f ? 1.0 / decay : 0.0;
  const double perRelease = release > 0.0f ? 1.0 / release : 0.0;
  auto adsLevel = [&](double t) {
    if (t < attack) return t * perAttack;
    t -= attack;
    if (t < decay) {
      const double k = 1.0 - t * perDecay;
      return sustain + (1.0 - sustain) * k * k;
    }
    return static_cast<double>(sustain);
  };
  const double releaseFrom = adsLevel(gate);

  RandomStream random(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
  std::vector<float> noiseTable(static_cast<size_t>(noisePeriod));
  for (float& v : noiseTable) v = random.value() * 2.0f - 1.0f;
  size_t noiseIndex = 0;
  double noiseValue = 0.0;
  double noisePhase = 1.0;  // draws a value on the first sample

  // Each wave starts away from its edge: a saw at its zero crossing, a square in the middle of
  // its high part, so neither a start nor a loop seam lands on a jump.
  double phase = w == Wave::Saw ? 0.5 : w == Wave::Square ? duty * 0.5 : 0.0;
  double increment = 0.0;
  double lpA = 0.0, hpA = 0.0;
  double lp1 = 0.0, lp2 = 0.0, hp = 0.0;
  const bool useLowPass = lowPass > 0.0f;
  const bool useHighPass = highPass > 0.0f;
  const double cutEnd = lowPassEnd > 0.0f ? lowPassEnd : lowPass;
  if (useHighPass) hpA = OnePole(highPass);
  const bool useTremolo = tremoloDepth > 0.0f && tremRate > 0.0;
  const double tremoloStep = tremRate / kRate;
  double tremoloPhase = 0.0;
  const bool lowPassGlides = useLowPass && cutEnd != lowPass;
  if (useLowPass) lpA = OnePole(lowPass);

  // A layer that fills its loop warms its filters up on one whole pass first, so the start of
  // the loop finds them as its end leaves them; without it the seam clicks. Pitch and wobbles
  // run whole cycles over the pass, so they come back to where they began.
  const size_t warmUp =
      loopFrames > 0 && frames >= loopFrames && (useLowPass || useHighPass) ? loopFrames : 0;
  for (size_t n = 0; n < warmUp + frames; ++n) {
    const size_t i = n < warmUp ? n : n - warmUp;
    const double t = static_cast<double>(i) * (1.0 / kRate);
    if (i % kBlock == 0) {
      increment = frequencyAt(t) * pitchFix / kRate;
      if (lowPassGlides) lpA = OnePole(lowPass * std::pow(cutEnd / lowPass, t / total));
    }
    double v = 0.0;
    switch (w) {
      case Wave::Sine:
        v = Sine(phase);
        break;
      case Wave::Square: {
        const double dt = std::min(increment, 0.5);
        v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        const double fall = phase < duty ? phase + 1.0 - duty : phase - duty;
        v -= PolyBlep(fall, dt);
        v -= 2.0 * duty - 1.0;  // a narrow pulse sits off centre
        break;
      }
      case Wave::Triangle: {
        const double q = phase < 0.75 ? phase + 0.25 : phase - 0.75;
        v = 1.0 - 4.0 * std::fabs(q - 0.5);
        break;
      }
      case Wave::Saw:
        v = 2.0 * phase - 1.0 - PolyBlep(phase, std::min(increment, 0.5));
        break;
      case Wave::Noise:
        noisePhase += increment;
        if (noisePhase >= 1.0) {
          noisePhase -= std::floor(noisePhase);
          noiseValue = noiseTable.empty() ? random.value() * 2.0 - 1.0
                                          : noiseTable[noiseIndex++ % noiseTable.size()];
        }
        v = noiseValue;
        break;
    }
    phase += increment;
    if (phase >= 1.0) phase -= std::floor(phase);

    if (useLowPass) {
      lp1 += lpA * (v - lp1);
      lp2 += lpA * (lp1 - lp2);
      v = lp2;
    }
    if (useHighPass) {
      hp += hpA * (v - hp);
      v -= hp;
    }

    double level;
    if (t < gate) {
      level = adsLevel(t);
    } else {
      const double r = t - gate;
      const double k = release > 0.0f ? std::max(0.0, 1.0 - r * perRelease) : 0.0;
      level = releaseFrom * k * k;
    }
    if (useTremolo) {
      // Down from full level and back: a cosine, read from the sine table a quarter ahead.
      double q = tremoloPhase + 0.25;
      if (q >= 1.0) q -= 1.0;
      level *= 1.0 - tremoloDepth * (0.5 - 0.5 * Sine(q));
      tremoloPhase += tremoloStep;
      tremoloPhase -= std::floor(tremoloPhase);
    }

    if (n < warmUp) continue;
    const size_t at = startFrame + i;
    out[loopFrames > 0 ? at % loopFrames : at] += static_cast<float>(v * level * gain);
  }
}

}  // namespace engine
