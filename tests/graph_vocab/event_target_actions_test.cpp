// The event and target actions: events to the character itself, to given characters and to an
// area (in query order, stopping at a character without an AI controller), custom triggers by
// name, the target and the perception limits.

#include <gtest/gtest.h>

#include "graph_ai/actions/Event/event_sending.h"
#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::ActorDouble;
using testing::VocabTest;

// Another AI character: its own brain and interpreter, registered as its AI controller would.
struct Receiver {
  // The order of the members matters: `state` is set up with pointers to `actor` and `brain`, so
  // it comes last and is destroyed first.
  ActorDouble actor;
  Brain brain;
  State state;
  // With `registered` false the character stands in the world and can be found by a query, but
  // AIAgents knows no interpreter for it. The layer is needed in both cases because Events() reads
  // layer 0.
  Receiver(const char* name, Vector3 at, int side, bool registered = true) : actor(name, at, side) {
    brain.AddLayer("Main");
    brain.AddTrigger("Alarm");
    state.Setup(&brain, &actor);
    if (registered) AIAgents::Register(actor.object, &state);
  }
  // This runs for a receiver that was not registered too, so Unregister has to accept a state it
  // does not know. The address of `state` is the key, so a Receiver must stay where it was built.
  ~Receiver() { AIAgents::Unregister(&state); }
  const std::vector<EventDesc>& Events() { return state.Layers[0].CurrentEvents; }
};

class EventActions : public VocabTest {
 protected:
  void SetUp() override {
    VocabTest::SetUp();
    // This id belongs to the character's own brain. A Receiver adds an Alarm to its own brain,
    // where the number may differ, so only the name links the two.
    alarm_ = brain_.AddTrigger("Alarm");
  }
  std::int32_t alarm_ = 0;
};

TEST_F(EventActions, SendEventInAreaReachesFriendsInRangeButNotTheSender) {
  // The defaults decide who is reached, a radius of 10 and the Friendly team: Mate at 3 m is in,
  // Enemy is nearer but on side 2, and Far is out at 30 m.
  Receiver mate("Mate", {3, 0, 0}, 1), enemy("Enemy", {2, 0, 0}, 2), far("Far", {30, 0, 0}, 1);
  // The sender is registered as well. Otherwise its empty event list below would only show that it
  // could not be reached, and not that IncludeSelf defaults to false.
  AIAgents::Register(self_->object, &state_);
  Action("SendEventInArea", {{"Value0", Value(Vector3(1, 2, 3))}});
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  ASSERT_EQ(mate.Events().size(), 1u);
  EXPECT_EQ(mate.Events()[0].Type, AIEvent::Investigate);
  EXPECT_EQ(mate.Events()[0].Value0.Vector, Vector3(1, 2, 3));
  EXPECT_TRUE(enemy.Events().empty());
  EXPECT_TRUE(far.Events().empty());
  EXPECT_TRUE(state_.Layers[0].CurrentEvents.empty());
  AIAgents::Unregister(&state_);
}

TEST_F(EventActions, AreaSendsStopAtACharacterWithoutAnAIController) {
  Receiver first("First", {1, 0, 0}, 1), plain("Plain", {2, 0, 0}, 1, false), last("Last", {3, 0, 0}, 1);
  Action("SendEventInArea");
  // Failure here does not mean that nothing was sent. Running the action again would deliver to
  // First a second time.
  EXPECT_EQ(Update().Type, AIResultType::Failure);
  EXPECT_EQ(first.Events().size(), 1u);  // delivered before the stop, and kept
  EXPECT_TRUE(last.Events().empty());
}

TEST_F(EventActions, AreaSendToNobodyFails) {
  // An area that holds nobody but the sender counts as empty, and the action reports Failure
  // instead of finishing without effect.
  Action("SendEventInArea");
  EXPECT_EQ(Update().Type, AIResultType::Failure);
  Action("SetOffInArea");
  EXPECT_EQ(Update().Type, AIResultType::Failure);
}

TEST_F(EventActions, CustomTriggersGoByNameToOthersAndByIdToTheCharacterItself) {
  Receiver other("Other", {1, 0, 0}, 1);
  // The payload is a variable of the sender, and its id would mean nothing in the receiver's
  // state. It therefore has to be resolved to its content, 7, before the event leaves.
  state_.SetValue(99, Value(7.0f));
  BaseAction& setOffFor = Action("SetOffFor", {{"Target", Value(other.actor.object)}, {"Value0", Value::Variable(ValueType::Float, 99)}});
  // Trigger is a TriggerReference and not a Value, so it is written through the field's address,
  // after the action is made and before Update runs it.
  FieldAddress<TriggerReference>(setOffFor, *setOffFor.Class()->FindField("Trigger"))->ID = alarm_;
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  ASSERT_EQ(other.Events().size(), 1u);
  EXPECT_EQ(other.Events()[0].Type, AIEvent::Trigger);
  EXPECT_EQ(other.Events()[0].ID, 0);
  EXPECT_EQ(other.Events()[0].Name, "Alarm");
  EXPECT_EQ(other.Events()[0].Value0.Float(), 7.0f);  // the sender's content, as a constant
  EXPECT_EQ(other.Events()[0].Value0.ID, 0);

  BaseAction& setOff = Action("SetOff");
  FieldAddress<TriggerReference>(setOff, *setOff.Class()->FindField("Trigger"))->ID = alarm_;
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  ASSERT_EQ(state_.Layers[0].CurrentEvents.size(), 1u);
  // Inside its own brain the id is enough to find the trigger, whereas the event sent to the other
  // character carried id 0 and the name.
  EXPECT_EQ(state_.Layers[0].CurrentEvents[0].ID, alarm_);
}

TEST_F(EventActions, SetOffsOfATriggerTheBrainLacksSendNothing) {
  Receiver other("Other", {1, 0, 0}, 1);
  other.brain.AddTrigger("");  // an unnamed custom trigger, which an empty name would reach
  // The Trigger reference is left at its default, which matches nothing in the sender's brain. The
  // send must fail there, before a name is looked for in the receiver's brain.
  Action("SetOffFor", {{"Target", Value(other.actor.object)}});
  EXPECT_EQ(Update().Type, AIResultType::Failure);
  Action("SetOffInArea");
  EXPECT_EQ(Update().Type, AIResultType::Failure);
  EXPECT_TRUE(other.Events().empty());
  // Setting off its own missing trigger raises no event but still finishes, unlike the two sends
  // to others above.
  Action("SetOff");
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_TRUE(state_.Layers[0].CurrentEvents.empty());
}

TEST_F(EventActions, SendEventToCountsOnlyDeliveredEvents) {
  Receiver a("A", {1, 0, 0}, 1), b("B", {2, 0, 0}, 1);
  ActorDouble plain("Plain", {3, 0, 0});
  // The character without an AI controller stands between the two receivers. Unlike an area send,
  // SendEventTo passes over it and goes on to B.
  auto store = std::make_shared<std::vector<Value>>(
      std::vector<Value>{Value(a.actor.object), Value(plain.object), Value(b.actor.object)});
  // One delivery is enough for Finish. The last three rows have a target that yields no receiver:
  // an actor without a controller, a null object and a number.
  struct Case {
    Value target;
    AIResultType result;
    size_t toA, toB;
  } cases[] = {
      {Value(store, 3, ValueType::Object), AIResultType::Finish, 1, 1},
      {Value(store, 1, ValueType::Object), AIResultType::Finish, 1, 0},  // only the meaningful elements
      {Value(plain.object), AIResultType::Failure, 0, 0},
      {Value(static_cast<GameObject*>(nullptr)), AIResultType::Failure, 0, 0},
      {Value(3.0f), AIResultType::Failure, 0, 0},
  };
  for (const Case& c : cases) {
    // Nothing updates the receivers here, so their events would pile up and the second row would
    // count those of the first.
    a.state.Layers[0].CurrentEvents.clear();
    b.state.Layers[0].CurrentEvents.clear();
    Action("SendEventTo", {{"Target", c.target}});
    EXPECT_EQ(Update().Type, c.result);
    EXPECT_EQ(a.Events().size(), c.toA);
    EXPECT_EQ(b.Events().size(), c.toB);
  }
}

TEST_F(EventActions, OwnEventsCarryTheirPosition) {
  ActorDouble spot("Spot", {4, 0, 4});
  Action("SetOffSearch", {{"Position", Value(spot.object)}});
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  // Calling back() on an empty vector is undefined, so an empty list has to end the test here.
  ASSERT_FALSE(state_.Layers[0].CurrentEvents.empty());
  EXPECT_EQ(state_.Layers[0].CurrentEvents.back().Type, AIEvent::Search);
  // The position was given as an object, and the event carries that object's place as a vector.
  EXPECT_EQ(state_.Layers[0].CurrentEvents.back().Value0.Vector, Vector3(4, 0, 4));
  Action("GenerateEvent");
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_EQ(state_.Layers[0].CurrentEvents.back().Type, AIEvent::Investigate);
}

TEST_F(EventActions, SetOffsMadeForATriggerTakeItsValueKindsAndSendersTheirEvent) {
  // The order of these calls sets the payload slots: the first value types Value0, the second
  // Value1, and Value2 stays Unknown.
  brain_.GetTrigger(alarm_)->AddValue("Where", ValueType::Vector3);
  brain_.GetTrigger(alarm_)->AddValue("Who", ValueType::Object);
  for (const char* cls : {"SetOff", "SetOffFor", "SetOffInArea"}) {
    const std::shared_ptr<BaseAction> a = actions::MakeSetOff(cls, brain_, alarm_);
    ASSERT_NE(a, nullptr) << cls;
    EXPECT_EQ(a->GetTrigger(brain_), brain_.GetTrigger(alarm_)) << cls;
    const auto payload = [&](const char* field) { return FieldAddress<Value>(*a, *a->Class()->FindField(field))->Type; };
    EXPECT_EQ(payload("Value0"), ValueType::Vector3) << cls;
    EXPECT_EQ(payload("Value1"), ValueType::Object) << cls;
    EXPECT_EQ(payload("Value2"), ValueType::Unknown) << cls;  // beyond the trigger's values
  }
  // Each maker returns null for a class outside its own family: Log is no set-off, and SetOff
  // sends no chosen event. Callers have to check for that.
  EXPECT_EQ(actions::MakeSetOff("Log", brain_, alarm_), nullptr);
  for (const char* cls : {"GenerateEvent", "SendEventTo", "SendEventInArea"}) {
    const std::shared_ptr<BaseAction> a = actions::MakeEventSender(cls, AIEvent::GetHit);
    ASSERT_NE(a, nullptr) << cls;
    EXPECT_EQ(a->GetEvent(brain_), AIEvent::GetHit) << cls;
  }
  EXPECT_EQ(actions::MakeEventSender("SetOff", AIEvent::GetHit), nullptr);
}

class TargetActions : public VocabTest {};

TEST_F(TargetActions, SetMoveAndDropTheTargetAndThePerceptionLimits) {
  ActorDouble enemy("Enemy", {5, 0, 0}, 2);
  // The position differs from the enemy's real place at x = 5 on purpose: the state keeps the
  // given position apart from the target object, and SetTargetPosition later moves it without
  // changing the target.
  Action("SetTargetAt", {{"Object", Value(enemy.object)}, {"Position", Value(Vector3(6, 0, 0))}});
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_EQ(state_.Target.get(), enemy.object);
  EXPECT_EQ(state_.TargetPosition, Vector3(6, 0, 0));
  Action("SetTargetPosition", {{"Position", Value(Vector3(1, 0, 1))}});
  Update();
  EXPECT_EQ(state_.TargetPosition, Vector3(1, 0, 1));
  EXPECT_EQ(state_.Target.get(), enemy.object);
  Action("SpreadTargetToFriends");
  EXPECT_EQ(Update().Type, AIResultType::Failure);  // nobody to tell
  Action("UnsetTarget");
  Update();
  EXPECT_EQ(state_.Target.get(), nullptr);
  Action("SpreadTargetToFriends");
  EXPECT_EQ(Update().Type, AIResultType::Failure);  // no target
  Action("SetFieldOfView", {{"Value", Value(45.0f)}});
  Update();
  EXPECT_EQ(state_.FieldOfView, 45.0f);
  // Left without a Value, the action applies the catalogue default of 90.
  Action("SetViewDistance");
  Update();
  EXPECT_EQ(state_.ViewDistance, 90.0f);
}

}  // namespace
}  // namespace redoubt::ai
