// Autopilot: looking for enemies with the track-pad thumb.

#include "app/autopilot.h"
#include "app/autopilot_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/event_system.h"
#include "platform/engine/io/input.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/engine/world.h"
#include "platform/kit/character_health.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/sight.h"
#include "platform/kit/third_person_camera.h"
#include "session/enemy.h"
#include "session/game_manager.h"
#include "session/level_manager.h"

namespace redoubt::app {

using namespace screen;

namespace {

// Seconds with no enemy in view, while some are alive, before the view is swept to find them.
constexpr double kSweepAfter = 5.0;
// Seconds an enemy gone from view is looked for where it was last seen.
constexpr double kRemember = 5.0;
// Pixels from the crosshair within which the thumb stops dragging.
constexpr float kNearEnough = 12.0f;
// Degrees short of a view limit at which a sweep turns back.
constexpr float kSweepEdge = 2.0f;
// Metres within which an enemy counts as the nearest danger: the eye goes to him before any other.
constexpr float kCloseRange = 8.0f;

// How much an enemy's offset from the crosshair counts when choosing whom to turn to: the nearer he
// is to the player, the less (one at arm's length is turned to however far off the crosshair).
float Nearness(float distance) { return std::clamp(distance / kCloseRange, 0.2f, 1.0f); }

}  // namespace

bool Autopilot::SeenEnemy(const kit::ThirdPersonCamera& camera, Vector2& offset) {
  const Vector3 eye = camera.transform()->position();
  const Vector3 cross = camera.WorldToScreenPoint(camera.AimOrigin() + camera.CrosshairDirection() * 20.0f);
  const kit::CharacterMotor* motor = camera.Target.get();
  const GameObject* self = motor ? motor->gameObject() : nullptr;
  const kit::AimAssist& assist = camera.Assist();
  const float range = camera.AimAssistRange;
  float best = 0;
  ObjectId bestId;
  World::ForEachGameObject(
      [&](GameObject* go) {
        const Enemy* enemy = go->GetComponent<Enemy>();
        // Live enemies are the ones the camera assists onto; the dead are dropped from it.
        if (!enemy || !assist.IsRegistered(go)) return;
        const Transform* aim = enemy->aimPoint.get() ? enemy->aimPoint.get() : go->transform();
        const Vector3 at = aim->position();
        if ((at - eye).magnitude() > range) return;
        const Vector3 screen = camera.WorldToScreenPoint(at);
        if (screen.z <= 0.1f || !OnScreen({screen.x, screen.y})) return;
        if (kit::IsObstructed(kit::PhysicsStaticWorld::Instance(), eye, at, assist.SightTolerance, self)) return;
        const Vector2 off{screen.x - cross.x, screen.y - cross.y};
        // The enemy already turned toward keeps the eye unless another is much nearer the crosshair,
        // or much nearer the player.
        const float distance = self ? Vector3::Distance(self->transform()->position(), go->transform()->position()) : range;
        const float score = off.magnitude() * (go->id() == seen_ ? 0.6f : 1.0f) * Nearness(distance);
        if (bestId == ObjectId{} || score < best) {
          best = score;
          bestId = go->id();
          offset = off;
          seenDistance_ = distance;
          lastSeenPoint_ = at;
          lastSeen_ = go;
        }
      },
      false);
  seen_ = bestId;
  return bestId != ObjectId{};
}

bool Autopilot::CloseThreat(const kit::ThirdPersonCamera& camera) {
  GameObject* target = camera.AimAssistTarget();
  const kit::CharacterMotor* motor = camera.Target.get();
  if (!target || !motor) return false;
  const Vector3 player = motor->transform()->position();
  if (Vector3::Distance(player, target->transform()->position()) <= kCloseRange) return false;
  Vector2 offset;
  const ObjectId before = seen_;
  const bool close = SeenEnemy(camera, offset) && !(seen_ == target->id()) && seenDistance_ <= kCloseRange;
  if (!close) seen_ = before;
  return close;
}

void Autopilot::Look(double now, const kit::ThirdPersonCamera& camera) {
  Vector2 offset;
  const ObjectId before = seen_;
  if (!SeenEnemy(camera, offset)) {
    seenSince_ = -1;
    if (unseenSince_ < 0) unseenSince_ = now;
    const double unseen = now - unseenSince_;
    // An enemy that ducked behind cover comes up again where it went down: the eye stays there.
    const Vector3 last = camera.WorldToScreenPoint(lastSeenPoint_);
    const Vector3 cross = camera.WorldToScreenPoint(camera.AimOrigin() + camera.CrosshairDirection() * 20.0f);
    if (unseen < kRemember && camera.Assist().IsRegistered(lastSeen_.get()) && last.z > 0.1f) {
      DragToward(now, {last.x - cross.x, last.y - cross.y});
      return;
    }
    // None in view for a while, some alive: turn slowly to find them.
    if (camera.Assist().Count() > 0 && unseen > kSweepAfter) {
      // As far as the view turns one way, then back the other way.
      const float angle = camera.IsTransformLocked ? camera.HorizontalCross : camera.Horizontal;
      if (angle >= camera.MaxHorizontal - kSweepEdge) sweepDirection_ = -1.0f;
      if (angle <= camera.MinHorizontal + kSweepEdge) sweepDirection_ = 1.0f;
      DragPad(now, {sweepDirection_ * (6.0f + 6.0f * settings_.skill), 0.0f});
    } else {
      LiftPad();
    }
    return;
  }
  if (unseenSince_ >= 0) sweepDirection_ = Uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
  unseenSince_ = -1;
  if (seenSince_ < 0 || !(seen_ == before)) {
    // A new enemy in view: the eye takes a moment before the thumb moves.
    seenSince_ = now;
    padDownAfter_ = std::max(padDownAfter_, now + ReactionTime() * 0.6);
  }
  DragToward(now, offset);
}

void Autopilot::DragToward(double now, Vector2 offset) {
  // Near enough: the thumb rests off the pad, so the assistance can take over.
  if (offset.magnitude() < kNearEnough) {
    LiftPad();
    return;
  }
  // A few pixels a frame in proportion to the offset, up to a thumb's quick swipe; the less skilled
  // hand drifts and trembles around it.
  const float gain = 0.12f + 0.13f * settings_.skill;
  const float most = 10.0f + 20.0f * settings_.skill;
  const float shake = (1.0f - settings_.skill) * 3.0f;
  wobble_ = wobble_ * 0.9f + Vector2{Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)} * shake * 0.3f;
  Vector2 delta{std::clamp(offset.x * gain, -most, most), std::clamp(offset.y * gain, -most, most)};
  delta = delta + wobble_ + Vector2{Uniform(-shake, shake), Uniform(-shake, shake)};
  DragPad(now, delta);
}

void Autopilot::DragPad(double now, Vector2 delta) {
  if (now < padDownAfter_) return;
  GameObject* padObject = ShownObject(kTrackPad);
  auto* pad = padObject ? padObject->GetComponent<RectTransform>() : nullptr;
  if (!pad) {
    LiftPad();
    return;
  }
  const Rect r = pad->screenRect();
  if (padFinger_ < 0) {
    // The thumb comes down on the side of the pad the drag leaves room from.
    const float u = delta.x >= 0 ? Uniform(0.15f, 0.45f) : Uniform(0.55f, 0.85f);
    const float v = delta.y >= 0 ? Uniform(0.2f, 0.5f) : Uniform(0.5f, 0.8f);
    const Vector2 at{r.x + r.width * u, r.y + r.height * v};
    if (!OnScreen(at) || !IsSelfOrBelow(UI::TopmostAt(at), padObject) || fire_ == Finger::Down ||
        flickFinger_ >= 0)
      return;
    padFinger_ = InputFeed::FreeFingerId();
    padAt_ = at;
    padStroke_ = 0;
    padStrokeLength_ = Uniform(120.0f, 320.0f);
    InputFeed::TouchDown(padFinger_, padAt_);
    return;
  }
  const Vector2 next = padAt_ + delta;
  const bool inside = next.x >= r.x && next.x < r.x + r.width && next.y >= r.y && next.y < r.y + r.height;
  if (padStroke_ >= padStrokeLength_ || !inside || !OnScreen(next)) {
    // End of a stroke: lift and come down again a moment later.
    LiftPad();
    padDownAfter_ = now + Uniform(0.05f, 0.15f) * (1.5f - settings_.skill);
    return;
  }
  padAt_ = next;
  padStroke_ += delta.magnitude();
  InputFeed::TouchMove(padFinger_, padAt_);
}

void Autopilot::LiftPad() {
  if (padFinger_ < 0) return;
  InputFeed::TouchUp(padFinger_, padAt_);
  padFinger_ = -1;
}

}  // namespace redoubt::app
