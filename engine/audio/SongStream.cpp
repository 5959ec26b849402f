/*
 * Lays a song recipe out as notes in frames, then turns them into stereo samples block by block.
 * SongScore does the fixed work once: timing, gains, noise tables, the check on how many layers
 * overlap, and a player ready at frame 0. SongPlayer keeps the sounding voices in a fixed table;
 * Render starts the notes due in a block, mixes them and drops those that ended. Its clock keeps
 * counting across loop passes, so a release rings over the seam.
 */
#include "engine/audio/SongStream.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/data/DataError.h"

namespace engine {

SongScore::SongScore(SynthMusic music, const std::string& file) : music_(std::move(music)) {
  const std::vector<SynthMusic::Note> notes = music_.Notes(file);
  const double stepFrames = music_.StepSeconds() * AudioClip::kFrequency;
  const int64_t songFrames = std::llround(static_cast<double>(music_.TotalSteps()) * stepFrames);
  const bool loop = music_.loop;

  noise_.resize(music_.instruments.size());
  for (size_t i = 0; i < music_.instruments.size(); ++i)
    for (const SynthLayer& layer : music_.instruments[i].layers)
      noise_[i].push_back(layer.NoiseTable());

  frames_ = songFrames;
  notes_.reserve(notes.size());
  for (const SynthMusic::Note& n : notes) {
    const SynthMusic::Instrument& in = music_.instruments[static_cast<size_t>(n.instrument)];
    const SynthMusic::Track& track = music_.tracks[static_cast<size_t>(n.track)];
    Note note;
    note.instrument = n.instrument;
    note.at = std::llround(static_cast<double>(n.step) * stepFrames);
    // A start that rounds to the song's very end wraps to frame 0, keeping every looped note
    // inside [0, songFrames).
    if (loop) note.at %= songFrames;
    // Equal temperament around note 69: 69 gives 1.0 and 81, an octave up, gives 2.0. A negative
    // midi leaves the layers' own pitch.
    note.ratio = n.midi < 0 ? 1.0 : std::exp2((n.midi - 69) / 12.0);
    // The negative gate is a marker: MakeVoice then uses each layer's EffectGate. Other gates are
    // rounded to whole frames, at least one, and kept in seconds.
    note.gate = in.oneShot
                    ? -1.0
                    : static_cast<double>(std::max<int64_t>(
                          1, std::llround(static_cast<double>(n.length) * stepFrames * in.gate))) /
                          AudioClip::kFrequency;
    const float amp = music_.gain * in.gain * track.gain * n.velocity;
    // Panning only turns the far side down: pan 0.5 gives left 0.5 and right 1.0 times amp, while
    // the centre keeps both at full amp.
    note.left = amp * std::min(1.0f, 1.0f - track.pan);
    note.right = amp * std::min(1.0f, 1.0f + track.pan);
    // A voice is built just to ask its length, so ratio, gate and the noise tables must be set by
    // now.
    for (size_t l = 0; l < in.layers.size(); ++l)
      note.length =
          std::max<int64_t>(note.length, static_cast<int64_t>(MakeVoice(note, l).length()));
    if (!loop) frames_ = std::max(frames_, note.at + note.length);
    notes_.push_back(note);
  }

  byStart_.resize(notes_.size());
  for (size_t i = 0; i < byStart_.size(); ++i) byStart_[i] = static_cast<uint32_t>(i);
  // Stable, so notes starting on the same frame stay in note order.
  std::stable_sort(byStart_.begin(), byStart_.end(),
                   [&](uint32_t a, uint32_t b) { return notes_[a].at < notes_[b].at; });

  // The busiest moment, counting every pass of a loop still ringing and a block's worth of
  // overlap, since a player drops the voices that ended only once a block is made.
  std::vector<std::pair<int64_t, int64_t>> changes;
  for (const Note& note : notes_) {
    const auto layers = static_cast<int64_t>(
        music_.instruments[static_cast<size_t>(note.instrument)].layers.size());
    // With a 1000-frame loop, a note at 900 lasting 1500 frames counts from 900, -100 and -1100;
    // the pass at -2100 has ended before frame 0.
    for (int64_t begin = note.at; begin + note.length > 0; begin -= songFrames) {
      changes.emplace_back(begin, layers);
      changes.emplace_back(begin + note.length + SongPlayer::kBlock, -layers);
      if (!loop) break;
    }
  }
  // On equal frames the negative changes sort first, so a voice leaving exactly as another starts
  // does not count as overlap.
  std::sort(changes.begin(), changes.end());
  int64_t sounding = 0, busiest = 0;
  for (const auto& [at, change] : changes) {
    sounding += change;
    busiest = std::max(busiest, sounding);
  }
  busiest_ = static_cast<size_t>(busiest);
  if (busiest_ > kMaxSounding)
    throw DataError(file, "/tracks",
                    std::to_string(busiest_) + " layers of notes sound at once at the song's " +
                        "busiest moment; at most " + std::to_string(kMaxSounding) +
                        " can play (fewer tracks, shorter releases or fewer layers)");

  // Built last, since Seek reads the finished notes and Begin relies on the limit checked above.
  // start_ is still null here, which makes Seek(0) work the notes out instead of copying start_.
  auto start = std::make_unique<SongPlayer>();
  start->score_ = this;
  start->Seek(0);
  start_ = std::move(start);
}

SongScore::~SongScore() = default;

SynthLayer::Voice SongScore::MakeVoice(const Note& note, size_t layer) const {
  const auto instrument = static_cast<size_t>(note.instrument);
  const SynthLayer& l = music_.instruments[instrument].layers[layer];
  return SynthLayer::Voice(l, noise_[instrument][layer].data(), note.ratio,
                           note.gate < 0.0 ? l.EffectGate() : note.gate);
}

size_t SongScore::bytes() const {
  size_t n = sizeof(*this) + sizeof(SongPlayer) + notes_.capacity() * sizeof(Note) +
             byStart_.capacity() * sizeof(uint32_t);
  for (const auto& instrument : noise_)
    for (const auto& table : instrument) n += table.capacity() * sizeof(float);
  return n;
}

std::vector<float> SongScore::Floats() const {
  std::vector<float> out(static_cast<size_t>(frames_) * 2);
  auto player = std::make_unique<SongPlayer>();
  // The last block is cut to what is left: 1000 frames are made as 256, 256, 256 and 232.
  for (int64_t at = 0; at < frames_;) {
    const int n = static_cast<int>(std::min<int64_t>(SongPlayer::kBlock, frames_ - at));
    const float* block = player->Render(*this, at, n);
    std::copy(block, block + 2 * n, out.begin() + 2 * at);
    at += n;
  }
  return out;
}

// ---- SongPlayer ----

namespace {
// The order SynthMusic::Render adds sounds in: by note, a later pass of the same note (a sound
// longer than its loop) before an earlier one, and layer by layer within a note.
template <class S>
bool Before(const S& a, const S& b) {
  // Float sums depend on the order of adding, so this order is part of matching Render sample for
  // sample.
  if (a.note != b.note) return a.note < b.note;
  if (a.begin != b.begin) return a.begin > b.begin;
  return a.layer < b.layer;
}
}  // namespace

void SongPlayer::Begin(uint32_t note, int64_t begin, int64_t now) {
  const SongScore::Note& n = score_->notes_[note];
  const size_t layers = score_->music_.instruments[static_cast<size_t>(n.instrument)].layers.size();
  for (size_t l = 0; l < layers; ++l) {
    // The score refuses songs busier than the table, so this holds for every score made.
    if (count_ == sounding_.size()) return;
    Sounding s;
    s.note = note;
    s.layer = static_cast<uint32_t>(l);
    s.begin = begin;
    s.voice = score_->MakeVoice(n, l);
    // Adding to a null buffer runs the voice forward without output, bringing its oscillators and
    // filters to where they stand at now.
    if (now > begin) s.voice.Add(nullptr, static_cast<size_t>(now - begin));
    // Insertion into the sorted table; Render needs the layers of one note and pass to be
    // neighbours.
    size_t i = count_;
    for (; i > 0 && Before(s, sounding_[i - 1]); --i) sounding_[i] = sounding_[i - 1];
    sounding_[i] = s;
    ++count_;
  }
}

void SongPlayer::Seek(int64_t position) {
  const SongScore& score = *score_;
  // The copy brings the whole state along, including voices that began before frame 0.
  if (position == 0 && score.start_) {
    *this = *score.start_;
    return;
  }
  const int64_t song = score.frames_;
  count_ = 0;
  pass_ = 0;
  position_ = position;
  // Every note still sounding here, passes of a loop before this one included.
  for (uint32_t i = 0; i < score.notes_.size(); ++i) {
    const SongScore::Note& n = score.notes_[i];
    // In a 1000-frame loop at position 100, a note at 900 lasting 300 is found at begin -100 and
    // run forward 200 frames. A note beginning exactly at position is left for Render to start.
    for (int64_t begin = n.at; begin + n.length > position; begin -= song) {
      if (begin < position) Begin(i, begin, position);
      if (!score.loop()) break;
    }
  }
  // The first note at or after position; byStart_ must be sorted by start for this search.
  next_ = static_cast<size_t>(
      std::lower_bound(score.byStart_.begin(), score.byStart_.end(), position,
                       [&](uint32_t note, int64_t at) { return score.notes_[note].at < at; }) -
      score.byStart_.begin());
}

const float* SongPlayer::Render(const SongScore& score, int64_t position, int n) {
  n = std::clamp(n, 0, kBlock);
  // A block that follows on from the last one skips the seek. After Reset the score differs, so
  // the next call always seeks.
  if (score_ != &score || position != position_) {
    score_ = &score;
    Seek(position);
  }
  // The block's first frame on the unwrapped clock, the one Sounding::begin is measured on.
  const int64_t now = pass_ + position;
  while (next_ < score.byStart_.size() && score.notes_[score.byStart_[next_]].at < position + n) {
    const uint32_t note = score.byStart_[next_++];
    Begin(note, pass_ + score.notes_[note].at, now);
  }

  std::fill(out_.begin(), out_.begin() + 2 * n, 0.0f);
  for (size_t i = 0; i < count_;) {
    const Sounding& first = sounding_[i];
    const SongScore::Note& note = score.notes_[first.note];
    // A note starting 40 frames into the block writes from index 40; one already sounding clamps
    // to 0.
    const int from = static_cast<int>(std::clamp<int64_t>(first.begin - now, 0, n));
    std::fill(mono_.begin() + from, mono_.begin() + n, 0.0f);
    size_t j = i;
    // All layers of one note and pass are summed in mono first, then panned together with the
    // note's gains.
    for (; j < count_ && sounding_[j].note == first.note && sounding_[j].begin == first.begin; ++j)
      sounding_[j].voice.Add(mono_.data() + from, static_cast<size_t>(n - from));
    for (int k = from; k < n; ++k) {
      out_[2 * k] += mono_[k] * note.left;
      out_[2 * k + 1] += mono_[k] * note.right;
    }
    i = j;
  }
  // Voices that ended leave the table, the others keep their order.
  size_t kept = 0;
  for (size_t i = 0; i < count_; ++i)
    if (!sounding_[i].voice.done()) {
      if (kept != i) sounding_[kept] = sounding_[i];
      ++kept;
    }
  count_ = kept;

  position_ = position + n;
  // The position wraps but the voices stay. After a 1000-frame pass, pass_ is 1000 and a note
  // begun at 900 carries on 100 frames in; the next request for position 0 matches position_, so
  // no seek cuts it off.
  if (score.loop() && position_ >= score.frames_) {
    position_ = 0;
    pass_ += score.frames_;
    next_ = 0;
  }
  return out_.data();
}

}  // namespace engine
