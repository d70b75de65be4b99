#pragma once
// Events delivered to an interpreter: their kinds, the record that carries them and the payload
// each kind declares (names and kinds of payload values 0 to 3). The numbers are stored in graph
// assets.

#include <cstdint>
#include <string>

#include "graph_ai/value.h"

namespace redoubt::ai {

enum class AIEvent : std::int32_t {
  Trigger = 0,  ///< a custom trigger of the brain
  GetHit = 1,
  HearEnemySound = 2,
  NewTarget = 3,
  NoTarget = 4,
  NewTargetPosition = 5,
  Investigate = 6,
  Search = 7,
  TargetVisible = 8,
  TargetInvisible = 9,
  TargetTooClose = 10,
  HearFriendTarget = 11,
  Dead = 12,
  SelfDead = 13,
  TargetDead = 14,
  FriendDead = 15,
  EnemyDead = 16,
  Resurrected = 17,
  SelfResurrected = 18,
  FriendResurrected = 19,
  EnemyResurrected = 20,
  Spawned = 21,
  SelfSpawned = 22,
  FriendSpawned = 23,
  EnemySpawned = 24,
};
inline constexpr int kAIEventCount = 25;

bool IsValidAIEvent(std::int32_t number);
/// Member name ("GetHit"), or nullptr outside the enumeration.
const char* AIEventName(AIEvent event);

/// Name and kind of payload value `index` (0 to 3) of `event`; false when the event declares no
/// such value (and for `Trigger`, whose payload is the custom trigger's).
bool GetInfo(AIEvent event, int index, std::string& name, ValueType& type);
/// Number of payload values `event` declares.
int PayloadCount(AIEvent event);

/// An event on its way to an interpreter.
struct EventDesc {
  AIEvent Type = AIEvent::Trigger;
  std::int32_t ID = 0;  ///< custom trigger id, for `Trigger` events
  std::string Name;     ///< custom trigger name, for `Trigger` events sent by name
  Value Value0, Value1, Value2, Value3;

  EventDesc() = default;
  /// Copies the name only when there is one (most events are not custom triggers sent by name).
  EventDesc(const EventDesc& other)
      : Type(other.Type), ID(other.ID), Value0(other.Value0), Value1(other.Value1), Value2(other.Value2),
        Value3(other.Value3) {
    if (!other.Name.empty()) Name = other.Name;
  }
  EventDesc(EventDesc&&) noexcept = default;
  EventDesc& operator=(const EventDesc&) = default;
  EventDesc& operator=(EventDesc&&) noexcept = default;

  const Value& Payload(int i) const { return i == 0 ? Value0 : i == 1 ? Value1 : i == 2 ? Value2 : Value3; }
};

}  // namespace redoubt::ai
