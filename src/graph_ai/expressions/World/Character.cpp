// What the expressions read of characters and objects: weapons they can equip, animator
// parameters, positions and top positions, covers free to stand in, and whether an object exists
// or is an actor.

#include "graph_ai/actions/action_support.h"
#include "graph_ai/ai_cover.h"
#include "graph_ai/expressions/expression_support.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/kit/cover.h"
#include "platform/kit/gun.h"
#include "platform/kit/inventory.h"
#include "platform/kit/navigation.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::expressions {
namespace {

using actions::ObjectOf;

// A weapon without a gun matches no kind. The gun's type is compared as a plain number, so the
// Weapon values used in graphs must keep the numbering of the gun types.
bool HasGunOf(const kit::WeaponDescription& w, int kind) {
  const kit::Gun* gun = w.Gun.get();
  return gun && static_cast<int>(gun->Type) == kind;
}

// Looks at the weapon in use first and then through the inventory, and stops at the first gun of
// the wanted kind. It only reads: nothing is equipped or changed.
struct CanEquip : BaseExpression {
  Value Weapon = Value::Enum(ValueType::Weapon, 1);
  const Value& Evaluate(int, State& state) override {
    const int kind = state.Dereference(Weapon).Weapon();
    const AIActor* actor = state.actor();
    if (!actor) return Value::False();
    // This check comes before the inventory is fetched, so an actor without an inventory still
    // gets true for the gun it already has in use.
    if (const kit::WeaponDescription* current = actor->Weapon(); current && HasGunOf(*current, kind))
      return Value::True();
    const kit::CharacterInventory* inventory = actor->Inventory();
    if (!inventory) return Value::False();
    // Carrying several guns of the kind makes no difference, because the first match ends the
    // search. An empty list falls through to false.
    for (const kit::WeaponDescription& w : inventory->Weapons)
      if (HasGunOf(w, kind)) return Value::True();
    return Value::False();
  }
  std::string GetText(const Brain& brain) const override { return CallText("CanEquip", Weapon, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

// The flag picks the parameter type at compile time. The bool form answers with a shared boolean
// value and leaves id unused, while the float form writes its number into the result slot.
template <bool IsBool>
struct GetAnimator : BaseExpression {
  Value Name{std::string()};
  const Value& Evaluate(int id, State& state) override {
    const Animator* animator = state.animator();
    const std::string& name = state.Dereference(Name).Text;
    // The animator is tested first, so GetBool is never called through a null pointer and a
    // character without an animator reads as false.
    if constexpr (IsBool) return Value::Of(animator && animator->GetBool(name));
    // NumberOf takes a Vector3 for every kind and uses only x for Float, hence the two zeros that
    // fill up the braces.
    return NumberOf(state.ResultSlot(id), ValueType::Float, {animator ? animator->GetFloat(name) : 0.0f, 0, 0});
  }
  std::string GetText(const Brain& brain) const override {
    return CallText(IsBool ? "GetAnimatorBool" : "GetAnimatorFloat", Name, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return IsBool ? ValueType::Boolean : ValueType::Float; }
};

// Selects at compile time which point GetPointOf reads.
enum class Point { Position, Top, StandingTop };

// The three position nodes differ only in P. All share the same fallbacks: an object that is not
// an actor gives its transform position, and a missing object leaves p at its initial value.
template <Point P>
struct GetPointOf : BaseExpression {
  Value Object = NoObject();
  const Value& Evaluate(int id, State& state) override {
    GameObject* o = ObjectOf(state, Object);
    Vector3 p;
    if (o) {
      // For Point::Position the actor lookup is skipped on purpose: a null actor sends the next
      // line to the transform, so actors are treated like other objects there.
      const AIActor* actor = P == Point::Position ? nullptr : AIActor::Of(o);
      // The null test has to stay first, as both of the other branches call through actor. Only
      // the last branch ignores whether the actor is crouching.
      p = !actor ? o->transform()->position() : P == Point::Top ? actor->TopPosition() : actor->StandingTopPosition();
    }
    return NumberOf(state.ResultSlot(id), ValueType::Vector3, p);
  }
  std::string GetText(const Brain& brain) const override {
    return CallText(P == Point::Position ? "GetPosition" : P == Point::Top ? "GetTopPosition" : "GetStandingTopPosition",
                    Object, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Vector3; }
};

// Collects positions into an array kept by the state under this node's id, then returns that array
// together with the number of elements filled in.
struct GetPositions : BaseExpression {
  std::vector<Value> Objects{NoObject()};
  const Value& Evaluate(int id, State& state) override {
    ValueArray& store = state.GetArray(id, 2);
    // Counts the elements written in this evaluation. Readers go by this count rather than by the
    // size of the store, so it must start at zero every time.
    int count = 0;
    for (const Value& operand : Objects) {
      // WalkFlattened dereferences each operand and descends into arrays, so nested lists come out
      // as one flat list. With operands A and [B, none], two positions are added and count ends at
      // 2.
      WalkFlattened(state, operand, [&](const Value& v) {
        // Missing objects and values of other kinds are skipped, not replaced by a zero position.
        // Result indices therefore need not line up with the operands. An object listed twice is
        // added twice.
        if (GameObject* o = v.Type == ValueType::Object ? v.GetObject() : nullptr)
          Value::Add(store, count, Value(o->transform()->position()));
        // Returning true keeps the walk going; false would end it for this operand and drop the
        // remaining elements of its array.
        return true;
      });
    }
    state.Arrays[id] = store;  // keep the store the appends may have grown
    Value& out = state.ResultSlot(id);
    // The count travels with the store. If no object was found, the result is still an array of
    // Vector3, with a count of 0.
    out = Value(store, count, ValueType::Vector3);
    return out;
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Array; }
};

// Asks the kit for the ground near a point and always hands back some point, so a graph cannot
// tell from the result alone whether ground was found.
struct GroundPositionAt : BaseExpression {
  Value Position = Zero();
  const Value& Evaluate(int id, State& state) override {
    const Vector3 p = state.GetPosition(Position);
    Vector3 ground = p;
    // Assigning p again makes the fallback independent of whatever a failed call leaves in ground.
    if (!kit::GroundPosition(p, ground)) ground = p;  // nothing standable: the point as it stands
    return NumberOf(state.ResultSlot(id), ValueType::Vector3, ground);
  }
  std::string GetText(const Brain& brain) const override { return CallText("GroundPositionAt", Position, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Vector3; }
};

// False has two meanings here: the spot is taken, or the object given is not a cover. The cover is
// checked first, so PositionInCover and Threshold are not read at all without one.
struct IsCoverFree : BaseExpression {
  Value Cover = NoObject();
  Value PositionInCover = Zero();
  Value Threshold{2.0f};
  const Value& Evaluate(int, State& state) override {
    const kit::Cover* cover = kit::Cover::Of(ObjectOf(state, Cover));
    if (!cover) return Value::False();
    const Vector3 p = state.GetPosition(PositionInCover);
    const float threshold = state.Dereference(Threshold).Float();
    // The character's own actor is passed along so that its own presence at the spot need not
    // count as somebody else's.
    return Value::Of(AICoverEvaluation::Get().IsCoverPositionFree(*cover, p, threshold, state.actor()));
  }
  // The text names the cover alone; two nodes that differ only in position or threshold read the
  // same.
  std::string GetText(const Brain& brain) const override { return CallText("IsCoverFree", Cover, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

// Selects at compile time which question TestObject answers.
enum class ObjectTest { IsActor, IsNull, IsNotNull };

// For a missing object IsActor and IsNotNull are false and IsNull is true. IsNull and IsNotNull
// are exact opposites for the same operand.
template <ObjectTest T>
struct TestObject : BaseExpression {
  Value Object = NoObject();
  const Value& Evaluate(int, State& state) override {
    GameObject* o = ObjectOf(state, Object);
    // The object is tested before AIActor::Of, so a missing one is simply not an actor.
    if constexpr (T == ObjectTest::IsActor) return Value::Of(o && AIActor::Of(o));
    if constexpr (T == ObjectTest::IsNull) return Value::Of(!o);
    // Reached for IsNotNull only, as the two branches above return. A new ObjectTest value without
    // a branch of its own would silently get this answer.
    return Value::Of(o != nullptr);
  }
  std::string GetText(const Brain& brain) const override {
    return CallText(T == ObjectTest::IsActor ? "IsActor" : T == ObjectTest::IsNull ? "IsNull" : "IsNotNull", Object,
                    brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

using GetAnimatorBool = GetAnimator<true>;
using GetAnimatorFloat = GetAnimator<false>;
using GetPosition = GetPointOf<Point::Position>;
using GetTopPosition = GetPointOf<Point::Top>;
using GetStandingTopPosition = GetPointOf<Point::StandingTop>;
using IsActor = TestObject<ObjectTest::IsActor>;
using IsNull = TestObject<ObjectTest::IsNull>;
using IsNotNull = TestObject<ObjectTest::IsNotNull>;

// The field accepts the Weapon kind only, matching the Weapon() read in Evaluate.
const NodeClassRegistration kCanEquip =
    RegisterNodeClass<CanEquip>("CanEquip")
        .Folder("Weapon")
        .Description("Whether the current weapon or one in the inventory has a gun of the kind Weapon.")
        .Field("Weapon", &CanEquip::Weapon, Kind(ValueType::Weapon));
const NodeClassRegistration kGetAnimatorBool =
    RegisterNodeClass<GetAnimatorBool>("GetAnimatorBool")
        .Folder("Animator")
        .Description("The animator's bool parameter Name; false without an animator.")
        .Field("Name", &GetAnimatorBool::Name, Kind(ValueType::Text));
const NodeClassRegistration kGetAnimatorFloat =
    RegisterNodeClass<GetAnimatorFloat>("GetAnimatorFloat")
        .Folder("Animator")
        .Description("The animator's float parameter Name; 0 without an animator.")
        .Field("Name", &GetAnimatorFloat::Name, Kind(ValueType::Text));
const NodeClassRegistration kGetPosition =
    RegisterNodeClass<GetPosition>("GetPosition")
        .Folder("Position")
        .Description("The object's position; (0, 0, 0) when there is none.")
        .Field("Object", &GetPosition::Object, Kind(ValueType::Object));
// The second argument of Accept also lets in arrays of objects, which Evaluate flattens. The
// minimum count of 1 agrees with the single empty operand that the member starts with.
const NodeClassRegistration kGetPositions =
    RegisterNodeClass<GetPositions>("GetPositions")
        .Folder("Position")
        .Description("The positions of the existing objects among the operands and their arrays.")
        .Field("Objects", &GetPositions::Objects,
               FieldOptions().Accept(ValueType::Object, true).MinimumCount(1).DefaultValueType(ValueType::Object));
// Position may be an object too, in which case the search starts from the point GetPosition gives
// for it.
const NodeClassRegistration kGroundPositionAt =
    RegisterNodeClass<GroundPositionAt>("GroundPositionAt")
        .Folder("Position")
        .Description("The standable position closest to Position (Position itself when there is none).")
        .Field("Position", &GroundPositionAt::Position, PositionLike());
// Shares its code with GetStandingTopPosition. The two results can differ for actors only.
const NodeClassRegistration kGetTopPosition =
    RegisterNodeClass<GetTopPosition>("GetTopPosition")
        .Folder("BaseActor")
        .Description("An actor's top position as it stands or crouches, another object's position, (0, 0, 0) for none.")
        .Field("Object", &GetTopPosition::Object, Kind(ValueType::Object));
const NodeClassRegistration kGetStandingTopPosition =
    RegisterNodeClass<GetStandingTopPosition>("GetStandingTopPosition")
        .Folder("BaseActor")
        .Description("An actor's top position when standing, another object's position, (0, 0, 0) for none.")
        .Field("Object", &GetStandingTopPosition::Object, Kind(ValueType::Object));
const NodeClassRegistration kIsActor = RegisterNodeClass<IsActor>("IsActor")
                                           .Folder("BaseActor")
                                           .Description("Whether the object is an actor.")
                                           .Field("Object", &IsActor::Object, Kind(ValueType::Object));
// Threshold starts at 2 unless the graph sets it. It reaches the cover evaluation unchanged,
// without any clamping here.
const NodeClassRegistration kIsCoverFree =
    RegisterNodeClass<IsCoverFree>("IsCoverFree")
        .Folder("Cover")
        .Description("Whether nobody else stands within Threshold of the spot of the cover.")
        .Field("Cover", &IsCoverFree::Cover, Kind(ValueType::Object))
        .Field("PositionInCover", &IsCoverFree::PositionInCover, PositionLike())
        .Field("Threshold", &IsCoverFree::Threshold, Kind(ValueType::Float));
// One of three nodes made from TestObject; the template argument behind the alias, not the
// registered name, decides which test runs.
const NodeClassRegistration kIsNull = RegisterNodeClass<IsNull>("IsNull")
                                          .Folder("Object")
                                          .Description("Whether the object is none.")
                                          .Field("Object", &IsNull::Object, Kind(ValueType::Object));
const NodeClassRegistration kIsNotNull = RegisterNodeClass<IsNotNull>("IsNotNull")
                                             .Folder("Object")
                                             .Description("Whether the object exists.")
                                             .Field("Object", &IsNotNull::Object, Kind(ValueType::Object));

}  // namespace
}  // namespace redoubt::ai::expressions
