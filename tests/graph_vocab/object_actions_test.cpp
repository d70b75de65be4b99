// The object, audio and animator actions: switching objects on and off (arrays too), copies,
// one-shot sounds, and doing nothing but succeeding without an animator or a sound.

#include <gtest/gtest.h>

#include "platform/engine/io/audio.h"
#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::VocabTest;

class ObjectActions : public VocabTest {};

TEST_F(ObjectActions, ActivationOfObjectsAndArraysFailsOnlyWhenNothingExists) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  // Both objects start switched off, so that the checks after Activate show a real change.
  a->SetActive(false);
  b->SetActive(false);
  // The null sits in the middle to show that it is skipped without ending the walk: B behind it is
  // switched on, and the action still finishes.
  auto store = std::make_shared<std::vector<Value>>(
      std::vector<Value>{Value(a), Value(static_cast<GameObject*>(nullptr)), Value(b)});
  Action("Activate", {{"Object", Value(store, 3, ValueType::Object)}});
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  Action("Deactivate", {{"Object", Value(a)}});
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_FALSE(a->activeSelf());
  // Each row leaves nothing to act on. The second has a store with two live objects but a count of
  // 0, and only the count matters; in the third a number is not an object.
  struct Case {
    const char* cls;
    Value object;
  } failures[] = {
      {"Activate", Value(static_cast<GameObject*>(nullptr))},
      {"Deactivate", Value(store, 0, ValueType::Object)},
      {"Activate", Value(2.0f)},
      {"Instantiate", Value(static_cast<GameObject*>(nullptr))},
      {"InstantiateAt", Value(static_cast<GameObject*>(nullptr))},
  };
  for (const Case& c : failures) {
    Action(c.cls, {{"Object", c.object}});
    EXPECT_EQ(Update().Type, AIResultType::Failure) << c.cls;
  }
}

TEST_F(ObjectActions, CopiesAreTheResultValue) {
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition({1, 0, 1});
  Action("InstantiateAt", {{"Object", Value(crate)}, {"Position", Value(Vector3(5, 0, 5))}});
  const AIResult r = Update();
  ASSERT_EQ(r.Type, AIResultType::Finish);
  // The copy leaves the action as value 0 of its result, the Object that Instantiate declares as
  // its success parameter.
  GameObject* copy = r.ValueAt(0).GetObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, crate);
  EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 5));
  Action("Instantiate", {{"Object", Value(crate)}});
  const AIResult here = Update();
  ASSERT_EQ(here.Type, AIResultType::Finish);
  // Instantiate takes no position, so the copy stands where its source does, at (1, 0, 1), and not
  // where the previous copy was put.
  EXPECT_EQ(here.ValueAt(0).GetObject()->transform()->position(), Vector3(1, 0, 1));
}

TEST_F(ObjectActions, SoundsAndAnimatorParametersAreDoneEvenWithoutThem) {
  // The actions get no fields, so there is no clip to play and no animator parameter to set. They
  // finish all the same, and a graph runs on past a missing sound or animator.
  for (const char* cls : {"PlayAudioAt", "SetAnimatorTrigger", "SetAnimatorValue"}) {
    Action(cls);
    EXPECT_EQ(Update().Type, AIResultType::Finish) << cls;
  }
  // The clip is passed by address, and the sound is still playing when the test body ends, so the
  // clip is static to outlive it.
  static const AudioClip shout{"shout", 1.5f};
  Action("PlayAudioAt", {{"Clip", Value(&shout)}, {"Position", Value(Vector3(2, 0, 2))}});
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  // The sound gets an object of its own, found here by name, and does not play from the character.
  GameObject* player = GameObject::Find("One shot audio");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->transform()->position(), Vector3(2, 0, 2));
  EXPECT_TRUE(player->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace redoubt::ai
