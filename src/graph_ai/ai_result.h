#pragma once
// What an action's update answers, and the per-node scratch records the interpreter keeps for
// entered nodes. Actions and extensions keep every per-character datum here, never in themselves,
// so one behaviour object serves every character that runs the brain.

#include <array>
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

/// The result of one action update. Up to `kMaxValues` result parameters travel with it, in the
/// order the class descriptor declares them.
struct AIResult {
  static constexpr int kMaxValues = 4;

  AIResultType Type = AIResultType::Nothing;
  float Time = 0;  ///< seconds to hold, for `Hold` and held successes
  std::array<Value, kMaxValues> Values{};
  int ValueCount = 0;  ///< 0: no values
  bool CanHold = false;

  AIResult() = default;
  explicit AIResult(AIResultType type) : Type(type) {}
  AIResult(AIResultType type, float time) : Type(type), Time(time), CanHold(true) {}
  AIResult(AIResultType type, std::initializer_list<Value> values) : Type(type) { SetValues(values); }
  AIResult(AIResultType type, std::initializer_list<Value> values, float /*time*/) : Type(type), CanHold(true) {
    SetValues(values);
  }

  static AIResult Success(std::initializer_list<Value> values = {}) { return {AIResultType::Success, values}; }
  static AIResult Failure(std::initializer_list<Value> values = {}) { return {AIResultType::Failure, values}; }
  static AIResult Finish(std::initializer_list<Value> values = {}) { return {AIResultType::Finish, values}; }
  static AIResult SuccessOrHold(std::initializer_list<Value> values = {}) {
    return {AIResultType::Success, values, 0.0f};
  }
  static AIResult FailureOrHold(std::initializer_list<Value> values = {}) {
    return {AIResultType::Failure, values, 0.0f};
  }
  static AIResult Hold(float time) { return {AIResultType::Hold, time}; }

  /// Copies up to `kMaxValues` values; the rest are dropped.
  void SetValues(std::initializer_list<Value> values) {
    ValueCount = 0;
    for (const Value& v : values)
      if (ValueCount < kMaxValues) Values[ValueCount++] = v;
  }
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
