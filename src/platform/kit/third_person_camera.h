#pragma once
// The third-person camera: on the main camera's object, it follows a character motor from behind
// its shoulder, holds the free-look and crosshair angles, finds the point under the crosshair,
// assists the aim onto registered enemies, and projects world points to the screen.
//
// Angles. `Horizontal` is the yaw (degrees from +Z toward +X), `Vertical` the pitch (degrees,
// positive looking down), so a direction of yaw h and pitch v is (sin h cos v, -sin v, cos h cos v).
// The camera's orbit follows the free-look pair `Horizontal`/`Vertical`. The crosshair points along
// `HorizontalCross`/`VerticalCross` while the transform is locked (`IsTransformLocked`: the orbit
// stays still and the crosshair moves on the screen, until the crosshair comes within the outer two
// fifths of the picture: then the orbit turns with it), and along the free-look pair otherwise (the
// screen centre). The game's input turns and clamps them with the shared limits.
//
// Frame. The player's input calls `UpdatePosition` once or twice during Update; the camera places
// itself again in LateUpdate after it has eased its field of view, pivot, crosshair alpha and shake
// and picked the aim-assist target for the next frame. `UpdatePosition` depends only on the current
// values, so calling it twice in a frame places the camera once.
//
// Screen. Points project with the vertical field of view `FieldOfView` onto a screen of the
// device's size (`Screen::width()` x `Screen::height()` pixels, origin at the lower left).

#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/aim_assist.h"

namespace redoubt::kit {

class CharacterMotor;

class ThirdPersonCamera : public Component {
 public:
  /// The followed motor. Following marks it as firing from the camera.
  Ref<CharacterMotor> Target;

  // Angles, degrees ------------------------------------------------------------------------------
  float Horizontal = 0.0f;
  float Vertical = 10.0f;
  float HorizontalCross = 0.0f;
  float VerticalCross = 10.0f;
  float MinHorizontal = -180.0f;
  float MaxHorizontal = 180.0f;
  float MinVertical = -60.0f;
  float MaxVertical = 60.0f;
  bool IsTransformLocked = false;

  // Placement ------------------------------------------------------------------------------------
  /// Offset of the orbit's centre from the motor's feet, in the camera's yaw frame (x right, y up,
  /// z forward), metres: standing, and crouching (also behind a low cover).
  Vector3 Pivot{0.6f, 1.6f, 0.0f};
  Vector3 CrouchPivot{0.6f, 1.1f, 0.0f};
  float Distance = 3.0f;        ///< metres behind the pivot
  float ZoomDistance = 1.5f;    ///< metres behind the pivot while zooming
  float PivotSpeed = 8.0f;      ///< smoothing rate of the pivot and the distance, per second

  // Field of view, degrees -------------------------------------------------------------------------
  float StateFieldOfView = 60.0f;  ///< of the current (unzoomed) camera state
  float ZoomFieldOfView = 40.0f;   ///< while zooming without a scope
  float FieldOfViewSpeed = 10.0f;  ///< smoothing rate, per second
  /// The field of view in use (eased toward the state, zoom or the gun's scope zoom).
  float FieldOfView = 60.0f;

  // Input flags written by the game each frame -------------------------------------------------------
  bool HasInput = false;
  bool ForceShift = false;

  // Aim assistance -----------------------------------------------------------------------------------
  float AimAssistAngle = 10.0f;   ///< degrees around the crosshair searched for an enemy
  float AimAssistRange = 80.0f;   ///< metres
  float AimAssistSpeed = 8.0f;    ///< per second; the game eases by clamp(dt x speed, 0, 1)

  // Aim -------------------------------------------------------------------------------------------------
  float MaxAimDistance = 200.0f;  ///< metres: the aim target when the ray meets nothing
  float RecoilAngle = 3.0f;       ///< degrees of upward kick at full bloom (with recoil)
  float ShakeDecay = 6.0f;        ///< degrees of shake lost per second
  float CrosshairFadeSpeed = 8.0f;  ///< per second

  /// The point under the crosshair: the first hit of the ray from the camera along the crosshair
  /// direction (kicked up by the motor's bloom when `withRecoil`), on static geometry and characters
  /// other than the followed one and beyond the pivot; the point `MaxAimDistance` away otherwise.
  Vector3 CalculateAimTarget(bool withRecoil);
  /// Places the camera from the angles and the motor (pulled in front of geometry behind it).
  void UpdatePosition();

  /// Unit direction of the crosshair (see Angles), and the free-look direction of the orbit.
  Vector3 CrosshairDirection() const;
  Vector3 ViewDirection() const;
  /// The followed motor's feet.
  Vector3 MotorPosition() const;
  /// The shoulder point's offset from the motor, in world space (the pivot turned by the yaw). The
  /// crosshair's ray starts at MotorPosition() + CurrentPivot(), so aiming from there is exact.
  Vector3 CurrentPivot() const { return Quaternion::Euler(0.0f, Horizontal, 0.0f) * pivot_; }
  /// Where the crosshair's ray and the aim assistance start: the shoulder point the camera orbits.
  Vector3 AimOrigin() const { return MotorPosition() + CurrentPivot(); }

  /// 0..1: fades out while the motor changes weapons, is scoping or has no gun.
  float CrosshairAlpha() const { return crosshairAlpha_; }
  /// Current shake amplitude, degrees.
  float ShakeOffset() const { return shake_; }
  /// Shakes by `degrees` (the larger of it and the current shake), decaying with ShakeDecay.
  void Shake(float degrees);

  /// Registers an enemy the assistance may pick, aimed at `aimPoint` (its own transform when null).
  void RegisterEnemy(GameObject* enemy, Transform* aimPoint);
  void UnregisterEnemy(GameObject* enemy);
  /// The enemy picked (null when none) and its aim point.
  GameObject* AimAssistTarget() const { return assist_.Target(); }
  Vector3 AimAssistPosition() const { return assist_.TargetPosition(); }
  /// Picks now (LateUpdate does it every frame).
  GameObject* UpdateAimAssist();
  const AimAssist& Assist() const { return assist_; }

  /// Screen position of a world point: x, y in pixels from the lower left, z the depth in metres
  /// along the view (negative: behind the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;

  /// The camera enabled last (the one on the object tagged "MainCamera" first), or null.
  static ThirdPersonCamera* Current();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;
  /// The easing of LateUpdate without placing the camera, by `dt` seconds (tests).
  void Ease(float dt);

 private:
  void FollowCrosshair();

  AimAssist assist_;
  Vector3 pivot_{0.6f, 1.6f, 0.0f};
  float distance_ = 3.0f;
  float crosshairAlpha_ = 1.0f;
  float shake_ = 0.0f;
  std::vector<RaycastHit> hits_;  // reused by every aim ray
};

}  // namespace redoubt::kit
