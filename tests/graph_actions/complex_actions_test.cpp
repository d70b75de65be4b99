// Patrols: the nearest point first, pauses, run flags, the loop; no waypoints fails. The search
// without a search memory has nothing to do.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "platform/kit/waypoint_list.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::IsRunning;

class ComplexActions : public ActionTest {
 protected:
  void Patrol(std::vector<kit::Waypoint> points) {
    self_->object->AddComponent<kit::WaypointList>()->Points = std::move(points);
  }
};

TEST_F(ComplexActions, WithoutWaypointsThePatrolFails) {
  Make("FollowWaypoints");
  Enter();
  EXPECT_EQ(Update().Type, AIResultType::Failure);
  Patrol({});
  Make("FollowWaypoints");
  Enter();
  EXPECT_EQ(Update().Type, AIResultType::Failure);
}

TEST_F(ComplexActions, ThePatrolStartsAtTheNearestPointPausesAndLoops) {
  Patrol({{{0, 0, 10}, false, 0.0f}, {{10, 0, 0}, true, 0.5f}, {{0, 0, -10}, false, 0.0f}});
  self_->SetPosition({8, 0, 0});
  Make("FollowWaypoints");
  Enter();
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.moveTarget, (Vector3{10, 0, 0}));
  EXPECT_EQ(self_->calls.moveSpeed, 1.0f) << "the point is marked for running";

  self_->SetPosition({9.35f, 0, 0});  // 0.65 m: there
  const int moves = self_->calls.moveTo;
  EXPECT_TRUE(IsRunning(Update(0.25f)));
  EXPECT_EQ(self_->calls.moveTo, moves) << "it stops to pause";
  EXPECT_TRUE(IsRunning(Update(0.25f)));
  EXPECT_TRUE(IsRunning(Update(0.25f)));  // 0.5 s paused: on to the next point
  EXPECT_EQ(self_->calls.moveTo, moves);
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.moveTarget, (Vector3{0, 0, -10}));
  EXPECT_EQ(self_->calls.moveSpeed, 0.5f);

  // A point without a pause is passed at once, and the last leads back to the first.
  self_->SetPosition({0, 0, -9.5f});
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.moveTarget, (Vector3{0, 0, 10}));
}

TEST_F(ComplexActions, ASinglePointIsGuardedRatherThanCircled) {
  Patrol({{{0, 0, 0.5f}, false, 0.0f}});
  Make("FollowWaypoints");
  Enter();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.moveTo, 0);
}

TEST_F(ComplexActions, SearchWithoutSearchMemoryIsDone) {
  Make("Search");
  EXPECT_EQ(Get("VerifyHeight").Float(), 0.7f);
  EXPECT_EQ(Get("FieldOfView").Float(), 90.0f);
  EXPECT_EQ(Get("WalkDistance").Float(), 8.0f);
  Enter();
  EXPECT_EQ(Update().Type, AIResultType::Finish);
}

}  // namespace
}  // namespace redoubt::ai
