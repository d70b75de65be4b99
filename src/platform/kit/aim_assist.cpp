/*
 * Keeps a list of enemies with their aim points and picks the one nearest the view direction.
 * Entries are weak references, so destroyed enemies read as null until Pick removes them.
 */
#include "platform/kit/aim_assist.h"

#include <algorithm>

#include "platform/kit/sight.h"

namespace redoubt::kit {

void AimAssist::Register(GameObject* enemy, Transform* aimPoint) {
  if (!enemy) return;
  for (Entry& e : enemies_)
    if (e.enemy.get() == enemy) {
      e.aimPoint = aimPoint;
      return;
    }
  enemies_.push_back({enemy, aimPoint});
}

void AimAssist::Unregister(const GameObject* enemy) {
  std::erase_if(enemies_, [enemy](const Entry& e) { return e.enemy.get() == enemy; });
  // Dropping the pick here makes Target() null at once, without waiting for the next Pick; the
  // stored target position is left unchanged.
  if (target_.get() == enemy) target_.reset();
}

bool AimAssist::IsRegistered(const GameObject* enemy) const {
  return enemy && std::any_of(enemies_.begin(), enemies_.end(), [enemy](const Entry& e) { return e.enemy.get() == enemy; });
}

void AimAssist::Clear() {
  enemies_.clear();
  target_.reset();
}

GameObject* AimAssist::Pick(const StaticWorld& world, Vector3 eye, Vector3 direction, const GameObject* ignore) {
  // Destroyed enemies leave the list here, so a level that forgets to unregister never grows it.
  std::erase_if(enemies_, [](const Entry& e) { return !e.enemy; });
  target_.reset();
  // The limit doubles as the best angle so far. With Angle 10, a visible enemy at 8 degrees
  // narrows it to 8, so one at 9 is then skipped and one at 5 wins.
  float best = Angle;
  for (const Entry& e : enemies_) {
    GameObject* enemy = e.enemy.get();
    if (!enemy->activeInHierarchy()) continue;
    Transform* at = e.aimPoint ? e.aimPoint.get() : enemy->transform();
    Vector3 point = at->position();
    Vector3 to = point - eye;
    float distance = to.magnitude();
    // A point almost at the eye gives no usable direction for the angle.
    if (distance > Range || distance < 1e-4f) continue;
    float angle = Vector3::Angle(direction, to);
    if (angle > best) continue;
    // The sight test comes last, so it runs just for candidates that would win. On equal angles
    // the later registered visible enemy wins.
    if (IsObstructed(world, eye, point, SightTolerance, ignore)) continue;
    best = angle;
    target_ = enemy;
    targetPosition_ = point;
  }
  return target_.get();
}

}  // namespace redoubt::kit
