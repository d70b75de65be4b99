// Sound clips and sprites by name, sound sources and particle systems as state over time.

#include <string>
#include <vector>

#include "io_fixture.h"

namespace redoubt::testing {
namespace {

// Checks clips and sprites looked up by name, and the playing state of sound sources and particle
// systems as frames go by. The fixture writes an asset list, scenes and tests fetch entries from
// it, and World::Frame advances time in steps of this length. Sounds follow real time and
// particles follow game time, so setting the time scale to 0 tells them apart. Frame counts below
// are chosen to land just before or just after a duration.
constexpr float kDt = 1.0f / 60.0f;

class AudioTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    // At 60 frames a second "shot" lasts 30 frames, and "music" is long enough to outlast the
    // tests that play it.
    WriteContent("assets.json", R"({"clips": {"shot": 0.5, "music": 10}, "sprites": ["lock"]})");
  }
};

TEST_F(AudioTest, ScenesNameClipsAndSpritesAndUnknownNamesAreLoadErrors) {
  const char* good = R"({"objects": [{"name": "Gun", "components": [
      {"type": "AudioSource", "fields": {"clip": "shot", "playOnAwake": false}},
      {"type": "Image", "fields": {"sprite": "lock"}}]}]})";
  ASSERT_TRUE(SceneManager::LoadSceneFromText(good, "content/scenes/Gun.json"));
  GameObject* gun = GameObject::Find("Gun");
  ASSERT_NE(gun->GetComponent<AudioSource>()->clip, nullptr);
  EXPECT_EQ(gun->GetComponent<AudioSource>()->clip->length, 0.5f);
  EXPECT_EQ(gun->GetComponent<AudioSource>()->clip, Assets::FindClip("shot")) << "one shared clip";
  EXPECT_EQ(gun->GetComponent<Image>()->sprite->name, "lock");
  // Read back by reflection, an asset field gives the asset's name, the same text a scene would
  // use.
  EXPECT_EQ(ReadField(gun->GetComponent<AudioSource>(), "clip"), Variant("shot"));

  std::vector<std::string> errors;
  const char* bad = R"({"objects": [{"name": "Gun", "components": [{"type": "AudioSource", "fields": {"clip": "shotx"}}]}]})";
  LogCapture log;  // the loader logs the errors it returns too
  EXPECT_FALSE(SceneManager::LoadSceneFromText(bad, "content/scenes/Bad.json", LoadSceneMode::Single, &errors));
  // Exactly one error: the unknown name must not set off further messages.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "content/scenes/Bad.json: objects[0].components[0].AudioSource.clip: unknown sound clip \"shotx\" (not in "
            "content/assets.json)");
}

TEST_F(AudioTest, AMalformedAssetListIsReportedWithItsPlace) {
  std::string error;
  EXPECT_FALSE(Assets::LoadFromText(R"({"clips": {"shot": -1}})", "assets.json", &error));
  EXPECT_EQ(error, "assets.json: clips.shot: expects a length of 0 seconds or more, got -1");
  EXPECT_FALSE(Assets::LoadFromText(R"({"sprites": 3})", "assets.json", &error));
  EXPECT_EQ(error, "assets.json: sprites: expects a list of sprite names or a record of sprites");
  EXPECT_NE(Assets::FindClip("shot"), nullptr) << "what was read before stays";
  // A successful load replaces the whole list, so "shot" disappears, whereas the two failed loads
  // above left it in place.
  ASSERT_TRUE(Assets::LoadFromText(R"({"sprites": {"cross": {"rect": [0, 0, 32, 16]}}})", "assets.json", &error));
  EXPECT_EQ(Assets::FindClip("shot"), nullptr);
  // No pivot is given, so it falls at the centre of the 32 by 16 rectangle.
  EXPECT_EQ(Assets::FindSprite("cross")->pivot, Vector2(16, 8));
}

TEST_F(AudioTest, ASoundPlaysForItsLengthInRealTime) {
  auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
  source->clip = Assets::FindClip("shot");
  Time::SetTimeScale(0);  // a paused game does not hold its sounds
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 29 frames are about 0.483 seconds, just short of the clip's 0.5. The two frames after that
  // bring it to 0.517, a margin of one frame against rounding.
  for (int i = 0; i < 29; ++i) World::Frame(kDt);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29 * kDt, 1e-4);
  World::Frame(kDt);
  World::Frame(kDt);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Traced("audio", R"("event":"play","object":"s","clip":"shot")"));

  source->loop = true;
  source->Play();
  // About 1.67 seconds, more than three times the clip's length.
  for (int i = 0; i < 100; ++i) World::Frame(kDt);
  EXPECT_TRUE(source->isPlaying()) << "a loop plays until stopped";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  source->loop = false;
  source->clip = Assets::FindClip("music");
  source->PlayOneShot(Assets::FindClip("shot"));
  EXPECT_EQ(source->clip->name, "music") << "a one-shot leaves the clip";
  EXPECT_TRUE(source->isPlaying());
  // 31 frames outlast "shot" but not the 10 seconds of "music", so the silence shows that only the
  // one-shot was playing.
  for (int i = 0; i < 31; ++i) World::Frame(kDt);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDisablingStops) {
  GameObject* go = GameObject::Create("music");
  // Inactive while it is being set up, so the clip is in place before activation starts playback.
  go->SetActive(false);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = Assets::FindClip("music");
  EXPECT_FALSE(source->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AParticleSystemPlaysInGameTimeForItsDurationAndLifetime) {
  GameObject* fx = GameObject::Create("Explosion");
  // Kept inactive until duration, lifetime and loop are set, because activation starts the system.
  fx->SetActive(false);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.5f;
  ps->startLifetime = 0.5f;
  auto* sparks = GameObject::Create("Sparks", fx->transform())->AddComponent<ParticleSystem>();
  // Stays silent when the parent activates, so its later start can only come from the parent's
  // Play.
  sparks->playOnAwake = false;
  fx->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(sparks->isPlaying());
  ps->Play();  // with its children
  EXPECT_TRUE(sparks->isPlaying());

  Time::SetTimeScale(0);
  // Two seconds of frames, twice the system's whole life of 1 second, yet it is still emitting.
  for (int i = 0; i < 120; ++i) World::Frame(kDt);
  EXPECT_TRUE(ps->isEmitting()) << "paused game, paused particles";
  Time::SetTimeScale(1);
  // 35 frames are about 0.58 seconds: emission ended at 0.5, but a particle born just before that
  // lives until nearly 1.0.
  for (int i = 0; i < 35; ++i) World::Frame(kDt);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "its last particles still live";
  // 65 frames in total are about 1.08 seconds, past the last particle's end.
  for (int i = 0; i < 30; ++i) World::Frame(kDt);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());

  sparks->Stop();
  EXPECT_FALSE(sparks->isPlaying());
  EXPECT_TRUE(sparks->IsAlive()) << "stopping ends the emission, not the particles";
  // Removes the particles that Stop left alive, after which nothing keeps the system alive.
  sparks->Clear();
  EXPECT_FALSE(sparks->IsAlive());
  EXPECT_TRUE(Traced("particles", R"("event":"play","object":"Explosion")"));
}

}  // namespace
}  // namespace redoubt::testing
