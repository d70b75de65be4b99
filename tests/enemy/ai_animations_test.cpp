// The animation layer controller: the shooting layer per weapon, locomotion bools, the spine aim and
// the death variants; and the shipped enemy templates with the animator they need.

#include <array>

#include "session/enemy_set_up.h"
#include "enemy/ai_fixture.h"
#include "enemy/character_health.h"
#include "enemy/waypoint_walker.h"
#include "enemy/m_waypoint_group.h"
#include "enemy/ai_fire_brain.h"
#include "platform/aim_ik.h"
#include "session/enemy_set_up.h"

namespace redoubt::testing {
namespace {

// Drives the enemy animation controller and reads the result back from the animator's bools and
// layer weights and from the spine aim parts. The first tests use the minimal enemy that Body
// assembles; the last two load the skirmish level and use the shipped templates, one for their
// parts and death, the other for the level's set-up. Bools change within the call, while fades
// move only as Frames advances the game, so the number of frames between a call and a check is
// part of each test.
class AnimationsTest : public AITest {
 protected:
  // An enemy body: the shipped animator, the controllers and a spine aim solver.
  AIBrainAnimationsController* Body(WeaponType weapon) {
    GameObject* go = GameObject::Create("Enemy");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(RuntimeAnimatorController::Load("enemy_soldier"));
    auto* motor = go->AddComponent<PlayerMovementController>();
    // The motor is here to hold the weapon type; disabled, it leaves the animator to the calls the
    // test makes.
    motor->SetEnabled(false);
    motor->WeaponType_Player = weapon;
    // Both aim weights start at 0, so a later value of 1 can only have come from the controller
    // under test.
    go->AddComponent<AimIK>()->solver.IKPositionWeight = 0;
    go->AddComponent<AimController>()->weight = 0;
    // Added last, so that the animator, the motor and the aim parts are already there for it to
    // find.
    return go->AddComponent<AIBrainAnimationsController>();
  }
};

// The rifle uses layer 1, the pistol and the sniper share layer 2, and the shotgun uses layer 5.
// The layer count is asserted first so that these indexes exist.
TEST_F(AnimationsTest, FiringFadesTheUpperBodyLayerOfTheWeapon) {
  struct Case {
    WeaponType weapon;
    int layer;
  } cases[] = {{WeaponType::Rifle, 1}, {WeaponType::Pistol, 2}, {WeaponType::Sniper, 2}, {WeaponType::ShotGun, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.weapon));
    AIBrainAnimationsController* anim = Body(c.weapon);
    Animator* a = anim->brainAnimationsController.get();
    ASSERT_EQ(a->layerCount(), 6);
    anim->PlayFiring(true);
    EXPECT_TRUE(a->GetBool("Firing"));
    EXPECT_FALSE(a->GetBool("FiringIdle"));
    // With frames of 1/60 s, 8 of them are 0.13 s, about 0.53 of the way through a 0.25 s fade and
    // well inside both bounds. Ten more make 0.3 s, past its end, so the weights can be compared
    // exactly.
    Frames(8);
    EXPECT_GT(a->GetLayerWeight(c.layer), 0.2f);
    EXPECT_LT(a->GetLayerWeight(c.layer), 0.8f) << "a fade over 0.25 s";
    Frames(10);
    for (int layer : {1, 2, 5}) EXPECT_EQ(a->GetLayerWeight(layer), layer == c.layer ? 1.0f : 0.0f) << layer;
    // Both calls come without a frame between them, so the fade up has had no time to move when
    // the fade down replaces it. If the older one kept running, the weight would not settle at 0.
    anim->PlayFiring(true);
    anim->PlayFiring(false);  // the newer fade wins over the one just started
    Frames(20);
    EXPECT_EQ(a->GetLayerWeight(c.layer), 0.0f);
    EXPECT_TRUE(a->GetBool("FiringIdle"));
    Object::DestroyImmediate(anim->gameObject());
  }
}

TEST_F(AnimationsTest, LocomotionBoolsFollowTheStateShown) {
  AIBrainAnimationsController* anim = Body(WeaponType::Rifle);
  Animator* a = anim->brainAnimationsController.get();
  anim->TakeCover();
  ASSERT_TRUE(a->GetBool("LowCover"));
  anim->OpenLocomotionState(AnimationStates::StrafeLeft);
  EXPECT_TRUE(a->GetBool("StrafeLeft"));
  EXPECT_TRUE(a->GetBool("OnLocomotion"));
  EXPECT_FALSE(a->GetBool("LowCover"));
  // The strafe cleared LowCover, so cover is taken again; otherwise the last check couldn't tell a
  // pose left alone from one that was never set. Idle still clears the five movement bools.
  anim->TakeCover();
  anim->OpenLocomotionState(AnimationStates::Idle);
  for (const char* name : {"MoveBackward", "MoveForward", "StrafeLeft", "StrafeRight", "OnLocomotion"})
    EXPECT_FALSE(a->GetBool(name)) << name;
  EXPECT_TRUE(a->GetBool("LowCover")) << "no match leaves the cover pose";
}

// Raising and lowering go through the same call with a target weight and a duration, and must move
// the solver and the aim controller together. At 1/60 s a frame, 35 frames are 0.58 s, enough for
// the 0.5 s fade to finish.
TEST_F(AnimationsTest, LoweringTheSpineAimClearsCoverAimAtOnce) {
  AIBrainAnimationsController* anim = Body(WeaponType::Rifle);
  Animator* a = anim->brainAnimationsController.get();
  auto* solver = anim->GetComponent<AimIK>();
  auto* aim = anim->GetComponent<AimController>();
  anim->AdjustSpineIK(1.0f, 0.5f);
  Frames(35);
  EXPECT_EQ(solver->solver.IKPositionWeight, 1.0f);
  EXPECT_EQ(aim->weight, 1.0f);
  a->SetBool("CoverAim", true);
  anim->AdjustSpineIK(0.0f, 0.5f);
  // Checked before any frame runs: the bool must drop with the call itself, while the weight is
  // still near 1 three frames later.
  EXPECT_FALSE(a->GetBool("CoverAim"));
  Frames(3);
  EXPECT_GT(solver->solver.IKPositionWeight, 0.5f) << "the weight fades";
  Frames(30);
  EXPECT_EQ(solver->solver.IKPositionWeight, 0.0f);
  EXPECT_EQ(aim->weight, 0.0f);
}

// A thousand deaths over five variants give 200 each on average, with a standard deviation of
// about 12.6. The tolerance of 60 is more than four times that, so an even choice very rarely
// fails while a clearly skewed one does.
TEST_F(AnimationsTest, DeathPicksOneOfFiveVariantsUniformly) {
  AIBrainAnimationsController* anim = Body(WeaponType::Rifle);
  Animator* a = anim->brainAnimationsController.get();
  std::array<int, 5> counts{};
  for (int i = 0; i < 1000; ++i) {
    anim->PlayerDied();
    int set = 0;
    for (int v = 1; v <= 5; ++v) {
      const std::string name = "Died" + std::to_string(v);
      if (a->GetBool(name)) {
        ++counts[static_cast<size_t>(v - 1)];
        ++set;
        // Cleared so that the next death starts with no variant set; a leftover would be counted
        // again and break the check for exactly one.
        a->ResetTrigger(name);
      }
    }
    ASSERT_EQ(set, 1);
  }
  for (int n : counts) EXPECT_NEAR(n, 200, 60);
  // No frame has run since the last death, so the layer weight, root motion and the disabled
  // solver are all set by PlayerDied directly and not by a fade.
  EXPECT_EQ(a->GetLayerWeight(AIBrainAnimationsController::DeathLayer), 1.0f);
  EXPECT_TRUE(a->applyRootMotion);
  EXPECT_FALSE(anim->GetComponent<AimIK>()->enabled());
}

TEST_F(AnimationsTest, EveryEnemyTemplateLoadsWithItsWaypointAISetUp) {
  LoadSkirmish();
  // Created after the level has loaded, so the errors looked for at the end are those logged while
  // the templates spawn, run and die.
  LogCapture log;
  for (const char* name : {"Enemy_Rifle", "Enemy_Pistol", "Enemy_Sniper", "Enemy_Shotgun", "Enemy_Launcher",
                           "Enemy_RobotBullets"}) {
    SCOPED_TRACE(name);
    GameObject* enemy = Spawn(name, {0, 0, -4}, Spot("Spot_B"));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->layer(), 12);
    EXPECT_NE(enemy->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(enemy->GetComponent<NavMeshAgent>(), nullptr);
    EXPECT_NE(enemy->GetComponent<AIBrain>(), nullptr);
    EXPECT_NE(enemy->GetComponent<Character_Health>(), nullptr);
    auto* anim = enemy->GetComponent<AIBrainAnimationsController>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->brainAnimationsController->layerCount(), 6);
    EXPECT_FALSE(enemy->GetComponent<WaypointWalker>()->enabled()) << "no patrol unless the level asks";
    Frames(90);
    auto* fire = enemy->GetComponentInChildren<AIFireBrain>();
    EXPECT_EQ(enemy->GetComponent<AIBrain>()->shootingController.get(), fire);

    // Its death, reported by its health, reaches the brain, the locomotion and the animator.
    enemy->GetComponent<Character_Health>()->DealDamage(1000);
    // Read straight after the damage, without a frame between: the death has to reach the brain
    // and the motor within DealDamage. The agent's removal is given two frames.
    EXPECT_FALSE(enemy->GetComponent<AIBrain>()->isPlayerActive);
    EXPECT_FALSE(enemy->GetComponent<PlayerMovementController>()->isPlayerActive);
    Frames(2);
    EXPECT_EQ(enemy->GetComponent<NavMeshAgent>(), nullptr) << "the agent is removed";
    // Destroy takes effect later, so one frame is run to have this enemy gone before the next
    // template spawns at the same place.
    Object::Destroy(enemy);
    Frames(1);
  }
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  // The double negative requires the spot to be still reserved after the enemies sent to it have
  // died and been destroyed.
  EXPECT_FALSE(Spot("Spot_B")->isSpotReserved == false) << "a dead enemy keeps its spot";
}

// The level's set-up of a created enemy reaches each part of its waypoint AI before it wakes.
TEST_F(AnimationsTest, ALevelsSetUpReachesEveryPartOfTheWaypointAI) {
  LoadSkirmish();
  GameObject* route = GameObject::Create("Route");
  auto* group = route->AddComponent<MWaypointGroup>();
  GameObject* player = GameObject::Create("Human");
  GameObject* enemy = Instantiate(Templates::Get("Enemy_Shotgun"), Vector3{0, 0, -4}, Quaternion::identity());
  // Switched off before a frame runs, so the values read below are what ApplySetUp wrote and not
  // the work of the enemy's own updates.
  enemy->SetActive(false);
  EnemySetUp setUp;
  setUp.waypointManager = Spots();
  setUp.initialPoint = Spot("Spot_B");
  setUp.onReachState = LevelManager::playerMoveState::Crouched;
  setUp.toShiftStates = {LevelManager::playerMoveState::Idle, LevelManager::playerMoveState::LowCover};
  setUp.weaponType = LevelManager::WeaponType::ShotGun;
  setUp.standAlone = true;
  setUp.wanderState = LevelManager::state::Wandering;
  setUp.wanderWayPointGroup = group;
  setUp.burstSequences = 3;
  setUp.player = player->transform();
  setUp.animatorOverride = RuntimeAnimatorController::Load("enemy_robot");
  setUp.useIk = true;
  auto* motor = enemy->GetComponent<PlayerMovementController>();
  EnemySetUpTarget* target = EnemySetUpTarget::FindOn(enemy);
  // The set-up is handed over through whichever component FindOn returns. It has to be the motor,
  // which then passes the values on to the walker, the fire brain, the brain and the animator
  // checked below.
  ASSERT_EQ(target, motor) << "the locomotion controller takes the set-up";
  target->ApplySetUp(setUp);

  EXPECT_EQ(motor->waypointManager.get(), Spots());
  EXPECT_EQ(motor->initialPoint.get(), Spot("Spot_B"));
  EXPECT_EQ(motor->onReachState, playerMoveState::Crouched);
  EXPECT_EQ(motor->toShiftStates, (std::vector<playerMoveState>{playerMoveState::Idle, playerMoveState::LowCover}));
  EXPECT_EQ(motor->WeaponType_Player, WeaponType::ShotGun);
  EXPECT_TRUE(motor->DefaultStandalone);
  EXPECT_EQ(motor->playerTransform.get(), player->transform());
  auto* walker = enemy->GetComponent<WaypointWalker>();
  EXPECT_EQ(walker->DefaultState, WaypointWalker::state::Wandering);
  EXPECT_EQ(walker->WayPointGroup.get(), group);
  // The argument includes inactive children; without it the search would skip the fire brain, as
  // the whole enemy is switched off.
  auto* fire = enemy->GetComponentInChildren<AIFireBrain>(true);
  // The single burst count goes to both ends of the range, so 3 becomes 3 to 3 and leaves nothing
  // to chance.
  EXPECT_EQ(fire->minBurstSequences, 3);
  EXPECT_EQ(fire->maxBursetSequences, 3);
  EXPECT_EQ(enemy->GetComponent<AIBrain>()->potentialTarget.get(), player->transform());
  EXPECT_TRUE(enemy->GetComponent<AIBrainAnimationsController>()->UseIk);
  EXPECT_EQ(enemy->GetComponent<Animator>()->runtimeAnimatorController(), setUp.animatorOverride);
}

}  // namespace
}  // namespace redoubt::testing
