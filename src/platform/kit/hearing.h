#pragma once
// The kit's hearing component: how well a character hears the alerts broadcast near it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kit/alerts.h"

namespace redoubt {
struct MethodInfo;
}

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
  void sendAlerted();

  int heard_ = 0;
  // A fighting character hears several alerts a frame: the receivers of "OnAlerted" are found once
  // for the object's components as they are, and again when they change.
  struct Receiver {
    std::size_t index;
    const MethodInfo* method;
  };
  std::vector<Receiver> alertedReceivers_;
  std::uint32_t receiversVersion_ = 0;
  bool receiversFound_ = false;
};

}  // namespace redoubt::kit
