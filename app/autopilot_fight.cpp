// Autopilot: the fire finger, the unsteady second finger and the aim for the head.

#include "app/autopilot.h"
#include "app/autopilot_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/event_system.h"
#include "platform/engine/io/input.h"
#include "platform/engine/io/ui_graphics.h"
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

// Share of the player's health below which the health kit is used, and seconds between two uses.
constexpr float kHealBelow = 0.35f;
constexpr double kHealEvery = 3.0;
// Seconds of held fire after which a magazine has about gone (30 rounds at 8 a second).
constexpr double kMagazineSeconds = 3.5;
// Chance per burst, times the skill, that the hand moves the aim from the body to the head.
constexpr float kHeadAimChance = 0.5f;
// Seconds without a target before the fire finger lifts.
constexpr double kTargetLostLift = 0.25;

}  // namespace

void Autopilot::Fight(double now) {
  auto* cameraObject = GameObject::FindWithTag("MainCamera");
  auto* camera = cameraObject ? cameraObject->GetComponent<kit::ThirdPersonCamera>() : nullptr;
  // One close by goes first: the crosshair leaves the farther enemy the assistance holds.
  const bool target = camera && camera->AimAssistTarget() && !CloseThreat(*camera);
  // The assistance steers only while no finger is on the pad: the thumb lifts as it takes over.
  if (target || fire_ == Finger::Down) LiftPad();
  if (fire_ == Finger::Up) {
    if (UseHealthKit(now)) return;
    if (heldSinceReload_ >= kMagazineSeconds && !target) {
      if (TapWhenShown(kReload)) heldSinceReload_ = 0;
      return;
    }
    if (!target && camera) Look(now, *camera);
    if (target) {
      LiftFlick();
      if (now >= waitUntil_ && flickFinger_ < 0) PressFire(now);
    }
    return;
  }

  const bool lost = !target && noTargetSince_ >= 0 && now - noTargetSince_ > kTargetLostLift;
  if (lost || now >= burstEnd_) {
    LiftFlick();
    if (flickFinger_ >= 0) return;
    LiftFire();
    // A breath between bursts; a magazine gone is reloaded by hand in the pause.
    waitUntil_ = now + Uniform(0.15f, 0.6f) * (1.5f - settings_.skill);
    if (heldSinceReload_ >= kMagazineSeconds && TapWhenShown(kReload)) heldSinceReload_ = 0;
    return;
  }

  if (flickFinger_ >= 0) {
    if (headAim_) {
      if (camera) NudgeTowardHead(*camera);
      return;
    }
    flickAt_ = flickAt_ + flickVelocity_;
    if (now >= flickEnd_ || !OnScreen(flickAt_))
      LiftFlick();
    else
      InputFeed::TouchMove(flickFinger_, flickAt_);
  } else if (now >= nextFlick_) {
    if (headAim_)
      StartHeadAim(now);
    else
      Flick(now);
  }
}

void Autopilot::StartHeadAim(double now) {
  RectTransform* pad = ShownRect(kTrackPad);
  nextFlick_ = burstEnd_;
  if (!pad) return;
  // Low on the pad: the stroke goes up, toward the head.
  const Rect r = pad->screenRect();
  flickAt_ = {r.x + r.width * 0.5f, r.y + r.height * 0.1f};
  if (!OnScreen(flickAt_)) return;
  flickFinger_ = InputFeed::FreeFingerId();
  InputFeed::TouchDown(flickFinger_, flickAt_);
  flickEnd_ = burstEnd_;
  (void)now;
}

void Autopilot::NudgeTowardHead(const kit::ThirdPersonCamera& camera) {
  // The thumb rests on the pad once the crosshair is on the head: the aim stays there, where the
  // assistance alone would bring it back to the body.
  GameObject* target = camera.AimAssistTarget();
  Transform* head = target ? target->transform()->Find("Head") : nullptr;
  if (!head) return;
  const float distance = Vector3::Distance(camera.AimOrigin(), head->position());
  const Vector3 at = camera.WorldToScreenPoint(head->position());
  const Vector3 cross = camera.WorldToScreenPoint(camera.AimOrigin() + camera.CrosshairDirection() * distance);
  const Vector2 offset{at.x - cross.x, at.y - cross.y};
  if (at.z <= 0.1f || offset.magnitude() < 2.0f) return;
  // The aim turns slowly while zoomed: long strokes for a few pixels on the screen.
  const float gain = 4.0f + 4.0f * settings_.skill;
  const Vector2 next = flickAt_ + Vector2{std::clamp(offset.x * gain, -40.0f, 40.0f), std::clamp(offset.y * gain, -40.0f, 40.0f)};
  if (!OnScreen(next)) return;
  flickAt_ = next;
  InputFeed::TouchMove(flickFinger_, flickAt_);
}

bool Autopilot::UseHealthKit(double now) {
  // Low on health, a free hand taps the health kit while the button still shows one left.
  GameManager* gm = GameManager::instance.get();
  auto* health = gm && gm->thirdPersonInput.get() ? gm->thirdPersonInput->GetComponent<kit::CharacterHealth>() : nullptr;
  if (!health || !(health->MaxHealth > 0) || health->Health <= 0 || now < nextHealAt_) return false;
  if (health->Health / health->MaxHealth >= kHealBelow) return false;
  GameObject* count = ShownObject(kHealthKitCount);
  const Text* left = count ? count->GetComponent<Text>() : nullptr;
  if (!left || left->text == "0" || !TapWhenShown(kHealthKit)) return false;
  nextHealAt_ = now + kHealEvery;
  return true;
}

void Autopilot::PressFire(double now) {
  RectTransform* area = ShownRect(kFireArea);
  if (!area) return;
  const Rect r = area->screenRect();
  // Somewhere on the right of the screen, where a right thumb rests.
  Vector2 at{r.x + r.width * Uniform(0.35f, 0.8f), r.y + r.height * Uniform(0.25f, 0.6f)};
  if (!OnScreen(at) || padFinger_ >= 0 || InputFeed::IsFingerInUse(0) || Input::touchCount() > 0) return;
  fireFinger_ = InputFeed::FreeFingerId();
  InputFeed::TouchDown(fireFinger_, at);
  fire_ = Finger::Down;
  fireDownAt_ = now;
  burstEnd_ = now + Uniform(1.2f, 2.5f + 2.0f * settings_.skill);
  nextFlick_ = now + Uniform(0.4f, 1.0f + 4.0f * settings_.skill);
  // A steady hand sometimes goes for the head: a second finger on the pad, a moment into the burst.
  headAim_ = Uniform(0.0f, 1.0f) < kHeadAimChance * settings_.skill;
  if (headAim_) nextFlick_ = now + ReactionTime() * 0.5f;
}

void Autopilot::LiftFire() {
  if (fire_ != Finger::Down) return;
  InputFeed::TouchUp(fireFinger_, Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2{});
  heldSinceReload_ += Now() - fireDownAt_;
  fire_ = Finger::Up;
  fireFinger_ = -1;
}

void Autopilot::Flick(double now) {
  RectTransform* pad = ShownRect(kTrackPad);
  nextFlick_ = now + Uniform(0.5f, 1.0f + 4.0f * settings_.skill);
  if (!pad) return;
  const Rect r = pad->screenRect();
  flickAt_ = {r.x + r.width * Uniform(0.3f, 0.7f), r.y + r.height * Uniform(0.3f, 0.7f)};
  // An unsteady hand: a few pixels a frame, more the less skilled.
  const float speed = (1.0f - settings_.skill) * Uniform(2.0f, 12.0f);
  const float angle = Uniform(0.0f, 6.2831853f);
  flickVelocity_ = {std::cos(angle) * speed, std::sin(angle) * speed * 0.5f};
  if (!OnScreen(flickAt_) || speed < 0.5f) return;
  flickFinger_ = InputFeed::FreeFingerId();
  InputFeed::TouchDown(flickFinger_, flickAt_);
  flickEnd_ = now + Uniform(0.1f, 0.3f);
}

void Autopilot::LiftFlick() {
  if (flickFinger_ < 0) return;
  InputFeed::TouchUp(flickFinger_, flickAt_);
  flickFinger_ = -1;
}

}  // namespace redoubt::app
