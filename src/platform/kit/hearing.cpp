/*
 * Decides whether a character hears an alert and passes heard ones on, joining the Alerts list
 * only while enabled.
 */
#include "platform/kit/hearing.h"

#include <algorithm>

namespace redoubt::kit {

// The limit is exclusive: Factor 0.5 and range 20 reach just under 10 m. A negative Factor counts
// as 0, which hears nothing.
bool CharacterHearing::CanHear(const GeneratedAlert& alert, float distance) const {
  return distance < std::max(Factor, 0.0f) * alert.Range;
}

void CharacterHearing::Hear(const GeneratedAlert& alert) {
  if (!isActiveAndEnabled()) return;
  ++heard_;
  Heard.Raise(alert);
  if (alert.IsHostile)
    if (GameObject* self = gameObject()) self->SendMessage("OnAlerted");
}

void CharacterHearing::OnEnable() { Alerts::AddHearing(this); }

void CharacterHearing::OnDisable() { Alerts::RemoveHearing(this); }

static const TypeRegistration<CharacterHearing> kHearingType =
    Reflect<CharacterHearing>("CharacterHearing").Field("Factor", &CharacterHearing::Factor);

}  // namespace redoubt::kit
