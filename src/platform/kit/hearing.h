#pragma once
// The kit's hearing component: how well a character hears the alerts broadcast near it.

#include "platform/kit/alerts.h"

namespace redoubt::kit {

class CharacterHearing : public Component {
 public:
  /// Share of an alert's range within which this character hears it, >= 0 (1: the full range).
  float Factor = 1.0f;

  /// Called by `Alerts::Broadcast` for an alert within Factor x range of the character: raises
  /// `Heard` and, for a hostile alert, sends "OnAlerted" to the object. Ignored while disabled.
  void Hear(const GeneratedAlert& alert);
  /// Whether an alert at `distance` metres is within this hearing's reach.
  bool CanHear(const GeneratedAlert& alert, float distance) const;

  Event<const GeneratedAlert&> Heard;

  void OnEnable() override;
  void OnDisable() override;
  /// Alerts heard since the component was created.
  int HeardCount() const { return heard_; }

 private:
  int heard_ = 0;
};

}  // namespace redoubt::kit
