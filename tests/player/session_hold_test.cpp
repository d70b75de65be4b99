// The session's hold on firing: a held finger does not fire while paused, and fire stops the
// moment a pause begins.

#include <gtest/gtest.h>

#include "player_scene.h"
#include "session/game_manager.h"

namespace redoubt {
namespace {

class SessionHoldTest : public testing::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    session = GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(2);
    session->InputStatus = true;
  }
  GameManager* session = nullptr;
};

TEST_F(SessionHoldTest, AHeldFingerDoesNotFireWhilePaused) {
  session->isPause = true;
  InputFeed::TouchDown(0, {640, 360});
  Frames(60);
  EXPECT_FALSE(controller->FireInput);
  EXPECT_FALSE(input->isZooming);
}

TEST_F(SessionHoldTest, FireStopsTheMomentAPauseBegins) {
  InputFeed::TouchDown(0, {640, 360});
  Frames(30);
  ASSERT_TRUE(controller->FireInput);
  session->isPause = true;
  Frames(1);
  EXPECT_FALSE(controller->FireInput);
  EXPECT_FALSE(controller->ZoomInput);
  session->isPause = false;
  Frames(60);
  EXPECT_FALSE(controller->FireInput) << "the finger must land again";
}

TEST_F(SessionHoldTest, DisabledInputRefusesTheTouch) {
  session->InputStatus = false;
  InputFeed::TouchDown(0, {640, 360});
  Frames(60);
  EXPECT_FALSE(controller->FireInput);
}

}  // namespace
}  // namespace redoubt
