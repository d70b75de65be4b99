#pragma once
// Components: behaviour attached to a game object, driven by the loop through lifecycle hooks.
//
// Lifecycle, in the order the engine guarantees (tests/platform/engine/lifecycle_test.cpp holds it as a table):
// - Awake: once, when the component is created on an object that is active in the hierarchy, or
//   else when its object first becomes active. Awake runs even when the component is disabled.
// - OnEnable: after Awake, and on every later activation, when the component is enabled.
// - Start: once, at the beginning of the first frame after the component was first enabled and
//   active (an object instantiated during frame N starts in frame N + 1), before any FixedUpdate or Update.
// - FixedUpdate (each fixed step) → Update → due routines and delayed calls → LateUpdate →
//   OnAnimatorIK (animator pass) → OnGUI (drawing pass): every frame, only while the component is
//   enabled, its object is active in the hierarchy and it has started.
// - OnTriggerEnter: from the physics step, when a collider enters a trigger of this object or vice versa.
// - OnDisable: when the component is disabled or its object leaves the active hierarchy, and
//   before OnDestroy.
// - OnDestroy: when the component (or its object) is destroyed, if Awake ran.
// - OnApplicationPause / OnApplicationFocus / OnApplicationQuit: application events, to every
//   active and enabled component.
//
// Routines (C++20 coroutines started with StartCoroutine) stop when the object is deactivated or
// destroyed, not when only the component is disabled. Delayed calls (Invoke) survive both until
// CancelInvoke or the destruction of the component.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/variant.h"

namespace redoubt {
namespace detail {
struct Lifecycle;
}

class GameObject;
class Transform;
class Collider;
struct TypeInfo;
struct SceneStore;

/// Per-frame hooks the loop keeps dispatch lists for.
enum class Hook : uint8_t { FixedUpdate, Update, LateUpdate, AnimatorIK, GUI, Count };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  /// Enabling calls OnEnable (and queues Start); disabling calls OnDisable — when the object is active.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  /// The registered type of this component (never null once attached).
  const TypeInfo* typeInfo() const { return type_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines ------------------------------------------------------------------------------------
  /// Runs `routine` synchronously up to its first wait and keeps it going from the loop.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls by name, in scaled time --------------------------------------------------------
  /// Calls method `name` of this component after `seconds`; an unknown name is logged as an error.
  void Invoke(std::string_view methodName, float seconds);
  /// Calls it after `seconds`, then every `repeatRate` seconds (a rate of 0 calls it once).
  void InvokeRepeating(std::string_view methodName, float seconds, float repeatRate);
  /// Cancels every pending call of this component, or those of one method.
  void CancelInvoke();
  void CancelInvoke(std::string_view methodName);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view methodName) const;

  /// Sends message `name` to every component of this component's object.
  void SendMessage(std::string_view name, const Variant& argument = {}) const;

  // Hooks: override the ones the component needs. The loop only dispatches overridden per-frame hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  virtual void OnGUI() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend struct detail::Lifecycle;
  friend class GameObject;
  friend struct SceneStore;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool runnable_ = false;        // started && enabled && active in hierarchy: per-frame hooks run
  uint32_t hookMask_ = 0;
  uint32_t hookSlot_[static_cast<int>(Hook::Count)] = {};
  uint32_t liveRoutines_ = 0;
  uint32_t pendingInvokes_ = 0;
};

/// Which per-frame hooks `T` overrides, found at compile time from the member types.
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= 1u << int(Hook::FixedUpdate);
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= 1u << int(Hook::Update);
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= 1u << int(Hook::LateUpdate);
  if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>) m |= 1u << int(Hook::AnimatorIK);
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= 1u << int(Hook::GUI);
  return m;
}

}  // namespace redoubt
