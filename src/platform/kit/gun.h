#pragma once
// Guns: the magazine and its reload, the fire rate, the error cone, the per-frame firing ray, and
// the shots that strike hit zones and deliver hit records.
//
// Who drives a gun. The character motor equips it (sets `Owner` and `IsPlayerWeapon`), calls
// `Fire(target)` in the frames it fires, and `StartReload()` (or does its own timing and calls
// `Load()`). The player's input may give the frame's firing ray with `SetupRayThisFrame`, and the
// AI adds its aim error with `AddErrorThisFrame`; both last until the end of the frame (the gun
// clears them in its LateUpdate). The gun advances its fire interval and its reload in its own
// Update, or in `Step(dt)` for callers that drive it by hand.
//
// A shot. From the origin toward the target, turned at random within the current error cone, the
// gun casts a ray of `Range` metres against `HitMask` (trigger volumes ignored, the owner's own
// colliders skipped). On a hit of a collider carrying a hit zone (`BodyPartHealth`) the zone takes
// `Deal(Damage, gun object, ray hit)`; a collider without one on an object carrying the kit health
// (a character's body capsule round its zones) has that health take `Deal(Damage, false)`; every hit sends "OnHit" with the `Hit` record to the struck
// object (and to the character object above the zone when that is another object) and
// "OnSuccessfulHit" with the same record to the owner. Each shot takes the fire effect from pool
// slot 14 at the muzzle and, on a hit, the bullet effect from slot 10 at the point, when a pool is
// registered (`effect_pool.h`); it broadcasts a `GunFire` alert of 20 m from the muzzle, and the
// player's weapon raises `Gun::PlayerFired()`. Nothing allocates once the gun has fired once.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/engine/io/assets.h"
#include "platform/kit/hit.h"
#include "platform/kit/layers.h"
#include "platform/kit/weapon.h"

namespace redoubt::kit {

/// Effect pool slots the guns use.
inline constexpr int kBulletEffectSlot = 10;
inline constexpr int kFireEffectSlot = 14;
/// Alert ranges of guns, metres.
inline constexpr float kGunFireAlertRange = 20.0f;
inline constexpr float kGunHandlingAlertRange = 5.0f;

/// The hit type of a gun kind (the kinds past Sniper count as Rifle).
HitType HitTypeOf(WeaponType gunType);

/// The result of the last shot, for callers and traces.
struct ShotRecord {
  bool fired = false;           ///< a shot left the gun
  bool hit = false;             ///< its (first) ray struck something
  bool zone = false;            ///< what it struck was a hit zone
  bool head = false;            ///< a head zone
  float damage = 0.0f;          ///< damage dealt by the shot's rays together (after zone scales)
  Vector3 point;                ///< where the first ray ended (the hit, or its far end)
  GameObject* target = nullptr; ///< the first ray's struck (character) object; valid this frame
};

class Gun : public Component {
 public:
  // Scene-set -----------------------------------------------------------------------------------
  WeaponType Type = WeaponType::Rifle;  ///< Pistol, Rifle, Shotgun or Sniper
  float Damage = 10.0f;                 ///< per ray, before the zone's scale
  float FireRate = 8.0f;                ///< shots per second (> 0)
  int BulletsPerShot = 1;               ///< rays per shot (pellets of a shotgun), >= 1
  int MagazineSize = 30;                ///< bullets a full magazine holds, >= 1
  int LoadedBulletCount = 30;           ///< bullets in the magazine now
  int TotalBulletCount = 120;           ///< bullets left altogether, the loaded ones included
  float ReloadDuration = 2.0f;          ///< seconds from `StartReload` to the loaded magazine
  float Error = 1.0f;                   ///< base error, degrees: the half-angle of the shot cone
  float Zoom = 40.0f;                   ///< field of view while aiming down the sights, degrees
  float Range = 200.0f;                 ///< metres a ray reaches
  float ReactionDelay = 0.0f;           ///< seconds, copied into the hit records
  Vector3 MuzzleOffset{0.0f, 0.0f, 0.5f};  ///< the muzzle in the gun object's local space, metres
  std::uint32_t HitMask = Layers::Shootable;
  bool UseCustomCrosshair = false;
  CrosshairSettings CustomCrosshair;
  /// The shooter's object: skipped by the rays, told of successful hits, the hits' attacker.
  /// Set by the motor on equip; when empty, the root of the gun's hierarchy.
  Ref<GameObject> Owner;
  /// The human player's gun raises `PlayerFired` on each shot.
  bool IsPlayerWeapon = false;
  /// Played once a shot on the gun's own AudioSource, when it has one; none by default.
  const AudioClip* FireSound = nullptr;

  // Per frame ------------------------------------------------------------------------------------
  /// Adds `degrees` (>= 0; others are ignored) to this frame's error.
  void AddErrorThisFrame(float degrees);
  /// `Error` plus this frame's additions, degrees.
  float CurrentError() const { return Error + additionalError_; }
  /// This frame's shots go from `origin` toward `target` (the camera's ray through the crosshair)
  /// instead of from the muzzle toward the fire target.
  void SetupRayThisFrame(Vector3 origin, Vector3 target);
  bool HasRayThisFrame() const { return hasRay_; }

  /// The muzzle in world space.
  Vector3 MuzzlePosition() const;

  // Firing ---------------------------------------------------------------------------------------
  /// Loaded, not reloading, and the interval since the last shot (1 / FireRate) has passed.
  bool CanFire() const;
  /// Seconds until the next shot is allowed, 0 when it is.
  float Cooldown() const { return cooldown_; }
  /// Fires one shot at `target` (world point) when it can, along this frame's ray when one is set.
  /// Takes one bullet; returns whether a shot left the gun.
  bool Fire(Vector3 target);
  /// Fires along this frame's ray, or straight ahead of the muzzle along the gun's forward.
  bool Fire();
  const ShotRecord& LastShot() const { return lastShot_; }
  /// Shots fired since the gun was created.
  int ShotsFired() const { return shotsFired_; }

  // Magazine -------------------------------------------------------------------------------------
  /// Bullets are left beyond the magazine and the magazine is not full.
  bool CanLoad() const;
  /// Starts a reload of `ReloadDuration` seconds when it can load and is not reloading; the
  /// magazine fills at the end. Broadcasts a `GunHandling` alert of 5 m. Returns whether it started.
  bool StartReload();
  bool IsReloading() const { return reloading_; }
  /// 0 at the start of a reload, 1 at its end (0 when not reloading).
  float ReloadProgress() const;
  /// Stops a reload without loading (a weapon change).
  void CancelReload() { reloading_ = false, reloadElapsed_ = 0.0f; }
  /// Fills the magazine from the bullets left, now.
  void Load();

  /// Advances the fire interval and the reload by `dt` seconds. Update calls it with the frame
  /// time; callers that drive a gun outside the loop call it themselves.
  void Step(float dt);

  /// Raised on every shot of a gun with `IsPlayerWeapon` (the game's "player fired").
  static Event<>& PlayerFired();

  void Update() override;
  void LateUpdate() override;

 private:
  GameObject* shooter() const;
  void fireRay(Vector3 origin, Vector3 direction, bool first);

  float additionalError_ = 0.0f;
  bool hasRay_ = false;
  Vector3 rayOrigin_, rayTarget_;
  float cooldown_ = 0.0f;
  bool reloading_ = false;
  float reloadElapsed_ = 0.0f;
  int shotsFired_ = 0;
  ShotRecord lastShot_;
  std::vector<RaycastHit> hits_;  // reused by every shot
};

}  // namespace redoubt::kit
