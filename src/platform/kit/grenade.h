#pragma once
// Live grenades: the registry of grenades in flight, their flight with gravity and bounces, the
// fuse, and the explosion that damages the characters in its radius.
//
// A grenade flies with `AdvanceGrenade` against the physics static world, from the launch velocity
// of `GrenadeLaunchVelocity`, so it follows the path `PredictGrenadePath` predicts for the same
// values. When its fuse runs out it explodes: every character with a collider of the Character
// layer within `ExplosionRadius` (trigger volumes ignored) takes `Damage` x falloff once, falling
// off linearly from 1 at the centre to 0.2 at the edge (measured to the nearest collider's bounds):
// through its nearest hit zone (`BodyPartHealth::Deal`, thrower as attacker) when it has one, else
// its kit health (`CharacterHealth::Deal`, not a head hit). Each damaged character gets "OnHit"
// with a `Hit` of type Explosion, the thrower "OnSuccessfulHit"; an `Explosion` alert of 30 m goes
// out, and the grenade's object is destroyed at the end of the frame — or, for a grenade of a
// `GrenadePool`, switched off until the pool throws it again.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/grenade_path.h"
#include "platform/kit/layers.h"

namespace redoubt::kit {

class StaticWorld;

/// Damage share at the edge of an explosion (1 at its centre, linear in between).
inline constexpr float kExplosionEdgeFalloff = 0.2f;

class Grenade : public Component {
 public:
  // Scene-set -----------------------------------------------------------------------------------
  float ExplosionRadius = 5.0f;  ///< metres
  float Damage = 100.0f;         ///< at the centre, before the zone's scale
  float Duration = 3.0f;         ///< fuse, seconds from activation to the explosion
  float Bounciness = 0.4f;       ///< share of the speed a bounce keeps, 0..1
  float Gravity = 9.81f;         ///< m/s^2
  std::uint32_t DamageMask = Layers::Character;
  /// Effect pool slot of the explosion effect, or -1 for none.
  int ExplosionEffectSlot = -1;

  /// Seconds left on the fuse (the full `Duration` before activation).
  float Timer = 3.0f;

  /// How the grenade flies (the fuse is the time left once it is activated).
  GrenadeDescription Description() const;
  bool IsActivated() const { return activated_; }
  bool HasExploded() const { return exploded_; }
  Vector3 Position() const;
  Vector3 Velocity() const { return flight_.velocity; }
  bool IsResting() const { return flight_.resting; }
  /// The character that threw it (null for a grenade placed by the scene).
  GameObject* Thrower() const { return thrower_.get(); }

  /// Puts the grenade at `origin` and throws it at `target` (see `GrenadeLaunchVelocity`), its fuse
  /// starting now. A grenade that is activated already is left alone. Returns whether it was thrown.
  bool Throw(Vector3 origin, Vector3 target, float maxVelocity, GameObject* thrower);
  /// Starts the fuse with the grenade where it is, moving at `velocity` (zero: lying still).
  bool Activate(Vector3 velocity, GameObject* thrower);
  /// Advances the flight and the fuse by `dt` seconds; Update calls it with the frame time.
  /// `world` null flies through nothing.
  void Step(float dt, const StaticWorld* world);
  /// Explodes now (once).
  void Explode();
  /// Characters damaged by the explosion (valid until the next explosion of any grenade).
  static std::span<GameObject* const> LastVictims();

  /// Activated grenades that have not exploded, in order of activation.
  static std::span<Grenade* const> All();

  /// Whether the grenade belongs to a pool (switched off after its explosion, not destroyed).
  bool IsPooled() const { return pooled_; }

  void Update() override;
  void OnDisable() override;

 private:
  friend class GrenadePool;
  void unlist();
  GrenadeFlight flight_;
  bool activated_ = false;
  bool exploded_ = false;
  bool pooled_ = false;
  Ref<GameObject> thrower_;
};

/// A thrower's grenades, made from its template ahead of the throws (switched off) and thrown again
/// after each explosion, so that a throw and its blast allocate nothing. A grenade made by the pool
/// is a copy of the template as `Instantiate` makes one, name and fields alike.
class GrenadePool {
 public:
  GrenadePool() = default;
  GrenadePool(const GrenadePool&) = delete;
  GrenadePool& operator=(const GrenadePool&) = delete;
  /// Grenades still flying are left to explode and be destroyed; the idle ones are destroyed.
  ~GrenadePool();

  /// Makes `count` switched-off copies of `original` (an object with a grenade component), after
  /// letting go of the grenades of an earlier template as the destructor does. Null makes none.
  void Fill(const GameObject* original, int count);
  /// A grenade of the pool at `position` and `rotation`, switched on and not yet activated: an
  /// idle one, else a new copy that joins the pool. Null when the template is gone or holds no
  /// grenade.
  Grenade* Take(Vector3 position, Quaternion rotation);
  /// Grenades made so far (idle or flying).
  int Size() const { return static_cast<int>(grenades_.size()); }
  /// The template the pool copies (null before the first `Fill`).
  const GameObject* Template() const { return original_.get(); }

 private:
  Grenade* make();
  void release();
  Ref<GameObject> original_;
  std::vector<Ref<Grenade>> grenades_;
};

}  // namespace redoubt::kit
