#pragma once
// Alerts: the sounds and events of combat (gunfire, footsteps, deaths, explosions...) that nearby
// characters hear.
//
// Who can hear. Hearers are registered: the kit's `CharacterHearing` registers itself while it is
// enabled, and the game's `AlertListener` (the AI controller) registers with `Alerts::AddListener`
// in its OnEnable and leaves with `RemoveListener` in its OnDisable. `Alerts::Broadcast` visits
// each registered object, once per broadcast, whose collider on the Character layer (enabled, not a
// trigger) comes within the range: there the listener hears the alert, and the hearing hears it
// when it is active and the distance from its object to the alert is below its factor x range.
// Walking the few hearers instead of every body collider in range keeps a shot's alert cheap.
// Every broadcast also raises the kit event `Alerts::Broadcasted()`, through which the game's alert
// code (and traces) see the alerts the kit raises. Allocation-free once warm.

#include <cstdint>

#include "platform/engine.h"

namespace redoubt::kit {

class KitActor;

/// The kind of an alert. The numbers are stored in graph assets.
enum class AlertType : std::int32_t {
  Any = 0,
  Locomotion = 1,
  Hit = 2,
  Death = 3,
  GunFire = 4,
  GunHandling = 5,
  Melee = 6,
  Explosion = 7,
  Chat = 8,
};

/// Death, GunFire, GunHandling, Melee and Explosion are hostile.
constexpr bool IsHostile(AlertType type) {
  return static_cast<std::int32_t>(type) >= 3 && static_cast<std::int32_t>(type) <= 7;
}

/// Alert ranges the kit uses, metres.
inline constexpr float kExplosionAlertRange = 30.0f;
inline constexpr float kDeathAlertRange = 10.0f;
inline constexpr float kMeleeAlertRange = 5.0f;

struct GeneratedAlert {
  Vector3 Position;               ///< where the sound came from
  float Range = 0.0f;             ///< metres it carries
  AlertType Type = AlertType::Any;
  bool IsHostile = false;
  GameObject* Object = nullptr;   ///< what caused it (valid during the broadcast)
  KitActor* Actor = nullptr;      ///< who caused it, or null
  bool IsDirect = false;          ///< aimed at the hearer rather than overheard

  GeneratedAlert() = default;
  /// Hostility from the type.
  GeneratedAlert(Vector3 position, float range, AlertType type, GameObject* object, KitActor* actor, bool isDirect)
      : GeneratedAlert(position, range, type, kit::IsHostile(type), object, actor, isDirect) {}
  GeneratedAlert(Vector3 position, float range, AlertType type, bool isHostile, GameObject* object, KitActor* actor,
                 bool isDirect)
      : Position(position), Range(range), Type(type), IsHostile(isHostile), Object(object), Actor(actor),
        IsDirect(isDirect) {}
};

/// What hears alerts on a character besides the kit's hearing. Implemented by the game's AI
/// controller, found on the heard collider's object.
class AlertListener {
 public:
  virtual void Hear(const GeneratedAlert& alert) = 0;

 protected:
  ~AlertListener() = default;
};

class CharacterHearing;

namespace Alerts {
/// Broadcasts an alert (see the file comment). A range of 0 or less (or NaN) reaches nobody and
/// raises nothing. Without `object` the actor's object is used; without `isHostile` the type decides.
void Broadcast(Vector3 position, float range, AlertType type, KitActor* actor, bool isDirect);
void Broadcast(Vector3 position, float range, AlertType type, GameObject* object, KitActor* actor, bool isDirect);
void Broadcast(Vector3 position, float range, AlertType type, bool isHostile, KitActor* actor, bool isDirect);
void Broadcast(Vector3 position, float range, AlertType type, bool isHostile, GameObject* object, KitActor* actor,
               bool isDirect);
void Broadcast(const GeneratedAlert& alert);
/// Raised once per broadcast with a range above 0, before the hearers hear it.
Event<const GeneratedAlert&>& Broadcasted();

/// Registers `listener` as hearing through `object` (its character's object, which carries the
/// Character-layer collider). A second registration of the same listener moves it. Null is ignored.
void AddListener(AlertListener* listener, GameObject* object);
void RemoveListener(const AlertListener* listener);
/// Used by `CharacterHearing` while it is enabled.
void AddHearing(CharacterHearing* hearing);
void RemoveHearing(const CharacterHearing* hearing);
/// Registered listeners and hearings together.
int HearerCount();
}  // namespace Alerts

}  // namespace redoubt::kit
