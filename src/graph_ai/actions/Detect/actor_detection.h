#pragma once
// What DetectActors and DetectSingleActor share: their parameters and the actors they see.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/geometry.h"

namespace redoubt::ai::actions {

class ActorDetection : public BaseAction {
 public:
  Value Team = Value::Enum(ValueType::Team, static_cast<int>(kit::ActorTeam::All));
  Value IsAlerted{false};
  Value IncludeDead{false};
  Value ObstacleIgnoreDistance{1.0f};

 protected:
  /// The actors of `Team` (relative to the character) the character sees: within its view distance
  /// for the zones it stands in (looking harder when `IsAlerted`), within the field of view, their
  /// tops not hidden by more than `ObstacleIgnoreDistance`; the character itself left out.
  std::span<const FoundItem> seen(State& state);
};

/// Registers the shared parameters of a detection class.
template <class T>
NodeClassBuilder<T>& DetectionFields(NodeClassBuilder<T>& builder) {
  return builder.Field("Team", &T::Team, Kind(ValueType::Team))
      .Field("IsAlerted", &T::IsAlerted, Kind(ValueType::Boolean))
      .Field("IncludeDead", &T::IncludeDead, Kind(ValueType::Boolean))
      .Field("ObstacleIgnoreDistance", &T::ObstacleIgnoreDistance, Kind(ValueType::Float));
}

}  // namespace redoubt::ai::actions
