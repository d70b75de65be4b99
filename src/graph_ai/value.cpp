// Values: constructors, readings, equality and text forms.

#include "graph_ai/value.h"

#include <cmath>
#include <limits>

#include "graph_ai/brain.h"
#include "platform/engine/game_object.h"
#include "platform/engine/variant.h"

namespace redoubt::ai {

namespace {
// Indexed by the integer of ValueType, so the order must follow the enumeration. The declared size
// rejects extra entries, but a forgotten one would compile and leave a null pointer at the end.
constexpr const char* kValueTypeNames[kValueTypeCount] = {
    "Unknown",           "Float", "Vector2", "Vector3", "Boolean", "Object", "Text", "Array",
    "RelativeDirection", "Speed", "Facing",  "Team",    "Weapon",  "Sound"};

// Entry i belongs to built-in i + 1, because the numbering starts at 1. Built-in 16, for example,
// reads entry 15 and is a Weapon.
constexpr ValueType kBuiltinTypes[kBuiltinValueCount] = {
    ValueType::Object,  ValueType::Vector3, ValueType::Float,   ValueType::Float,   ValueType::Float,
    ValueType::Object,  ValueType::Vector3, ValueType::Vector3, ValueType::Boolean, ValueType::Boolean,
    ValueType::Boolean, ValueType::Float,   ValueType::Float,   ValueType::Float,   ValueType::Boolean,
    ValueType::Weapon,  ValueType::Float,   ValueType::Float,   ValueType::Boolean, ValueType::Boolean,
    ValueType::Boolean};

// Same order and same offset by one as kBuiltinTypes; a new built-in needs an entry at the same
// place in both tables.
constexpr const char* kBuiltinNames[kBuiltinValueCount] = {"Self",
                                                           "SelfPosition",
                                                           "AliveTime",
                                                           "ViewDistance",
                                                           "FieldOfView",
                                                           "Target",
                                                           "TargetPosition",
                                                           "AimTarget",
                                                           "IsTargetVisible",
                                                           "HasTarget",
                                                           "HasNoTarget",
                                                           "TargetInvisibleTime",
                                                           "TargetVisibleTime",
                                                           "HealthFraction",
                                                           "IsArmed",
                                                           "EquipppedWeaponType",
                                                           "TotalBulletsLeft",
                                                           "LoadedBulletsLeft",
                                                           "IsAlive",
                                                           "HasMelee",
                                                           "IsInCover"};

// The position in each of these four tables is the number a value carries in Vector.x: direction 5
// reads "BackwardLeft". Reordering entries would rename values already stored in graphs.
constexpr std::string_view kDirections[] = {"Forward",  "ForwardRight", "Right", "BackwardRight",
                                            "Backward", "BackwardLeft", "Left",  "ForwardLeft"};
constexpr std::string_view kSpeeds[] = {"Walk", "Run", "Sprint"};
constexpr std::string_view kFacings[] = {"None", "Front", "Back", "Left", "Right"};
constexpr std::string_view kTeams[] = {"All", "Friendly", "Enemy"};

// N is deduced from the table passed in, so the range check follows the table's length without a
// separate count. Speed 3 or -1 gives "Unknown".
template <size_t N>
std::string_view NameIn(const std::string_view (&names)[N], int n) {
  return n >= 0 && n < static_cast<int>(N) ? names[n] : std::string_view("Unknown");
}

// Stands in for array elements a store does not hold, so both equalities can bind a reference
// without building a temporary.
const Value kZeroValue;

// The largest float below 1e-10: the squared-distance bound of vector equality.
constexpr float kVectorEqualBound = 9.9999994e-11f;

// Compares squared lengths, which means a distance below about 0.00001. A gap of 0.000005 squares
// to 2.5e-11 and passes; 0.00002 squares to 4e-10 and fails. A NaN component makes the comparison
// false.
bool VectorsClose(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < kVectorEqualBound; }

// Equality of the kinds both equalities share: truth values, objects, sounds, texts and the
// integer kinds. False for the other kinds.
bool SamePayload(const Value& a, const Value& b) {
  // Looks only at a.Type, so the caller must have checked that both kinds match, as IsEqual and
  // Equals do first.
  switch (a.Type) {
    case ValueType::Boolean:
      return a.Bool() == b.Bool();
    case ValueType::Object:
      return a.GetObject() == b.GetObject();
    case ValueType::Sound:
      return a.GetSound() == b.GetSound();
    case ValueType::Text:
      return a.Text == b.Text;
    case ValueType::RelativeDirection:
    case ValueType::Speed:
    case ValueType::Facing:
    case ValueType::Team:
    case ValueType::Weapon:
      return a.Int() == b.Int();
    default:
      return false;
  }
}
}  // namespace

// The number is checked before it indexes the table, since a stored graph may hold a kind outside
// the enumeration. Callers must be ready for nullptr.
const char* ValueTypeName(ValueType type) {
  const auto n = static_cast<std::int32_t>(type);
  return IsValidValueType(n) ? kValueTypeNames[n] : nullptr;
}
bool IsValidValueType(std::int32_t number) { return number >= 0 && number < kValueTypeCount; }

ValueType GetBuiltinValueType(std::int32_t id) {
  // Takes the positive built-in number, whereas a reference holds its negative in ID, so a caller
  // starting from a reference has to negate it. Zero, the ID of a constant, gives Unknown.
  return id >= 1 && id <= kBuiltinValueCount ? kBuiltinTypes[id - 1] : ValueType::Unknown;
}
const char* BuiltinValueName(std::int32_t id) {
  return id >= 1 && id <= kBuiltinValueCount ? kBuiltinNames[id - 1] : nullptr;
}

std::string_view RelativeDirectionName(int n) { return NameIn(kDirections, n); }
std::string_view SpeedName(int n) { return NameIn(kSpeeds, n); }
std::string_view FacingName(int n) { return NameIn(kFacings, n); }
std::string_view TeamName(int n) { return NameIn(kTeams, n); }

Value::Value(GameObject* object) : Type(ValueType::Object) { Object.object = object; }
Value::Value(const AudioClip* sound) : Type(ValueType::Sound) { Object.sound = sound; }
// The count travels as a float in Vector.x and is not checked against the store's length; readers
// have to cope with a count larger than the store. Floats hold whole numbers exactly up to
// 16,777,216.
Value::Value(ValueArray array, int count, ValueType subType)
    : Type(ValueType::Array), Vector(static_cast<float>(count), 0, 0), Array(std::move(array)) {
  // The element kind is the one payload field the array constructor sets besides the store.
  SubType = subType;
}

// The payload stays zero, as the contents are found through the ID at run time. The id should be
// positive, because 0 marks a constant and negative numbers mark built-ins.
Value Value::Variable(ValueType type, std::int32_t id) {
  Value v;
  v.Type = type;
  v.ID = id;
  return v;
}
bool operator==(const Value& a, const Value& b) {
  if (a.Type != b.Type || a.ID != b.ID || !(a.Vector == b.Vector) || !(a.Object == b.Object) || a.Text != b.Text ||
      a.SubType != b.SubType || !(a.LocalEditorRect == b.LocalEditorRect))
    return false;
  // Two missing stores are equal, but a missing store and an empty one are not. Stores that both
  // exist are compared element by element, which recurses into nested arrays.
  if (!a.Array || !b.Array) return !a.Array && !b.Array;
  return *a.Array == *b.Array;
}

const Value Value::kTrue(true);
const Value Value::kFalse(false);
const Value Value::kNone;

// Built-in 6 becomes ID -6. Type stays Unknown here; GetBuiltinValueType gives the kind for the
// number.
Value Value::Builtin(std::int32_t b) {
  Value v;
  v.ID = -b;
  return v;
}

std::int32_t Value::Int() const {
  const float x = Vector.x;
  // Truncation of a float outside the integer range is undefined; stored graphs may hold anything.
  if (std::isnan(x)) return 0;
  // The literal rounds to 2147483648 as a float, and the next float below it is 2147483520, so
  // whatever passes this test fits the integer.
  if (x >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);
}

GameObject* Value::GetObject() const { return Object.object.get(); }

// The store is shared by copies of a value. While count is below the store's length the element is
// written in place and other holders see it; growing makes a new store and leaves theirs as it
// was.
void Value::Add(ValueArray& array, int& count, const Value& value) {
  if (count < 0) count = 0;
  if (!array) {
    array = std::make_shared<std::vector<Value>>(1);
    count = 0;
  } else if (count >= static_cast<int>(array->size())) {
    // Grows by exactly one, so the length matches the elements in use. A store of 3 with count 3
    // becomes a store of 4, the value lands at index 3 and count ends at 4.
    auto grown = std::make_shared<std::vector<Value>>(array->size() + 1);
    std::copy(array->begin(), array->end(), grown->begin());
    array = std::move(grown);
    // Pulls back a count that was beyond the store: count 7 over a store of 3 becomes 3, so the
    // write below hits the new last element.
    count = static_cast<int>(array->size()) - 1;
  }
  (*array)[count] = value;
  ++count;
}

std::string Value::GetText(const Brain* brain) const {
  // Tested before the kind, because a reference's own payload says nothing about what it refers
  // to.
  if (ID != 0) return brain ? brain->GetText(ID) : std::string("None");
  switch (Type) {
    case ValueType::Float:
      return FormatFloat(Vector.x);
    case ValueType::Vector2:
      return "[" + FormatFloat(Vector.x) + ", " + FormatFloat(Vector.y) + "]";
    case ValueType::Vector3:
      return "[" + FormatFloat(Vector.x) + ", " + FormatFloat(Vector.y) + ", " + FormatFloat(Vector.z) + "]";
    case ValueType::Boolean:
      return Bool() ? "True" : "False";
    case ValueType::Object:
      return "Object";
    case ValueType::Text:
      return Text;
    case ValueType::RelativeDirection:
      return std::string(RelativeDirectionName(Int()));
    case ValueType::Speed:
      return std::string(SpeedName(Int()));
    case ValueType::Facing:
      return std::string(FacingName(Int()));
    case ValueType::Team:
      return std::string(TeamName(Int()));
    case ValueType::Sound:
      return Object.sound ? "Sound" : "No Sound";
    default:
      return "Unknown";
  }
}

bool Value::IsEqual(const Value& other) const {
  // Only positive IDs decide here, ignoring kind and payload. Constants and built-in references go
  // on to the comparisons below.
  if (ID > 0) return ID == other.ID;
  if (Type != other.Type) return false;
  switch (Type) {
    case ValueType::Float:
      // Exact, unlike Equals: 1.0 and 1.0005 differ here but are equal there.
      return Vector.x == other.Vector.x;
    case ValueType::Vector2:
      // z is replaced by 0 on both sides, so a leftover third component cannot make two-component
      // vectors differ.
      return VectorsClose({Vector.x, Vector.y, 0}, {other.Vector.x, other.Vector.y, 0});
    case ValueType::Vector3:
      return VectorsClose(Vector, other.Vector);
    case ValueType::Array: {
      const int n = Count();
      if (n != other.Count()) return false;
      for (int i = 0; i < n; ++i) {
        // Elements beyond a store read as zero values: a short store is not a crash.
        const bool has = Array && i < static_cast<int>(Array->size());
        const bool otherHas = other.Array && i < static_cast<int>(other.Array->size());
        const Value& a = has ? (*Array)[i] : kZeroValue;
        const Value& b = otherHas ? (*other.Array)[i] : kZeroValue;
        if (!a.IsEqual(b)) return false;
      }
      return true;
    }
    case ValueType::Unknown:
      // The store is compared by identity, not by contents as in the Array case.
      return VectorsClose(Vector, other.Vector) && GetObject() == other.GetObject() && Array == other.Array;
    default:
      return SamePayload(*this, other);
  }
}

bool Value::Equals(const Value& other) const {
  // IDs play no part: two references of kind Float with different IDs and untouched payloads are
  // equal here.
  if (Type != other.Type) return false;
  switch (Type) {
    case ValueType::Float:
      return eq(Vector.x, other.Vector.x);
    case ValueType::Vector2:
      return eq(Vector.x, other.Vector.x) && eq(Vector.y, other.Vector.y);
    case ValueType::Vector3:
      return eq(Vector.x, other.Vector.x) && eq(Vector.y, other.Vector.y) && eq(Vector.z, other.Vector.z);
    case ValueType::Array: {
      const int n = Count();
      if (n != other.Count()) return false;
      for (int i = 0; i < n; ++i) {
        const bool has = Array && i < static_cast<int>(Array->size());
        const bool otherHas = other.Array && i < static_cast<int>(other.Array->size());
        // A missing element reads as Unknown, which this equality never matches. Two arrays of
        // count 3 over stores of 2 are therefore unequal here even when their held elements agree,
        // while IsEqual accepts the missing pair.
        const Value& a = has ? (*Array)[i] : kZeroValue;
        const Value& b = otherHas ? (*other.Array)[i] : kZeroValue;
        if (!a.Equals(b)) return false;
      }
      return true;
    }
    case ValueType::Unknown:
      return false;
    default:
      return SamePayload(*this, other);
  }
}

}  // namespace redoubt::ai
