// Authors the behaviour graphs of the soldiers' two other roles with the graph's editing
// operations, and writes them in the stored form:
//
//   build/default/tools/brains/author_roles content/brains
//
// writes content/brains/sniper.json and content/brains/rusher.json; run it after changing a graph
// below, and commit the files it writes. Both share the soldier's situations (Idle: the patrol or a
// guard's turn; Hunt: a grenade at a target hiding behind a cover, then a search from where he was
// last seen; Alarm: a search from a noise or a hit; either search 20 s at most) and differ in how
// they engage:
// - The sniper keeps its distance: it takes the nearest cover against its target that is at least
//   12 m from him, fires one aimed burst from there, reloads and relocates (leaves the cover, moves
//   a few metres aside keeping the target in sight, and takes the cover nearest to where it came
//   out). Without a cover that far from the target (or one it cannot get into) it keeps 14 to 30 m
//   from him a moment, fires from there and relocates the same way; a target lost from sight close
//   to it makes it keep its distance too.
// - The rusher closes in: it breaks to a side of its target, then sprints at him and stays 3.5 to
//   6 m from him, in front of his cover, firing short bursts; a target within reach (1.8 m) gets
//   the weapon's melee part (for a second at most).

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
constexpr int kWalk = 0, kRun = 1, kSprint = 2;
// Longest search, seconds.
constexpr float kSearchSeconds = 20;

/// The situations both roles share; `engage` is filled by the role.
struct Situations {
  std::int32_t idle, engage, hunt, alarm;
};

Situations Shared(GraphAuthor& g, const char* layerName, float walkDistance) {
  Brain& b = g.brain;
  b.CoverInvestigationTimer = 4;
  b.UncoveredInvestigationTimer = 1.5f;
  b.CommunicationDistance = 25;
  g.layer = b.AddLayer(layerName);
  Situations s{g.Super(0, "Idle", {0, 0}), g.Super(0, "Engage", {300, 0}), g.Super(0, "Hunt", {600, 0}),
               g.Super(0, "Alarm", {300, 300})};
  g.Start(0, s.idle);

  const std::int32_t patrol = g.Action(s.idle, "FollowWaypoints", {}, {0, 0});
  const std::int32_t guard = g.Action(s.idle, "Turn", {}, {0, 150});
  g.Start(s.idle, patrol);
  g.OnFailure(patrol, guard);

  const std::int32_t search = g.Action(s.hunt, "Search",
                                       {{"InitialPosition", Builtin(BuiltinValue::TargetPosition)},
                                        {"WalkDistance", Value(walkDistance)}},
                                       {0, 0});
  // One who hides behind a cover gets a grenade first, then the search.
  const std::int32_t grenade =
      g.Action(s.hunt, "ThrowGrenade", {{"Target", Builtin(BuiltinValue::TargetPosition)}}, {0, -150});
  const std::int32_t hidden =
      g.Expression(s.hunt, "AnyInvisibleCoverAt",
                   {{"Position", Builtin(BuiltinValue::TargetPosition)}, {"Radius", Value(2.0f)}}, {-200, -150});
  g.OnEntryCondition(s.hunt, "Behind cover", hidden, true, grenade);
  g.OnSuccess(grenade, search);
  g.Start(s.hunt, search);
  g.OnSuccess(search, ExitID);
  // A search has an end even in a level full of places to look: back to the patrol, in sight of the
  // enemy's side again.
  g.TimeOut(search, kSearchSeconds, ExitID);

  const std::int32_t alarmed = g.OnEvent(s.idle, "Alarm", AIEvent::Search, s.alarm);
  const std::int32_t alarmSearch = g.Action(
      s.alarm, "Search", {{"InitialPosition", g.Parameter(alarmed, 0)}, {"WalkDistance", Value(walkDistance)}},
      {0, 0});
  g.Start(s.alarm, alarmSearch);
  g.OnSuccess(alarmSearch, ExitID);
  g.TimeOut(alarmSearch, kSearchSeconds, ExitID);

  g.OnEvent(s.idle, "Enemy spotted", AIEvent::NewTarget, s.engage);
  g.OnEvent(s.idle, "Enemy seen again", AIEvent::TargetVisible, s.engage);
  g.OnEvent(s.idle, "Enemy lost", AIEvent::Investigate, s.hunt);
  g.OnEvent(s.engage, "Enemy lost", AIEvent::Investigate, s.hunt);
  g.OnEvent(s.engage, "Target gone", AIEvent::NoTarget, s.idle);
  g.OnFailure(s.engage, s.idle);
  for (std::int32_t searching : {s.hunt, s.alarm}) {
    g.OnEvent(searching, "Enemy spotted", AIEvent::NewTarget, s.engage);
    g.OnEvent(searching, "Enemy seen again", AIEvent::TargetVisible, s.engage);
    g.OnSuccess(searching, s.idle);
  }
  g.OnEvent(s.hunt, "Target gone", AIEvent::NoTarget, s.idle);
  return s;
}

/// "Arms": the gun drawn as soon as the character is alive.
void Arms(GraphAuthor& g) {
  g.layer = g.brain.AddLayer("Arms");
  g.Start(0, g.Action(0, "ArmAnyGun", {}, {0, 0}));
}

Brain Sniper() {
  GraphAuthor g("author_roles");
  g.brain.TargetTooCloseThreshold = 9;
  const Situations s = Shared(g, "Sniper", 6);
  const std::int32_t e = s.engage;

  const std::int32_t perch = g.Action(e, "FindCoverAgainst",
                                      {{"EnemyPosition", Builtin(BuiltinValue::TargetPosition)},
                                       {"MaxDistance", Value(25.0f)},
                                       {"MinEnemyDistance", Value(12.0f)},
                                       {"MaxEnemyDistance", Value(45.0f)},
                                       {"AvoidDistance", Value(4.0f)},
                                       {"TakenThreshold", Value(1.5f)}},
                                      {0, 0});
  const Value perchObject = g.Parameter(g.SuccessOf(perch), 0);
  const std::int32_t takePerch = g.Action(
      e, "TakeCover", {{"Cover", perchObject}, {"Speed", Speed(kRun)}, {"Facing", Builtin(BuiltinValue::Target)}},
      {0, 150});
  const std::int32_t arm = g.Action(e, "ArmAnyGun", {}, {0, 300});
  // One long, patient burst: the rifle steadied before, a single pull after.
  const std::int32_t shot = g.Action(e, "BurstFire",
                                     {{"Target", Builtin(BuiltinValue::AimTarget)},
                                      {"Count", Value(0.0f)},
                                      {"Wait", Value(1.2f)},
                                      {"Duration", Value(0.4f)}},
                                     {0, 450});
  const std::int32_t reload = g.Action(e, "Reload", {}, {200, 450});
  // Relocation: out of the cover, a few metres aside with the target kept in sight, and on to
  // the cover nearest to there.
  const std::int32_t leave = g.Action(e, "LeaveCover", {}, {400, 450});
  const std::int32_t aside = g.Action(e, "MoveToRandomAgainst",
                                      {{"SightGround", Builtin(BuiltinValue::TargetPosition)},
                                       {"MaintainSight", Value(true)},
                                       {"SightDistance", Value(45.0f)},
                                       {"MinDistance", Value(3.0f)},
                                       {"MaxDistance", Value(7.0f)},
                                       {"Speed", Speed(kRun)}},
                                      {400, 300});
  // No cover far enough from the target: it keeps between 14 and 30 m of him for a moment, then
  // fires from there.
  const std::int32_t keepAway = g.Action(e, "MaintainDistance",
                                         {{"Position", Builtin(BuiltinValue::TargetPosition)},
                                          {"MinDistance", Value(14.0f)},
                                          {"MaxDistance", Value(30.0f)},
                                          {"ChargeDistance", Value(100.0f)},
                                          {"AvoidSpeed", Speed(kRun)},
                                          {"FollowSpeed", Speed(kWalk)},
                                          {"ChargeSpeed", Speed(kRun)},
                                          {"Facing", Builtin(BuiltinValue::Target)}},
                                         {-200, 150});
  const std::int32_t openShot = g.Action(e, "BurstFire",
                                         {{"Target", Builtin(BuiltinValue::AimTarget)},
                                          {"Count", Value(0.0f)},
                                          {"Wait", Value(0.8f)},
                                          {"Duration", Value(0.4f)}},
                                         {-200, 300});
  g.Start(e, perch);
  g.OnSuccess(perch, takePerch);
  g.OnFailure(perch, keepAway);
  g.OnSuccess(takePerch, arm);
  g.OnFailure(takePerch, keepAway);
  // A cover it cannot reach (or one it stands beside without getting into) is given up.
  g.TimeOut(takePerch, 8, keepAway);
  g.OnSuccess(arm, shot);
  g.OnFailure(arm, FailID);
  g.OnSuccess(shot, reload);
  g.OnFailure(shot, reload);
  g.OnSuccess(reload, leave);
  g.OnFailure(reload, FailID);
  g.OnSuccess(leave, aside);
  g.OnSuccess(aside, perch);
  g.TimeOut(aside, 3, perch);
  // Fired from the open, it moves on as well: a sniper that stays where it fired from is found.
  g.OnSuccess(openShot, aside);
  g.OnFailure(openShot, FailID);
  g.TimeOut(keepAway, 2.5f, openShot);
  // An enemy out of sight but near where he was last seen: away from there first.
  for (std::int32_t node : {takePerch, shot, aside})
    g.OnEvent(node, "Unseen and close", AIEvent::TargetTooClose, keepAway);
  Arms(g);
  return std::move(g.brain);
}

Brain Rusher() {
  GraphAuthor g("author_roles");
  g.brain.TargetTooCloseThreshold = 3;
  const Situations s = Shared(g, "Rusher", 10);
  const std::int32_t e = s.engage;

  const std::int32_t arm = g.Action(e, "ArmAnyGun", {}, {0, 0});
  // The flank: a sprint to a side of the line to the target before going in.
  const std::int32_t flank = g.Action(e, "MoveToRandomAgainst",
                                      {{"SightGround", Builtin(BuiltinValue::TargetPosition)},
                                       {"MaintainSight", Value(false)},
                                       {"MinDistance", Value(4.0f)},
                                       {"MaxDistance", Value(8.0f)},
                                       {"Speed", Speed(kSprint)}},
                                      {0, 150});
  // In close: a sprint at the target that stops 3.5 to 6 m short of him, in front of his cover,
  // where he can answer it.
  const std::int32_t closeIn = g.Action(e, "MaintainDistance",
                                        {{"Position", Builtin(BuiltinValue::TargetPosition)},
                                         {"MinDistance", Value(3.5f)},
                                         {"MaxDistance", Value(6.0f)},
                                         {"ChargeDistance", Value(8.0f)},
                                         {"AvoidSpeed", Speed(kWalk)},
                                         {"FollowSpeed", Speed(kRun)},
                                         {"ChargeSpeed", Speed(kSprint)},
                                         {"Facing", Builtin(BuiltinValue::Target)}},
                                        {0, 300});
  const std::int32_t strike = g.Action(e, "Hit", {}, {0, 450});
  const std::int32_t closeFire = g.Action(e, "BurstFire",
                                          {{"Target", Builtin(BuiltinValue::AimTarget)},
                                           {"Count", Value(1.0f)},
                                           {"Wait", Value(0.1f)},
                                           {"Duration", Value(0.7f)}},
                                          {200, 450});
  const std::int32_t reload = g.Action(e, "Reload", {}, {400, 450});
  // Within reach (the target came to it): the rifle's butt.
  const std::int32_t withinReach =
      g.Expression(e, "IsWithinRange",
                   {{"Position", Builtin(BuiltinValue::TargetPosition)}, {"Min", Value(0.0f)}, {"Max", Value(1.8f)}},
                   {-200, 450});
  g.Start(e, arm);
  g.OnSuccess(arm, flank);
  g.OnFailure(arm, FailID);
  g.OnSuccess(flank, closeIn);
  g.TimeOut(flank, 2.5f, closeIn);
  g.TimeOut(closeIn, 2, closeFire);
  g.OnSuccess(closeFire, closeIn);
  g.OnFailure(closeFire, reload);
  g.OnSuccess(reload, closeIn);
  g.OnFailure(reload, FailID);
  for (std::int32_t node : {closeIn, closeFire}) g.OnCondition(node, "Within reach", withinReach, true, strike);
  g.OnFailure(strike, closeFire);
  g.TimeOut(strike, 1, closeIn);
  Arms(g);
  return std::move(g.brain);
}

}  // namespace
}  // namespace redoubt::ai

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: author_roles BRAINS_FOLDER\n");
    return 2;
  }
  const std::pair<const char*, redoubt::ai::Brain> brains[] = {{"sniper", redoubt::ai::Sniper()},
                                                               {"rusher", redoubt::ai::Rusher()}};
  for (const auto& [name, brain] : brains) {
    const std::string path = std::string(argv[1]) + "/" + name + ".json";
    std::ofstream out(path, std::ios::binary);
    out << redoubt::ai::Brains::Store(brain);
    if (!out) {
      std::fprintf(stderr, "author_roles: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
