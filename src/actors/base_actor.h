#pragma once
// BaseActor: a combat participant of the kit world — the side it fights on, whether it lives and
// has been alerted, its height, and the cover it occupies (whose user list it keeps up to date).
//
// It is the kit's `KitActor` (registered in the kit's global actor registry while enabled) and the
// graph AI's `AIActor` at once, so kit queries and the interpreter find the same participant. A
// plain BaseActor has no body of its own: the graph's commands do nothing and its queries answer
// neutrally; `Actor` adds the motor. Registered as "BaseActor".
//
// Messages answered (sent by the kit to the actor's object): "OnDead", "OnResurrect",
// "OnAlerted", "OnStandingHeight", "OnCurrentHeight" (ignored), "OnEnterCover", "OnLeaveCover",
// "OnEnterGrass"/"OnLeaveGrass", "OnEnterLight"/"OnLeaveLight", "OnEnterDarkness"/
// "OnLeaveDarkness" and "OnSuccessfulHit" are answered by `Actor`, which keeps the zone lists and
// the threat.
//
// Cover registration: every frame (and when the cover changes) the actor registers with the cover it
// has taken, or else with the cover found at its destination (`_potentialFutureCover`), at the place
// it stands or heads to, so that the cover evaluation knows where each user is.

#include <cstdint>
#include <vector>

#include "actors/actor_target.h"
#include "graph_ai/ai_actor.h"
#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/cover.h"
#include "platform/kit/hit.h"

namespace redoubt::kit {
class CharacterHealth;
}

namespace redoubt {

class BaseActor : public Component, public kit::KitActor, public ai::AIActor {
 public:
  // Scene-set ------------------------------------------------------------------------------------
  /// Team side; actors of equal side are friends.
  std::int32_t Side = 0;
  /// Read by the AI: an aggressive actor fights the enemies it meets.
  bool IsAggressive = true;

  // State ------------------------------------------------------------------------------------------
  bool _isAlive = true;
  bool _isAlerted = false;
  float _height = 0.0f;  ///< metres, twice the collider's vertical half-extent
  bool _hasStandingHeight = false;
  float _standingHeight = 0.0f;
  Ref<kit::Cover> _takenCover;
  Ref<kit::Cover> _potentialFutureCover;
  Vector3 _potentialFutureCoverCheckPosition;
  bool _hasCheckedPotentialFutureCover = false;
  Ref<kit::Cover> _registeredCover;
  Ref<Collider> _collider;
  Ref<Rigidbody> _body;
  Ref<kit::CharacterHealth> _health;

  // Derived values ---------------------------------------------------------------------------------
  // TopPosition() and StandingTopPosition() come with ai::AIActor.
  ActorTarget Target() const { return {Position(), RelativeTopPosition(), RelativeStandingTopPosition()}; }
  Collider* GetCollider() const { return _collider.get(); }
  Rigidbody* Body() const { return _body.get(); }

  // Messages ---------------------------------------------------------------------------------------
  void OnDead();
  void OnResurrect();
  void OnAlerted();
  void OnStandingHeight(float value);
  void OnCurrentHeight(float value);
  void OnEnterCover(kit::Cover* cover);
  void OnLeaveCover();

  // kit::KitActor (ActorSide also answers ai::AIActor) ---------------------------------------------
  Vector3 ActorPosition() const override { return Position(); }
  std::int32_t ActorSide() const override { return Side; }
  bool IsActorAlive() const override { return _isAlive; }
  GameObject* ActorObject() const override { return gameObject(); }

  // ai::AIActor --------------------------------------------------------------------------------------
  GameObject* ActorGameObject() const override { return gameObject(); }
  Vector3 Position() const override;
  Vector3 Forward() const override;
  Vector3 MoveDirection() const override { return Forward(); }
  Vector3 HeadDirection() const override { return Forward(); }
  bool IsAlive() const override { return _isAlive; }
  bool IsAlerted() const override { return _isAlerted; }
  kit::Cover* Cover() const override { return _takenCover.get(); }
  /// Health over maximum health, 1 without a health component.
  float HealthFraction() const override;
  /// The kit health's value, 1000000000 without a health component.
  float Health() const override;
  bool IsArmed() const override { return false; }
  const kit::WeaponDescription* Weapon() const override { return nullptr; }
  Vector3 RelativeTopPosition() const override { return Vector3(0, _height, 0); }
  Vector3 RelativeStandingTopPosition() const override {
    return Vector3(0, _hasStandingHeight ? _standingHeight : _height, 0);
  }
  float GetViewDistance(float viewDistance, bool /*isAlerted*/) const override { return viewDistance; }
  Animator* GetAnimator() const override { return nullptr; }

  /// The actor of a scene object (a BaseActor or an Actor), or null.
  static BaseActor* Of(const GameObject* object);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  /// Keeps the cover registration: registers at `position` with the taken cover, or the potential
  /// future cover when none is taken; leaves the previous cover when it changed.
  void updateRegisteredCover(Vector3 position);
  /// Looks for a cover at `position` (cover-layer colliders within 0.5, triggers included), unless
  /// not forced and `position` lies within 1 of the place looked at last.
  void updatePotentialFutureCover(Vector3 position, bool force);
  void refreshHeight();

 private:
  void unregisterCover();
  std::vector<Collider*> coverScratch_;
};

}  // namespace redoubt
