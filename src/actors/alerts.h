#pragma once
// Alerts: the sounds and events of combat (gunfire, deaths, explosions...) that the AI hears, as the
// game's AI code names them. The records and the broadcast live in the character kit
// (platform/kit/alerts.h), because kit guns, grenades and motors raise them too:
//
//   Alerts::Broadcast(position, 20.0f, AlertType::GunFire, actor, false);
//
// Every form reaches each registered hearer once per broadcast (an AI controller, a kit hearing
// component) whose character collider comes within the range — a character built of several
// colliders hears an alert once, not once per collider. A range of 0 or less reaches nobody.
// Death, GunFire, GunHandling, Melee and Explosion are hostile (`Alerts::IsHostile`); without an
// explicit hostility flag a broadcast takes the type's.

#include "platform/kit/alerts.h"

namespace redoubt {

using AlertType = kit::AlertType;
using GeneratedAlert = kit::GeneratedAlert;

namespace Alerts {
using kit::Alerts::Broadcast;
using kit::Alerts::Broadcasted;
constexpr bool IsHostile(AlertType type) { return kit::IsHostile(type); }
}  // namespace Alerts

}  // namespace redoubt
