// Authors content/brains/soldier.json, the behaviour graph of the game's AI soldier, with the
// graph's editing operations (there is no graph editor in this project): run it after changing the
// graph below, and commit the file it writes.
//
//   build/default/tools/brains/author_soldier content/brains/soldier.json
//
// Two layers. "Arms" draws the gun as soon as the soldier is alive. "Soldier" holds four
// situations, each a super action:
// - Idle: walk the patrol, or stand guard without one.
// - Engage (a target is seen): find the nearest cover against it and sprint there, then fire in
//   bursts with reloads (the gun drawn first, at once when it is); when the cover no longer protects against the target
//   (he flanked it, or somebody took the spot) find another; in the open (no cover found) fire a short burst and look
//   again. A friend's death while engaged makes the soldier look for his cover again; an enemy
//   who comes too close is backed away from first.
// - Hunt (the target has been out of sight for a while): when he hides behind a cover, throw a
//   grenade at him first; then search from where he was last seen, for 20 s at most.
// - Alarm (a noise, a hit from nowhere, a friend found dead): search from there, for 20 s at most.
// A target seen (again) leads to Engage from anywhere but Engage itself; the end of a search, or
// the target's death, back to Idle. A friend's alert (he tells of his target) makes the target the
// soldier's own, which is a new target.

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "graph_ai/brain.h"
#include "graph_ai/brain_asset.h"
#include "graph_ai/node_class.h"
#include "graph_author.h"

namespace redoubt::ai {
namespace {

Value Builtin(BuiltinValue b) { return Value::Builtin(b); }
Value Speed(int s) { return Value::Enum(ValueType::Speed, s); }

Brain Soldier() {
  GraphAuthor a("author_soldier");
  Brain& b = a.brain;
  // Perception: a soldier who loses sight of an enemy hiding behind a cover waits 4 s before he
  // acts on it (a grenade, then a search); one who vanished in the open is hunted after 1.5 s.
  b.CoverInvestigationTimer = 4;
  b.UncoveredInvestigationTimer = 1.5f;
  b.CommunicationDistance = 25;
  const int soldier = b.AddLayer("Soldier");
  a.layer = soldier;

  const std::int32_t idle = a.Super(0, "Idle", {0, 0});
  const std::int32_t engage = a.Super(0, "Engage", {300, 0});
  const std::int32_t hunt = a.Super(0, "Hunt", {600, 0});
  const std::int32_t alarm = a.Super(0, "Alarm", {300, 300});
  a.Start(0, idle);

  // Idle ---------------------------------------------------------------------------------------
  const std::int32_t patrol = a.Action(idle, "FollowWaypoints", {}, {0, 0});
  const std::int32_t guard = a.Action(idle, "Turn", {}, {0, 150});
  a.Start(idle, patrol);
  a.OnFailure(patrol, guard);

  // Engage -------------------------------------------------------------------------------------
  const std::int32_t findCover = a.Action(engage, "FindCoverAgainst",
                                          {{"EnemyPosition", Builtin(BuiltinValue::TargetPosition)},
                                           {"MaxDistance", Value(20.0f)},
                                           {"MinEnemyDistance", Value(4.0f)},
                                           {"MaxEnemyDistance", Value(35.0f)},
                                           {"AvoidDistance", Value(3.0f)},
                                           {"TakenThreshold", Value(1.5f)}},
                                          {0, 0});
  const std::int32_t found = a.SuccessOf(findCover);
  const Value coverObject = a.Parameter(found, 0);
  const Value coverSpot = a.Parameter(found, 1);
  const std::int32_t takeCover =
      a.Action(engage, "TakeCover",
               {{"Cover", coverObject}, {"Speed", Speed(2)}, {"Facing", Builtin(BuiltinValue::Target)}}, {0, 150});
  const std::int32_t coverFire = a.Action(engage, "BurstFire",
                                          {{"Target", Builtin(BuiltinValue::AimTarget)},
                                           {"Count", Value(2.0f)},
                                           {"Wait", Value(0.2f)},
                                           {"Duration", Value(0.8f)}},
                                          {0, 300});
  const std::int32_t reload = a.Action(engage, "Reload", {}, {200, 300});
  const std::int32_t openFire = a.Action(engage, "BurstFire",
                                         {{"Target", Builtin(BuiltinValue::AimTarget)},
                                          {"Count", Value(0.0f)},
                                          {"Wait", Value(0.2f)},
                                          {"Duration", Value(0.6f)}},
                                         {200, 0});
  const std::int32_t coverHolds = a.Expression(engage, "IsCoverValidAgainst",
                                               {{"Cover", coverObject},
                                                {"PositionInCover", coverSpot},
                                                {"Enemy", Builtin(BuiltinValue::TargetPosition)},
                                                {"MinDistance", Value(2.0f)},
                                                {"MaxDistance", Value(35.0f)}},
                                               {-200, 300});
  a.Start(engage, findCover);
  const std::int32_t armInCover = a.Action(engage, "ArmAnyGun", {}, {-200, 150});
  const std::int32_t armInTheOpen = a.Action(engage, "ArmAnyGun", {}, {200, -150});
  a.OnSuccess(findCover, takeCover);
  a.OnFailure(findCover, armInTheOpen);
  a.OnSuccess(takeCover, armInCover);
  a.OnFailure(takeCover, armInTheOpen);
  a.OnSuccess(armInCover, coverFire);
  a.OnFailure(armInCover, FailID);
  a.OnSuccess(armInTheOpen, openFire);
  a.OnFailure(armInTheOpen, FailID);
  a.OnSuccess(coverFire, reload);
  a.OnFailure(coverFire, reload);
  a.OnCondition(coverFire, "Cover lost", coverHolds, false, findCover);
  a.OnSuccess(reload, coverFire);
  a.OnFailure(reload, FailID);
  a.OnSuccess(openFire, findCover);
  a.OnFailure(openFire, FailID);

  // Hunt ---------------------------------------------------------------------------------------
  const std::int32_t grenade =
      a.Action(hunt, "ThrowGrenade", {{"Target", Builtin(BuiltinValue::TargetPosition)}}, {0, 0});
  const std::int32_t search =
      a.Action(hunt, "Search",
               {{"InitialPosition", Builtin(BuiltinValue::TargetPosition)}, {"WalkDistance", Value(8.0f)}}, {0, 150});
  const std::int32_t hidden =
      a.Expression(hunt, "AnyInvisibleCoverAt",
                   {{"Position", Builtin(BuiltinValue::TargetPosition)}, {"Radius", Value(2.0f)}}, {-200, 0});
  a.OnEntryCondition(hunt, "Behind cover", hidden, true, grenade);
  a.Start(hunt, search);
  a.OnSuccess(grenade, search);
  a.OnSuccess(search, ExitID);

  // Alarm ----------------------------------------------------------------------------------------
  const std::int32_t alarmed = a.OnEvent(idle, "Alarm", AIEvent::Search, alarm);
  const std::int32_t alarmSearch =
      a.Action(alarm, "Search", {{"InitialPosition", a.Parameter(alarmed, 0)}, {"WalkDistance", Value(6.0f)}}, {0, 0});
  a.Start(alarm, alarmSearch);
  a.OnSuccess(alarmSearch, ExitID);

  // Between the situations --------------------------------------------------------------------------
  a.OnEvent(idle, "Enemy spotted", AIEvent::NewTarget, engage);
  a.OnEvent(idle, "Enemy seen again", AIEvent::TargetVisible, engage);
  a.OnEvent(idle, "Enemy lost", AIEvent::Investigate, hunt);
  a.OnEvent(engage, "Enemy lost", AIEvent::Investigate, hunt);
  a.OnEvent(engage, "Friend down", AIEvent::FriendDead, engage);
  a.OnEvent(engage, "Target gone", AIEvent::NoTarget, idle);
  a.OnFailure(engage, idle);
  for (std::int32_t searching : {hunt, alarm}) {
    a.OnEvent(searching, "Enemy spotted", AIEvent::NewTarget, engage);
    a.OnEvent(searching, "Enemy seen again", AIEvent::TargetVisible, engage);
    a.OnSuccess(searching, idle);
  }
  a.OnEvent(hunt, "Target gone", AIEvent::NoTarget, idle);

  // Arms ----------------------------------------------------------------------------------------
  a.layer = b.AddLayer("Arms");
  a.Start(0, a.Action(0, "ArmAnyGun", {}, {0, 0}));

  // Engage, later additions (kept last so that the ids above stay as traces know them) -----------
  // An enemy who comes within 4 m is backed away from, out of his reach, then cover is found again.
  a.layer = soldier;
  const std::int32_t backOff = a.Action(engage, "MoveToRandomFrom",
                                        {{"Target", Builtin(BuiltinValue::TargetPosition)},
                                         {"MinDistance", Value(4.0f)},
                                         {"MaxDistance", Value(8.0f)},
                                         {"Speed", Speed(1)},
                                         {"Facing", Builtin(BuiltinValue::Target)}},
                                        {-200, -150});
  a.OnEvent(engage, "Too close", AIEvent::TargetTooClose, backOff);
  a.OnSuccess(backOff, findCover);
  a.OnFailure(backOff, findCover);

  // Hunt and Alarm, later additions: a search lasts 20 s at most, then the soldier goes back to
  // Idle (a level whose search zones are wide would keep him searching for ever).
  a.TimeOut(search, 20, ExitID);
  a.TimeOut(alarmSearch, 20, ExitID);
  return std::move(a.brain);
}

}  // namespace
}  // namespace redoubt::ai

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: author_soldier OUTPUT.json\n");
    return 2;
  }
  const redoubt::ai::Brain brain = redoubt::ai::Soldier();
  std::ofstream out(argv[1], std::ios::binary);
  out << redoubt::ai::Brains::Store(brain);
  if (!out) {
    std::fprintf(stderr, "author_soldier: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
