// The small scene components: the chest's effect, random skins, timed destruction, light markers.

#include <memory>
#include <set>

#include "session/chest.h"
#include "session/destroy_after_time.h"
#include "session/light_markers.h"
#include "session/material_switcher.h"
#include "session/session_fixture.h"

namespace redoubt::testing {
namespace {

using SceneComponentsTest = SessionTest;

TEST_F(SceneComponentsTest, TheChestPlaysItsSoundAndItsParticlesWhenThereAreAny) {
  ASSERT_TRUE(Assets::LoadFromText(R"({"clips": {"chest_open": 1.5}})", "assets.json"));
  GameObject* go = GameObject::Create("Chest");
  auto* sound = go->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->clip = Assets::FindClip("chest_open");
  auto* burst = go->AddComponent<ParticleSystem>();
  burst->loop = false;
  // Stopped by hand, so that a playing burst further down can only be the work of ChestOPen.
  burst->Stop();
  auto* chest = go->AddComponent<Chest>();
  chest->openSound = sound;
  chest->chestOpenParticle = burst;
  ASSERT_FALSE(sound->isPlaying());
  chest->ChestOPen();
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(burst->isPlaying());

  // Silenced first: no frame has run since the 1.5 s clip began, so without this the next check
  // would pass on the first call's playback.
  sound->Stop();
  chest->chestOpenParticle = nullptr;
  chest->ChestOPen();
  EXPECT_TRUE(sound->isPlaying()) << "the sound alone";
  chest->openSound = nullptr;
  chest->ChestOPen();  // neither: nothing, no crash
}

class MaterialSwitcherTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    for (const char* n : {"SkinA", "SkinB", "SkinC"}) skins.push_back(std::make_shared<Material>(n));
  }
  /// An inactive soldier with a skinned renderer (or not) and a switcher over `list`.
  MaterialSwitcher* Make(bool withRenderer, std::vector<std::shared_ptr<Material>> list) {
    // The object stays inactive until its list is in place, because the switcher picks a skin when
    // it is enabled. "Default" is none of the skins, so a renderer still showing it was never
    // switched.
    GameObject* go = GameObject::Create("Soldier");
    go->SetActive(false);
    if (withRenderer) go->AddComponent<SkinnedMeshRenderer>()->SetMaterial(std::make_shared<Material>("Default"));
    auto* s = go->AddComponent<MaterialSwitcher>();
    s->materials = std::move(list);
    go->SetActive(true);
    return s;
  }
  // Reads through the switcher's own renderer reference, so it must not be used on one made
  // without a renderer.
  static std::string Skin(MaterialSwitcher* s) { return s->skinnedMeshRenderer->sharedMaterial()->name(); }
  std::vector<std::shared_ptr<Material>> skins;
};

TEST_F(MaterialSwitcherTest, EnablingPicksOneOfTheSkinsAtRandom) {
  std::set<std::string> seen;
  // With an even pick, one given skin stays unseen in 60 tries with a chance of (2/3)^60, about 3
  // in 10^11, so the test does not fail by bad luck.
  for (int i = 0; i < 60; ++i) {
    MaterialSwitcher* s = Make(true, skins);
    ASSERT_TRUE(s->skinnedMeshRenderer) << "taken from its own object";
    seen.insert(Skin(s));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"SkinA", "SkinB", "SkinC"})) << "every skin, and only the skins";
}

TEST_F(MaterialSwitcherTest, SetMaterialChangesNothingForAnIndexOutOfRange) {
  MaterialSwitcher* s = Make(true, skins);
  // Enabling left a random skin, so a known one is set before the bad indexes are tried.
  s->SetMaterial(1);
  EXPECT_EQ(Skin(s), "SkinB");
  // One below the range, the first index past three skins, and one far out. Each pass has its own
  // log capture, so an earlier warning cannot satisfy a later check.
  for (int bad : {-1, 3, 100}) {
    LogCapture log;
    s->SetMaterial(bad);
    EXPECT_EQ(Skin(s), "SkinB") << bad;
    EXPECT_TRUE(log.Contains("Material index out of range.", LogLevel::Warning)) << bad;
  }
}

TEST_F(MaterialSwitcherTest, WithoutRendererOrSkinsNothingHappens) {
  // Opened before the switchers are made, so that enabling them has to be silent too.
  LogCapture log;
  MaterialSwitcher* bare = Make(false, skins);
  bare->SetMaterial(0);
  // 7 is beyond the three skins, yet no warning may come: the missing renderer has to be noticed
  // before the index is judged. The same goes for index 0 in the empty list below.
  bare->SetMaterial(7);
  MaterialSwitcher* empty = Make(true, {});
  empty->SetMaterial(0);
  EXPECT_EQ(Skin(empty), "Default");
  EXPECT_TRUE(log.lines().empty()) << "no warning either";
}

TEST_F(SceneComponentsTest, DestroyAfterTimeRemovesItsObjectAfterItsDelay) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Menu"));
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The checks
  // fall at frames 294 and 306, on either side of 5 s.
  Ref<GameObject> debris(GameObject::Find("Debris"));
  ASSERT_TRUE(debris);
  RunFor(4.9f);
  EXPECT_TRUE(debris);
  RunFor(0.2f);
  EXPECT_FALSE(debris);

  GameObject* go = GameObject::Create("Spark");
  go->SetActive(false);
  // Set while the object is inactive, so that the component never begins with its default delay.
  go->AddComponent<DestroyAfterTime>()->delay = 0;
  Ref<GameObject> spark(go);
  go->SetActive(true);
  Frames(1);
  EXPECT_FALSE(spark) << "a delay of 0: at the end of the frame";
}

TEST_F(SceneComponentsTest, LightMarkersAreFoundByType) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Menu"));
  GameObject* torch = GameObject::Find("Torch");
  ASSERT_NE(torch, nullptr);
  EXPECT_NE(torch->GetComponent<FPS_CustomLight>(), nullptr);
  EXPECT_NE(torch->GetComponent<FPS_UseLight>(), nullptr);
}

}  // namespace
}  // namespace redoubt::testing
