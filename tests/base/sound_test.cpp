/*
 * Drives the sound manager with generated clips and checks what sounds, what fades and how loud it
 * is. A new effect is checked against a least interval since its last start, a group rule that
 * sets in at two sounds and a total of five; it then takes an idle pool player or a new one.
 * Sounds pushed out fade for half a second and no longer count. Music has its own source and
 * changes songs by fading out and in. The tests advance time in frames of a thirtieth of a second,
 * so expected volumes are fractions of frame counts.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BaseFixture.h"
#include "base/audio/BaseAudioElement.h"
#include "base/audio/BaseEffectAudioSource.h"
#include "base/audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

using base::BaseAudioElement;
using base::BaseEffectAudioSource;
using base::SoundManager;
using basetest::BaseFixture;

namespace {

// Ten seconds of quiet tone each, so a sound plays for as long as a test needs; one clip per
// element, since the manager tells sounds apart by their clips.
const engine::AudioClip& Clip(int index) {
  // Static, so the clips outlive the single test and its manager, and held by pointer, so
  // references handed out stay valid when the vector grows. The loop fills up to the index asked
  // for: a first call with 3 makes clips 0 to 3.
  static std::vector<std::unique_ptr<engine::AudioClip>> clips;
  while (clips.size() <= static_cast<size_t>(index))
    clips.push_back(std::make_unique<engine::AudioClip>("tone" + std::to_string(clips.size()), 1,
                                                        std::vector<float>(48000 * 10, 0.1f)));
  return *clips[static_cast<size_t>(index)];
}

const engine::AudioClip& ShortClip() {
  static engine::AudioClip clip("blip", 1, std::vector<float>(4800, 0.1f));  // 0.1 s
  return clip;
}

class SoundTest : public BaseFixture {
 protected:
  // Runs before the tests of this fixture and of those derived from it. The master volume test
  // counts on exactly these 20 frames: it expects 20 / 30 at its start.
  SoundTest() {
    manager = SoundManager::Instance();
    // Past the least interval of sounds never played, which count as started at time 0.
    Step(20);
  }

  // The fixture owns the element, and the pointer stays valid until the test ends because the
  // vector holds it by unique_ptr. minTimeBetween keeps its default, which matters to tests that
  // start one element twice.
  BaseAudioElement* Element(int clip, int priority = 0, int group = 0, float volume = 1.0f) {
    elements.push_back(std::make_unique<BaseAudioElement>());
    BaseAudioElement* e = elements.back().get();
    e->audioClip.Set(&Clip(clip), Clip(clip).name());
    e->priority = priority;
    e->group = group;
    e->volume = volume;
    return e;
  }
  BaseEffectAudioSource* Player(size_t i) { return manager->effectsAudioSources.at(i); }
  // Includes players that are fading out, so after an eviction the number is higher than what the
  // limits count.
  int Sounding() const {
    int n = 0;
    for (BaseEffectAudioSource* p : manager->effectsAudioSources) n += p->audioSource->isPlaying();
    return n;
  }
  // Indices of the pooled players that are fading out.
  std::vector<int> Fading() const {
    std::vector<int> out;
    for (size_t i = 0; i < manager->effectsAudioSources.size(); ++i)
      if (manager->effectsAudioSources[i]->fadingOut) out.push_back(static_cast<int>(i));
    return out;
  }

  engine::AudioMixer mixer{engine};
  SoundManager* manager = nullptr;
  std::vector<std::unique_ptr<BaseAudioElement>> elements;
};

TEST_F(SoundTest, TheManagerIsCreatedOnFirstUseWithItsMusicSource) {
  EXPECT_EQ(LogTexts().front(), "Creating Persistent Singleton: SoundManager");
  EXPECT_EQ(manager->gameObject()->name, "SoundManager");
  EXPECT_EQ(manager->musicAudioSource, manager->GetComponent<engine::AudioSource>());
  EXPECT_TRUE(manager->effectsAudioSources.empty());
  manager->PlaySound(Element(0));
  ASSERT_EQ(manager->effectsAudioSources.size(), 1u);
  engine::GameObject* player = Player(0)->gameObject();
  EXPECT_EQ(player->name, "EffectAudioSource");
  EXPECT_EQ(player->transform().parent(), &manager->gameObject()->transform());
  EXPECT_EQ(Player(0)->audioSource, player->GetComponent<engine::AudioSource>());
}

TEST_F(SoundTest, ASoundWaitsItsLeastIntervalBetweenStarts) {
  // Two starts of one element with a gap of whole frames. In the third row the elapsed 0 does not
  // exceed an interval of 0, so equality is not enough.
  struct Case {
    int gapFrames;
    float minTimeBetween;
    bool secondPlays;
  } cases[] = {
      {12, 0.5f, false},  // 0.4 s apart: dropped
      {18, 0.5f, true},   // 0.6 s apart: both play
      {0, 0.0f, false},   // twice in one frame, even without an interval
      {1, 0.0f, true},
  };
  int clip = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gapFrames << " frames, interval " << c.minTimeBetween);
    BaseAudioElement* e = Element(clip++);
    e->minTimeBetween = c.minTimeBetween;
    manager->PlaySound(e);
    Step(c.gapFrames);
    manager->PlaySound(e);
    int playing = 0;
    for (BaseEffectAudioSource* p : manager->effectsAudioSources)
      playing += p->audioSource->isPlaying() && p->audioElement == e;
    EXPECT_EQ(playing, c.secondPlays ? 2 : 1);
    manager->StopAllSounds();
    Step();
  }
}

class FreshSoundTest : public BaseFixture {
 protected:
  engine::AudioMixer mixer{engine};
};

TEST_F(FreshSoundTest, ASoundNeverPlayedCountsAsStartedAtTimeZero) {
  SoundManager* manager = SoundManager::Instance();
  BaseAudioElement e;
  e.audioClip.Set(&Clip(0), Clip(0).name());
  Step(9);
  manager->PlaySound(&e);
  EXPECT_FALSE(manager->IsPlayingSound(&e)) << "0.3 s in, within the half second after time 0";
  // 18 frames are 0.6 s since time 0, but only 0.3 s since the rejected call, so a dropped request
  // must not be recorded as a start.
  Step(9);
  manager->PlaySound(&e);
  EXPECT_TRUE(manager->IsPlayingSound(&e));
}

TEST_F(SoundTest, SoundsWithoutAClipOrVolumeAreIgnored) {
  BaseAudioElement* silent = Element(0, 0, 0, 0.0f);
  BaseAudioElement* noClip = Element(1);
  noClip->audioClip = engine::AudioClipRef();
  // The cast gives the braced list one element type; a bare nullptr would not deduce with the
  // pointers.
  for (BaseAudioElement* e : {static_cast<BaseAudioElement*>(nullptr), silent, noClip}) {
    manager->PlaySound(e);
    manager->StopSound(e);
    EXPECT_FALSE(manager->IsPlayingSound(e));
  }
  EXPECT_TRUE(manager->effectsAudioSources.empty());
}

TEST_F(SoundTest, AFullGroupFadesItsLongestPlayingSoundOfTheLowestPriority) {
  // The group is full at two. Take priorities 1, 0 with newcomer 0: the lowest is 0, held by pool
  // index 1, so that one fades although index 0 has played longer. A newcomer below both evicts
  // nothing and sounds as a third.
  struct Case {
    const char* what;
    std::vector<int> priorities;  // of the sounds already playing in group 0, oldest first
    int newcomer;
    std::vector<int> fading;  // pool indices
    bool plays;
  } cases[] = {
      {"equal priorities: the oldest makes room", {0, 0}, 0, {0}, true},
      {"the lowest priority goes first, even if younger", {1, 0}, 0, {1}, true},
      {"a higher newcomer still evicts the lowest", {1, 0}, 5, {1}, true},
      {"a lower newcomer skips the group rule and plays beside them", {1, 1}, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->StopAllSounds();
    Step();
    // Clips repeat from row to row within about five frames, less than the default half second.
    // The sounds still start because the interval belongs to the element, and the elements are
    // new.
    int clip = 0;
    for (int priority : c.priorities) {
      manager->PlaySound(Element(clip++, priority, 0));
      // The gap gives the sounds different playback positions, which is what decides the oldest.
      Step(2);
    }
    manager->PlaySound(Element(clip++, c.newcomer, 0));
    EXPECT_EQ(Fading(), c.fading);
    EXPECT_EQ(Sounding(), static_cast<int>(c.priorities.size()) + (c.plays ? 1 : 0));
  }
}

TEST_F(SoundTest, GroupEvictionGoesByPlaybackPositionNotPoolOrder) {
  // Player 0 is freed and taken again, so pool order and age disagree: at the end player 1 has
  // played four frames and player 0 two.
  BaseAudioElement* a = Element(0);
  BaseAudioElement* b = Element(1);
  manager->PlaySound(a);  // player 0
  Step(2);
  manager->PlaySound(b);  // player 1
  Step(2);
  manager->StopSound(a);
  manager->PlaySound(Element(2));  // player 0 again, now the youngest
  Step(2);
  ASSERT_GT(Player(1)->audioSource->timeSamples(), Player(0)->audioSource->timeSamples());
  EXPECT_EQ(manager->GetOrderedAudioSources(),
            (std::vector<BaseEffectAudioSource*>{Player(1), Player(0)}));
  manager->PlaySound(Element(3));
  EXPECT_EQ(Fading(), std::vector<int>{1});
  EXPECT_EQ(manager->GetGroupAudioSources(7), std::vector<BaseEffectAudioSource*>{});
}

TEST_F(SoundTest, FiveSoundsAtOnceAtMost) {
  // Unlike the group rule, a newcomer below the lowest priority is not played at all. With 2, 1,
  // 1, 3, 4 and newcomer 1 the lowest is 1, and index 1 is the older of the two.
  struct Case {
    const char* what;
    std::vector<int> priorities;  // five sounds of distinct groups, oldest first
    int newcomer;
    std::vector<int> fading;
    bool plays;
  } cases[] = {
      {"equal priorities: the oldest makes room", {0, 0, 0, 0, 0}, 0, {0}, true},
      {"the oldest of the lowest priority makes room", {2, 1, 1, 3, 4}, 1, {1}, true},
      {"a newcomer below every priority is dropped", {2, 2, 2, 2, 2}, 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->StopAllSounds();
    Step();
    int clip = 0;
    for (int priority : c.priorities) {
      // Groups 1 to 5, and 6 for the newcomer, keep the group rule out so only the total applies.
      manager->PlaySound(Element(clip, priority, clip + 1));
      ++clip;
      Step();
    }
    manager->PlaySound(Element(clip, c.newcomer, clip + 1));
    EXPECT_EQ(Fading(), c.fading);
    EXPECT_EQ(Sounding(), c.plays ? 6 : 5) << "a fading sound still sounds";
  }
  EXPECT_EQ(manager->effectsAudioSources.size(), 6u)
      << "the pool grew past five for the fading one";
}

TEST_F(SoundTest, FadingSoundsArePlayingButNoLongerCount) {
  manager->PlaySound(Element(0));
  manager->PlaySound(Element(1));
  manager->PlaySound(Element(2));  // fades player 0
  // Player 0 still sounds, so the fourth takes a new player; with player 0 out of the count the
  // group is full again and player 1 fades in turn.
  manager->PlaySound(Element(3));
  EXPECT_EQ(Fading(), (std::vector<int>{0, 1}));
  EXPECT_EQ(manager->effectsAudioSources.size(), 4u);
  EXPECT_EQ(Sounding(), 4);

  // The fade: half a second down from the element's volume, then the player stops and is free.
  BaseEffectAudioSource* fading = Player(0);
  Step(7);
  EXPECT_NEAR(fading->audioSource->volume, 1.0f - 7.0f / 15.0f, 0.01f);
  Step(9);
  EXPECT_FALSE(fading->fadingOut);
  EXPECT_FALSE(fading->audioSource->isPlaying());
  manager->PlaySound(Element(4, 0, 3));
  EXPECT_EQ(manager->effectsAudioSources.size(), 4u) << "an idle player is reused";
  EXPECT_EQ(fading->audioElement, elements.back().get());
}

TEST_F(SoundTest, ASoundStartedOnAPlayerStoppedMidFadePlaysOn) {
  manager->PlaySound(Element(0));
  manager->PlaySound(Element(1));
  manager->PlaySound(Element(2));  // fades player 0
  Step(5);
  manager->StopAllSounds();
  BaseAudioElement* gameOver = Element(3);
  manager->PlaySound(gameOver);
  ASSERT_EQ(Player(0)->audioElement, gameOver);
  // The fade had about 10 frames left when it was cut off; if it lived on, it would have lowered
  // or stopped the new sound well within these 30.
  Step(30);
  EXPECT_TRUE(manager->IsPlayingSound(gameOver));
  EXPECT_FLOAT_EQ(Player(0)->audioSource->volume, 1.0f);
}

TEST_F(SoundTest, StoppingSounds) {
  BaseAudioElement* shield = Element(0);
  // Same clip, other group and other element: stopping goes by clip, so it falls silent with the
  // first.
  BaseAudioElement* sameClip = Element(0, 0, 1);
  BaseAudioElement* other = Element(1, 0, 2);
  BaseAudioElement* idle = Element(2, 0, 3);
  manager->PlaySound(shield);
  manager->PlaySound(sameClip);
  manager->PlaySound(other);
  manager->PlayMusic(Element(3), true);

  manager->StopSound(idle);
  EXPECT_EQ(Sounding(), 3) << "a sound that is not playing: nothing changes";
  manager->StopSound(shield);
  EXPECT_FALSE(manager->IsPlayingSound(shield));
  EXPECT_FALSE(manager->IsPlayingSound(sameClip)) << "sounds sharing a clip stop together";
  EXPECT_TRUE(manager->IsPlayingSound(other));
  manager->StopAllSounds();
  EXPECT_EQ(Sounding(), 0);
  EXPECT_TRUE(manager->musicAudioSource->isPlaying()) << "music is not an effect";
}

TEST_F(SoundTest, ShortSoundsEndAndTheirPlayersAreReused) {
  BaseAudioElement blip;
  blip.audioClip.Set(&ShortClip(), "blip");
  blip.minTimeBetween = 0.0f;
  // A start on every second frame of a three frame sound overlaps two at most, so players must
  // become free as sounds end; otherwise the pool would keep growing.
  for (int i = 0; i < 40; ++i) {
    manager->PlaySound(&blip);
    Step(2);
  }
  EXPECT_LE(manager->effectsAudioSources.size(), 3u)
      << "a steady stream of short shots needs a few players only";
}

TEST_F(SoundTest, VolumesAreClampedAndApplied) {
  BaseAudioElement* e = Element(0, 0, 0, 0.8f);
  manager->PlaySound(e);
  manager->SetSoundVolume(2.0f);
  EXPECT_EQ(manager->GetSoundVolume(), 1.0f);
  EXPECT_FLOAT_EQ(Player(0)->audioSource->volume, 0.8f);
  manager->SetSoundVolume(0.5f);
  EXPECT_FLOAT_EQ(Player(0)->audioSource->volume, 0.4f);
  manager->SetMusicVolume(0.5f);
  EXPECT_EQ(manager->musicAudioSource->volume, 0.0f) << "no music element";
  manager->PlayMusic(Element(1, 0, 0, 0.6f), true);
  manager->SetMusicVolume(-1.0f);
  EXPECT_EQ(manager->GetMusicVolume(), 0.0f);
  // The source was at 0, yet 0.6 * 0.5 = 0.3 comes back, so the volume is computed from the
  // element and the setting, not scaled from its current value.
  manager->SetMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(manager->musicAudioSource->volume, 0.3f);
}

// The music source's volume and clip after each frame.
struct MusicFrame {
  float volume;
  const engine::AudioClip* clip;
};

class MusicTest : public SoundTest {
 protected:
  // Steps first and samples after, so entry 0 is the state one frame after the preceding call.
  std::vector<MusicFrame> Record(int frames) {
    std::vector<MusicFrame> out;
    for (int i = 0; i < frames; ++i) {
      Step();
      out.push_back({manager->musicAudioSource->volume, manager->musicAudioSource->clip.get()});
    }
    return out;
  }
};

TEST_F(MusicTest, ANewSongFadesInOverAFifthOfASecond) {
  BaseAudioElement* song = Element(0, 0, 0, 0.8f);
  manager->PlayMusic(song, false);
  EXPECT_NEAR(manager->musicAudioSource->volume, 0.8f / 6.0f, 1e-4f)
      << "the first step comes at once";
  const std::vector<MusicFrame> frames = Record(8);
  // The fade has six steps and the call took the first, so entry i shows step i + 2: entry 0 is
  // 0.8 * 2 / 6 = 0.267 and entry 4 the full 0.8.
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(frames[static_cast<size_t>(i)].volume, 0.8f * (i + 2) / 6.0f, 1e-4f) << i;
  EXPECT_FLOAT_EQ(frames[7].volume, 0.8f);
  EXPECT_EQ(manager->musicAudioElement, song);
}

TEST_F(MusicTest, AChangeFadesTheOldSongOutWithTheNewSongsVolumeThenTheNewOneIn) {
  BaseAudioElement* first = Element(0, 0, 0, 0.8f);
  BaseAudioElement* second = Element(1, 0, 0, 0.5f);
  manager->PlayMusic(first, true);
  Step(3);
  manager->PlayMusic(second, false);
  // The call itself takes the step to 5/6, so entry 0 is 0.5 * 4 / 6 = 0.333 and entry 4 is
  // silent. Sixteen frames cover both fades of about six each.
  const std::vector<MusicFrame> frames = Record(16);
  // Out: the old clip, scaled by the new element's 0.5, down a sixth each frame.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(frames[static_cast<size_t>(i)].clip, &Clip(0)) << i;
    EXPECT_NEAR(frames[static_cast<size_t>(i)].volume, 0.5f * (4 - i) / 6.0f, 1e-4f) << i;
  }
  // Then the new clip from silence up to its own volume, about 0.4 s in all.
  size_t switched = 0;
  while (switched < frames.size() && frames[switched].clip != &Clip(1)) ++switched;
  // Which frame swaps the clip is left open by one; the first volume is then one or two steps of
  // 0.5 / 6, below 0.2.
  EXPECT_GE(switched, 5u);
  EXPECT_LE(switched, 6u);
  EXPECT_LT(frames[switched].volume, 0.2f);
  for (size_t i = switched + 1; i < switched + 6; ++i)
    EXPECT_GT(frames[i].volume, frames[i - 1].volume);
  EXPECT_FLOAT_EQ(frames[switched + 6].volume, 0.5f) << "the whole change takes about 0.4 s";
  EXPECT_FLOAT_EQ(frames.back().volume, 0.5f);
  EXPECT_EQ(manager->musicAudioElement, second);
}

TEST_F(MusicTest, TheSongAlreadyPlayingIsLeftAlone) {
  BaseAudioElement* first = Element(0, 0, 0, 0.8f);
  BaseAudioElement* second = Element(1, 0, 0, 0.5f);
  manager->PlayMusic(first, true);
  Step(10);
  const int position = manager->musicAudioSource->timeSamples();
  manager->PlayMusic(first, false);
  EXPECT_EQ(manager->musicAudioSource->timeSamples(), position)
      << "no restart between stages sharing a song";
  EXPECT_FLOAT_EQ(manager->musicAudioSource->volume, 0.8f);

  // During a change the old clip still plays: asking for it again keeps the change going.
  manager->PlayMusic(second, false);
  Step(2);
  manager->PlayMusic(first, false);
  // With the two before, 16 frames: enough for the change to run to its end. Had the request
  // reversed it, the first clip would be back by now.
  Record(14);
  EXPECT_EQ(manager->musicAudioSource->clip.get(), &Clip(1));
  EXPECT_EQ(manager->musicAudioElement, second);
}

TEST_F(MusicTest, StoppingMusic) {
  manager->PlayMusic(Element(0, 0, 0, 0.8f), true);
  Step();
  manager->StopMusic(false);
  // Stopping without the immediate flag fades first, so the source and the element are checked
  // after eight frames, past the six of the fade.
  const std::vector<MusicFrame> frames = Record(8);
  EXPECT_FALSE(manager->musicAudioSource->isPlaying());
  EXPECT_EQ(manager->musicAudioElement, nullptr);
  EXPECT_EQ(frames.back().volume, 0.0f);
  manager->PlayMusic(Element(1), true);
  manager->StopMusic(true);
  EXPECT_FALSE(manager->musicAudioSource->isPlaying());
  EXPECT_EQ(manager->musicAudioElement, nullptr);
}

TEST_F(SoundTest, TheMasterVolumeRampsOverOneSecondAndTheSettingSilences) {
  // Built 20 frames ago: sound has been rising from silence at a thirtieth per frame.
  EXPECT_NEAR(manager->realMasterVolume, 20.0f / 30.0f, 1e-4f);
  EXPECT_EQ(engine::AudioListener::volume, manager->realMasterVolume);
  struct Case {
    bool enable;
    bool immediate;
    int frames;
    float volume;
  } cases[] = {
      {true, false, 10, 1.0f},  // the start-up ramp goes on to full volume
      {false, true, 0, 0.0f},   // sound off: silent at once
      {false, true, 30, 0.0f},  // and stays so
      {true, false, 15, 0.5f},  // back on: half way after half a second
      {true, false, 15, 1.0f},  // full after one second
      {false, false, 6, 0.8f},  // off without immediate ramps down
      {true, true, 0, 1.0f},    // on at once
  };
  // Rows build on each other without a reset: the first goes on from 20 / 30, and 15 frames after
  // silence give 0.5. Rows with 0 frames see the value the call itself leaves.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enable " << c.enable << " immediate " << c.immediate
                                    << " frames " << c.frames);
    manager->EnableMaster(c.enable, c.immediate);
    Step(c.frames);
    EXPECT_NEAR(manager->realMasterVolume, c.volume, 1e-3f);
    EXPECT_EQ(engine::AudioListener::volume, manager->realMasterVolume);
    EXPECT_EQ(manager->IsMasterEnabled(), c.enable);
  }
}

TEST_F(SoundTest, WithTheSoundOffTheMixerPutsOutSilence) {
  // Skips the start-up ramp, so the first mix is at full level.
  manager->EnableMaster(true, true);
  manager->PlaySound(Element(0));
  Step();
  // 1024 stereo frames; sample 2000 belongs to frame 1000, close to the end.
  std::vector<float> out(2048);
  mixer.Mix(out.data(), 1024);
  EXPECT_GT(out[2000], 0.05f);
  manager->EnableMaster(false, true);
  Step();
  mixer.Mix(out.data(), 1024);
  // The first kRampFrames frames, two samples in each, may still glide down from the old level, so
  // silence is required from there on.
  EXPECT_TRUE(std::all_of(out.begin() + 2 * engine::AudioMixer::kRampFrames, out.end(),
                          [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(manager->IsPlayingSound(elements.back().get())) << "the rules carry on in silence";
}

}  // namespace
