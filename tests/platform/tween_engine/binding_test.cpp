// Tweens on engine objects: stepped by the loop, stopped by the object's destruction, authored in scenes.

#include "platform/engine/engine_fixture.h"
#include "platform/tween/engine_binding.h"

namespace redoubt::testing {
namespace {

using TweenBinding = EngineTest;

// Two linear one-second tweens start together, one on game time and one on real time through
// SetUpdate(true). Thirty frames at 1/60 s with the time scale at 0 bring the real-time one half
// way, to 5, and leave the other at its start.
TEST_F(TweenBinding, TheLoopStepsTweensInScaledOrRealTime) {
  GameObject* go = GameObject::Create("box");
  Tweens::Move(go->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  GameObject* ui = GameObject::Create("ui");
  Tweens::LocalMove(ui->transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0)) << "scaled: paused";
  EXPECT_NEAR(ui->transform()->localPosition().y, 5, 0.01f) << "real time goes on";
  Time::SetTimeScale(1);
  // A full second of game time: the paused half second did not count towards the duration.
  Frames(60);
  EXPECT_NEAR(go->transform()->position().x, 10, 1e-4f);
}

// The object goes about 0.17 s into a one-second tween, while there is still scaling left to do.
TEST_F(TweenBinding, DestroyingTheObjectStopsItsTweens) {
  GameObject* go = GameObject::Create("box");
  TweenHandle h = Tweens::Scale(go->transform(), 3.0f, 1.0f);
  Frames(10);
  Object::Destroy(go);
  Frames(60);  // would write through a dangling transform if the link did not hold
  EXPECT_FALSE(h.IsActive());
}

// The second punch starts while the first has the scale off its rest. Had it taken that scale as
// its rest, the label would settle there and not at one.
TEST_F(TweenBinding, PunchScaleComesBackAndRestartsFromRest) {
  GameObject* go = GameObject::Create("label");
  Tweens::PunchScale(go->transform(), {0.5f, 0.5f, 0.5f}, 0.4f);
  Frames(5);
  EXPECT_NE(go->transform()->localScale(), Vector3::one());
  Tweens::PunchScale(go->transform(), {0.5f, 0.5f, 0.5f}, 0.4f);
  Frames(60);
  EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

// Two animations share the id "open" and wait; the third gives no autoPlay and so starts by
// itself. One PlayById call starts both waiting ones.
TEST_F(TweenBinding, AuthoredAnimationsPlayOnStartAndById) {
  WriteContent("scenes/Gate.json", R"({"objects": [{"name": "Gate", "components": [{"type": "TweenAnimations", "fields": {
    "animations": [
      {"type": "LocalMove", "id": "open", "endValue": [0, 4, 0], "duration": 0.5, "ease": "Linear", "autoPlay": false},
      {"type": "LocalRotate", "id": "open", "endValue": [0, 90, 0], "duration": 0.5, "autoPlay": false},
      {"type": "Scale", "endValue": [2, 2, 2], "duration": 0.25}
    ]}}]}]})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Gate"));
  GameObject* gate = GameObject::Find("Gate");
  // Half a second, twice what the scaling needs.
  Frames(30);
  EXPECT_EQ(gate->transform()->localScale(), Vector3(2, 2, 2)) << "auto-play animation ran";
  EXPECT_EQ(gate->transform()->localPosition(), Vector3(0, 0, 0)) << "held until played";
  EXPECT_TRUE(CallMethod(gate->GetComponent<TweenAnimations>(), "PlayById", "open"));
  Frames(40);
  EXPECT_NEAR(gate->transform()->localPosition().y, 4, 1e-4f);
  EXPECT_NEAR(gate->transform()->localEulerAngles().y, 90, 0.01f);
}

TEST_F(TweenBinding, AnUnknownEaseInAScenePointsAtThePlace) {
  std::vector<std::string> errors;
  LogCapture log;  // the loader logs the errors it returns too
  SceneManager::LoadSceneFromText(
      R"({"objects": [{"components": [{"type": "TweenAnimations", "fields": {"animations": [{"ease": "Wobbly"}]}}]}]})",
      "Gate.json", LoadSceneMode::Single, &errors);
  // Stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("animations[0].ease"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace redoubt::testing
