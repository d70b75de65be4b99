#pragma once
// The game's own enemy health (`Character_Health`, in the enemy subsystem, which builds on the
// session) as the level roster and the `Enemy` component reach it.
//
// Two ways in, tried in this order:
// - a component that implements `EnemyHealthLink` (the interface below);
// - else the component of registered type "Character_Health", by name: its int field "Health", its
//   method "DealDamage(amount)" (Deal with no sender, empty ray hit, no body, head flag false) and
//   its scene event "onDieEvent", to which the roster's report is added as an authored call. An
//   authored call outlives the event's removal of its run-time listeners, so an enemy healed and
//   killed a second time would report twice; the link's run-time listener does not.

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/reflect.h"

namespace redoubt {

class EnemyHealthLink {
 public:
  /// Current health points (`Character_Health::Health`), 0 or more.
  virtual int LinkedHealth() const = 0;
  /// Damage without attribution: `Deal(amount, no sender, empty ray hit, no body, IsHead false)`.
  virtual void DealUnattributed(float amount) = 0;
  /// The death event (`Character_Health::onDieEvent`): fired once per death, after which its
  /// run-time listeners are removed. The roster adds its death report here.
  virtual SceneEvent& DieEvent() = 0;

 protected:
  ~EnemyHealthLink() = default;
};

/// A weak handle to an enemy's health reached either way (see above). Reads as none once the
/// component is destroyed.
class EnemyHealthHandle {
 public:
  /// Registered type name of the enemy health.
  static constexpr std::string_view kTypeName = "Character_Health";

  EnemyHealthHandle() = default;
  /// Holds `component` when it is an enemy health; none otherwise.
  explicit EnemyHealthHandle(Component* component);
  /// The enemy health on `object` (a link first, else a "Character_Health"), or none.
  static EnemyHealthHandle FindOn(const GameObject* object);
  /// True for a component that implements the link or is a "Character_Health".
  static bool IsEnemyHealth(const Component* component);

  Component* component() const { return ref_.get(); }
  explicit operator bool() const { return ref_.get() != nullptr; }

  /// Current health points; 0 for none.
  int Health() const;
  /// Damage without attribution; nothing for none.
  void DealUnattributed(float amount) const;
  /// Adds a report of the next death: `report` as a run-time listener through the link, else an
  /// authored call of `method` on `target`. False (nothing added) for none.
  bool AddDeathReport(Component* target, std::string_view method, std::function<void()> report) const;

 private:
  Ref<Component> ref_;
};

template <>
struct Codec<EnemyHealthHandle> {
  /// A reference to the health component or to its object.
  static bool Read(const Variant& v, EnemyHealthHandle& out, const FieldContext& ctx);
  static Variant Write(const EnemyHealthHandle& h);
};

}  // namespace redoubt
