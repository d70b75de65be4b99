// The window's sound: clips synthesised from their kinds, and sources followed into voices (through
// SDL's dummy audio driver, which plays into nothing).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/engine/io/audio.h"
#include "platform/sound/clip_synth.h"
#include "platform/sound/sound_output.h"

namespace redoubt::testing {
namespace {

constexpr int kRate = sound::SoundOutput::kSampleRate;

TEST(ClipSynth, EveryKindSoundsWithinItsClipTheSameEachTime) {
  for (int k = 0; k <= static_cast<int>(ClipKind::Music); ++k) {
    const ClipKind kind = static_cast<ClipKind>(k);
    SCOPED_TRACE(std::string(ClipKindName(kind)));
    const AudioClip clip{"clip_" + std::string(ClipKindName(kind)), 0.5f, kind};
    const std::vector<float> samples = sound::SynthesiseClip(clip, kRate);
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(samples.size(), static_cast<size_t>(0.5f * kRate)) << "never longer than the clip";
    float loudest = 0;
    for (float s : samples) {
      ASSERT_TRUE(std::isfinite(s));
      loudest = std::max(loudest, std::abs(s));
    }
    EXPECT_LE(loudest, 1.0f);
    EXPECT_GT(loudest, 0.05f) << "audible";
    EXPECT_EQ(sound::SynthesiseClip(clip, kRate), samples);
    EXPECT_EQ(sound::RepeatsWhilePlaying(clip), kind == ClipKind::Music);
  }
  EXPECT_TRUE(sound::SynthesiseClip(AudioClip{"silent", 0, ClipKind::Shot}, kRate).empty());
}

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
    EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
  }
  World::Reset();
}

class SoundOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    if (!output_.Open(&error)) GTEST_SKIP() << error;
  }
  void TearDown() override { World::Reset(); }
  AudioSource* Source() {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
  }
  sound::SoundOutput output_;
  AudioClip music_{"music", 60, ClipKind::Music}, shot_{"shot", 0.3f, ClipKind::Shot};
};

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
  World::Frame(0.02f);
  output_.Sync();
  EXPECT_EQ(output_.voices(), 0) << "a destroyed or disabled source falls silent";
}

}  // namespace
}  // namespace redoubt::testing
