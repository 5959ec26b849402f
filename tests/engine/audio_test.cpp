/*
 * Exercises sound playback from both of its ends: the game side, which calls AudioSource and steps
 * frames, and the device side, which pulls interleaved stereo floats out of AudioMixer. A typical
 * test builds a clip whose samples give away level or position, starts a source, steps a frame,
 * pulls a block and compares it with known values. A further step then shows what the source has
 * learned about its own position. Where nothing is pulled, the frame clock has to move the
 * positions instead. The last two tests run an engine for which no mixer is created.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synthesiser.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonFields.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using enginetest::EngineFixture;

namespace {

// Gains settle within this many frames of a start or a stop, so exact comparisons begin at frame
// kRamp, which is value 2 * kRamp of an interleaved block.
constexpr int kRamp = AudioMixer::kRampFrames;

// The clip gets frames * channels values, left before right within each frame. A mono clip ignores
// right, so mono callers simply pass 0.
AudioClip Constant(int channels, float left, float right, int frames) {
  std::vector<float> data;
  for (int i = 0; i < frames; ++i) {
    data.push_back(left);
    if (channels == 2) data.push_back(right);
  }
  return AudioClip("constant", channels, std::move(data));
}

// Sample i holds i / (2 frames), so the output tells the playback position (and stays below the
// soft clipper's knee).
AudioClip Ramp(int frames) {
  // With 1000 frames, sample 500 is 0.25 and the last one 0.4995, so a position reads back as
  // twice the sample times the frame count.
  std::vector<float> data;
  for (int i = 0; i < frames; ++i)
    data.push_back(0.5f * static_cast<float>(i) / static_cast<float>(frames));
  return AudioClip("ramp", 1, std::move(data));
}

// Gives a test both clocks: Step advances the game and Pull plays the part of the device. Neither
// runs by itself, so each test decides which side gets ahead.
class MixerTest : public EngineFixture {
 protected:
  // The source is handed the clip's address, so tests keep their clips in locals that stay in
  // scope for as long as the source plays.
  AudioSource* Source(const AudioClip& clip, float volume = 1.0f, bool loop = false) {
    AudioSource* s = Create("Source")->AddComponent<AudioSource>();
    s->clip.Set(&clip, clip.name());
    s->volume = volume;
    s->loop = loop;
    return s;
  }
  // What a device would pull next, as (left, right) pairs.
  std::vector<float> Pull(int frames) {
    // The fill value lies far outside the range of sound, so a frame the mixer failed to write
    // shows up as a wrong level rather than as silence.
    std::vector<float> out(static_cast<size_t>(frames) * 2, -99.0f);
    mixer.Mix(out.data(), frames);
    return out;
  }

  // As a member of the derived fixture the mixer is built after the base fixture's engine and
  // destroyed before it, so its reference to the engine holds for its whole life.
  AudioMixer mixer{engine};
};

// The expected level is sample times source volume, capped at 1, times listener volume. The stereo
// row at 0.5 and 0.5 gives 0.2 * 0.25 = 0.05 on the left and -0.3 * 0.25 = -0.075 on the right,
// while the row with volume 1.5 stays at 0.4.
TEST_F(MixerTest, AClipMixesAtItsVolumeTimesTheListener) {
  const AudioClip mono = Constant(1, 0.4f, 0.0f, 4800);
  const AudioClip stereo = Constant(2, 0.2f, -0.3f, 4800);
  // 16-bit samples mix through their clip's scale: 0.2 and -0.3 as 2000 and -3000 steps.
  const AudioClip stereo16("constant16", 2, std::vector<int16_t>(9600, 0), 1e-4f);
  std::vector<int16_t> values;
  for (int i = 0; i < 4800; ++i) values.insert(values.end(), {2000, -3000});
  const AudioClip steps("steps", 2, std::move(values), 1e-4f);
  struct Case {
    const AudioClip* clip;
    float volume;
    float listener;
    float left, right;
  } cases[] = {
      {&mono, 1.0f, 1.0f, 0.4f, 0.4f},  // mono goes to both sides at full level
      {&mono, 0.5f, 1.0f, 0.2f, 0.2f},      {&stereo, 0.5f, 0.5f, 0.05f, -0.075f},
      {&mono, 1.5f, 1.0f, 0.4f, 0.4f},  // a source is at most at full volume
      {&mono, 1.0f, 0.0f, 0.0f, 0.0f},  // the listener silences everything
      {&steps, 0.5f, 0.5f, 0.05f, -0.075f}, {&stereo16, 1.0f, 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " listener " << c.listener);
    AudioSource* s = Source(*c.clip, c.volume);
    engine::AudioListener::volume = c.listener;
    s->Play();
    Step();
    std::vector<float> out = Pull(1024);
    // Gains ramp in over a few milliseconds; after that the level is exact.
    for (int i = kRamp; i < 1024; i += 97) {
      EXPECT_NEAR(out[2 * i], c.left, 1e-6f);
      EXPECT_NEAR(out[2 * i + 1], c.right, 1e-6f);
    }
    EXPECT_LT(std::fabs(out[0]), 0.01f) << "no jump at the start";
    s->Stop();
    // The listener volume is static and outlives the case, so it returns to 1 before the next one.
    // The step and pull after it let the stopped source finish its ramp-out, which would otherwise
    // mix into the next case.
    engine::AudioListener::volume = 1.0f;
    Step();
    Pull(1024);
  }
}

TEST_F(MixerTest, LoopsWrapAndOtherClipsEnd) {
  const AudioClip ramp = Ramp(1000);
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    AudioSource* s = Source(ramp, 1.0f, loop);
    s->Play();
    Step();
    std::vector<float> out = Pull(2500);
    // The probes sit on both sides of the first wrap and late in the second and third passes. The
    // first is at frame 500, so the ramp-in has to be over by then.
    for (int i : {500, 999, 1000, 1001, 1999, 2400}) {
      // Looping, frame 1001 is sample 1 of the second pass, 1 / 2000 = 0.0005, and frame 2400 is
      // sample 400, 0.2. Played once, both are past the end and silent.
      const float expected = loop ? (i % 1000) / 2000.0f : (i < 1000 ? i / 2000.0f : 0.0f);
      EXPECT_NEAR(out[2 * i], expected, 1e-5f) << "frame " << i;
    }
    // The source learns the device's position in this step: 2500 pulled frames of a 1000-frame
    // loop leave it at 500, while the one-shot has ended and reports 0.
    Step();
    EXPECT_EQ(s->isPlaying(), loop);
    EXPECT_EQ(s->timeSamples(), loop ? 500 : 0);
    s->Stop();
    Step();
    Pull(512);
  }
}

TEST_F(MixerTest, StopSilencesAfterAShortRampAndStopsAtOnceForTheGame) {
  const AudioClip tone = Constant(1, 0.5f, 0.0f, 48000);
  AudioSource* s = Source(tone);
  s->Play();
  Step();
  Pull(512);
  // The game sees the stop before any frame is stepped; the mixer still owes the ramp-out, which
  // the next pull contains.
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
  Step();
  std::vector<float> out = Pull(512);
  EXPECT_GT(out[0], 0.4f) << "the sound fades out rather than clicking off";
  // Compares each left sample with the one a frame earlier: the fade may hold or fall but not
  // rise, apart from rounding. From frame kRamp on the output has to be exactly zero.
  for (int i = 1; i < kRamp; ++i) ASSERT_LE(out[2 * i], out[2 * i - 2] + 1e-7f);
  for (int i = kRamp; i < 512; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;
  std::vector<float> later = Pull(512);
  EXPECT_TRUE(std::all_of(later.begin(), later.end(), [](float v) { return v == 0.0f; }));
}

// Nothing is pulled here, so positions come from the frame clock alone. The frame that starts a
// sound adds nothing: 16 steps give 15 * 1600 = 24000 samples. After 31 steps the clip has had
// 48000, its whole length, and stops; after 40 a loop stands at 62400 - 48000 = 14400.
TEST_F(MixerTest, PositionsAdvanceOnTheSimulatedClockWithoutADevice) {
  const AudioClip second = Constant(1, 0.1f, 0.0f, 48000);
  constexpr int kFrame = 1600;  // one 1/30 s frame at 48 kHz
  struct Case {
    const char* what;
    bool loop;
    int frames;
    bool pausedGame;
    int samples;
    bool playing;
  } cases[] = {
      {"heard from the frame after the start", false, 1, false, 0, true},
      {"half way", false, 16, false, 15 * kFrame, true},
      {"the clip ends and the source stops", false, 31, false, 0, false},
      {"a loop wraps", true, 40, false, 39 * kFrame - 48000, true},
      {"a paused game does not pause sounds", false, 16, true, 15 * kFrame, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource* s = Source(second, 1.0f, c.loop);
    s->Play();
    engine::Time::SetTimeScale(c.pausedGame ? 0.0f : 1.0f);
    Step(c.frames);
    EXPECT_EQ(s->timeSamples(), c.samples);
    EXPECT_NEAR(s->time(), c.samples / 48000.0f, 1e-6f);
    EXPECT_EQ(s->isPlaying(), c.playing);
    engine::Time::SetTimeScale(1.0f);
    // Each case removes its source, and the step carries the removal out before the next source
    // starts.
    engine::Destroy(s->gameObject());
    Step();
  }
  EXPECT_FALSE(mixer.devicePulling());
}

// Four steps count three frames, since the starting frame adds nothing. Ten paused steps add none.
// Resuming has no such lost frame: two steps add two whole frames, giving 5 * 1600 = 8000.
TEST_F(MixerTest, PauseHoldsThePositionAndPlayResumes) {
  const AudioClip second = Constant(1, 0.1f, 0.0f, 48000);
  AudioSource* s = Source(second);
  s->Play();
  Step(4);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Step(10);
  EXPECT_EQ(s->timeSamples(), 3 * 1600);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Step(2);
  EXPECT_EQ(s->timeSamples(), 5 * 1600);
  s->Play();
  EXPECT_EQ(s->timeSamples(), 0) << "Play on a playing source starts over";
}

// One frame of the simulated clock is 1600 samples, so the 4800 seen after a single pull and step
// can only be the device's count.
TEST_F(MixerTest, PositionsFollowTheDeviceAndTheSimulatedClockTakesOverWhenItStalls) {
  const AudioClip second = Constant(1, 0.1f, 0.0f, 48000);
  AudioSource* s = Source(second);
  s->Play();
  Step();
  Pull(4800);
  Step();
  EXPECT_TRUE(mixer.devicePulling());
  EXPECT_EQ(s->timeSamples(), 4800) << "the device's position, not the frame clock's";
  Pull(100);
  Step();
  EXPECT_EQ(s->timeSamples(), 4900);
  // A quarter of a second without a pull and the frame clock carries on from there.
  Step(9);
  EXPECT_FALSE(mixer.devicePulling());
  const int resumed = s->timeSamples();
  Step();
  EXPECT_EQ(s->timeSamples(), resumed + 1600);
  EXPECT_GT(resumed, 4900);
}

// The device's last report says the 4800-frame clip has ended. If the new start took that report
// as its own, the source would stop again or jump to the end. The three steps last 0.1 s, too
// short for the frame clock to take over, so the position waits at 0 until the next pull.
TEST_F(MixerTest, ARestartIsNotUndoneByTheDevicesOlderReport) {
  const AudioClip tenth = Constant(1, 0.1f, 0.0f, 4800);
  AudioSource* s = Source(tenth);
  s->Play();
  Step();
  Pull(6000);  // the device plays it to its end
  Step();
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  // Frames go by before the device pulls again; its last word is about the old start.
  Step(3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
  Pull(1000);
  Step();
  EXPECT_EQ(s->timeSamples(), 1000);
}

// A half-second loop of two tracks, a release ringing over its seam; quiet enough to stay
// below the soft clipper's knee, so what the mixer gives is the song itself.
AudioClip ShortSong() {
  // At tempo 120 with four steps to the beat a step lasts 0.125 s, so one bar of four steps is 0.5
  // s, or 24000 frames at 48 kHz. The lead's last note starts at 0.375 s and its 0.3 s release
  // runs past the end of the loop.
  return engine::Synthesiser::FromJson(engine::ParseJsonText(R"({"type": "music",
    "tempo": 120, "stepsPerBeat": 4, "stepsPerBar": 4, "bars": 1, "instruments": [
      {"name": "lead", "gate": 0.6, "layers": [{"wave": "square", "frequency": 440,
        "release": 0.3, "lowPass": 3000, "gain": 0.2}]},
      {"name": "bass", "layers": [{"wave": "triangle", "frequency": 440, "gain": 0.3}]}],
    "patterns": [{"name": "a", "steps": "C5 E5 . G5"}, {"name": "b", "steps": "A2 - A2 ."}],
    "tracks": [{"instrument": "lead", "pan": 0.3, "sequence": ["a"]},
               {"instrument": "bass", "sequence": ["b"]}]})",
                                                             "test"),
                                       "song", "test");
}

// The mixer plays the song from its score while Floats gives the finished synthesis. The
// comparison is exact, so both ways of rendering must produce the same floats, wherever playback
// starts.
TEST_F(MixerTest, ASongMixesFromItsScoreAsItsWholeSynthesisThroughSeamPauseAndRestart) {
  const AudioClip song = ShortSong();
  ASSERT_NE(song.score(), nullptr);
  const std::vector<float> whole = song.Floats();
  const auto frames = static_cast<int>(song.samples());
  ASSERT_EQ(frames, 24000);
  ASSERT_LT(*std::max_element(whole.begin(), whole.end()), AudioMixer::kSoftClipKnee);
  // Frame i of the pull against the song from frame start on, past the ramp-in.
  auto expectSong = [&](const std::vector<float>& out, int start, const char* what) {
    SCOPED_TRACE(what);
    // Positions are frames but the buffers hold two values per frame, hence the doubled start. The
    // remainder carries the comparison over the seam: from frame 20000, value 8000 of the pull is
    // whole[48000 % 48000], the song's first value.
    for (size_t i = 2 * kRamp; i < out.size(); ++i)
      ASSERT_EQ(out[i], whole[(2 * static_cast<size_t>(start) + i) % whole.size()])
          << "value " << i;
  };
  AudioSource* s = Source(song, 1.0f, true);
  s->Play();
  Step();
  // Pulls of a device's odd size, across the loop's seam and on into the second pass.
  std::vector<float> heard;
  // Thirty pulls of 1001 frames make 30030, past the seam at 24000 and 6030 frames into the second
  // pass.
  for (int i = 0; i < 30; ++i) {
    const std::vector<float> out = Pull(1001);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  expectSong(heard, 0, "played on, round the seam");
  Step();
  EXPECT_EQ(s->timeSamples(), 30 * 1001 - frames);

  s->Pause();
  Step();
  Pull(512);  // the ramp-out
  s->Play();
  Step();
  // The 512 frames pulled for the ramp-out do not count towards the position, so the song picks up
  // at 6030, where the pause was called.
  expectSong(Pull(3000), 30 * 1001 - frames, "resumed where it was paused");

  s->SetTimeSamples(20000);
  Step();
  expectSong(Pull(6000), 20000, "after a seek, with notes already sounding");
  s->Play();
  Step();
  expectSong(Pull(2000), 0, "started over, the last release ringing into the first note");
}

TEST_F(MixerTest, SongsBeyondThePlayersStaySilentAndTheLogSaysSoOnce) {
  const AudioClip song = ShortSong();
  std::vector<AudioSource*> sources;
  // Makes one source more than there are players. All but the last start first, so the last finds
  // every player taken.
  for (int i = 0; i <= AudioMixer::kSongPlayers; ++i) sources.push_back(Source(song, 1.0f, true));
  engine::Log::Clear();
  for (int i = 0; i < AudioMixer::kSongPlayers; ++i) sources[static_cast<size_t>(i)]->Play();
  Step();
  Pull(1000);
  sources.back()->Play();
  Step();
  const std::vector<float> more = Pull(1000);
  Step(2);
  // Each song plays on; the one too many adds nothing.
  const std::vector<float> whole = song.Floats();
  // The first block took 1000 frames, so value i of this one is value 2000 + i of the song. Equal
  // songs add up and may pass the clipper's knee, so the expected sum goes through SoftClip too.
  for (int i = 2 * kRamp; i < 2000; ++i)
    ASSERT_NEAR(
        more[static_cast<size_t>(i)],
        AudioMixer::SoftClip(AudioMixer::kSongPlayers * whole[2000 + static_cast<size_t>(i)]),
        1e-5f)
        << "value " << i;
  int told = 0;
  // Counts matching lines rather than stopping at the first, as the source without a player goes
  // on asking through several frames.
  for (const engine::LogLine& line : engine::Log::Lines())
    told += line.text.find("songs sound at once") != std::string::npos;
  EXPECT_EQ(told, 1);
  // A song that stops gives its player back once its ramp-out ends; the waiting one takes it
  // and plays from where its clock has got to.
  sources.front()->Stop();
  sources.back()->Play();
  Step();
  Pull(1000);
  Step();
  // The songs that kept playing have had 3000 frames and stand at value 6000. The late one began
  // again with its Play call, so its clock has reached 1000 frames, value 2000, although it was
  // silent meanwhile.
  const std::vector<float> after = Pull(1000);
  for (int i = 2 * kRamp; i < 2000; ++i)
    ASSERT_NEAR(
        after[static_cast<size_t>(i)],
        AudioMixer::SoftClip(whole[6000 + static_cast<size_t>(i)] * (AudioMixer::kSongPlayers - 1) +
                             whole[2000 + static_cast<size_t>(i)]),
        1e-5f)
        << "value " << i;
}

// Sixteen voices at 0.9 sum to 14.4, which has to come out just under or at full scale.
TEST_F(MixerTest, SixteenLoudVoicesBendBelowFullScaleInsteadOfWrapping) {
  const AudioClip loud = Constant(1, 0.9f, 0.0f, 48000);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 16; ++i) {
    sources.push_back(Source(loud));
    sources.back()->Play();
  }
  Step();
  std::vector<float> out = Pull(1024);
  for (int i = kRamp; i < 1024; ++i) {
    ASSERT_GT(out[2 * i], 0.99f);
    ASSERT_LE(out[2 * i], 1.0f);
  }
  // The clipper: unchanged below the knee, rising and below 1 above it, odd.
  float previous = 0.0f;
  // The inputs must stay in rising order, since each output is compared with the one before it.
  for (float x : {0.1f, 0.5f, AudioMixer::kSoftClipKnee, 0.8f, 1.0f, 2.0f, 16.0f}) {
    const float y = AudioMixer::SoftClip(x);
    if (x <= AudioMixer::kSoftClipKnee) {
      EXPECT_EQ(y, x);
    }
    EXPECT_GE(y, previous);
    EXPECT_LE(y, 1.0f);
    EXPECT_EQ(AudioMixer::SoftClip(-x), -y);
    previous = y;
  }
}

// The swap is noticed in the next frame, not in Set itself. A new Play then starts the new clip
// from its beginning.
TEST_F(MixerTest, AClipChangeStopsThePlayingSource) {
  const AudioClip a = Constant(1, 0.1f, 0.0f, 48000);
  const AudioClip b = Constant(1, 0.2f, 0.0f, 48000);
  AudioSource* s = Source(a);
  s->Play();
  Step(3);
  s->clip.Set(&b, "b");
  Step();
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  Step();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
}

// Switching off ends playback at once for the game, and the voice is free one frame after the
// object is destroyed, with no device pull needed.
TEST_F(MixerTest, SourcesStopWhenSwitchedOffAndLetGoOfTheirVoice) {
  const AudioClip a = Constant(1, 0.1f, 0.0f, 48000);
  AudioSource* s = Source(a);
  s->Play();
  Step();
  EXPECT_EQ(mixer.voiceCount(), 1);
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  engine::Destroy(s->gameObject());
  Step();
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(MixerTest, PlayOnAwakeStartsWithTheObject) {
  const AudioClip a = Constant(1, 0.1f, 0.0f, 48000);
  // Created inactive so that the clip and playOnAwake are set before the object wakes; SetActive
  // then triggers the start.
  engine::GameObject* holder = Create("Holder", nullptr, false);
  AudioSource* s = holder->AddComponent<AudioSource>();
  s->clip.Set(&a, "a");
  holder->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  AudioSource* quiet = Create("Quiet", nullptr, false)->AddComponent<AudioSource>();
  quiet->clip.Set(&a, "a");
  quiet->playOnAwake = false;
  quiet->gameObject()->SetActive(true);
  EXPECT_FALSE(quiet->isPlaying());
}

// With no mixer to play on, Play is accepted without an error but leaves the source stopped at
// time 0.
TEST(AudioSourceWithoutMixer, StaysSilentAndNeverPlays) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  const AudioClip a = Constant(1, 0.1f, 0.0f, 4800);
  AudioSource* s = engine.scenes().activeScene().CreateGameObject("S")->AddComponent<AudioSource>();
  s->clip.Set(&a, "a");
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST(AudioSourceFields, AnUnknownClipNameFailsTheLoadAtItsField) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  AudioSource* s = engine.scenes().activeScene().CreateGameObject("S")->AddComponent<AudioSource>();
  try {
    // The volume is valid, so the error has to point at the clip alone. It carries the file name
    // given here and the path of the field.
    engine::FromJson(R"({"volume": 0.5, "clip": "noSuchSound"})", *s, "data/scenes/test.json");
    FAIL() << "expected a DataError";
  } catch (const engine::DataError& e) {
    EXPECT_EQ(e.file(), "data/scenes/test.json");
    EXPECT_EQ(e.jsonPath(), "/clip");
    EXPECT_NE(std::string(e.what()).find("unknown audio clip"), std::string::npos) << e.what();
  }
}

}  // namespace
