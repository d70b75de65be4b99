#pragma once
// Aim assistance: the live enemies the player's camera may steer its crosshair onto, and the pick
// of the one to follow.
//
// The game registers each enemy with its aim point when it becomes a target and unregisters it when
// it dies; an enemy whose object is destroyed or inactive is skipped and dropped. The pick is the
// registered enemy whose aim point lies nearest the crosshair direction, within `Angle` degrees and
// `Range` metres of the eye, and in sight (no static geometry between the eye and the point, hits
// within `SightTolerance` of the point ignored). A pick that is unregistered is gone at once.

#include <unordered_map>
#include <vector>

#include "platform/engine.h"

namespace redoubt::kit {

class StaticWorld;

class AimAssist {
 public:
  float Angle = 10.0f;          ///< degrees from the crosshair direction
  float Range = 80.0f;          ///< metres from the eye
  float SightTolerance = 0.3f;  ///< metres around the aim point where geometry does not hide it

  AimAssist() { enemies_.reserve(32); }

  /// Adds `enemy` aimed at `aimPoint` (its own transform when null), or moves its aim point when
  /// it is registered already. Null is ignored.
  void Register(GameObject* enemy, Transform* aimPoint);
  void Unregister(const GameObject* enemy);
  bool IsRegistered(const GameObject* enemy) const;
  /// Registered enemies (destroyed ones included until the next pick).
  int Count() const { return static_cast<int>(index_.size()); }
  void Clear();

  /// Picks the enemy to follow from `eye` looking along `direction` (unit); `ignore` is the
  /// player's object (its colliders never hide an enemy). Returns the pick, or null.
  GameObject* Pick(const StaticWorld& world, Vector3 eye, Vector3 direction, const GameObject* ignore);

  /// The last pick (null once it is unregistered or gone) and its aim point.
  GameObject* Target() const { return target_.get(); }
  Vector3 TargetPosition() const { return targetPosition_; }

 private:
  struct Entry {
    Ref<GameObject> enemy;  // none: unregistered, or destroyed
    Ref<Transform> aimPoint;
  };
  // Drops the empty entries, keeping the order of the others (the last of equal angles wins).
  void Tidy();

  std::vector<Entry> enemies_;
  std::unordered_map<ObjectId, size_t> index_;  // registered enemy -> its entry

  Ref<GameObject> target_;
  Vector3 targetPosition_;
};

}  // namespace redoubt::kit
