// Events reaching an interpreter and the reactions built into it, and the target bookkeeping.

#include <algorithm>

#include "graph_ai/state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/alerts.h"

namespace redoubt::ai {

namespace {
// A null object reads as the default vector instead of failing, so a caller that must tell "no
// object" from a real place tests the pointer itself.
Vector3 PositionOf(GameObject* o) { return o ? o->transform()->position() : Vector3{}; }

// Friends told about a target may tell their own friends in turn, within the same call; a ring of
// characters that keep disagreeing must not recurse without end.
constexpr int kMaxSpreadDepth = 8;
// Shared by all characters, because one telling runs through several of them.
// SpreadTargetToFriends raises it around its loop and must lower it again on the way out. Tellings
// nested at depths 0 to 7 go ahead; the ninth finds 8 here and returns false.
int spreadDepth = 0;

// Compares by object identity, so an object whose event is held back repeatedly still has one
// entry and deathCheck tests it once per pass.
void AddOnce(std::vector<Ref<GameObject>>& list, GameObject* o) {
  if (std::none_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r.get() == o; }))
    list.emplace_back(o);
}
}  // namespace

// This and the overloads below only pack their arguments into an EventDesc; the work is in
// Feed(const EventDesc&). Values not passed stay as EventDesc initialises them. isHeard matters
// only for Dead, Resurrected and Spawned.
void State::Feed(AIEvent type, bool isHeard) {
  EventDesc d;
  d.Type = type;
  Feed(d, isHeard);
}
void State::Feed(AIEvent type, const Value& value0, bool isHeard) {
  EventDesc d;
  d.Type = type;
  d.Value0 = value0;
  Feed(d, isHeard);
}
void State::Feed(AIEvent type, const Value& value0, const Value& value1, bool isHeard) {
  EventDesc d;
  d.Type = type;
  d.Value0 = value0;
  d.Value1 = value1;
  Feed(d, isHeard);
}
void State::Feed(AIEvent type, const Value& value0, const Value& value1, const Value& value2, bool isHeard) {
  EventDesc d;
  d.Type = type;
  d.Value0 = value0;
  d.Value1 = value1;
  d.Value2 = value2;
  Feed(d, isHeard);
}
void State::Feed(AIEvent type, const Value& value0, const Value& value1, const Value& value2, const Value& value3,
                 bool isHeard) {
  EventDesc d;
  d.Type = type;
  d.Value0 = value0;
  d.Value1 = value1;
  d.Value2 = value2;
  d.Value3 = value3;
  Feed(d, isHeard);
}

// Entry point for every event: it may hold the event back, then queues it in the layers, then lets
// react() answer. react() often calls Feed again before this call returns, so one event can leave
// several in the layers, for example Dead followed by TargetDead and NoTarget.
void State::Feed(const EventDesc& desc, bool isHeard) {
  if (!_brain) return;
  if (desc.Type == AIEvent::Dead || desc.Type == AIEvent::Resurrected || desc.Type == AIEvent::Spawned) {
    GameObject* object = desc.Value0.GetObject();
    if (!object) return;
    const bool spawn = desc.Type == AIEvent::Spawned;
    const bool onlyVisible = desc.Type == AIEvent::Dead          ? _brain->OnlyVisibleDeath
                             : desc.Type == AIEvent::Resurrected ? _brain->OnlyVisibleResurrection
                                                                 : _brain->OnlyVisibleSpawn;
    // Deaths and resurrections share one list because deathCheck decides which of the two to
    // report from the object's state when it is finally seen. Spawns need a list of their own.
    auto& list = spawn ? _spawnCheck : _deathCheck;
    // An event held back here reaches neither the layers nor react(); the object waits in its list
    // for deathCheck. A heard event skips the sight test.
    if (onlyVisible && !isHeard && !isVisible(object, desc.Type == AIEvent::Dead ? 1.25f : 1.0f)) {
      AddOnce(list, object);
      return;
    }
    // An event that gets through settles the matter, so the pending entry goes. Otherwise a death
    // first missed and then heard of would be reported again once the body came into view.
    std::erase(list, Ref<GameObject>(object));
  }
  for (int i = static_cast<int>(Layers.size()) - 1; i >= 0; --i) {
    LayerState& layer = Layers[i];
    layer.Add(desc);
    // A character that stands still while dead keeps what it is told for when it lives again, but
    // a body that lies in a fight for minutes would gather every shot it hears: only the latest
    // are kept.
    if (_isDead && _brain->StopOnDeath && layer.CurrentEvents.size() > kMaxEventsWhileDead)
      layer.CurrentEvents.erase(layer.CurrentEvents.begin());
  }
  // Runs after the layers have the event, so whatever the reactions feed is queued behind its
  // cause.
  react(desc);
}

// One alert can feed two events: a death goes in as Dead, marked heard so that it needs no line of
// sight, and the same alert then counts as an enemy sound if its actor is on another side.
void State::Feed(const kit::GeneratedAlert& alert) {
  if (alert.Type == kit::AlertType::Death && alert.Actor) {
    AIActor* a = AIActor::Of(alert.Actor);
    GameObject* object = a ? a->ActorGameObject() : alert.Actor->ActorObject();
    if (object) Feed(AIEvent::Dead, Value(object), true);
  }
  // react() relies on this layout for HearEnemySound: Value0 is the place of the sound and Value1
  // the object behind it.
  if (alert.Actor && _actor && alert.Actor->ActorSide() != _actor->ActorSide())
    Feed(AIEvent::HearEnemySound, Value(alert.Position), Value(alert.Object), true);
}

// Requires a brain, which Feed has checked. The blocks are separate tests run in order, not
// alternatives, and an earlier one can change Target through a nested Feed, so later blocks read
// the members afresh.
void State::react(const EventDesc& desc) {
  const Brain& b = *_brain;
  const AIEvent type = desc.Type;
  GameObject* self = Object();

  if (type == AIEvent::TargetVisible && b.UnsetDeadTargets)
    if (AIActor* ta = TargetActor(); ta && !ta->IsAlive()) UnsetTarget();
  // Lets a later enemy sound without a usable source feed Search again with the new place. Gaining
  // a target clears it.
  if (type == AIEvent::Search) WasSearchTriggered = true;
  // Stops updateTarget from feeding Investigate again on each update while the target stays out of
  // sight.
  if (type == AIEvent::Investigate) WasInvestigationTriggered = true;

  if (type == AIEvent::GetHit && b.HandleReceivedHits) {
    // For GetHit, Value2 carries the attacker, and Value0 is handed on unchanged as the argument
    // of Search.
    GameObject* attacker = desc.Value2.GetObject();
    AIActor* a = AIActor::Of(attacker);
    if (!a) {
      if (b.SearchIfUnknownEnemies && !Target) Feed(AIEvent::Search, desc.Value0, false);
    } else if ((!_actor || a->ActorSide() != _actor->ActorSide()) && b.SetAttackerAsTarget) {
      SetTarget(attacker);
    }
  }

  if (type == AIEvent::HearEnemySound && b.ReactToEnemySounds) {
    GameObject* source = desc.Value1.GetObject();
    // With no target in sight, a sound made by an AIActor names a new target at once. Any other
    // sound only redirects a search already under way.
    if (!IsTargetVisible) {
      if (source && AIActor::Of(source))
        SetTarget(source);
      else if (WasSearchTriggered)
        Feed(AIEvent::Search, desc.Value0, false);
    } else if (b.SetVeryCloseTargets && _actor && source) {
      const Vector3 own = _actor->Position();
      const float threshold = b.SetCloseTargetThreshold;
      // Switches only from a far target to a near source. With a threshold of 5, a target at 8 and
      // a source at 3 switch; a target at 4 is kept, and so is any target when the source is at
      // exactly 5.
      if ((!Target || Vector3::Distance(PositionOf(Target.get()), own) > threshold) &&
          Vector3::Distance(PositionOf(source), own) < threshold)
        SetTarget(source);
    }
  }

  // Reads the message SpreadTargetToFriends composes: the target, where the friend believes it to
  // be, and whether the friend sees it. A character that sees its own target ignores the message.
  if (type == AIEvent::HearFriendTarget && b.ReactToFriendTargets) {
    GameObject* friendTarget = desc.Value0.GetObject();
    const Vector3 position = desc.Value1.Vector;
    const bool friendSees = desc.Value2.Bool();
    if (!Target) {
      if (b.SetFriendTargetIfNone) SetTargetAt(friendTarget, position);
    } else if (!IsTargetVisible) {
      if (friendTarget == Target.get()) {
        // A friend who does not see the shared target offers only a remembered place, which is no
        // better than this character's own, so it is not taken over.
        if (friendSees && b.UpdateFriendTargetIfSameAndVisible) SetTargetPosition(position);
      } else if (b.SetNewFriendTargetIfOwnInvisible) {
        SetTargetAt(friendTarget, position);
      }
    }
  }

  if (type == AIEvent::Dead) {
    GameObject* dead = desc.Value0.GetObject();
    if (!Target && b.SearchIfFindDeathWithNoTarget && dead) Feed(AIEvent::Search, Value(PositionOf(dead)), false);
    // The nested TargetDead may unset the target before this call continues, so code below must
    // not count on Target still being the dead object.
    if (dead && dead == Target.get()) Feed(AIEvent::TargetDead, false);
  }
  if (type == AIEvent::TargetDead && b.UnsetDeadTargets) UnsetTarget();

  const bool death = type == AIEvent::Dead && b.GenerateSpecificDeathEvents;
  const bool resurrection = type == AIEvent::Resurrected && b.GenerateSpecificResurrectionEvents;
  const bool spawn = type == AIEvent::Spawned && b.GenerateSpecificSpawnEvents;
  // Only one of the three flags can be true, since they test the same type. The general event has
  // already been queued; this adds a second one that says whose it was.
  if (death || resurrection || spawn) {
    GameObject* object = desc.Value0.GetObject();
    if (object && self && _actor) {
      const AIEvent selfEvent = death          ? AIEvent::SelfDead
                                : resurrection ? AIEvent::SelfResurrected
                                               : AIEvent::SelfSpawned;
      const AIEvent friendEvent = death          ? AIEvent::FriendDead
                                  : resurrection ? AIEvent::FriendResurrected
                                                 : AIEvent::FriendSpawned;
      const AIEvent enemyEvent = death          ? AIEvent::EnemyDead
                                 : resurrection ? AIEvent::EnemyResurrected
                                                : AIEvent::EnemySpawned;
      // The self events carry no value, while friend and enemy events carry the object. An object
      // without an AIActor has no side here and gets no specific event.
      if (object == self)
        Feed(selfEvent, false);
      else if (AIActor* a = AIActor::Of(object))
        Feed(a->ActorSide() == _actor->ActorSide() ? friendEvent : enemyEvent, Value(object), false);
    }
  }
}

// Target bookkeeping ------------------------------------------------------------------------------

void State::setTarget(GameObject* object, const Vector3* position, float threshold) {
  // A brain that drops dead targets never takes one up: the death alert a dying enemy raises also
  // reaches its hearers as his sound, and friends may still pass on the target they had.
  if (object && object != Target.get() && _brain && _brain->UnsetDeadTargets)
    if (AIActor* a = AIActor::Of(object); a && !a->IsAlive()) return;
  // Handed to UpdateTargetVisibility as the sight state to compare with, since IsTargetVisible
  // itself may be cleared before that call.
  bool previous;
  if (object && object != Target.get()) {
    Target = object;
    // No frame has this number, so TargetActor looks the actor up again instead of returning the
    // one cached for the old target.
    _targetActorFrame = -1;
    WasTargetTooClose = false;
    IsTargetVisible = false;
    Feed(AIEvent::NewTarget, false);
    // A new target counts as seen before. If it is in sight no TargetVisible follows; if it is
    // not, the change from true to false feeds TargetInvisible and records whether cover was near.
    previous = true;
  } else {
    previous = IsTargetVisible;
    if (!object && Target) {
      WasTargetTooClose = false;
      IsTargetVisible = false;
      Target.reset();
      Feed(AIEvent::NoTarget, false);
    }
  }
  WasInvestigationTriggered = false;
  if (object) WasSearchTriggered = false;
  if (object || position) {
    // A position passed in wins over the object's real one, so a target learnt from a friend is
    // placed where the friend said.
    const Vector3 p = position ? *position : PositionOf(object);
    // Measured from the stored position, so small moves add up: with a threshold of 0.1, two steps
    // of 0.06 in one direction are ignored once and then taken.
    if (Vector3::Distance(p, TargetPosition) > threshold) {
      Feed(AIEvent::NewTargetPosition, false);
      TargetPosition = p;
    }
  }
  // Comes after the position is stored, because the cover check made on losing sight searches
  // around TargetPosition. It also comes before friends are told, so that they hear the fresh
  // visibility.
  UpdateTargetVisibility(previous);
  if (_brain && _brain->TellFriendsAboutTarget) SpreadTargetToFriends();
}

void State::SetTarget(GameObject* object) { setTarget(object, nullptr, 0.1f); }
void State::SetTargetAt(GameObject* object, Vector3 position) { setTarget(object, &position, 0.01f); }

// Moves the known place without changing the target and, unlike setTarget, does not tell friends.
void State::SetTargetPosition(Vector3 position) {
  WasInvestigationTriggered = false;
  if (Target) WasSearchTriggered = false;
  if (Vector3::Distance(position, TargetPosition) > 0.01f) {
    const bool previous = IsTargetVisible;
    Feed(AIEvent::NewTargetPosition, false);
    TargetPosition = position;
    UpdateTargetVisibility(previous);
  }
}

// Clears the state before feeding NoTarget, so reactions find no target, and feeds it only if
// there was one. TargetPosition is left alone and keeps the last known place.
void State::UnsetTarget() {
  const bool had = Target.get() != nullptr;
  IsTargetVisible = false;
  WasTargetLastSeenNearCover = false;
  WasTargetTooClose = false;
  Target.reset();
  TargetVisibleTime = TargetInvisibleTime = 0;
  WasInvestigationTriggered = false;
  if (had) Feed(AIEvent::NoTarget, false);
}

// Returns true if at least one friend could be reached, even when that friend already saw the
// target and was sent nothing. The friends are those the last friendScan found.
bool State::SpreadTargetToFriends(float /*distance*/) {
  GameObject* target = Target.get();
  if (!target || spreadDepth >= kMaxSpreadDepth) return false;
  ++spreadDepth;
  bool reachable = false;
  // One message for the friends told: the target as the telling began, where this character
  // knows it to be and whether it sees it.
  EventDesc message;
  message.Type = AIEvent::HearFriendTarget;
  bool composed = false;
  for (int i = 0; i < _friendCount; ++i) {
    GameObject* f = _friends[i].get();
    // Friends recorded as the target's sender in this frame or the last are passed over, and do
    // not count as reachable either.
    if (!f || f == TargetSenderLastFrame.get() || f == TargetSenderThisFrame.get()) continue;
    State* other = AIAgents::StateOf(f);
    if (!other || other == this) continue;
    reachable = true;
    if (other->Target.get() == target && other->IsTargetVisible) continue;
    // Composed at the first friend told and again after each, since a friend's reaction may tell
    // this character something back and change what it knows.
    if (!composed || message.Value1.Vector != TargetPosition || message.Value2.Bool() != IsTargetVisible) {
      message.Value0 = Value(target);
      message.Value1 = Value(TargetPosition);
      message.Value2 = Value(IsTargetVisible);
      message.Value3 = Value(Object());
      composed = true;
    }
    // The friend may take the target up here and tell its own friends before this returns; that is
    // the recursion spreadDepth limits.
    other->Feed(message, false);
  }
  --spreadDepth;
  if (!reachable) return false;
  if (GameObject* self = Object()) TargetSenderThisFrame = self;
  // Restarted only when someone was reachable. Otherwise the timer runs on and updateTarget tries
  // again at its next update while the target is in sight.
  TargetSendTimer = 0;
  return true;
}

}  // namespace redoubt::ai
