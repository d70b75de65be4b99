// The fire, melee and crouch extensions: firing at a target (steadily or in bursts), hitting,
// blocking and crouching while the node runs.

#include "graph_ai/actions/action_support.h"
#include "graph_ai/expressions/expression_support.h"
#include "platform/engine/time.h"
#include "platform/kit/gun.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::extensions {
namespace {

using expressions::Kind;
using expressions::PositionLike;
using expressions::Zero;

// Each Update gives one input at most: equip while the gun is not ready, fire once it is. Without
// an actor or a gun it does nothing.
struct FireExtension : BaseExtension {
  Value Target = Zero();
  void Update(State& state, int, ExtensionState&) override {
    AIActor* actor = state.actor();
    if (!actor || !actions::GunOf(*actor)) return;
    if (actor->IsEquipped()) actor->InputFireAvoidFriendly(state.GetPosition(Target));
    else actor->InputEquip();
  }
};

// Pauses of Wait seconds and bursts of Duration seconds, in turn: Count is the phase (even: pause,
// odd: burst), Time its clock.
struct BurstFireExtension : BaseExtension {
  Value Target = Zero();
  Value Wait{0.25f};
  Value Duration{1.0f};
  void Update(State& state, int, ExtensionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return;
    // Aiming comes before the gun checks, so the actor keeps tracking the target while it equips,
    // pauses or reloads.
    actor->InputAim(state.GetPosition(Target));
    const kit::Gun* gun = actions::GunOf(*actor);
    if (!gun) return;
    if (!actor->IsEquipped()) {
      actor->InputEquip();
      return;
    }
    const bool loaded = gun->LoadedBulletCount > 0;
    // With nothing loaded, nothing to load and no reload under way, the cycle is held: neither
    // clock nor phase moves until one of these changes.
    if (!loaded && !gun->CanLoad() && !actor->IsReloading()) return;
    values.Time += Time::deltaTime();
    if (values.Count % 2 == 0) {
      if (!loaded && !actor->IsReloading()) actor->InputReload();
      // The pause ends only when Wait has passed and no reload is running. With steps of 0.1 s and
      // a Wait of 0.25, that is the third step, at 0.3.
      if (values.Time > state.Dereference(Wait).Float() && !actor->IsReloading()) {
        values.Time = 0;
        ++values.Count;
      }
      return;
    }
    if (!loaded) {
      // A burst cut short at 0.6 s enters the pause with 0.6 on the clock. The default Wait is
      // then already met, so only a running reload can hold the pause.
      ++values.Count;  // the clock keeps running into the pause
    } else if (values.Time > state.Dereference(Duration).Float()) {
      values.Time = 0;
      ++values.Count;
    }
    // Reached in every Update of a burst, including the one that ends it. No target is passed, as
    // InputAim has already set one above.
    actor->InputFireAvoidFriendly();
  }
};

// Needs a weapon with a melee part, not a gun. Equipping takes precedence, so the strike or block
// waits for an Update that finds the weapon equipped.
template <bool Hit>
struct MeleeExtension : BaseExtension {
  void Update(State& state, int, ExtensionState&) override {
    AIActor* actor = state.actor();
    const kit::WeaponDescription* weapon = actor ? actor->Weapon() : nullptr;
    if (!weapon || !weapon->HasMelee()) return;
    if (!actor->IsEquipped()) actor->InputEquip();
    else if (Hit) actor->InputMelee();
    else actor->InputBlock();
  }
};

// The crouch input is repeated in each Update and nothing here undoes it when the node stops.
struct CrouchExtension : BaseExtension {
  void Update(State& state, int, ExtensionState&) override {
    if (AIActor* actor = state.actor()) actor->InputCrouch();
  }
};

using HitExtension = MeleeExtension<true>;
using BlockExtension = MeleeExtension<false>;

const NodeClassRegistration kFireExtension =
    RegisterNodeClass<FireExtension>("FireExtension")
        .Folder("Fire")
        .Extension(ExtensionClass::AimAndFire)
        .Description("Fires the gun at Target while the node runs (equips it first).")
        .Field("Target", &FireExtension::Target, PositionLike());
// Wait and Duration are read through Dereference in each Update, so a changed value takes effect
// within the running phase.
const NodeClassRegistration kBurstFireExtension =
    RegisterNodeClass<BurstFireExtension>("BurstFireExtension")
        .Folder("Fire")
        .Extension(ExtensionClass::AimAndFire)
        .Description("Aims at Target and fires in bursts of Duration seconds after pauses of Wait seconds, reloading in the pauses.")
        .Field("Target", &BurstFireExtension::Target, PositionLike())
        .Field("Wait", &BurstFireExtension::Wait, Kind(ValueType::Float))
        .Field("Duration", &BurstFireExtension::Duration, Kind(ValueType::Float));
// Registered as Fire rather than AimAndFire: the melee extensions give no aim input.
const NodeClassRegistration kHitExtension =
    RegisterNodeClass<HitExtension>("HitExtension")
        .Folder("Melee")
        .Extension(ExtensionClass::Fire)
        .Description("Strikes with the current weapon's melee part while the node runs (equips it first).");
const NodeClassRegistration kBlockExtension =
    RegisterNodeClass<BlockExtension>("BlockExtension")
        .Folder("Melee")
        .Extension(ExtensionClass::Fire)
        .Description("Blocks with the current weapon's melee part while the node runs (equips it first).");
const NodeClassRegistration kCrouchExtension =
    RegisterNodeClass<CrouchExtension>("CrouchExtension")
        .Folder("Crouch")
        .Extension(ExtensionClass::Crouch)
        .Description("Crouches while the node runs.");

}  // namespace
}  // namespace redoubt::ai::extensions
