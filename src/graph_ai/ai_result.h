#pragma once
// What an action's update answers, and the per-node scratch records the interpreter keeps for
// entered nodes. Actions and extensions keep every per-character datum here, never in themselves,
// so one behaviour object serves every character that runs the brain.

#include <cstdint>
#include <initializer_list>

#include "graph_ai/value.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace redoubt::kit {
class Cover;
}

namespace redoubt::ai {

enum class AIResultType : std::int32_t {
  Nothing = 0,
  Hold = 1,
  Success = 2,
  Failure = 3,
  TimeOut = 4,
  Finish = 5,
  Triggered = 6,
};

/// Member name ("Success").
const char* AIResultTypeName(AIResultType type);

/// The result of one action update: a small record (what the interpreter does next), returned by
/// value. Result parameters (up to `kMaxValues`, in the order the class declares them) do not
/// travel inside it: the factories that take values copy them into one shared store that the
/// interpreter reads right after the update, and the record points at it. So an update makes at
/// most one result with values, the one it returns.
struct AIResult {
  static constexpr int kMaxValues = 4;

  AIResultType Type = AIResultType::Nothing;
  float Time = 0;  ///< seconds to hold, for `Hold` and held successes
  bool CanHold = false;
  std::uint8_t ValueCount = 0;  ///< 0: no values
  const Value* Values = nullptr;

  AIResult() = default;
  explicit AIResult(AIResultType type) : Type(type) {}
  AIResult(AIResultType type, float time) : Type(type), Time(time), CanHold(true) {}
  AIResult(AIResultType type, std::initializer_list<Value> values) : Type(type) { SetValues(values); }
  AIResult(AIResultType type, std::initializer_list<Value> values, float /*time*/) : Type(type), CanHold(true) {
    SetValues(values);
  }

  static AIResult Success() { return AIResult(AIResultType::Success); }
  static AIResult Success(std::initializer_list<Value> values) { return {AIResultType::Success, values}; }
  static AIResult Failure() { return AIResult(AIResultType::Failure); }
  static AIResult Failure(std::initializer_list<Value> values) { return {AIResultType::Failure, values}; }
  static AIResult Finish() { return AIResult(AIResultType::Finish); }
  static AIResult Finish(std::initializer_list<Value> values) { return {AIResultType::Finish, values}; }
  static AIResult SuccessOrHold(std::initializer_list<Value> values = {}) {
    return {AIResultType::Success, values, 0.0f};
  }
  static AIResult FailureOrHold(std::initializer_list<Value> values = {}) {
    return {AIResultType::Failure, values, 0.0f};
  }
  static AIResult Hold(float time) { return {AIResultType::Hold, time}; }

  /// Result value i (a zero value past the count).
  const Value& ValueAt(int i) const;
  /// Copies up to `kMaxValues` values into the shared store; the rest are dropped.
  void SetValues(std::initializer_list<Value> values);
};

/// Scratch record of one entered action node, passed by reference to its action; all zero on entry.
struct ActionState {
  Vector3 Position;
  float Angle = 0, Covered = 0, Time = 0;
  std::int32_t Index = 0, Count = 0, Count2 = 0;
  bool HasStarted = false, IsRunning = false, IsSearching = false, IsThrowing = false, IsInvalid = false,
       IsWaiting = false;
  Vector3 ApproachPosition;
  Ref<kit::Cover> ApproachCover;
  Ref<Component> SearchState;  ///< the character's search component
  Ref<Component> Waypoints;    ///< the character's waypoint list
};

/// Scratch record of one begun extension.
struct ExtensionState {
  float Time = 0;
  std::int32_t Count = 0;
};

/// What the interpreter keeps for an entered action node.
struct NodeState {
  float Duration = 0;  ///< seconds since entered
  bool IsHolding = false;
  float Hold = 0;  ///< seconds left to hold
  bool HasFinished = false;
  ActionState Values;
};

}  // namespace redoubt::ai
