// The window's sound: clips synthesised from their kinds, and sources followed into voices (through
// SDL's dummy audio driver, which plays into nothing).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/engine.h"
#include "platform/engine/io/audio.h"
#include "platform/sound/clip_synth.h"
#include "platform/sound/sound_output.h"

namespace redoubt::testing {
namespace {

// Checks sound in two stages. The ClipSynth tests turn clip descriptions into sample buffers and
// load asset lists, with no audio device. The SoundOutputTest tests open a real output, start and
// stop sources in the world, and read back voice counts, gains and playing positions. Changes to
// volume, the pause flag, the time scale or a source's existence are read back after a Sync(),
// while the mixing itself runs on another thread, so progress is polled for instead of expected at
// once.
constexpr int kRate = sound::SoundOutput::kSampleRate;

// Walks the kinds by number from 0 up to Music, so a kind added after Music would go unchecked
// unless the loop's bound moves with it.
TEST(ClipSynth, EveryKindSoundsWithinItsClipTheSameEachTime) {
  for (int k = 0; k <= static_cast<int>(ClipKind::Music); ++k) {
    const ClipKind kind = static_cast<ClipKind>(k);
    SCOPED_TRACE(std::string(ClipKindName(kind)));
    const AudioClip clip{"clip_" + std::string(ClipKindName(kind)), 0.5f, kind};
    const std::vector<float> samples = sound::SynthesiseClip(clip, kRate);
    ASSERT_FALSE(samples.empty());
    // An upper bound alone: half a second allows at most half of kRate samples, and a kind may die
    // away sooner.
    EXPECT_LE(samples.size(), static_cast<size_t>(0.5f * kRate)) << "never longer than the clip";
    float loudest = 0;
    for (float s : samples) {
      // Must come before the max below: std::max(loudest, NaN) keeps loudest, so a NaN would slip
      // past both loudness checks.
      ASSERT_TRUE(std::isfinite(s));
      loudest = std::max(loudest, std::abs(s));
    }
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.05f) << "audible";
    // Compares the buffers sample by sample, so any noise in a clip has to come from a repeatable
    // sequence.
    EXPECT_EQ(sound::SynthesiseClip(clip, kRate), samples);
    EXPECT_EQ(sound::RepeatsWhilePlaying(clip), kind == ClipKind::Music);
  }
  // A clip of zero length gives no samples at all, even for a kind that otherwise sounds.
  EXPECT_TRUE(sound::SynthesiseClip(AudioClip{"silent", 0, ClipKind::Shot}, kRate).empty());
}

// Accepts both forms of a clip, an object with length and kind or a bare number of seconds, then
// checks that a bad entry is refused with the path of the key at fault.
TEST(ClipSynth, AssetListsGiveClipsTheirKinds) {
  std::string error;
  ASSERT_TRUE(Assets::LoadFromText(R"({"clips": {"bang": {"length": 0.4, "kind": "shot"}, "old": 2}})",
                                   "assets.json", &error))
      << error;
  EXPECT_EQ(Assets::FindClip("bang")->kind, ClipKind::Shot);
  EXPECT_FLOAT_EQ(Assets::FindClip("bang")->length, 0.4f);
  EXPECT_EQ(Assets::FindClip("old")->kind, ClipKind::None) << "a length alone is a clip of no kind";
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {R"({"clips": {"bang": {"length": 0.4, "kind": "boom"}}})", "assets.json: clips.bang.kind: unknown kind \"boom\""},
      {R"({"clips": {"bang": {"kind": "shot"}}})", "assets.json: clips.bang: expects \"length\" in seconds"},
      {R"({"clips": {"bang": {"length": 1, "loud": true}}})", "assets.json: clips.bang.loud: unknown key of a clip"},
  };
  for (auto& b : bad) {
    SCOPED_TRACE(b.text);
    EXPECT_FALSE(Assets::LoadFromText(b.text, "assets.json", &error));
    // rfind from position 0 can match nowhere but at the start, so this is a prefix test: the
    // message may carry more text after the expected part.
    EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
  }
  World::Reset();
}

class SoundOutputTest : public ::testing::Test {
 protected:
  // The driver variable has to be set before Open(), since SDL reads it when audio starts. If no
  // device opens, the test is skipped, not failed.
  void SetUp() override {
    World::Reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    if (!output_.Open(&error)) GTEST_SKIP() << error;
  }
  // Runs while output_ and the clips still exist, as members are destroyed after TearDown.
  void TearDown() override { World::Reset(); }
  // A source on an object of its own that waits for an explicit Play, which keeps the voice counts
  // predictable.
  AudioSource* Source() {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
  }
  sound::SoundOutput output_;
  // Sources keep plain pointers to these, so they live in the fixture and outlast the test body.
  AudioClip music_{"music", 60, ClipKind::Music}, shot_{"shot", 0.3f, ClipKind::Shot};
};

// A source can hold one voice for its clip plus others for one-shots. Playing the clip again
// replaces its own voice, so the count stays 2 and does not become 3; Stop ends both kinds. These
// counts are read without another Sync().
TEST_F(SoundOutputTest, SourcesPlayOneShotsOverTheirClipUntilStoppedOrGone) {
  AudioSource* a = Source();
  a->clip = &music_;
  a->loop = true;
  a->Play();
  a->PlayOneShot(&shot_);
  output_.Sync();
  EXPECT_EQ(output_.voices(), 2);
  a->Play();  // the clip starts over; the one-shot goes on
  EXPECT_EQ(output_.voices(), 2);
  a->Stop();
  EXPECT_EQ(output_.voices(), 0);

  AudioSource* b = Source();
  b->clip = &music_;
  b->Play();
  AudioSource* c = Source();
  c->PlayOneShot(&shot_);
  EXPECT_EQ(output_.voices(), 2);
  Object::Destroy(b->gameObject());
  c->SetEnabled(false);
  // The frame lets the destruction and the disabling take effect before Sync() looks at the
  // sources again.
  World::Frame(0.02f);
  output_.Sync();
  EXPECT_EQ(output_.voices(), 0) << "a destroyed or disabled source falls silent";
}

// Gain is volume × game volume × a distance factor, or 0 when muted. The factor is blended in by
// spatialBlend: at 16 m it is 0.5, so a half-placed source gets 0.5 × 1 + 0.5 × 0.5 = 0.75. With a
// blend of 0, distance does not count, as the plain case at 30 m shows.
TEST_F(SoundOutputTest, GainsFollowVolumeMuteTheGameVolumeAndDistance) {
  GameObject* camera = GameObject::Create("Camera");
  camera->SetTag("MainCamera");
  struct Case {
    const char* name;
    float volume;
    bool mute;
    float spatialBlend;
    float metres;
    float listenerVolume;
    float gain;
  };
  const Case cases[] = {
      {"plain", 0.8f, false, 0, 30, 1, 0.8f},          {"muted", 0.8f, true, 0, 0, 1, 0},
      {"game volume", 0.8f, false, 0, 0, 0.5f, 0.4f},  {"placed, near", 1, false, 1, 4, 1, 1},
      {"placed, far", 1, false, 1, 16, 1, 0.5f},       {"half placed, far", 1, false, 0.5f, 16, 1, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shared by all sources; the last case leaves it at 1.
    AudioListener::volume = c.listenerVolume;
    AudioSource* source = Source();
    source->transform()->SetPosition({c.metres, 0, 0});
    source->volume = c.volume;
    source->mute = c.mute;
    source->spatialBlend = c.spatialBlend;
    source->clip = &music_;
    source->Play();
    output_.Sync();
    EXPECT_NEAR(output_.gainOf(*source), c.gain, 1e-4f);
    source->Stop();
  }
}

TEST_F(SoundOutputTest, TheGamesSoundSwitchHoldsEverySound) {
  // Mixing goes on in the audio thread while the game's sound is on, and stops while it is off.
  const auto mixesWithin = [this](double seconds) {
    const long long before = output_.mixedFrames();
    // Polls every 10 ms and returns at the first progress, so the long limit of 5 s is spent only
    // on failure.
    for (int i = 0; i < static_cast<int>(seconds * 100); ++i) {
      if (output_.mixedFrames() > before) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  // No source exists here: frames are counted as mixed even in silence.
  output_.Sync();
  EXPECT_TRUE(mixesWithin(5));
  AudioListener::pause = true;
  output_.Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a buffer already begun may finish
  EXPECT_FALSE(mixesWithin(0.3));
  AudioListener::pause = false;
  output_.Sync();
  EXPECT_TRUE(mixesWithin(5));
}

TEST_F(SoundOutputTest, AGamePausedByTimeScaleHoldsTheFightButNotTheMusicOrTheClicks) {
  AudioClip click{"click", 0.5f, ClipKind::Click};
  AudioSource* music = Source();
  music->clip = &music_;
  music->loop = true;
  AudioSource* gun = Source();
  gun->clip = &shot_;
  // Looped, because a 0.3 s shot could run out during the waits below.
  gun->loop = true;
  AudioSource* button = Source();
  music->Play();
  gun->Play();
  output_.Sync();
  // Each sound moves on by the mixing thread's buffers, or stays where it is.
  const auto movesOn = [this](const AudioSource& source) {
    const double before = output_.playedSeconds(source);
    for (int i = 0; i < 300; ++i) {
      if (output_.playedSeconds(source) > before) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  // The gun has to be seen moving first, or its standing still later would prove nothing.
  EXPECT_TRUE(movesOn(*gun));

  Time::SetTimeScale(0);
  output_.Sync();
  button->PlayOneShot(&click);
  const AudioClip boom{"boom", 1, ClipKind::Explosion};
  AudioSource* drum = Source();
  drum->PlayOneShot(&boom);  // started while paused: held from its start
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a buffer already begun may finish
  // Read before waiting on the music and the click: their progress shows that the mixer ran in
  // between, so an unchanged gun is held and not merely unmixed.
  const double gunAt = output_.playedSeconds(*gun);
  EXPECT_TRUE(movesOn(*music)) << "music goes on";
  EXPECT_TRUE(movesOn(*button)) << "the interface's click sounds";
  EXPECT_DOUBLE_EQ(output_.playedSeconds(*gun), gunAt) << "the fight holds";
  EXPECT_DOUBLE_EQ(output_.playedSeconds(*drum), 0.0);
  // Music, gun, click and boom.
  EXPECT_EQ(output_.voices(), 4) << "held, not dropped";

  Time::SetTimeScale(0.3f);  // slow motion is not a pause
  output_.Sync();
  EXPECT_TRUE(movesOn(*gun));
  EXPECT_TRUE(movesOn(*drum));
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace redoubt::testing
