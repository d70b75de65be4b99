#include "platform/kit/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/io/device.h"
#include "platform/engine/ordered_registry.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"
#include "platform/kit/layers.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/sight.h"

namespace redoubt::kit {
namespace {

// Enabled cameras, in the order they were enabled (the last one enabled leads). A world reset
// forgets them with the world.
OrderedRegistry<ThirdPersonCamera>& Enabled() {
  static auto* all = new OrderedRegistry<ThirdPersonCamera>();
  static const int listener = World::AddResetListener([] { all->Clear(); });
  (void)listener;
  return *all;
}

// Yaw 90 with pitch 0 gives (1, 0, 0), and pitch 90 gives (0, -1, 0) for any yaw. The result has
// unit length, so callers can scale it by metres directly.
Vector3 DirectionOf(float yaw, float pitch) {
  float h = yaw * Mathf::Deg2Rad, v = pitch * Mathf::Deg2Rad;
  return {std::sin(h) * std::cos(v), -std::sin(v), std::cos(h) * std::cos(v)};
}

// An object counts as below itself. A null `object` or a null `root` gives false, because the walk
// ends at the first null parent without comparing it.
bool IsBelow(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// How far the crosshair of a locked orbit may move from the centre of the picture, as a share of
// the half field of view, before the orbit turns with it.
constexpr float kCrosshairReach = 0.6f;

// Gap kept between the camera and geometry it is pulled in front of, metres.
constexpr float kWallGap = 0.2f;

}  // namespace

Vector3 ThirdPersonCamera::CrosshairDirection() const {
  return IsTransformLocked ? DirectionOf(HorizontalCross, VerticalCross) : DirectionOf(Horizontal, Vertical);
}

Vector3 ThirdPersonCamera::ViewDirection() const { return DirectionOf(Horizontal, Vertical); }

// Without a motor this is the camera's own position, so `AimOrigin` would add the shoulder offset
// to the camera. The aim ray and the enemy pick therefore test for the motor first.
Vector3 ThirdPersonCamera::MotorPosition() const {
  CharacterMotor* m = Target.get();
  return m ? m->transform()->position() : transform()->position();
}

void ThirdPersonCamera::UpdatePosition() {
  CharacterMotor* m = Target.get();
  if (!m) return;
  // Must come before the rotations below are built, since it may change `Horizontal` and
  // `Vertical`.
  if (IsTransformLocked) FollowCrosshair();
  Quaternion yaw = Quaternion::Euler(0.0f, Horizontal, 0.0f);
  // Only the yaw turns the pivot, so looking up or down does not swing the shoulder point. At yaw
  // 90 a pivot of (0.6, 1.6, 0) becomes (0, 1.6, -0.6).
  Vector3 center = MotorPosition() + yaw * pivot_;
  Quaternion orbit = Quaternion::Euler(Vertical, Horizontal, 0.0f);
  Vector3 wanted = center - (orbit * Vector3::forward()) * distance_;
  // Geometry between the pivot and the camera pulls the camera in front of it.
  ObstacleHit hit;
  if (PhysicsStaticWorld::Instance().Linecast(center, wanted, m->gameObject(), hit)) {
    // A hit 2 m from the pivot puts the camera at 1.8 m, and a hit at 0.1 m puts it on the pivot
    // itself. `distance_` is left alone, so the camera returns to its full distance as soon as the
    // way is free.
    float d = std::fmax(0.0f, hit.distance - kWallGap);
    wanted = center + (wanted - center).normalized() * d;
  }
  transform()->SetPositionAndRotation(wanted, orbit);
}

void ThirdPersonCamera::FollowCrosshair() {
  // A locked orbit stays still while the crosshair moves on the screen, until the crosshair comes
  // near the edge of the picture: then the orbit turns with it, so what it points at stays in view.
  const float h = static_cast<float>(Screen::height());
  const float aspect = h > 0 ? static_cast<float>(Screen::width()) / h : 1.0f;
  const float halfV = Mathf::Clamp(FieldOfView, 1.0f, 179.0f) * 0.5f;
  // The aspect ratio scales the picture plane, not the angle, hence the way through the tangent.
  // With a vertical field of 60 on a 16:9 screen, halfV is 30 and halfH about 45.7, not 53.
  const float halfH = std::atan(std::tan(halfV * Mathf::Deg2Rad) * aspect) * Mathf::Rad2Deg;
  const float reachH = halfH * kCrosshairReach, reachV = halfV * kCrosshairReach;
  // With that reach of about 27 degrees, a crosshair yaw of 50 drags an orbit yaw of 0 to about
  // 23, while an orbit already within reach keeps its value.
  Horizontal = Mathf::Clamp(Horizontal, HorizontalCross - reachH, HorizontalCross + reachH);
  Vertical = Mathf::Clamp(Vertical, VerticalCross - reachV, VerticalCross + reachV);
}

Vector3 ThirdPersonCamera::CalculateAimTarget(bool withRecoil) {
  CharacterMotor* m = Target.get();
  float pitch = IsTransformLocked ? VerticalCross : Vertical;
  float yaw = IsTransformLocked ? HorizontalCross : Horizontal;
  // Pitch grows downward, so subtracting kicks the aim up: a bloom of 0.5 with a `RecoilAngle` of
  // 3 raises it by 1.5 degrees.
  if (withRecoil && m) pitch -= RecoilAngle * m->Bloom();
  Vector3 dir = DirectionOf(yaw, pitch);
  // From the shoulder, not from the camera: the camera orbits with the free-look angles while the
  // crosshair turns on its own, and a ray from the camera would pass beside what the crosshair is on.
  Vector3 origin = m ? AimOrigin() : transform()->position();
  Physics::RaycastAll(origin, dir, hits_, MaxAimDistance, Layers::Shootable, QueryTriggerInteraction::Ignore);
  const GameObject* self = m ? m->gameObject() : nullptr;
  // The first hit that is not part of the followed character wins, so the result depends on
  // `hits_` being ordered from near to far. A hit without a collider cannot be matched to the
  // character and is accepted.
  for (const RaycastHit& h : hits_) {
    GameObject* struck = h.collider ? h.collider->gameObject() : nullptr;
    if (self && struck && IsBelow(struck, self)) continue;
    return h.point;
  }
  return origin + dir * MaxAimDistance;
}

// Shakes do not add up: 2 degrees on top of a current 5 leaves 5.
void ThirdPersonCamera::Shake(float degrees) { shake_ = std::fmax(shake_, degrees); }

void ThirdPersonCamera::RegisterEnemy(GameObject* enemy, Transform* aimPoint) { assist_.Register(enemy, aimPoint); }
void ThirdPersonCamera::UnregisterEnemy(GameObject* enemy) { assist_.Unregister(enemy); }

GameObject* ThirdPersonCamera::UpdateAimAssist() {
  // Copied before every pick, so a change to the public settings takes effect at the next one.
  assist_.Angle = AimAssistAngle;
  assist_.Range = AimAssistRange;
  CharacterMotor* m = Target.get();
  return assist_.Pick(PhysicsStaticWorld::Instance(), m ? AimOrigin() : transform()->position(), CrosshairDirection(),
                      m ? m->gameObject() : nullptr);
}

Vector3 ThirdPersonCamera::WorldToScreenPoint(Vector3 world) const {
  Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float depth = local.z;
  // Pixels per unit of x/z or y/z. For a height of 1080 and a field of 60 it is about 935, so a
  // point 1 m to the right at 10 m depth lands about 94 pixels right of the centre.
  float scale = h * 0.5f / std::tan(Mathf::Clamp(FieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  // Behind the camera the point mirrors, as a pinhole projection does; callers test the depth.
  float z = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
  return {w * 0.5f + local.x * scale / z, h * 0.5f + local.y * scale / z, depth};
}

void ThirdPersonCamera::Ease(float dt) {
  CharacterMotor* m = Target.get();
  if (m && !m->FireFromCamera) m->FireFromCamera = true;
  float fov = StateFieldOfView;
  bool zooming = m && m->IsZooming();
  Gun* gun = m ? m->ActiveWeapon().Gun.get() : nullptr;
  // The scope outranks the plain zoom, but only with a gun to supply its value; scoping without
  // one falls through to the zoom test.
  if (m && m->IsScoping() && gun)
    fov = gun->Zoom;
  else if (zooming)
    fov = ZoomFieldOfView;
  FieldOfView = Smooth(FieldOfView, fov, FieldOfViewSpeed, dt);
  Vector3 pivot = m && m->IsCrouching() ? CrouchPivot : Pivot;
  pivot_ = Smooth(pivot_, pivot, PivotSpeed, dt);
  distance_ = Smooth(distance_, zooming ? ZoomDistance : Distance, PivotSpeed, dt);
  bool showReticle = m && m->IsAlive() && gun && !m->IsChangingWeapon() && !m->IsScoping();
  // Moves linearly, so at a speed of 8 a full fade takes 0.125 s.
  crosshairAlpha_ = Mathf::MoveTowards(crosshairAlpha_, showReticle ? 1.0f : 0.0f, CrosshairFadeSpeed * dt);
  shake_ = std::fmax(0.0f, shake_ - ShakeDecay * dt);
}

void ThirdPersonCamera::LateUpdate() {
  // Goes first because both the pick and the placement read the eased pivot.
  Ease(Time::deltaTime());
  UpdateAimAssist();
  UpdatePosition();
}

void ThirdPersonCamera::Start() {
  // Starts the eased values at their targets, so that a camera with its own settings does not
  // glide in from the built-in defaults.
  pivot_ = Pivot;
  distance_ = Distance;
  FieldOfView = StateFieldOfView;
  hits_.reserve(16);
}

void ThirdPersonCamera::OnEnable() {
  // A camera enabled again goes last, whatever its place was.
  Enabled().Remove(this);
  Enabled().Add(this);
}

void ThirdPersonCamera::OnDisable() { Enabled().Remove(this); }

ThirdPersonCamera* ThirdPersonCamera::Current() {
  std::span<ThirdPersonCamera* const> all = Enabled().Items();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->CompareTag("MainCamera")) return *it;
  return all.empty() ? nullptr : all.back();
}

// The eased private values are exposed through their getters only. `UnregisterEnemy` is listed
// here, but `RegisterEnemy` can be reached from C++ alone.
static const TypeRegistration<ThirdPersonCamera> kThirdPersonCameraType =
    Reflect<ThirdPersonCamera>("ThirdPersonCamera")
        .Field("Target", &ThirdPersonCamera::Target)
        .Field("Horizontal", &ThirdPersonCamera::Horizontal)
        .Field("Vertical", &ThirdPersonCamera::Vertical)
        .Field("HorizontalCross", &ThirdPersonCamera::HorizontalCross)
        .Field("VerticalCross", &ThirdPersonCamera::VerticalCross)
        .Field("MinHorizontal", &ThirdPersonCamera::MinHorizontal)
        .Field("MaxHorizontal", &ThirdPersonCamera::MaxHorizontal)
        .Field("MinVertical", &ThirdPersonCamera::MinVertical)
        .Field("MaxVertical", &ThirdPersonCamera::MaxVertical)
        .Field("IsTransformLocked", &ThirdPersonCamera::IsTransformLocked)
        .Field("Pivot", &ThirdPersonCamera::Pivot)
        .Field("CrouchPivot", &ThirdPersonCamera::CrouchPivot)
        .Field("Distance", &ThirdPersonCamera::Distance)
        .Field("ZoomDistance", &ThirdPersonCamera::ZoomDistance)
        .Field("PivotSpeed", &ThirdPersonCamera::PivotSpeed)
        .Field("StateFieldOfView", &ThirdPersonCamera::StateFieldOfView)
        .Field("ZoomFieldOfView", &ThirdPersonCamera::ZoomFieldOfView)
        .Field("FieldOfViewSpeed", &ThirdPersonCamera::FieldOfViewSpeed)
        .Field("FieldOfView", &ThirdPersonCamera::FieldOfView)
        .Field("HasInput", &ThirdPersonCamera::HasInput)
        .Field("ForceShift", &ThirdPersonCamera::ForceShift)
        .Field("AimAssistAngle", &ThirdPersonCamera::AimAssistAngle)
        .Field("AimAssistRange", &ThirdPersonCamera::AimAssistRange)
        .Field("AimAssistSpeed", &ThirdPersonCamera::AimAssistSpeed)
        .Field("MaxAimDistance", &ThirdPersonCamera::MaxAimDistance)
        .Field("RecoilAngle", &ThirdPersonCamera::RecoilAngle)
        .Field("ShakeDecay", &ThirdPersonCamera::ShakeDecay)
        .Field("CrosshairFadeSpeed", &ThirdPersonCamera::CrosshairFadeSpeed)
        .Method("UpdatePosition", &ThirdPersonCamera::UpdatePosition)
        .Method("CalculateAimTarget", &ThirdPersonCamera::CalculateAimTarget)
        .Method("Shake", &ThirdPersonCamera::Shake)
        .Method("UnregisterEnemy", &ThirdPersonCamera::UnregisterEnemy)
        .Method("AimAssistTarget", &ThirdPersonCamera::AimAssistTarget)
        .Method("AimAssistPosition", &ThirdPersonCamera::AimAssistPosition)
        .Method("CrosshairAlpha", &ThirdPersonCamera::CrosshairAlpha)
        .Method("ShakeOffset", &ThirdPersonCamera::ShakeOffset);

}  // namespace redoubt::kit
