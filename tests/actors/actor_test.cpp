// The actor: moving to a destination that must be renewed every frame, arrival, the path length it
// reports, stepping aside for actors walking into it, grenades, health without a health
// component, zones and threats.

#include "actor_fixture.h"

#include "platform/kit/cover.h"
#include "platform/kit/gun.h"
#include "platform/kit/hit.h"
#include "platform/kit/zones.h"

namespace redoubt::testing {
namespace {

using ActorMoves = ActorYard;

// The goal is 5 m away (a 3-4-5 triangle), and the run gives the actor three seconds to get there
// and stop.
TEST_F(ActorMoves, ARenewedDestinationIsReachedExactlyAndThenDropped) {
  LoadYard();
  Actor* a = Soldier("A", {0, 0, 0});
  const Vector3 goal{4, 0, 3};
  Run(3.0f, [&] {
    // Asks again while a move is still under way, even inside 0.1 m. With the distance test alone
    // the requests would end just short of the goal, the move would be dropped, and the actor
    // would not be placed exactly on it. After arrival both conditions are false, so no new move
    // starts.
    if (a->HasMoveTarget() || Vector3::Distance(At(a), goal) > 0.1f) a->InputMoveTo(goal, 1.0f);
  });
  EXPECT_LT(Vector3::Distance(At(a), goal), 1e-3f) << "placed on the destination";
  EXPECT_FALSE(a->HasMoveTarget()) << "arrival ends the move";
  EXPECT_EQ(a->MovePathLength(), 0.0f);
}

// One request covers one frame: the first frame uses it up, and the second finds no new one and
// drops the move. The position is taken after that, and half a second more shows that the actor
// stays there.
TEST_F(ActorMoves, ADestinationNotRenewedIsDroppedAtTheEndOfTheFrame) {
  LoadYard();
  Actor* a = Soldier("A", {0, 0, 0});
  a->InputMoveTo({8, 0, 0}, 1.0f);
  World::Frame(kDt);
  EXPECT_TRUE(a->HasMoveTarget()) << "renewed for this frame";
  World::Frame(kDt);
  EXPECT_FALSE(a->HasMoveTarget()) << "not renewed for this one";
  const Vector3 stop = At(a);
  Run(0.5f);
  EXPECT_LT(Vector3::Distance(At(a), stop), 0.05f) << "nothing moves it any more";
}

// No frame runs between the requests, so the destination is not dropped for lack of renewal and
// the actor stays at the origin. The counter of path computations shows which requests were really
// taken.
TEST_F(ActorMoves, NearTargetsAreNotTakenAndKeepThePathAndItsLength) {
  LoadYard(Wall("Wall", {0, 1.5f, 3}, {8, 3, 0.5f}));
  Actor* a = Soldier("A", {0, 0, 0});
  // Within 0.3 of the actor and no destination: no move starts.
  a->InputMoveTo({0.2f, 0, 0}, 1.0f);
  EXPECT_FALSE(a->HasMoveTarget());
  EXPECT_EQ(a->_pathComputations, 0);

  // Behind the wall: the path goes round it, longer than the straight line.
  const Vector3 behind{0, 0, 6};
  a->InputMoveTo(behind, 1.0f);
  ASSERT_TRUE(a->HasMoveTarget());
  EXPECT_EQ(a->_pathComputations, 1);
  // The straight line is 6 m. The wall ends at x = 4, so the way round is about 5 m out to (4, 0,
  // 3) and 5 m back, roughly 10 m, which clears the limit of 9.
  const float pathLength = a->MovePathLength();
  EXPECT_GT(pathLength, 9.0f) << "round the wall's end";

  // A second target 0.2 away keeps the first, its path, and the path's length.
  a->InputMoveTo({0.2f, 0, 6}, 1.0f);
  EXPECT_EQ(a->MoveTarget(), behind);
  EXPECT_EQ(a->_pathComputations, 1);
  EXPECT_FLOAT_EQ(a->MovePathLength(), pathLength) << "not the straight distance of the target it did not take";
}

// Walks the whole way round the wall, where the test before looks at the planned path alone.
TEST_F(ActorMoves, AroundAWallAlongThePath) {
  LoadYard(Wall("Wall", {0, 1.5f, 3}, {8, 3, 0.5f}));
  Actor* a = Soldier("A", {0, 0, 0});
  const Vector3 goal{0, 0, 6};
  bool passedTheEnd = false;
  Run(8.0f, [&] {
    if (Vector3::Distance(At(a), goal) > 0.05f) a->InputMoveTo(goal, 1.0f);
    // The wall is 8 m wide and centred on x = 0, so it ends at 4 on either side. The position is
    // sampled before each frame because the actor is back at x = 0 when it arrives. Either end
    // will do.
    passedTheEnd = passedTheEnd || std::fabs(At(a).x) > 4.0f;
  });
  EXPECT_LT(Vector3::Distance(At(a), goal), 0.05f);
  EXPECT_TRUE(passedTheEnd) << "round the wall, not through it";
}

// A cover's user is recorded with the destination, not with where the actor stands: after one
// frame the actor is still about 6 m away, yet the spot is already listed.
TEST_F(ActorMoves, AnActorHeadingForACoverIsItsUserAtTheSpotItHeadsFor) {
  LoadYard(CoverObject("Low", {0, 0, 6}, {3, 1, 0.5f}, 180));
  Actor* a = Soldier("A", {0, 0, 0});
  auto* cover = GameObject::Find("Low")->GetComponent<kit::Cover>();
  // The cover is turned by 180 degrees, so its users stand on the +z side. Its back face is at 6 +
  // 0.25 = 6.25, and the capsule's radius of 0.35 more gives 6.6.
  const Vector3 spot{0.5f, 0, 6.6f};  // behind it, on its users' side
  a->InputMoveTo(spot, 1.0f);
  World::Frame(kDt);
  ASSERT_EQ(cover->Users().size(), 1u) << "registered while still on the way";
  EXPECT_EQ(cover->Users()[0].position, spot);
  Run(4.0f, [&] {
    if (a->HasMoveTarget() || Vector3::Distance(At(a), spot) > 0.1f) a->InputMoveTo(spot, 1.0f);
  });
  a->gameObject()->SetActive(false);
  EXPECT_TRUE(cover->Users().empty()) << "a disabled actor leaves its cover's users";
}

// The second request replaces the target but does not restart the delay. The checks fall at 0.2 +
// 0.25 = 0.45 s and at 0.55 s after the first request; the second is then 0.35 s old, so a
// restarted delay would still be running at the last check.
TEST_F(ActorMoves, AGrenadeRequestedTwiceIsThrownOnceHalfASecondAfterTheFirstAtTheSecondTarget) {
  LoadYard();
  Actor* a = Soldier("A", {0, 0, 0});
  a->InputThrowGrenade({0, 0, 10});
  Run(0.2f);
  a->InputThrowGrenade({5, 0, 10});
  EXPECT_TRUE(a->_isThrowingGrenade);
  Run(0.25f);
  EXPECT_TRUE(a->_isThrowingGrenade) << "0.45 s after the first request";
  Run(0.1f);
  EXPECT_FALSE(a->_isThrowingGrenade);
  EXPECT_TRUE(a->IsThrowing()) << "the motor throws";
  EXPECT_EQ(a->_throwTarget, Vector3(5, 0, 10));
}

// Goes through the commands in turn on one actor. Equipping, taking cover and leaving it need some
// frames before their result can be read, while the custom action and the aim target are read back
// at once.
TEST_F(ActorMoves, CommandsReachTheMotorAndQueriesReadIt) {
  LoadYard(CoverObject("Tall", {0, 0, 1.0f}, {3, 2.2f, 0.5f}, 180));
  // The spot touches the cover: its back face is at 1 + 0.25 = 1.25, plus the capsule's radius of
  // 0.35.
  Actor* a = Soldier("A", {0, 0, 1.6f});
  GameObject* rifle = GameObject::Create("Rifle");
  kit::WeaponDescription weapon;
  weapon.Gun = Ref<kit::Gun>(rifle->AddComponent<kit::Gun>());
  EXPECT_TRUE(a->IsUnequipped());
  EXPECT_FALSE(a->IsArmed());
  a->InputEquip(weapon);
  Run(0.6f);
  EXPECT_TRUE(a->IsEquipped());
  EXPECT_TRUE(a->IsArmed());

  a->InputCustomAction("Wave");
  EXPECT_TRUE(a->IsPerformingCustomAction()) << "by message to the motor's object";
  // Ends the action by hand, so that it is over before the cover search starts.
  a->GetMotor()->OnFinishCustomAction();

  a->InputTakeCover();
  Run(0.3f);
  EXPECT_NE(a->Cover(), nullptr) << "an immediate, forced cover search";
  EXPECT_FALSE(a->IsInLowCover());
  a->InputLeaveCover();
  Run(0.1f);
  EXPECT_EQ(a->Cover(), nullptr);

  a->InputAim({5, 1, 10});
  EXPECT_EQ(a->BodyLookTarget(), Vector3(5, 1, 10));
  a->InputCrouch();
  World::Frame(kDt);
  EXPECT_TRUE(a->IsCrouching());
}

TEST_F(ActorMoves, WithoutHealthAnActorIsFullAndHitsMakeOtherSidesTheThreat) {
  LoadYard();
  Actor* a = Soldier("A", {0, 0, 0}, 1);
  Actor* friendly = Soldier("F", {3, 0, 0}, 1);
  Actor* enemy = Soldier("E", {6, 0, 0}, 2);
  EXPECT_EQ(a->Health(), 1000000000.0f);
  EXPECT_EQ(a->HealthFraction(), 1.0f);
  kit::Hit hit;
  // The friend is hit first, while there is no threat yet; in the other order an empty threat
  // could not be checked. Sides are compared by number: 1 against 1, then 1 against 2.
  hit.Target = friendly->gameObject();
  a->OnSuccessfulHit(hit);
  EXPECT_EQ(a->Threat(), nullptr) << "a friend hit is no threat";
  hit.Target = enemy->gameObject();
  a->OnSuccessfulHit(hit);
  EXPECT_EQ(a->Threat(), enemy);
}

// Both boxes are centred on the origin with the actor standing inside, and a few frames let the
// motor find them. The halving is 40 * 0.5 = 20; if grass counted for a standing actor too, the
// result would differ.
TEST_F(ActorMoves, ZonesMakeTheViewShorterAndGrassCountsOnlyCrouching) {
  LoadYard();
  Actor* a = Soldier("A", {0, 0, 0});
  GameObject* dark = GameObject::Create("Dark");
  dark->AddComponent<BoxCollider>()->size = {4, 4, 4};
  auto* zone = dark->AddComponent<kit::DarkZone>();
  GameObject* grass = GameObject::Create("Grass");
  grass->AddComponent<BoxCollider>()->size = {4, 4, 4};
  auto* grassZone = grass->AddComponent<kit::GrassZone>();
  Run(0.1f);
  EXPECT_EQ(a->DarkZoneCount(), 1) << "the motor told the actor it entered";
  EXPECT_EQ(a->GrassZoneCount(), 1);
  EXPECT_FLOAT_EQ(a->GetViewDistance(40, false), 20.0f) << "darkness halves it; grass needs crouching";
  a->OnEnterDarkness(zone);
  EXPECT_EQ(a->DarkZoneCount(), 1) << "a zone is listed once";
  // The zones are left by direct calls with no frame before the check, so the motor has no chance
  // to report them again while the actor still stands inside.
  a->OnLeaveDarkness(zone);
  a->OnLeaveGrass(grassZone);
  EXPECT_FLOAT_EQ(a->GetViewDistance(40, false), 40.0f);
}

// Derives a class where ActorMoves is a mere alias, which leaves room for members of its own.
class SideSteps : public ActorYard {};

// Both walkers start on the line x = 0, 2.2 m apart, with goals beyond each other, so a gap in x
// can come only from stepping aside. Either one may give way, and the test does not say which.
TEST_F(SideSteps, WalkersHeadOnStepAsideAndAStillActorOnlyForOnesComingAtIt) {
  LoadYard();
  Actor* a = Soldier("A", {0, 0, 0});
  Actor* b = Soldier("B", {0, 0, 2.2f});
  bool aStepped = false, bStepped = false;
  Run(1.0f, [&] {
    a->InputMoveTo({0, 0, 8}, 1.0f);
    b->InputMoveTo({0, 0, -6}, 1.0f);
    // Collected over the frames, since an actor may have finished stepping aside by the end of the
    // run.
    aStepped = aStepped || a->IsAvoiding();
    bStepped = bStepped || b->IsAvoiding();
  });
  EXPECT_TRUE(aStepped || bStepped) << "walking head-on, one of them steps aside";
  EXPECT_GT(std::fabs(At(a).x - At(b).x), 0.1f) << "they pass side by side";

  // A still actor does not step aside for one that stands still.
  Actor* c = Soldier("C", {10, 0, 0});
  // Stands 1 m from C with no destination. The pair is 10 m away from the walkers' line, which
  // keeps the two halves of the test apart.
  Soldier("D", {10, 0, 1.0f});
  bool cStepped = false;
  Run(1.5f, [&] { cStepped = cStepped || c->IsAvoiding(); });
  EXPECT_FALSE(cStepped);
}

// The same head-on start as above. The switch belongs to each actor, so both are turned off; with
// one left on, that actor could still step aside.
TEST_F(SideSteps, AvoidanceCanBeSwitchedOff) {
  LoadYard();
  Actor* a = Soldier("A", {0, 0, 0});
  Actor* b = Soldier("B", {0, 0, 2.2f});
  a->AvoidOtherActors = false;
  b->AvoidOtherActors = false;
  bool stepped = false;
  Run(0.6f, [&] {
    a->InputMoveTo({0, 0, 8}, 1.0f);
    b->InputMoveTo({0, 0, -6}, 1.0f);
    stepped = stepped || a->IsAvoiding() || b->IsAvoiding();
  });
  EXPECT_FALSE(stepped);
}

}  // namespace
}  // namespace redoubt::testing
