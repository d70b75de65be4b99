// Touch aim and fire: the delay behind tall and low cover, a release before it, a touch on a
// blocking element, and the double-tap roll window.

#include <gtest/gtest.h>

#include "player/input_blocker.h"
#include "player_scene.h"

namespace redoubt {
namespace {

class AttackTest : public testing::PlayerScene {
 protected:
  /// Seconds from the frame the finger lands to the frame the fire input comes on (-1: never within `limit`).
  float SecondsToFire(float limit) {
    InputFeed::TouchDown(0, {640, 360});
    Frames(1);
    EXPECT_TRUE(input->isZooming);
    EXPECT_TRUE(controller->ZoomInput) << "zoom comes on at touch-down";
    const double landed = Time::time();
    while (Time::time() - landed < limit) {
      if (controller->FireInput) return static_cast<float>(Time::time() - landed);
      Frames(1);
    }
    return -1.0f;
  }
};

TEST_F(AttackTest, FireStartsAfterTheDelayOfTheCoverHeight) {
  struct Case {
    const char* name;
    float coverHeight;  // 0: no cover
    float delay;
  };
  const Case cases[] = {{"tall cover", 2.0f, 0.25f}, {"low cover", 1.0f, 0.65f}, {"no cover (as tall)", 0.0f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.coverHeight > 0) MakeCover({0, 0, 0.75f}, 3.0f, c.coverHeight, 0.5f);
    Frames(5);
    ASSERT_EQ(motor->IsInCover(), c.coverHeight > 0);
    const float t = SecondsToFire(2.0f);
    EXPECT_NEAR(t, c.delay, 1.5f / 60.0f);
    EXPECT_FLOAT_EQ(input->fireDelay, c.delay);
    TearDown();
  }
  SetUp();
}

TEST_F(AttackTest, AReleaseBeforeTheDelayNeverFires) {
  MakeCover({0, 0, 0.75f}, 3.0f, 1.0f, 0.5f);
  Frames(5);
  InputFeed::TouchDown(0, {640, 360});
  Frames(10);  // 0.17 s of the 0.65 s
  InputFeed::TouchUp(0, {640, 360});
  Frames(60);
  EXPECT_FALSE(controller->FireInput);
  EXPECT_FALSE(controller->ZoomInput);
  EXPECT_FALSE(input->isZooming);
}

TEST_F(AttackTest, ATouchOnABlockingElementNeitherStartsNorStopsAiming) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* button = GameObject::Create("Button", canvas->transform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({200, 200});
  Image* image = button->AddComponent<Image>();
  InputBlocker* blocker = GameObject::Create("Blocker")->AddComponent<InputBlocker>();
  blocker->blockingUIElements.push_back(image);

  InputFeed::TouchDown(0, {100, 100});
  Frames(60);
  EXPECT_FALSE(input->isZooming) << "a touch on the button does not aim";
  EXPECT_FALSE(controller->FireInput);
  InputFeed::TouchUp(0, {100, 100});
  Frames(2);

  // Aiming elsewhere, then a second finger on the button: the aim goes on.
  InputFeed::TouchDown(0, {900, 400});
  Frames(30);
  ASSERT_TRUE(controller->FireInput);
  InputFeed::TouchDown(1, {100, 100});
  Frames(5);
  InputFeed::TouchUp(1, {100, 100});
  Frames(5);
  EXPECT_TRUE(input->isZooming);
  EXPECT_TRUE(controller->FireInput);
  // The aiming finger slides onto the button and lifts there: the fire still ends.
  InputFeed::TouchMove(0, {100, 100});
  Frames(1);
  InputFeed::TouchUp(0, {100, 100});
  Frames(2);
  EXPECT_FALSE(controller->FireInput);
  EXPECT_FALSE(input->isZooming);
}

TEST_F(AttackTest, ASecondTapOfRollLeftWithinTheWindowRolls) {
  Frames(5);
  InputFeed::ButtonDown("RollLeft");
  InputFeed::ButtonUp("RollLeft");
  Frames(3);
  EXPECT_GT(input->timeA, 0.0f) << "a single tap only opens the window";
  EXPECT_FALSE(motor->IsRolling());
  InputFeed::ButtonDown("RollLeft");
  InputFeed::ButtonUp("RollLeft");
  Frames(3);
  EXPECT_TRUE(motor->IsRolling());

  // A second tap after the window has closed opens a new window instead.
  Frames(90);
  ASSERT_FALSE(motor->IsRolling());
  InputFeed::ButtonDown("RollRight");
  InputFeed::ButtonUp("RollRight");
  Frames(25);  // 0.42 s > 0.3 s
  ASSERT_LE(input->timeD, 0.0f);
  InputFeed::ButtonDown("RollRight");
  InputFeed::ButtonUp("RollRight");
  Frames(3);
  EXPECT_FALSE(motor->IsRolling());
  EXPECT_GT(input->timeD, 0.0f);
}

}  // namespace
}  // namespace redoubt
