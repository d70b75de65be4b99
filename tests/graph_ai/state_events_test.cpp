// The interpreter's own reactions: target bookkeeping and its events, hits, deaths seen and
// unseen, friends told about targets, and death and resurrection of the character.

#include <gtest/gtest.h>

#include <functional>

#include "graph_ai/state.h"
#include "graph_fixture.h"
#include "platform/engine/engine_fixture.h"
#include "platform/kit/alerts.h"
#include "platform/kit/sight.h"

namespace redoubt::ai {
namespace {

using testing::FakeActor;
using testing::Step;

// An open field, or one wall across z = `wallZ` between x = -1 and 1 that hides what is behind it.
struct Field final : kit::StaticWorld {
  bool wall = false;
  float wallZ = 5;
  bool Linecast(Vector3 from, Vector3 to, const GameObject*, kit::ObstacleHit& hit) const override {
    // A positive product means both ends lie on the same side of the wall. With the wall at 5, a
    // line from z = 0 to 10 gives -5 * 5 = -25 and goes on; one from 0 to 3 gives -5 * -2 = 10 and
    // misses.
    if (!wall || (from.z - wallZ) * (to.z - wallZ) > 0) return false;
    // The share of the way at which the line meets the wall: from z = 0 to 10 with the wall at 5
    // it is 0.5.
    const float t = (wallZ - from.z) / (to.z - from.z);
    const Vector3 p = from + (to - from) * t;
    // Only x limits the wall. Height is not looked at, so a line cannot pass above it. The hit is
    // filled in only when the line is really blocked.
    if (p.x < -1 || p.x > 1) return false;
    hit.point = p;
    hit.distance = Vector3::Distance(from, p);
    return true;
  }
};

// Keeps the order in which the events were fed, so a test can compare the exact sequence and not
// just the presence of an event.
std::vector<AIEvent> Kinds(const LayerState& layer) {
  std::vector<AIEvent> kinds;
  for (const EventDesc& e : layer.CurrentEvents) kinds.push_back(e.Type);
  return kinds;
}

class Events : public redoubt::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    brain_.AddLayer("Main");
    self_ = std::make_unique<FakeActor>("Self", Vector3(0, 0, 0), 1);
    // The state sees the field through this pointer, so a test can raise or lower the wall later
    // without setting it again.
    state_.SetStaticWorld(&field_);
    state_.Setup(&brain_, self_.get());
  }
  // Throws the events away without running a frame, so the next check sees only what the following
  // call feeds.
  void Clear() { state_.Layers[0].CurrentEvents.clear(); }
  bool Has(AIEvent kind) const {
    for (const EventDesc& e : state_.Layers[0].CurrentEvents)
      if (e.Type == kind) return true;
    return false;
  }
  Brain brain_;
  Field field_;
  std::unique_ptr<FakeActor> self_;
  // Declared last and so destroyed first, while the brain, the field and the actor it was given
  // still exist.
  State state_;
};

TEST_F(Events, SetTargetFeedsNewTargetAndPositionOnlyWhenTheyChange) {
  FakeActor enemy("Enemy", {0, 0, 10}, 2);
  state_.SetTarget(enemy.object);
  EXPECT_EQ(state_.Target.get(), enemy.object);
  EXPECT_TRUE(Has(AIEvent::NewTarget));
  EXPECT_TRUE(Has(AIEvent::NewTargetPosition));
  EXPECT_TRUE(state_.IsTargetVisible);
  EXPECT_EQ(state_.TargetPosition, Vector3(0, 0, 10));
  Clear();
  // Setting the same target again must stay silent, or a graph would react to a new target on each
  // repeated call.
  state_.SetTarget(enemy.object);
  EXPECT_EQ(Kinds(state_.Layers[0]), std::vector<AIEvent>{}) << "the same target, unmoved";
  // A move of 0.05, under the 0.1 that counts as a new position.
  enemy.SetPosition({0, 0, 10.05f});
  state_.SetTarget(enemy.object);
  EXPECT_EQ(Kinds(state_.Layers[0]), std::vector<AIEvent>{}) << "moved by less than 0.1";
  // Now at least 0.45 away from any earlier position, so the move is reported, but without
  // NewTarget because the object is the same.
  enemy.SetPosition({0, 0, 10.5f});
  state_.SetTarget(enemy.object);
  EXPECT_EQ(Kinds(state_.Layers[0]), std::vector<AIEvent>{AIEvent::NewTargetPosition});
  Clear();
  // A null target acts as an unset. The comparison below also fixes the order: NoTarget comes
  // before TargetInvisible.
  state_.SetTarget(nullptr);
  // Losing the target also loses sight of it.
  EXPECT_EQ(Kinds(state_.Layers[0]), (std::vector<AIEvent>{AIEvent::NoTarget, AIEvent::TargetInvisible}));
  EXPECT_FALSE(state_.Target);
  Clear();
  state_.UnsetTarget();
  EXPECT_TRUE(state_.Layers[0].CurrentEvents.empty()) << "nothing to unset";
}

TEST_F(Events, VisibilityChangesFeedTheirEvents) {
  FakeActor enemy("Enemy", {0, 0, 10}, 2);
  // The wall at z = 5 stands across the line from the character at z = 0 to the enemy at z = 10.
  field_.wall = true;
  state_.SetTarget(enemy.object);
  EXPECT_FALSE(state_.IsTargetVisible);
  EXPECT_TRUE(Has(AIEvent::TargetInvisible));
  Clear();
  field_.wall = false;
  // Hands in the flag as it stood, hidden, so the fresh look finds a change and feeds exactly one
  // event.
  state_.UpdateTargetVisibility(state_.IsTargetVisible);
  EXPECT_TRUE(state_.IsTargetVisible);
  EXPECT_EQ(Kinds(state_.Layers[0]), std::vector<AIEvent>{AIEvent::TargetVisible});
}

TEST_F(Events, AnUnseenTargetIsInvestigatedAfterItsTimer) {
  FakeActor enemy("Enemy", {0, 0, 10}, 2);
  field_.wall = true;
  state_.SetTarget(enemy.object);
  Clear();
  for (int i = 0; i < 50; ++i) Step({&state_}, 0.02f);  // 1 s: the uncovered timer is reached, not passed
  EXPECT_FALSE(state_.WasInvestigationTriggered);
  // Takes the total to 1.05 s, past the timer. The wall has stayed up all the while, so the target
  // was never seen.
  Step({&state_}, 0.05f);
  EXPECT_TRUE(state_.WasInvestigationTriggered);
}

TEST_F(Events, HitsByAnEnemyMakeItTheTargetAndUnknownHitsStartASearch) {
  FakeActor enemy("Enemy", {3, 0, 3}, 2);
  // The values are the place of the hit, a direction and the attacker, in the order in which a
  // GetHit trigger hands them to the graph.
  state_.Feed(AIEvent::GetHit, Value(Vector3(0, 1, 0)), Value(Vector3(0, 0, 1)), Value(enemy.object), false);
  EXPECT_EQ(state_.Target.get(), enemy.object);
  // Starts the second half without a target, so that the rock's hit is seen to leave it empty.
  state_.UnsetTarget();
  Clear();
  // A plain object with no actor behind it, so the hit names nobody who could become a target.
  GameObject* rock = GameObject::Create("Rock");
  state_.Feed(AIEvent::GetHit, Value(Vector3(2, 0, 2)), Value(Vector3(0, 0, 1)), Value(rock), false);
  EXPECT_FALSE(state_.Target);
  EXPECT_TRUE(Has(AIEvent::Search));
  EXPECT_TRUE(state_.WasSearchTriggered);
}

TEST_F(Events, DeathsOutOfSightAreReportedOnceTheBodyComesIntoView) {
  // The graph shows what reaches it: every friend's death re-enters node 2.
  const auto idle = brain_.AddAction(0, 0, testing::Result(AIResultType::Nothing, false, 1));
  const auto mourn = brain_.AddAction(0, 0, testing::Result(AIResultType::Nothing, false, 2));
  testing::Start(brain_, brain_.Layers[0].Entry, idle);
  testing::Connect(brain_, brain_.Layers[0].Any, brain_.AddNodeTrigger("friend died", AIEvent::FriendDead), mourn);
  // The fixture ran Setup before these nodes existed, so it is run again on the finished graph.
  state_.Setup(&brain_, self_.get());
  FakeActor ally("Ally", {0, 0, 10}, 1);
  field_.wall = true;
  ally.alive = false;
  state_.Feed(AIEvent::Dead, Value(ally.object), false);
  EXPECT_FALSE(Has(AIEvent::Dead)) << "not seen: kept for the re-check";
  // 40 steps of 0.02 s make 0.8 s, longer than the re-check interval, so at least one re-check has
  // looked and still found the wall in the way.
  for (int i = 0; i < 40; ++i) Step({&state_}, 0.02f);
  EXPECT_EQ(state_.GetCurrentNode(0), idle);
  field_.wall = false;
  // From here on the journal holds only what happens after the body can be seen.
  testing::Journal().clear();
  for (int i = 0; i < 30; ++i) Step({&state_}, 0.02f);  // the re-check runs every 0.5 s
  EXPECT_EQ(state_.GetCurrentNode(0), mourn);
  // Another 1.2 s leaves room for at least two more re-checks. If the death were still kept, node
  // 2 would be entered again and the count below would exceed 1.
  for (int i = 0; i < 60; ++i) Step({&state_}, 0.02f);
  const auto& j = testing::Journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "enter 2"), 1) << "reported once";
}

TEST_F(Events, ASpawnOutOfSightIsReportedOnceSeenThoughNoDeathIsPending) {
  const auto idle = brain_.AddAction(0, 0, testing::Result(AIResultType::Nothing, false, 1));
  const auto greet = brain_.AddAction(0, 0, testing::Result(AIResultType::Nothing, false, 2));
  testing::Start(brain_, brain_.Layers[0].Entry, idle);
  testing::Connect(brain_, brain_.Layers[0].Any, brain_.AddNodeTrigger("friend came", AIEvent::FriendSpawned), greet);
  state_.Setup(&brain_, self_.get());
  FakeActor ally("Ally", {0, 0, 10}, 1);
  field_.wall = true;
  // Nothing has died in this test, so the re-check must run for a waiting spawn alone.
  state_.Feed(AIEvent::Spawned, Value(ally.object), false);
  EXPECT_FALSE(Has(AIEvent::Spawned)) << "not seen: kept for the re-check";
  // 0.8 s again, enough for a re-check that still finds the ally hidden.
  for (int i = 0; i < 40; ++i) Step({&state_}, 0.02f);
  EXPECT_EQ(state_.GetCurrentNode(0), idle);
  field_.wall = false;
  for (int i = 0; i < 30; ++i) Step({&state_}, 0.02f);
  EXPECT_EQ(state_.GetCurrentNode(0), greet);
}

TEST_F(Events, HeardOrSeenDeathsGiveTheSpecificEvents) {
  FakeActor ally("Ally", {0, 0, 4}, 1);
  FakeActor enemy("Enemy", {2, 0, 4}, 2);
  state_.Feed(AIEvent::Dead, Value(ally.object), false);
  EXPECT_TRUE(Has(AIEvent::FriendDead));
  // Makes the enemy the target, so his death has to feed two events, one for an enemy and one for
  // the target.
  state_.SetTarget(enemy.object);
  Clear();
  state_.Feed(AIEvent::Dead, Value(enemy.object), true);
  EXPECT_TRUE(Has(AIEvent::EnemyDead));
  EXPECT_TRUE(Has(AIEvent::TargetDead));
  EXPECT_FALSE(state_.Target) << "a dead target is unset";
  Clear();
  state_.Feed(AIEvent::Dead, Value(self_->object), false);
  EXPECT_TRUE(Has(AIEvent::SelfDead));
  Clear();
  // The cast keeps the null typed as an object pointer, so the event does carry an object value,
  // only an empty one.
  state_.Feed(AIEvent::Dead, Value(static_cast<GameObject*>(nullptr)), true);
  EXPECT_TRUE(state_.Layers[0].CurrentEvents.empty()) << "a death without an object is dropped";
}

TEST_F(Events, AlertsFromEnemiesAreHeard) {
  FakeActor enemy("Enemy", {5, 0, 5}, 2);
  FakeActor ally("Ally", {1, 0, 1}, 1);
  state_.Feed(kit::GeneratedAlert({5, 0, 5}, 20, kit::AlertType::GunFire, enemy.object, &enemy, false));
  EXPECT_TRUE(Has(AIEvent::HearEnemySound));
  EXPECT_EQ(state_.Target.get(), enemy.object) << "an unseen enemy that makes a sound becomes the target";
  Clear();
  // The same kind of call for a sound from the character's own team, which must not count as an
  // enemy's.
  state_.Feed(kit::GeneratedAlert({1, 0, 1}, 20, kit::AlertType::Chat, ally.object, &ally, false));
  EXPECT_FALSE(Has(AIEvent::HearEnemySound));
}

TEST_F(Events, ADeadEnemyIsDroppedAndNotTakenUpAgain) {
  // The target's own death alert reaches his hearers as his sound too; a friend may pass on the
  // target he still had, and a hit may name a dead attacker. None of these revives the target.
  FakeActor enemy("Enemy", {0, 0, 10}, 2);
  // Each case is one way of hearing about the dead enemy again; tell plays it against the state.
  struct Case {
    const char* name;
    std::function<void(State&, FakeActor&)> tell;
  };
  const std::vector<Case> cases = {
      {"his death alert",
       [](State& s, FakeActor& e) {
         s.Feed(kit::GeneratedAlert({0, 0, 10}, 20, kit::AlertType::Death, e.object, &e, false));
       }},
      {"his sound", [](State& s,
                       FakeActor& e) { s.Feed(kit::GeneratedAlert({0, 0, 10}, 20, kit::AlertType::GunFire, e.object, &e, false)); }},
      {"a friend's word",
       [](State& s, FakeActor& e) {
         s.Feed(AIEvent::HearFriendTarget, Value(e.object), Value(Vector3(0, 0, 10)), Value(true), Value(), false);
       }},
      {"a hit he dealt",
       [](State& s, FakeActor& e) {
         s.Feed(AIEvent::GetHit, Value(Vector3(0, 1, 0)), Value(Vector3(0, 0, 1)), Value(e.object), false);
       }},
      {"the next frame's look round", [](State& s, FakeActor&) { Step({&s}, 0.6f); }},
  };
  for (const Case& c : cases) {
    // Each round starts with him alive, so that he can be made the target and the death alert has
    // something to drop.
    enemy.alive = true;
    state_.SetTarget(enemy.object);
    ASSERT_EQ(state_.Target.get(), enemy.object) << c.name;
    // Set before the alert is fed, so that he is already dead when the state handles it.
    enemy.alive = false;
    state_.Feed(kit::GeneratedAlert({0, 0, 10}, 20, kit::AlertType::Death, enemy.object, &enemy, false));
    EXPECT_FALSE(state_.Target) << c.name << ": the death drops him";
    // Removes the events of the death itself, so a NewTarget found below can only come from tell.
    Clear();
    c.tell(state_, enemy);
    EXPECT_FALSE(state_.Target) << c.name;
    EXPECT_FALSE(Has(AIEvent::NewTarget)) << c.name;
  }
  // Alive again, he is a target like any other.
  enemy.alive = true;
  // The same hit that was ignored while he was dead. That it works now shows it was his death that
  // held it back.
  state_.Feed(AIEvent::GetHit, Value(Vector3(0, 1, 0)), Value(Vector3(0, 0, 1)), Value(enemy.object), false);
  EXPECT_EQ(state_.Target.get(), enemy.object);
}

TEST_F(Events, FriendsAreToldAboutTheTarget) {
  FakeActor friendActor("Friend", {2, 0, 0}, 1);
  FakeActor enemy("Enemy", {0, 0, 10}, 2);
  // A second interpreter on the same brain and field but with its own actor, so the two states
  // keep separate targets.
  State friendState;
  friendState.SetStaticWorld(&field_);
  friendState.Setup(&brain_, &friendActor);
  // Ties each object to its interpreter, so that a State can be found from a GameObject.
  AIAgents::Register(self_->object, &state_);
  AIAgents::Register(friendActor.object, &friendState);
  Step({&state_, &friendState});  // the first frame scans for friends
  EXPECT_EQ(state_.FriendCount(), 1);
  // The enemy is in open view during the first frame, so the friend may already have taken him by
  // itself. Unsetting makes sure the target checked below is the one passed on.
  friendState.UnsetTarget();
  field_.wall = true;  // the friend cannot see the enemy itself
  friendActor.SetPosition({0.5f, 0, 0});
  // Cleared by hand, so the SetTarget below starts from a target that is not in sight.
  state_.IsTargetVisible = false;
  field_.wall = false;
  state_.SetTarget(enemy.object);
  EXPECT_EQ(friendState.Target.get(), enemy.object);
  EXPECT_EQ(friendState.TargetPosition, Vector3(0, 0, 10));
  // The registry is shared by all tests, so it is emptied before the next one.
  AIAgents::Clear();
}

TEST_F(Events, ThePerceptionOfAFrameFindsTargetsAndCloseEnemies) {
  FakeActor far("Far", {0, 0, 30}, 2);
  Step({&state_});
  EXPECT_EQ(state_.Target.get(), far.object) << "with no target, the closest visible enemy is taken";
  // An enemy that comes within the close threshold while the target is far becomes the target at
  // the next friend scan (every 0.4 to 0.8 s).
  FakeActor close("Close", {1, 0, 3}, 2);
  // Waits up to 1.2 s, longer than the longest scan interval, and stops as soon as the target
  // changes, because the moment of the scan is not fixed.
  for (int i = 0; i < 60 && state_.Target.get() != close.object; ++i) Step({&state_}, 0.02f);
  EXPECT_EQ(state_.Target.get(), close.object);
  // Far is an enemy too, but at a distance of 30 he is not counted as close.
  EXPECT_EQ(state_.CloseEnemyCount(), 1);
}

TEST_F(Events, AnUnseenTargetNearbyIsTooClose) {
  FakeActor enemy("Enemy", {0, 0, 10}, 2);
  state_.SetTarget(enemy.object);
  field_.wall = true;
  // Written by hand: the real enemy stays at z = 10, but the position the state holds for him is
  // now 3 away. For a hidden target it is this position that decides whether he is too close.
  state_.TargetPosition = {0, 0, 3};
  // Passing true says the target was visible until now, so the look through the wall finds him
  // lost.
  state_.UpdateTargetVisibility(true);
  EXPECT_FALSE(state_.IsTargetVisible);
  Step({&state_});
  EXPECT_TRUE(state_.WasTargetTooClose);
  // The latch holds until the target changes: the event is not fed again.
  state_.Layers[0].CurrentEvents.clear();
  Step({&state_});
  EXPECT_TRUE(state_.WasTargetTooClose);
}

TEST_F(Events, ADeadCharacterStandsStillAndStartsOverWhenAliveAgain) {
  // Selects the restart: the layer is to leave its node and begin at the entry again, not go on
  // where it stood.
  brain_.ContinueOnResurrection = false;
  const auto idle = brain_.AddAction(0, 0, testing::Result(AIResultType::Nothing, false, 1));
  testing::Start(brain_, brain_.Layers[0].Entry, idle);
  state_.Setup(&brain_, self_.get());
  Step({&state_});
  EXPECT_EQ(state_.GetCurrentNode(0), idle);
  const float alive = state_.TimeAlive();
  EXPECT_GT(alive, 0);
  self_->alive = false;
  testing::Journal().clear();
  Step({&state_});
  EXPECT_TRUE(testing::Journal().empty()) << "nothing runs while dead";
  EXPECT_EQ(state_.TimeAlive(), 0);
  // Told while dead. No trigger in this graph listens for a search, so the journal below shows the
  // restart alone.
  state_.Feed(AIEvent::Search, Value(Vector3()), false);
  self_->alive = true;
  Step({&state_});
  // The node is left only now and not at death, as the empty journal above showed. Leaving,
  // entering and the first update all fall in the frame of the resurrection.
  EXPECT_EQ(testing::Journal(), (std::vector<std::string>{"exit 1", "enter 1", "update 1"}));
}

TEST_F(Events, ADeadCharacterKeepsOnlyTheLatestEventsItIsTold) {
  state_.Setup(&brain_, self_.get());
  self_->alive = false;
  Step({&state_});
  Clear();
  // The x of each event is its number, so the ends of the list show which ones were kept.
  for (int i = 0; i < 1000; ++i) state_.Feed(AIEvent::Investigate, Value(Vector3(static_cast<float>(i), 0, 0)), false);
  const auto& kept = state_.Layers[0].CurrentEvents;
  ASSERT_EQ(kept.size(), State::kMaxEventsWhileDead);
  // The oldest go first: a limit of 3, say, would leave 997, 998 and 999, and the front would be
  // 1000 - 3 = 997.
  EXPECT_EQ(kept.front().Value0.Vector.x, 1000.0f - State::kMaxEventsWhileDead);
  EXPECT_EQ(kept.back().Value0.Vector.x, 999.0f);
}

}  // namespace
}  // namespace redoubt::ai

namespace redoubt::ai {
namespace {

// The registry only links objects and states, so these tests need neither a brain nor a Setup.
class Agents : public redoubt::testing::EngineTest {};

TEST_F(Agents, RegistryFindsRunningInterpretersUntilTheyGo) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  // Held by pointer, so that it can be destroyed in the middle of the test.
  auto first = std::make_unique<State>();
  State second;
  AIAgents::Register(a, first.get());
  AIAgents::Register(b, &second);
  EXPECT_EQ(AIAgents::StateOf(a), first.get());
  // Moves second from b to a. That pushes first out of a's entry and leaves b with none.
  AIAgents::Register(a, &second);  // the object's controller changed: one entry per object and state
  EXPECT_EQ(AIAgents::StateOf(a), &second);
  EXPECT_EQ(AIAgents::StateOf(b), nullptr);
  AIAgents::Register(b, first.get());
  first.reset();  // a destroyed interpreter leaves the registry by itself
  EXPECT_EQ(AIAgents::StateOf(b), nullptr);
  EXPECT_EQ(AIAgents::StateOf(nullptr), nullptr);
  // Only a with second is left; b's entry went with the state it named.
  EXPECT_EQ(AIAgents::Count(), 1);
  // A world reset empties the registry even though second is still alive.
  World::Reset();
  EXPECT_EQ(AIAgents::Count(), 0);
}

}  // namespace
}  // namespace redoubt::ai
