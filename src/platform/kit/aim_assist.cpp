#include "platform/kit/aim_assist.h"

#include <algorithm>

#include "platform/kit/sight.h"

namespace redoubt::kit {

void AimAssist::Register(GameObject* enemy, Transform* aimPoint) {
  if (!enemy) return;
  auto [at, added] = index_.try_emplace(enemy->id(), enemies_.size());
  if (!added) {
    enemies_[at->second].aimPoint = aimPoint;
    return;
  }
  enemies_.push_back({enemy, aimPoint});
}

void AimAssist::Unregister(const GameObject* enemy) {
  if (!enemy) {
    Tidy();  // what matches none: the destroyed enemies
    return;
  }
  auto it = index_.find(enemy->id());
  if (it != index_.end()) {
    // Emptied here, dropped at the next pick: a level's deaths cost no walk of the list each.
    enemies_[it->second] = Entry{};
    index_.erase(it);
  }
  if (target_.get() == enemy) target_.reset();
}

bool AimAssist::IsRegistered(const GameObject* enemy) const { return enemy && index_.count(enemy->id()); }

void AimAssist::Clear() {
  enemies_.clear();
  index_.clear();
  target_.reset();
}

// One pass, the index updated in place: a pick after deaths allocates nothing.
void AimAssist::Tidy() {
  size_t kept = 0;
  for (size_t i = 0; i < enemies_.size(); ++i) {
    Entry& e = enemies_[i];
    if (!e.enemy) {
      index_.erase(e.enemy.id());  // a destroyed enemy's (an unregistered one's is gone already)
      continue;
    }
    if (kept != i) {
      index_[e.enemy.id()] = kept;
      enemies_[kept] = std::move(e);
    }
    ++kept;
  }
  enemies_.resize(kept);
}

GameObject* AimAssist::Pick(const StaticWorld& world, Vector3 eye, Vector3 direction, const GameObject* ignore) {
  // Destroyed enemies leave the list here, so a level that forgets to unregister never grows it.
  Tidy();
  target_.reset();
  float best = Angle;
  for (const Entry& e : enemies_) {
    GameObject* enemy = e.enemy.get();
    if (!enemy->activeInHierarchy()) continue;
    Transform* at = e.aimPoint ? e.aimPoint.get() : enemy->transform();
    Vector3 point = at->position();
    Vector3 to = point - eye;
    float distance = to.magnitude();
    if (distance > Range || distance < 1e-4f) continue;
    float angle = Vector3::Angle(direction, to);
    if (angle > best) continue;
    if (IsObstructed(world, eye, point, SightTolerance, ignore)) continue;
    best = angle;
    target_ = enemy;
    targetPosition_ = point;
  }
  return target_.get();
}

}  // namespace redoubt::kit
