#pragma once
// The seams between the interpreter and the characters it runs for.
//
// `AIActor` is what the interpreter, its built-in values and the catalogue of actions read of and
// command to a combat participant. The game's actor component (BaseActor / Actor) implements it
// beside the kit's `KitActor`; the interpreter finds the actor of a scene object through the kit's
// actor registry and a cross-cast, so it never includes the actors subsystem (which builds on this
// one for its AI controller). The graph drives a character only through this interface: there is
// no way from here to the kit participant behind it. A query of the kit's registry that must leave
// the character out compares `AIActor::Of(found)` with its own actor.
//
// The character's search memory (`AISearch`, ai_search.h) is reached through `GetSearchState`, and
// the cover evaluation through `AICoverEvaluation::Get()` (ai_cover.h); both are implemented by the
// actors subsystem.
//
// `AIAgents` is the registry of running interpreters by character object: the AI controller
// registers its `State` in OnEnable and unregisters it in OnDisable. It answers "does this object
// have an AI controller, and which `State` does it run" for friend scans and for events sent to
// other characters. Entries are plain pointers valid between those two calls.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/kit/character_movement.h"

namespace redoubt {
class GameObject;
class Animator;
}  // namespace redoubt

namespace redoubt::kit {
class Cover;
class KitActor;
class CharacterInventory;
class CharacterMotor;
struct WeaponDescription;
}  // namespace redoubt::kit

namespace redoubt::ai {

class State;
class AISearch;

class AIActor {
 public:
  /// The character's scene object.
  virtual GameObject* ActorGameObject() const = 0;
  /// Feet position, metres.
  virtual Vector3 Position() const = 0;
  /// Unit horizontal forward direction of the body.
  virtual Vector3 Forward() const = 0;
  /// Direction of the motor's movement (length at most 1).
  virtual Vector3 MoveDirection() const = 0;
  /// Where the head faces (sight tests).
  virtual Vector3 HeadDirection() const = 0;
  /// Team side; actors of equal side are friends. The same query as the kit's `KitActor::ActorSide`
  /// (a participant implementing both answers both with one function).
  virtual std::int32_t ActorSide() const = 0;
  virtual bool IsAlive() const = 0;
  virtual bool IsAlerted() const = 0;
  /// The cover the actor occupies, or null.
  virtual kit::Cover* Cover() const = 0;
  /// Health over maximum health, 1 without a health component.
  virtual float HealthFraction() const = 0;
  /// The equipped weapon has a gun.
  virtual bool IsArmed() const = 0;
  /// The current weapon description, or null.
  virtual const kit::WeaponDescription* Weapon() const = 0;
  /// Offsets from the position to the top of the body as it is now / when standing.
  virtual Vector3 RelativeTopPosition() const = 0;
  virtual Vector3 RelativeStandingTopPosition() const = 0;
  Vector3 TopPosition() const { return Position() + RelativeTopPosition(); }
  Vector3 StandingTopPosition() const { return Position() + RelativeStandingTopPosition(); }
  /// The kit's view-distance rule for this actor's zones.
  virtual float GetViewDistance(float viewDistance, bool isAlerted) const = 0;
  /// The character's animator, or null.
  virtual Animator* GetAnimator() const = 0;

  // What actions and extensions drive and ask: the actor's command and query surface. A
  // participant without a body of its own (a plain BaseActor) keeps these defaults: commands do
  // nothing, queries answer neutrally.
  /// Walk a navigation path toward `target` at `speed` (0.5 walk, 1 run, 2 sprint); repeat every frame.
  virtual void InputMoveTo(Vector3 /*target*/, float /*speed*/) {}
  virtual void InputMovement(const kit::CharacterMovement& /*movement*/) {}
  virtual void InputLook(Vector3 /*position*/) {}
  virtual void InputAim(Vector3 /*position*/) {}
  virtual void InputAim() {}
  virtual void InputFire(Vector3 /*position*/) {}
  virtual void InputFire() {}
  virtual void InputFireAvoidFriendly(Vector3 /*position*/) {}
  virtual void InputFireAvoidFriendly() {}
  virtual void InputMelee(Vector3 /*position*/) {}
  virtual void InputMelee() {}
  virtual void InputBlock() {}
  virtual void InputCrouch() {}
  /// Roll toward a horizontal angle, degrees.
  virtual void InputRoll(float /*angle*/) {}
  virtual void InputReload() {}
  virtual void InputUnequip() {}
  virtual void InputEquip() {}
  virtual void InputEquip(const kit::WeaponDescription& /*weapon*/) {}
  virtual void InputThrowGrenade(Vector3 /*target*/) {}
  virtual void InputTakeCover() {}
  virtual void InputLeaveCover() {}
  virtual void InputCustomAction(std::string_view /*name*/) {}
  virtual bool IsEquipped() const { return false; }
  virtual bool IsUnequipped() const { return true; }
  virtual bool IsThrowing() const { return false; }
  virtual bool IsRolling() const { return false; }
  virtual bool IsCrouching() const { return false; }
  virtual bool IsInLowCover() const { return false; }
  virtual bool IsReloading() const { return false; }
  virtual bool IsPerformingCustomAction() const { return false; }
  /// Kit health of the character, 1000000000 without a health component.
  virtual float Health() const { return 1000000000.0f; }
  /// The destination `InputMoveTo` keeps, and whether there is one (it lasts while renewed every frame).
  virtual bool HasMoveTarget() const { return false; }
  virtual Vector3 MoveTarget() const { return Position(); }
  /// Remaining path length to the destination, metres (the straight distance until a path exists).
  virtual float MovePathLength() const { return 0.0f; }
  /// The object of the actor's threat (the brain's, else the last other-side actor it hit), or null.
  virtual GameObject* ThreatObject() const { return nullptr; }
  /// The point the body turns to.
  virtual Vector3 BodyLookTarget() const { return Position() + Forward(); }
  /// A complete navigation path exists to `target`.
  virtual bool CanMoveTo(Vector3 /*target*/) const { return false; }
  /// ... and every segment between its corners stays farther than `distance` from `avoidTarget`.
  virtual bool CanMoveToAvoiding(Vector3 /*target*/, Vector3 /*avoidTarget*/, float /*distance*/) const {
    return false;
  }
  /// The character's inventory, or null (read only: weapons are equipped through `InputEquip`).
  virtual const kit::CharacterInventory* Inventory() const { return nullptr; }
  /// The character motor, or null (read only: grenade settings and throw origins; commands go
  /// through the `Input*` operations).
  virtual const kit::CharacterMotor* Motor() const { return nullptr; }
  /// The character's search memory; with `addWhenMissing`, one is added to the character first
  /// when it has none. Null for participants without a body.
  virtual AISearch* GetSearchState(bool /*addWhenMissing*/) { return nullptr; }

  /// The actor of a scene object (registered with the kit and implementing this interface), or null.
  static AIActor* Of(const GameObject* object);
  /// The actor behind a kit actor, or null.
  static AIActor* Of(kit::KitActor* actor);

 protected:
  ~AIActor() = default;
};

namespace AIAgents {
/// Registers the interpreter of the character `object`; a second registration of the object
/// replaces the first.
void Register(GameObject* object, State* state);
/// Removes the entry of `state` (whatever its object).
void Unregister(const State* state);
/// The interpreter of the AI controller on `object`, or null.
State* StateOf(const GameObject* object);
/// Number of registered interpreters.
int Count();
/// Forgets every entry (tests, world resets).
void Clear();
}  // namespace AIAgents

}  // namespace redoubt::ai
