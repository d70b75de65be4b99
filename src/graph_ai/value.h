#pragma once
// The behaviour graph's tagged value: every parameter of a node, every variable and every event
// payload is a `Value`. A value either carries a constant or refers to something evaluated for one
// character at run time (an expression node, a variable, or a built-in fact about the character);
// `State` (state.h) turns references into contents.
//
// The numbers of `ValueType`, `BuiltinValue` and the field layout are part of the stored graph
// format: graph assets in content/brains/ keep them as integers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace redoubt {
class GameObject;
struct AudioClip;
}  // namespace redoubt

namespace redoubt::ai {

class Brain;

/// Kind of a value's payload. Stored as its integer.
enum class ValueType : std::int32_t {
  Unknown = 0,            ///< no payload; also the result of a failed look-up
  Float = 1,              ///< Vector.x
  Vector2 = 2,            ///< Vector.x, Vector.y
  Vector3 = 3,            ///< Vector: positions and directions in world space
  Boolean = 4,            ///< Vector.x, written as 1 or 0
  Object = 5,             ///< a scene object
  Text = 6,               ///< Text
  Array = 7,              ///< Array, count in Vector.x, element kind in SubType
  RelativeDirection = 8,  ///< Vector.x: 0 Forward ... 7 ForwardLeft
  Speed = 9,              ///< Vector.x: 0 Walk, 1 Run, 2 Sprint
  Facing = 10,            ///< Vector.x: 0 None, 1 Front, 2 Back, 3 Left, 4 Right
  Team = 11,              ///< Vector.x: 0 All, 1 Friendly, 2 Enemy
  Weapon = 12,            ///< Vector.x: 0 Pistol ... 5 Machete
  Sound = 13,             ///< a sound asset
};
inline constexpr int kValueTypeCount = 14;

/// The kinds arithmetic accepts; same numbers as `ValueType`.
enum class ArithmeticValueType : std::int32_t { Float = 1, Vector2 = 2, Vector3 = 3 };

/// Member name of a kind ("Vector3"), or nullptr for a number outside the enumeration.
const char* ValueTypeName(ValueType type);
bool IsValidValueType(std::int32_t number);

/// Built-in facts about the character that owns a `State`. A reference to built-in b is a value
/// with ID = -b. The misspelt `EquipppedWeaponType` is the name as stored and shown.
enum class BuiltinValue : std::int32_t {
  Self = 1,
  SelfPosition = 2,
  AliveTime = 3,
  ViewDistance = 4,
  FieldOfView = 5,
  Target = 6,
  TargetPosition = 7,
  AimTarget = 8,
  IsTargetVisible = 9,
  HasTarget = 10,
  HasNoTarget = 11,
  TargetInvisibleTime = 12,
  TargetVisibleTime = 13,
  HealthFraction = 14,
  IsArmed = 15,
  EquipppedWeaponType = 16,
  TotalBulletsLeft = 17,
  LoadedBulletsLeft = 18,
  IsAlive = 19,
  HasMelee = 20,
  IsInCover = 21,
};
inline constexpr int kBuiltinValueCount = 21;

/// Kind of built-in number `id` (fixed table); `Unknown` for any number outside 1..21.
ValueType GetBuiltinValueType(std::int32_t id);
/// Member name of built-in `id`, or nullptr outside 1..21.
const char* BuiltinValueName(std::int32_t id);

/// Editor rectangle (no run-time meaning).
struct EditorRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const EditorRect&, const EditorRect&) = default;
};

/// The payload of the `Object` and `Sound` kinds: a scene object or a sound asset.
struct ObjectPayload {
  Ref<GameObject> object;
  const AudioClip* sound = nullptr;  ///< assets live for the whole run
  friend bool operator==(const ObjectPayload&, const ObjectPayload&) = default;
};

struct Value;
/// Backing store of an array value, shared by copies of the value.
using ValueArray = std::shared_ptr<std::vector<Value>>;

struct Value {
  ValueType Type = ValueType::Unknown;
  /// 0: a constant; > 0: id of an expression node or a variable of the brain; < 0: built-in -ID.
  std::int32_t ID = 0;
  Vector3 Vector;
  ObjectPayload Object;
  std::string Text;
  ValueArray Array;
  ValueType SubType = ValueType::Unknown;
  EditorRect LocalEditorRect;

  Value() = default;
  /// Copies the text only when there is one: most values are numbers, vectors and objects, and
  /// events and results copy them all the time.
  Value(const Value& other)
      : Type(other.Type),
        ID(other.ID),
        Vector(other.Vector),
        Object(other.Object),
        Array(other.Array),
        SubType(other.SubType),
        LocalEditorRect(other.LocalEditorRect) {
    if (!other.Text.empty()) Text = other.Text;
  }
  Value(Value&&) noexcept = default;
  Value& operator=(Value&&) noexcept = default;
  /// Copies field by field, touching the text and the array store only when either side has one:
  /// numbers are copied all the time on the interpreter's way.
  Value& operator=(const Value& other) {
    Type = other.Type;
    ID = other.ID;
    Vector = other.Vector;
    Object = other.Object;
    if (!other.Text.empty() || !Text.empty()) Text = other.Text;
    if (other.Array || Array) Array = other.Array;
    SubType = other.SubType;
    LocalEditorRect = other.LocalEditorRect;
    return *this;
  }
  /// Three floats with an explicit kind.
  Value(float x, float y, float z, ValueType type) : Type(type), Vector(x, y, z) {}
  explicit Value(Vector3 v) : Type(ValueType::Vector3), Vector(v) {}
  explicit Value(GameObject* object);
  explicit Value(const AudioClip* sound);
  explicit Value(std::string text) : Type(ValueType::Text), Text(std::move(text)) {}
  explicit Value(const char* text) : Value(std::string(text)) {}
  Value(ValueArray array, int count, ValueType subType);
  Value(float x, float y) : Type(ValueType::Vector2), Vector(x, y, 0) {}
  explicit Value(float x) : Type(ValueType::Float), Vector(x, 0, 0) {}
  explicit Value(bool b) : Type(ValueType::Boolean), Vector(b ? 1.0f : 0.0f, 0, 0) {}
  /// A direction, speed, facing, team or weapon number of that kind.
  static Value Enum(ValueType type, int number) { return Value(static_cast<float>(number), 0, 0, type); }

  /// Shared constants an expression may return by reference: Boolean true and false, and the zero
  /// value (`Unknown`).
  static const Value& True() { return kTrue; }
  static const Value& False() { return kFalse; }
  static const Value& None() { return kNone; }
  static const Value& Of(bool b) { return b ? True() : False(); }

  /// A reference to variable or expression `id` of kind `type`.
  static Value Variable(ValueType type, std::int32_t id);
  /// A reference to built-in value `b`.
  static Value Builtin(BuiltinValue b) { return Builtin(static_cast<std::int32_t>(b)); }
  static Value Builtin(std::int32_t b);

  // Readings: they look only at the payload, never at Type.
  bool IsConstant() const { return ID == 0; }
  float Float() const { return Vector.x; }
  redoubt::Vector2 AsVector2() const { return {Vector.x, Vector.y}; }
  Vector3 AsVector3() const { return Vector; }
  /// True when x truncated toward zero is not 0: 0.5 reads false, -1 and 1 true (NaN false).
  bool Bool() const { return Vector.x >= 1.0f || Vector.x <= -1.0f; }
  /// x truncated toward zero to 32 bits (saturating; NaN reads 0).
  std::int32_t Int() const;
  std::int32_t Count() const { return Int(); }
  std::int32_t Direction() const { return Int(); }
  std::int32_t Speed() const { return Int(); }
  std::int32_t Facing() const { return Int(); }
  std::int32_t Team() const { return Int(); }
  std::int32_t Weapon() const { return Int(); }
  /// The referenced scene object, or null.
  GameObject* GetObject() const;
  /// The referenced sound asset, or null.
  const AudioClip* GetSound() const { return Object.sound; }

  /// Makes this a constant of a numeric kind (every other field zero), reusing its room: what
  /// expressions write into their result slots.
  void SetNumber(ValueType type, Vector3 v) {
    Type = type;
    ID = 0;
    Vector = v;
    SubType = ValueType::Unknown;
    LocalEditorRect = {};
    Object = {};
    if (!Text.empty()) Text.clear();
    if (Array) Array.reset();
  }

  // Writers.
  void SetBool(bool b) { Vector.x = b ? 1.0f : 0.0f; }
  void SetInt(std::int32_t i) { Vector.x = static_cast<float>(i); }
  void SetFloat(float f) { Vector.x = f; }
  void SetVector2(redoubt::Vector2 v) { Vector.x = v.x, Vector.y = v.y; }
  void SetVector3(Vector3 v) { Vector = v; }

  /// Appends `value` to the array (store, count): with no store, a one-element store; when count
  /// has reached the store's length, a new store one element longer with the old elements copied.
  /// `count` grows by one. A negative count counts as 0.
  static void Add(ValueArray& array, int& count, const Value& value);

  /// Text form, used to label nodes and build expression texts. A reference reads its name
  /// through `brain` ("None" without a brain or for an unknown id).
  std::string GetText(const Brain* brain) const;

  /// Graph equality used by expressions; the left value (this) decides: a left reference is equal
  /// to any value with the same ID whatever its kind.
  bool IsEqual(const Value& other) const;
  /// Tolerant equality: kinds must match, numbers within 0.001 per component, no ID shortcut,
  /// Unknown never equal.
  bool Equals(const Value& other) const;
  /// a equals b when a is within [b - 0.001, b + 0.001].
  static bool eq(float a, float b) { return a <= b + 0.001f && a >= b - 0.001f; }

  /// The same record, field by field (array stores by their contents): what storing and reading
  /// back keeps. `IsEqual` and `Equals` are the graph's own equalities.
  friend bool operator==(const Value& a, const Value& b);

 private:
  static const Value kTrue, kFalse, kNone;
};

/// The kind's member name of an integer reading ("ForwardLeft", "Run", "Front", "Enemy").
std::string_view RelativeDirectionName(int n);
std::string_view SpeedName(int n);
std::string_view FacingName(int n);
std::string_view TeamName(int n);

/// What a variable is for: `Parameter` variables receive event or result values for a node
/// trigger; `Listed` and `Visible` only steer the editor.
enum class VariableClass : std::int32_t { Listed = 0, Visible = 1, Parameter = 2 };

/// A variable of a brain.
struct Variable {
  std::string Name;
  ai::Value Value;  ///< its kind and default contents
  VariableClass Class = VariableClass::Listed;
  EditorRect LocalEditorRect, ScreenEditorRect;
  std::int32_t OwningNode = 0;
  bool HasConnection = false;
  friend bool operator==(const Variable&, const Variable&) = default;
};

/// The variable an action or expression writes to.
struct VariableReference {
  std::int32_t ID = 0;
};
/// The custom trigger an action sets off.
struct TriggerReference {
  std::int32_t ID = 0;
};

}  // namespace redoubt::ai
