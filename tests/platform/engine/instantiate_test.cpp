// Copies of templates and live objects: inner references land on the copy, outer ones stay.

#include "engine_fixture.h"

namespace redoubt::testing {
namespace {

// Carries one field for each kind of reference a copy has to handle: into the copied tree, out of
// it, to the component itself, inside a list and inside a scene event. The tests copy it from a
// template and from live objects, then check where each reference points.
class Gun : public Component {
 public:
  int ammo = 30;
  Ref<Transform> muzzle;    // inside the copied tree
  Ref<GameObject> owner;    // may point outside
  Ref<Gun> self;
  std::vector<Ref<Transform>> points;
  SceneEvent onFire;
  // This counter and the position below are not registered as fields, so they are not copied: a
  // copy starts at 0 even if its original has already woken.
  int woke = 0;
  Vector3 positionAtAwake;
  void Awake() override {
    ++woke;
    positionAtAwake = transform()->position();
  }
  void Reload() { ammo = 30; }
};
// The names registered here are the keys used by the template text below, and Reload is registered
// so that a scene event can call it by name.
const TypeRegistration<Gun> kGun = Reflect<Gun>("Gun")
                                       .Field("ammo", &Gun::ammo)
                                       .Field("muzzle", &Gun::muzzle)
                                       .Field("owner", &Gun::owner)
                                       .Field("self", &Gun::self)
                                       .Field("points", &Gun::points)
                                       .Field("onFire", &Gun::onFire)
                                       .Method("Reload", &Gun::Reload);

// The ids exist for the refs to point at. "tip" and "root" name objects, yet the fields that use
// them hold transforms. The ammo of 12 differs from the default of 30, which shows whether the
// value was read.
const char* kTemplate = R"({"id": "root", "name": "Rifle", "components": [
    {"type": "Gun", "id": "gun", "fields": {"ammo": 12, "muzzle": {"ref": "tip"}, "self": {"ref": "gun"},
      "points": [{"ref": "tip"}, {"ref": "root"}],
      "onFire": [{"target": {"ref": "gun"}, "method": "Reload"}]}}],
  "children": [{"id": "tip", "name": "Tip", "position": [0, 0, 1]}]})";

using Instantiation = EngineTest;

TEST_F(Instantiation, TemplateCopiesRemapInnerReferencesAndKeepOuterOnes) {
  WriteContent("templates/Rifle.json", kTemplate);
  GameObject* tpl = Templates::Get("Rifle");
  ASSERT_NE(tpl, nullptr);
  EXPECT_TRUE(tpl->isTemplate());
  EXPECT_EQ(tpl->GetComponent<Gun>()->woke, 0) << "templates never wake";
  EXPECT_EQ(GameObject::Find("Rifle"), nullptr) << "templates are not found in scenes";

  GameObject* soldier = GameObject::Create("Soldier");
  // The soldier is no part of the copied tree, so the copy must go on pointing at this very
  // object.
  tpl->GetComponent<Gun>()->owner = soldier;  // outside the template

  GameObject* copy = Instantiate(tpl, Vector3(5, 0, 0), Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Rifle(Clone)");
  auto* gun = copy->GetComponent<Gun>();
  EXPECT_EQ(gun->ammo, 12);
  EXPECT_EQ(gun->woke, 1) << "an active copy wakes before Instantiate returns";
  EXPECT_EQ(gun->positionAtAwake, Vector3(5, 0, 0)) << "placed before it wakes";
  Transform* tip = copy->transform()->Find("Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(gun->muzzle.get(), tip);
  EXPECT_EQ(gun->self.get(), gun);
  ASSERT_EQ(gun->points.size(), 2u);
  EXPECT_EQ(gun->points[0].get(), tip);
  EXPECT_EQ(gun->points[1].get(), copy->transform());
  EXPECT_EQ(gun->owner.get(), soldier);
  // With no rotation, the tip's local (0, 0, 1) is simply added to the root's (5, 0, 0).
  EXPECT_EQ(tip->position(), Vector3(5, 0, 1));

  // Emptied first so that the reload is visible. If the event still targeted the template, the
  // copy would stay at 0 and the template would go from 12 to 30.
  gun->ammo = 0;
  gun->onFire.Invoke();
  EXPECT_EQ(gun->ammo, 30) << "the copied scene event calls the copy";
  EXPECT_EQ(tpl->GetComponent<Gun>()->ammo, 12);
}

TEST_F(Instantiation, LiveObjectCopiesAndTheirParents) {
  GameObject* original = GameObject::Create("Box");
  GameObject* inner = GameObject::Create("Inner", original->transform());
  auto* gun = original->AddComponent<Gun>();
  gun->muzzle = inner->transform();
  gun->ammo = 3;
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetPosition({0, 10, 0});
  // The copy keeps its local pose under the new parent, not its world pose: the box stands at the
  // origin, so its copy appears at the holder's height of 10.
  GameObject* copy = Instantiate(original, holder->transform());
  EXPECT_EQ(copy->transform()->parent(), holder->transform());
  EXPECT_EQ(copy->transform()->position(), Vector3(0, 10, 0));
  EXPECT_EQ(copy->GetComponent<Gun>()->ammo, 3);
  EXPECT_EQ(copy->GetComponent<Gun>()->muzzle.get(), copy->transform()->Find("Inner"));

  // The active flag is copied too. The copy of an inactive object stays asleep until it is
  // activated itself, even though the original woke long ago.
  original->SetActive(false);
  GameObject* sleeping = Instantiate(original);
  EXPECT_FALSE(sleeping->activeSelf());
  EXPECT_EQ(sleeping->GetComponent<Gun>()->woke, 0);
  sleeping->SetActive(true);
  EXPECT_EQ(sleeping->GetComponent<Gun>()->woke, 1);
}

TEST_F(Instantiation, MissingOrBrokenTemplatesAreErrors) {
  LogCapture log;
  EXPECT_EQ(Templates::Get("Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("Nothing", LogLevel::Error));
  // The cast gives the null a type, which the choice of an Instantiate overload needs.
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  // The template names itself as the owner, which would load without end if the loader did not
  // notice the cycle.
  WriteContent("templates/Loop.json", R"({"components": [{"type": "Gun", "fields": {"owner": {"template": "Loop"}}}]})");
  GameObject* loop = Templates::Get("Loop");
  EXPECT_TRUE(log.Contains("refers to itself", LogLevel::Error));
  // The cycle is reported, but the template itself is still returned; only text that cannot be
  // parsed gives null.
  EXPECT_NE(loop, nullptr);
  std::vector<std::string> errors;
  // The closing brace is missing. The error must point to a file and line, built from the given
  // name although the text came from memory.
  EXPECT_EQ(Templates::LoadFromText("Bad", "{\"name\": 3", &errors), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("templates/Bad.json:1:"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace redoubt::testing
