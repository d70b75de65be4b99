#pragma once
// ImpactsPoolManager: the scene's pools of short-lived objects — impacts, explosions, one-shot
// sounds, bullets, missiles, muzzle and footstep effects — addressed by fixed slot numbers, so
// that combat creates no objects.
//
// Slots are indices into `objRegistry`; a scene orders its entries so that these hold:
//   1 default bullet impact        6 big-cylinder drum explosion   7 fuel-can explosion
//   8 one-shot sound source        10 bullet projectile            11 homing missile
//   12 default drum explosion      13 robot bullet                 14 gun fire effect
//   15 footstep effect
// Other indices are free for surface impacts (`ImpactInteractable::impactObject`).
//
// Filling: from the first frame, one registry entry per frame, `poolSize` inactive copies of the
// entry's template parked under the manager (a homing missile's copy with its explosions made). Objects never come back: each deactivates itself,
// and each slot is a ring that hands out its oldest object whether or not it is still active.
// A slot with no objects yet (the first frames, an empty entry, an index outside the registry)
// hands out nothing; callers skip the effect.
//
// The manager is also the kit's effect pool (`kit::EffectPool`) while it lives, so kit guns and
// footsteps take their effects from the same slots.

#include <vector>

#include "platform/engine.h"
#include "platform/kit/effect_pool.h"

namespace redoubt {

class ImpactsPoolManager : public Component, public kit::EffectPool {
 public:
  /// Slot numbers the game's code uses.
  static constexpr int DefaultImpactSlot = 1;
  static constexpr int BigCylinderExplosionSlot = 6;
  static constexpr int FuelCanExplosionSlot = 7;
  static constexpr int ShotSoundSlot = 8;
  static constexpr int BulletSlot = 10;
  static constexpr int HomingMissileSlot = 11;
  static constexpr int DrumExplosionSlot = 12;
  static constexpr int RobotBulletSlot = 13;
  static constexpr int GunFireEffectSlot = 14;
  static constexpr int FootstepEffectSlot = 15;

  /// One slot: its template, how many copies, the ring position and the copies made.
  struct MultiDimensionalPool {
    /// Template of the slot's objects; none leaves the slot empty.
    Ref<GameObject> prefab;
    /// Copies created, >= 0.
    int poolSize = 0;
    /// Ring index of the next object handed out, 0..pooledObjs.size()-1.
    int nextActive = 0;
    /// The created copies (filled at run time).
    std::vector<Ref<GameObject>> pooledObjs;
  };

  /// The scene's manager: the last one created; reads as none once it is destroyed.
  static inline Ref<ImpactsPoolManager> instance;

  /// Scene-set: the slots in slot order.
  std::vector<MultiDimensionalPool> objRegistry;

  /// The slot's next object, neither activated nor moved (the caller places, configures and
  /// activates it); advances the ring. Null when the slot has no objects.
  GameObject* GetPrefab(int objRegIndex);
  /// The slot's next object, activated at `spawnPosition` (world metres) turned by `spawnRotation`,
  /// with every particle system in it played; advances the ring. Null when the slot has no objects.
  GameObject* SpawnPooledObj(int objRegIndex, Vector3 spawnPosition, Quaternion spawnRotation);

  /// True once every registry entry has been filled.
  bool isFilled() const { return filled_; }

  // kit::EffectPool
  GameObject* Take(int slot) override { return GetPrefab(slot); }
  void Spawn(int slot, Vector3 position, Quaternion rotation) override { SpawnPooledObj(slot, position, rotation); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine FillPools();
  Routine CreatePool(int index);
  /// The slot's next object and the ring advanced, or null.
  GameObject* Next(int objRegIndex);
  bool filled_ = false;
  std::vector<ParticleSystem*> particles_;  // reused by every spawn
};

}  // namespace redoubt
