// The event table: names and declared payloads.

#include "graph_ai/ai_event.h"

namespace redoubt::ai {

namespace {
// A null name marks an unused slot; the type then means nothing.
struct PayloadInfo {
  const char* name;
  ValueType type;
};
// Slots a row leaves out are zero-initialised, so their names are null. Used slots must come
// first, without gaps, for PayloadCount to see them.
struct EventInfo {
  const char* name;
  PayloadInfo payload[4];
};
constexpr PayloadInfo kPosition{"Position", ValueType::Vector3};
constexpr PayloadInfo kObject{"Object", ValueType::Object};

// Indexed by the numeric value of AIEvent, so the rows must keep the enum's order. A row inserted
// in the middle shifts the name and payload of each event after it.
constexpr EventInfo kEvents[kAIEventCount] = {
    {"Trigger", {}},
    {"GetHit", {kPosition, {"Normal", ValueType::Vector3}, {"Attacker", ValueType::Object}}},
    {"HearEnemySound", {kPosition, kObject}},
    {"NewTarget", {}},
    {"NoTarget", {}},
    {"NewTargetPosition", {}},
    {"Investigate", {kPosition}},
    {"Search", {kPosition}},
    {"TargetVisible", {}},
    {"TargetInvisible", {}},
    {"TargetTooClose", {}},
    {"HearFriendTarget",
     {{"Target", ValueType::Object}, kPosition, {"Is Visible", ValueType::Boolean}, {"Sender", ValueType::Object}}},
    {"Dead", {kObject}},
    {"SelfDead", {}},
    {"TargetDead", {}},
    {"FriendDead", {kObject}},
    {"EnemyDead", {kObject}},
    {"Resurrected", {kObject}},
    {"SelfResurrected", {}},
    {"FriendResurrected", {kObject}},
    {"EnemyResurrected", {kObject}},
    {"Spawned", {kObject}},
    {"SelfSpawned", {kObject}},
    {"FriendSpawned", {kObject}},
    {"EnemySpawned", {kObject}},
};
}  // namespace

bool IsValidAIEvent(std::int32_t number) { return number >= 0 && number < kAIEventCount; }

const char* AIEventName(AIEvent event) {
  const auto n = static_cast<std::int32_t>(event);
  return IsValidAIEvent(n) ? kEvents[n].name : nullptr;
}

// On false, `name` and `type` are left untouched. For GetHit, index 1 gives "Normal" and Vector3,
// while index 3 is in range but unnamed and fails.
bool GetInfo(AIEvent event, int index, std::string& name, ValueType& type) {
  const auto n = static_cast<std::int32_t>(event);
  if (!IsValidAIEvent(n) || index < 0 || index > 3 || !kEvents[n].payload[index].name) return false;
  name = kEvents[n].payload[index].name;
  type = kEvents[n].payload[index].type;
  return true;
}

// Counts up to the first unnamed slot: Trigger gives 0, GetHit 3. HearFriendTarget fills all 4,
// where the bound ends the loop.
int PayloadCount(AIEvent event) {
  const auto n = static_cast<std::int32_t>(event);
  if (!IsValidAIEvent(n)) return 0;
  int c = 0;
  while (c < 4 && kEvents[n].payload[c].name) ++c;
  return c;
}

}  // namespace redoubt::ai
