#pragma once
// particleHoming: a missile carried by a particle system, taken from impact-pool slot 11.
//
// Enabled, it puts itself away after `deactivationTime` scaled seconds. Its particle flies along
// the missile's forward direction at the particle system's start speed; where it strikes a
// collider, an instance of `explosionEffect` is played at the point (the missile has three, made
// with it in the impact pool, else at its first strike, and reuses them, see TakeExplosion; each is
// put away, deactivated, `explosionLifetime` scaled seconds after its strike, and destroyed with the
// missile), `explosionSound`
// plays, and every health on or above a collider within `damageRadius` takes `damage` once (a
// character whose capsule and hit zones are all inside takes it once, not once per collider): the
// kit health of characters for a missile fired by an enemy (`IsAi`), the game's Character_Health
// for one fired by the player's side.

#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"

namespace redoubt {

/// Where a particle struck something.
struct ParticleCollisionEvent {
  Vector3 intersection;  ///< world point
  Vector3 normal;
  Ref<Collider> colliderComponent;
  Ref<GameObject> other;  ///< the struck object
};

class particleHoming : public Component {
 public:
  float damage = 5.0f;        ///< points to each health inside the sphere
  float damageRadius = 5.0f;  ///< metres
  uint32_t layerToDamage = Physics::AllLayers;
  float speed = 10.0f;        ///< metres per second, given to the particle system by SetSpeed
  float maxSpeed = 50.0f;     ///< metres per second
  float deactivationTime = 4.0f;  ///< scaled seconds
  Ref<GameObject> explosionEffect;
  const AudioClip* explosionSound = nullptr;
  bool IsAi = false;  ///< fired by an enemy
  /// Scaled seconds after which an explosion instance is put away for the next strike.
  float explosionLifetime = 5.0f;

  Ref<ParticleSystem> ps;
  std::vector<ParticleCollisionEvent> collisionEvents;

  /// The particle system's start speed becomes `speed`.
  void SetSpeed();
  /// The missile's particle struck `other`: explodes at each recorded collision with it.
  void OnParticleCollision(GameObject* other);
  void Deactivate();
  /// Puts away the explosions whose lifetime is over.
  void PutAwayExplosions();
  /// Makes the missile's explosions (born inactive, so nothing plays) and the room its strikes
  /// use, unless they are made already: the impact pool calls it for each missile it makes, so
  /// that no strike of a pooled missile creates an object or allocates.
  void MakeExplosions();

  void OnEnable() override;
  void OnDestroy() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Explode(const ParticleCollisionEvent& event);
  GameObject* TakeExplosion(Vector3 point);
  void PutAway(GameObject* boom);
  /// Reserves what a flight and its strikes use, once.
  void MakeRoom();
  /// Explosions a missile makes, all at once (see MakeExplosions and TakeExplosion).
  static constexpr int kExplosions = 3;
  struct Live {
    Ref<GameObject> instance;
    float until;  ///< scaled time at which it is put away
  };
  std::vector<Live> explosions_;             // playing, oldest first
  std::vector<Ref<GameObject>> spareExplosions_;  // put away, ready for the next strike
  std::vector<Component*> struck_;  // the healths one blast deals to, each once
  std::vector<ParticleCollisionEvent> matching_;
};

}  // namespace redoubt
