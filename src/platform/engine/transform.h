#pragma once
// Transform: position, rotation and scale of a game object, local to its parent and in the world.
// y is up, z forward, x right; Euler angles are degrees applied z, then x, then y. World values are
// composed from the parents on each read (hierarchies in this game are shallow).

#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace redoubt {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // Local ---------------------------------------------------------------------------------------
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p, Touch(); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(), Touch(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg), Touch(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s, Touch(); }

  // World ---------------------------------------------------------------------------------------
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  /// Product of the scales down the hierarchy (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Turns the object so that its forward is `direction` (world up kept as up).
  void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
  /// Local vector to world, with scale and rotation but no translation.
  Vector3 TransformVector(Vector3 local) const;

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

  // Hierarchy -----------------------------------------------------------------------------------
  Transform* parent() const;
  /// Moves this object under `parent` (null: to the scene root). With `worldPositionStays`, the world
  /// position, rotation and scale are kept. A parent inside this object's own subtree is refused.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const;
  /// Child by index, or nullptr when out of range.
  Transform* GetChild(int index) const;
  /// Descendant by relative path "A/B/C", or nullptr.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Changes --------------------------------------------------------------------------------------
  /// A stamp taken from one process-wide count each time this transform's local values or its
  /// parent are set (whether or not the values differ). Stamps only grow, so the largest stamp from
  /// a transform up to its root grows whenever its world values may have changed.
  std::uint64_t changeStamp() const { return stamp_; }
  /// The largest change stamp from this transform up to the root: while it stays the same, so do
  /// position(), rotation() and lossyScale().
  std::uint64_t worldChangeStamp() const;

 private:
  void Touch() { stamp_ = lastStamp_.fetch_add(1, std::memory_order_relaxed) + 1; }

  static inline std::atomic<std::uint64_t> lastStamp_{0};
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  std::uint64_t stamp_ = lastStamp_.fetch_add(1, std::memory_order_relaxed) + 1;
};

}  // namespace redoubt
