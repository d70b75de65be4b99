// Turning values into contents for one character: evaluation of references, built-in values,
// positions, directions and facings.

#include <array>
#include <cmath>

#include "graph_ai/state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/kit/cover.h"
#include "platform/kit/gun.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai {

namespace {
// Expressions refer to expressions; a reference cycle in a graph built in code (the loader refuses
// them in assets) would recurse without end. Deeper than this reads a zero value.
constexpr int kMaxEvaluationDepth = 64;

// A vector no longer than 1e-5 gives zero instead of a division by almost nothing, so two points
// that coincide yield a zero direction. Callers must be ready for that.
Vector3 Normalised(Vector3 v) {
  const float m = v.magnitude();
  return m > 1e-5f ? v / m : Vector3{};
}

// The eight-way table shared by GetDirection and GetFacing. False for numbers above 7 when
// `strict` (GetFacing), which otherwise read as forward.
bool EightWay(int n, Vector3 f, bool strict, Vector3& out) {
  // Numbers step clockwise by 45 degrees, seen from above. For f = (0, 0, 1), r is (1, 0, 0), so 1
  // gives about (0.71, 0, 0.71), 2 gives (1, 0, 0) and 4 gives (0, 0, -1). r has unit length only
  // when f is level and of unit length.
  const Vector3 r = Vector3::Cross(Vector3::up(), f);
  switch (n) {
    case 1:
      out = Normalised(f + r);
      return true;
    case 2:
      out = r;
      return true;
    case 3:
      out = Normalised(r - f);
      return true;
    case 4:
      out = -f;
      return true;
    case 5:
      out = Normalised(-f - r);
      return true;
    case 6:
      out = -r;
      return true;
    case 7:
      out = Normalised(f - r);
      return true;
    case 0:
      out = f;
      return true;
    default:
      // A negative number reads as forward even when strict, which is why GetFacing rejects it
      // before calling.
      if (strict && n > 7) {
        out = {};
        return false;
      }
      out = f;
      return true;
  }
}

// Null when the actor, its weapon or the weapon's gun is missing. The pointer is borrowed from the
// weapon and must not be kept.
const kit::Gun* GunOf(const AIActor* actor) {
  const kit::WeaponDescription* w = actor ? actor->Weapon() : nullptr;
  return w ? w->Gun.get() : nullptr;
}
}  // namespace

// Run-time contents ---------------------------------------------------------------------------------

State::ValueSlot* State::slotOf(std::int32_t id) {
  return const_cast<ValueSlot*>(static_cast<const State*>(this)->slotOf(id));
}
// Finds the fixed slot of a variable. The generation must match because slots are numbered by the
// brain's index: after a rebuild the same number could mean another variable. Null sends callers
// to _otherValues.
const State::ValueSlot* State::slotOf(std::int32_t id) const {
  if (!_brain) return nullptr;
  const BrainIndex::Entry* e = _brain->IndexEntry(id);
  if (!e || e->kind != RecordKind::Variable || _valuesGeneration != _brain->Index().generation) return nullptr;
  // A negative slot becomes a huge number in the cast, so the one comparison rejects both ends of
  // the range.
  return static_cast<size_t>(e->slot) < _values.size() ? &_values[static_cast<size_t>(e->slot)] : nullptr;
}

// Null means "not set for this character", which lets evaluateOther fall back to the variable's
// own value. A variable that has a slot is not looked up in _otherValues, even while unset.
const Value* State::FindValue(std::int32_t id) const {
  if (const ValueSlot* s = slotOf(id)) return s->isSet ? &s->value : nullptr;
  auto it = _otherValues.find(id);
  return it != _otherValues.end() ? &it->second : nullptr;
}

// Turns "not set" into the none value, so use FindValue where the difference matters. The
// reference points into the store and shows later changes to it.
const Value& State::GetValue(std::int32_t id) const {
  const Value* v = FindValue(id);
  return v ? *v : Value::None();
}

// Ids without a valid slot are kept in the map, so setting one is not an error.
void State::SetValue(std::int32_t id, const Value& value) {
  if (ValueSlot* s = slotOf(id)) {
    s->value = value;
    s->isSet = true;
    return;
  }
  _otherValues[id] = value;
}

void State::RemoveValue(std::int32_t id) {
  if (ValueSlot* s = slotOf(id)) {
    s->isSet = false;
    // Overwritten as well as marked unset, so the slot does not hold on to the old content.
    s->value = Value();
    return;
  }
  _otherValues.erase(id);
}

// Keeps the slots themselves, so the numbering from the brain's index remains valid.
void State::ClearValues() {
  for (ValueSlot& s : _values) {
    s.value = Value();
    s.isSet = false;
  }
  _otherValues.clear();
}

// The slot comes from the brain, not from this character. Without a brain all ids and characters
// share one spare, so a result there lasts only until the next write.
Value& State::ResultSlot(std::int32_t id) const {
  static Value spare;
  return _brain ? _brain->ResultSlot(id) : spare;
}

// Evaluation -------------------------------------------------------------------------------------------

const Value& State::evaluateExpression(const ExpressionNode& expression, std::int32_t id) {
  // Expressions refer to expressions; a cycle in a graph built in code (the checker refuses them
  // in assets) stops at this depth with the zero value.
  if (!expression.Expression() || _evaluationDepth >= kMaxEvaluationDepth) return Value::None();
  // Raised around both the evaluation and the following of its result, since either can lead back
  // here.
  ++_evaluationDepth;
  const Value& result = expression.Expression()->Evaluate(id, *this);
  // An ID of 0 marks content; any other ID is a reference to follow. A result with ID 12 is
  // replaced by whatever 12 evaluates to.
  const Value& followed = result.ID == 0 ? result : Evaluate(result.ID);
  --_evaluationDepth;
  return followed;
}

// Tries sources in a fixed order: built-in for negative ids, expression, this character's value,
// the variable's own value, then none. A value set at run time therefore hides the variable's
// default but not an expression.
const Value& State::evaluateOther(std::int32_t id) {
  if (id < 0) {
    // Built-ins are computed at each read into one slot per number, shared by every character.
    static std::array<Value, kBuiltinValueCount + 1> builtins;
    // Checked before the sign is turned, so an extreme negative id neither overflows nor indexes
    // past the array. The array has one extra element so that id -3 can use index 3 directly.
    if (id < -kBuiltinValueCount) return Value::None();
    Value& slot = builtins[static_cast<size_t>(-id)];
    // The next read of the same number, even by another character, overwrites this slot. Copy the
    // value if it must survive that.
    slot = GetBuiltin(-id);
    return slot;
  }
  if (_brain)
    if (const ExpressionNode* e = _brain->GetExpression(id)) return evaluateExpression(*e, id);
  if (const Value* v = FindValue(id)) return *v;
  if (const Variable* v = _brain ? _brain->GetVariable(id) : nullptr) return v->Value;
  return Value::None();
}

// `reserved` is a minimum size, not a capacity. An array of 3 asked for 5 is replaced by five
// fresh values without copying the old ones, and other holders keep the old array; asked for 2, it
// is returned as it is.
ValueArray& State::GetArray(std::int32_t id, int reserved) {
  if (reserved < 0) reserved = 0;
  ValueArray& store = Arrays[id];
  if (!store || static_cast<int>(store->size()) < reserved)
    store = std::make_shared<std::vector<Value>>(static_cast<size_t>(reserved));
  return store;
}

// An object reference that no longer resolves gives the character's own position, or the default
// vector without an actor. Other types read their vector as it stands.
Vector3 State::GetPosition(const Value& value) {
  const Value& v = Dereference(value);
  if (v.Type == ValueType::Object) {
    if (GameObject* o = v.GetObject()) return o->transform()->position();
    return _actor ? _actor->Position() : Vector3{};
  }
  return v.Vector;
}

Vector3 State::GetDirection(const Value& value) {
  const Value& v = Dereference(value);
  if (v.Type == ValueType::Object) {
    Vector3 p;
    if (GameObject* o = v.GetObject())
      p = o->transform()->position();
    else if (_actor)
      p = _actor->Position();
    // A missing object was given the actor's own position above, so the difference is zero and the
    // result is no direction.
    return _actor ? Normalised(p - _actor->Position()) : Normalised(p);
  }
  if (v.Type == ValueType::RelativeDirection) {
    Vector3 out;
    EightWay(v.Direction(), _actor ? _actor->Forward() : Vector3::forward(), false, out);
    return out;
  }
  // Returned at the length it was given; only directions to objects are normalised here.
  return v.Vector;
}

// False means the value names no facing. Unlike GetDirection, a plain vector is taken as a place
// to face, not as a direction.
bool State::GetFacing(const Value& value, Vector3 forward, Vector3& direction) {
  const Value& v = Dereference(value);
  direction = {};
  switch (v.Type) {
    case ValueType::Vector3:
      if (!_actor) return false;
      direction = Normalised(v.Vector - _actor->Position());
      return true;
    case ValueType::Object:
      if (!_actor) return false;
      // A lost object resolves to the character's own position, so this can return true with a
      // zero direction.
      direction = Normalised(GetPosition(v) - _actor->Position());
      return true;
    case ValueType::RelativeDirection: {
      const int n = v.Direction();
      if (n < 0 || n > 7) return false;
      return EightWay(n, forward, true, direction);
    }
    case ValueType::Facing: {
      const Vector3 f = forward;
      // For a forward of (0, 0, 1), 3 gives (1, 0, 0) and 4 gives (-1, 0, 0). These quarter turns
      // keep the height component, while 2 reverses it too.
      switch (v.Facing()) {
        case 1:
          direction = f;
          return true;
        case 2:
          direction = -f;
          return true;
        case 3:
          direction = {f.z, f.y, -f.x};
          return true;
        case 4:
          direction = {-f.z, f.y, f.x};
          return true;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

// Takes the positive number; evaluateOther has already turned the sign. Without an actor the cases
// give neutral answers such as zero, false or a default vector, so graphs can read them at any
// time.
Value State::GetBuiltin(std::int32_t id) {
  AIActor* self = _actor;
  const kit::Gun* gun = GunOf(self);
  const bool hasTarget = Target.get() != nullptr;
  switch (static_cast<BuiltinValue>(id)) {
    case BuiltinValue::Self:
      return Value(Object());
    case BuiltinValue::SelfPosition:
      return Value(self ? self->Position() : Vector3{});
    case BuiltinValue::AliveTime:
      return Value(_timeAlive);
    case BuiltinValue::ViewDistance:
      return Value(ViewDistance);
    case BuiltinValue::FieldOfView:
      return Value(FieldOfView);
    case BuiltinValue::Target:
      return Value(Target.get());
    case BuiltinValue::TargetPosition:
      return Value(TargetPosition);
    case BuiltinValue::AimTarget: {
      Vector3 p = TargetPosition;
      // Unless the target is in view or was lost near cover, the aim moves 4 units along the
      // character's own forward: (0, 0, 10) becomes (0, 0, 14) when facing (0, 0, 1).
      if (!(hasTarget && IsTargetVisible) && !WasTargetLastSeenNearCover)
        p += (self ? self->Forward() : Vector3::forward()) * 4.0f;
      if (AIActor* ta = TargetActor()) {
        // The share of the body's height to aim at. For a top 2 units up, a gun aims 1.5 above the
        // position and anything else 1.0.
        const float factor = gun ? 0.75f : 0.5f;
        const kit::Cover* cover = ta->Cover();
        const Vector3 own = self ? self->Position() : Vector3{};
        // With the target in a cover that this character is not in front of, the standing height
        // is used instead of the present one.
        p += factor *
             (!cover || cover->IsInFront(own, 0) ? ta->RelativeTopPosition() : ta->RelativeStandingTopPosition());
      } else {
        p += Vector3(0, 1.5f, 0);
      }
      return Value(p);
    }
    case BuiltinValue::IsTargetVisible:
      // Joined with hasTarget because the target can be destroyed while the flag is still set.
      return Value(hasTarget && IsTargetVisible);
    case BuiltinValue::HasTarget:
      return Value(hasTarget);
    case BuiltinValue::HasNoTarget:
      return Value(!hasTarget);
    case BuiltinValue::TargetInvisibleTime:
      return Value(TargetInvisibleTime);
    case BuiltinValue::TargetVisibleTime:
      return Value(TargetVisibleTime);
    case BuiltinValue::HealthFraction:
      return Value(self ? self->HealthFraction() : 0.0f);
    case BuiltinValue::IsArmed:
      return Value(self && self->IsArmed());
    case BuiltinValue::EquipppedWeaponType:
      // Without a gun this reports Fist, even if the character holds a weapon of another kind.
      return Value::Enum(ValueType::Weapon,
                         gun ? static_cast<int>(gun->Type) : static_cast<int>(kit::WeaponType::Fist));
    case BuiltinValue::TotalBulletsLeft:
      return Value(gun ? static_cast<float>(gun->TotalBulletCount) : 0.0f);
    case BuiltinValue::LoadedBulletsLeft:
      return Value(gun ? static_cast<float>(gun->LoadedBulletCount) : 0.0f);
    case BuiltinValue::IsAlive:
      return Value(self && self->IsAlive());
    case BuiltinValue::HasMelee: {
      const kit::WeaponDescription* w = self ? self->Weapon() : nullptr;
      return Value(w && w->HasMelee());
    }
    case BuiltinValue::IsInCover:
      return Value(self && self->Cover());
    default:
      return {};
  }
}

AIActor* State::TargetActor() const {
  GameObject* target = Target.get();
  if (!target) return nullptr;
  // Destruction takes effect at the end of a frame, so within one frame a found actor stays valid.
  const std::int64_t frame = Time::frameCount();
  // Both keys are needed: the target can change several times within a frame. A target without an
  // AIActor is cached as null, so it is not looked up again in that frame either.
  if (_targetActorFrame != frame || _targetActorOf != Target.id()) {
    _targetActorCache = AIActor::Of(target);
    _targetActorOf = Target.id();
    _targetActorFrame = frame;
  }
  return _targetActorCache;
}

}  // namespace redoubt::ai
