#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SynthLayer.h"
#include "engine/audio/SynthMusic.h"

namespace engine {

class SongPlayer;

// A song kept as its score rather than its samples: every note laid out in frames, made into
// sound only as it plays (SongPlayer). A 40-second song takes a few tens of KB this way instead
// of megabytes. What plays is, sample for sample, what SynthMusic::Render makes of the recipe.
// Immutable once made, so the mixer's audio thread reads it without locking.
class SongScore {
 public:
  // Layer voices a song may have sounding at once; a busier recipe is refused when it loads.
  static constexpr size_t kMaxSounding = 64;

  // Checks the recipe (a DataError names file and JSON path) and lays out its notes.
  SongScore(SynthMusic music, const std::string& file);
  ~SongScore();
  // Players and voices point into the score.
  SongScore(const SongScore&) = delete;
  SongScore& operator=(const SongScore&) = delete;

  // Frames the song lasts: exactly its bars when it loops, until its last release otherwise.
  int64_t frames() const { return frames_; }
  bool loop() const { return music_.loop; }
  // Layer voices sounding at the song's busiest moment.
  size_t busiest() const { return busiest_; }
  // Bytes the score keeps.
  size_t bytes() const;
  // The whole song, interleaved stereo, made through a player as the mixer would (tools, tests).
  std::vector<float> Floats() const;

 private:
  friend class SongPlayer;
  struct Note {
    int instrument = 0;
    int64_t at = 0;      // first frame, within the song
    int64_t length = 0;  // frames until the last layer's release ends
    double ratio = 1.0;  // pitch against the layers' own
    double gate = 0.0;   // seconds held; below 0 for a oneShot instrument (each layer's own)
    float left = 0.0f, right = 0.0f;
  };
  SynthLayer::Voice MakeVoice(const Note& note, size_t layer) const;

  SynthMusic music_;
  std::vector<Note> notes_;                             // in the order SynthMusic::Render adds them
  std::vector<uint32_t> byStart_;                       // note indices by first frame
  std::vector<std::vector<std::vector<float>>> noise_;  // per instrument and layer
  int64_t frames_ = 0;
  size_t busiest_ = 0;
  // A player standing at frame 0, a loop's last releases already ringing: every start of the
  // song copies it instead of bringing those notes up to the seam again.
  std::unique_ptr<SongPlayer> start_;
};

// Plays one score: makes the song a block at a time, carrying every sounding note's
// oscillators and filters from one block to the next. Going on from where the last block ended
// costs only the notes sounding; any other position (a start part-way, a seek) first brings
// the notes sounding there up to it. Allocates nothing.
class SongPlayer {
 public:
  static constexpr int kBlock = 256;

  // Frames [position, position + n) of the song as interleaved stereo; n is at most kBlock and
  // the block ends at the latest at the song's end. The pointer is valid until the next call.
  const float* Render(const SongScore& score, int64_t position, int n);
  // Forgets the score, so the next Render starts afresh.
  void Reset() { score_ = nullptr; }

 private:
  friend class SongScore;
  struct Sounding {
    uint32_t note = 0;
    uint32_t layer = 0;
    int64_t begin = 0;  // frame of the note's start on the player's own unwrapped clock
    SynthLayer::Voice voice;
  };
  void Seek(int64_t position);
  void Begin(uint32_t note, int64_t begin, int64_t now);

  const SongScore* score_ = nullptr;
  int64_t position_ = 0;  // where the next block follows on
  int64_t pass_ = 0;      // the unwrapped clock at the start of the current pass of a loop
  size_t next_ = 0;       // the next note to start, in byStart_
  size_t count_ = 0;
  std::array<Sounding, SongScore::kMaxSounding> sounding_;
  std::array<float, kBlock> mono_{};
  std::array<float, 2 * kBlock> out_{};
};

}  // namespace engine
