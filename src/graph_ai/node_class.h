#pragma once
// Node behaviour classes (the attachments of action, expression and extension nodes) and their
// class declarations: the vocabulary a class gives the graph (result trigger names and their
// parameters, extension permissions, its palette folder and description) and its parameters (the
// public fields graph assets store by name, each with the kinds it accepts and its limits).
//
// A catalogue class declares itself once, next to it, in its .cpp:
//
//   const ai::NodeClassRegistration kWait = ai::RegisterNodeClass<Wait>("Wait")
//       .Folder("Values").Description("Waits for Duration seconds.")
//       .Success("Done").AllowMove().AllowAimAndFire().AllowCrouch()
//       .Field("Duration", &Wait::Duration, ai::FieldOptions().Accept(ValueType::Float).Range(0, 3600));
//
// That declaration is the only one: the asset loader, the brain checker (brain_check.h), the
// catalogue listing and the conformance test over all registered classes read it. A declaration
// that contradicts itself (a parameter accepting no kind, result parameters without a result
// name, a name already taken...) is refused when it registers: the first class keeps a name, and
// the refusal is logged as an error and listed in `NodeClasses::Problems()`, which a test holds
// empty. The library holding the classes calls redoubt_keep_registrations.
//
// One behaviour object serves every character that runs its node: everything per character lives
// in the node's `ActionState` / `ExtensionState` or in `State`, never in the object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "graph_ai/ai_event.h"
#include "graph_ai/ai_result.h"
#include "graph_ai/value.h"

namespace redoubt::ai {

class Brain;
class State;
struct Trigger;
struct NodeClass;

enum class ExtensionClass : std::int32_t { Move = 0, Aim = 1, Fire = 2, AimAndFire = 3, Crouch = 4 };
/// Member name ("AimAndFire").
const char* ExtensionClassName(ExtensionClass c);

/// Which kind of node a class serves.
enum class NodeKind { Action, Expression, Extension };
const char* NodeKindName(NodeKind kind);

/// Kinds of public fields a graph asset stores.
enum class FieldKind { Value, VariableReference, TriggerReference, Event, ValueList };

/// One accepted kind of a parameter.
struct AcceptedType {
  ValueType type = ValueType::Unknown;
  bool acceptArrays = false;  ///< arrays of this kind are accepted too
};

/// Parameter-level declaration entries, written as a chain:
/// `FieldOptions().Accept(ValueType::Vector3).Accept(ValueType::Object).MinimumCount(2)`.
struct FieldOptions {
  std::vector<AcceptedType> types;                  ///< kinds the parameter accepts
  ValueType defaultValueType = ValueType::Unknown;  ///< kind of a new operand
  int minimumCount = 0;                             ///< least operands of an operand list
  bool noFieldName = false;                         ///< the editor shows it without its label
  bool noConstant = false;                          ///< must be a reference
  bool onlyArithmeticType = false;                  ///< operands Float, Vector2 or Vector3 only
  bool ignoreNextValues = false;                    ///< on Value0 of event-sending actions
  bool hasRange = false;                            ///< constant numbers must lie in [rangeMin, rangeMax]
  float rangeMin = 0, rangeMax = 0;

  FieldOptions& Accept(ValueType type, bool acceptArrays = false) {
    types.push_back({type, acceptArrays});
    return *this;
  }
  /// Accepts every kind, arrays of them included (for parameters compared or stored whatever they hold).
  FieldOptions& AcceptAny() {
    for (int t = 1; t < kValueTypeCount; ++t) Accept(static_cast<ValueType>(t), true);
    return *this;
  }
  /// Accepts Float, Vector2 and Vector3 and nothing else.
  FieldOptions& AcceptArithmetic() {
    onlyArithmeticType = true;
    return Accept(ValueType::Float).Accept(ValueType::Vector2).Accept(ValueType::Vector3);
  }
  FieldOptions& DefaultValueType(ValueType type) {
    defaultValueType = type;
    return *this;
  }
  FieldOptions& MinimumCount(int count) {
    minimumCount = count;
    return *this;
  }
  FieldOptions& NoFieldName(bool value = true) {
    noFieldName = value;
    return *this;
  }
  FieldOptions& NoConstant(bool value = true) {
    noConstant = value;
    return *this;
  }
  FieldOptions& OnlyArithmeticType(bool value = true) {
    onlyArithmeticType = value;
    return *this;
  }
  FieldOptions& IgnoreNextValues(bool value = true) {
    ignoreNextValues = value;
    return *this;
  }
  /// Constant numbers (x of a constant of a scalar kind) must lie within [min, max], both included.
  FieldOptions& Range(float min, float max) {
    hasRange = true;
    rangeMin = min;
    rangeMax = max;
    return *this;
  }

  /// Whether a value of `type` (an array of `type` when `isArray`) is accepted.
  bool Accepts(ValueType type, bool isArray = false) const;
  /// Whether a value of kind `type` is accepted; an `Array` is when `Array` itself is listed or
  /// its element kind `subType` is accepted as arrays (any kind accepted as arrays, for an array
  /// of unknown elements).
  bool AcceptsKind(ValueType type, ValueType subType = ValueType::Unknown) const;
};

struct NodeField {
  std::string name;
  FieldKind kind = FieldKind::Value;
  FieldOptions options;
  /// The field inside an object of the class.
  std::function<void*(void* self)> address;
};

/// A result parameter declared by a class.
struct ResultParameter {
  std::string Name;
  ValueType Type = ValueType::Unknown;
  bool IsArray = false;
};

/// Base of every node behaviour object.
class NodeBehaviour {
 public:
  virtual ~NodeBehaviour() = default;
  /// The class declaration this object was made from (null for objects made outside the registry).
  const NodeClass* Class() const { return class_; }
  /// The class name, or "" without a declaration.
  const std::string& ClassName() const;

 private:
  friend struct NodeClass;
  const NodeClass* class_ = nullptr;
};

/// An action: what an action node makes the character do.
class BaseAction : public NodeBehaviour {
 public:
  virtual void Enter(State& /*state*/, int /*layer*/, ActionState& /*values*/) {}
  virtual void Exit(State& /*state*/, int /*layer*/, ActionState& /*values*/) {}
  virtual AIResult Update(State& state, int layer, ActionState& values) = 0;
  /// The custom trigger the action sets off, or null.
  virtual const Trigger* GetTrigger(const Brain& /*brain*/) const { return nullptr; }
  /// The event the action sends.
  virtual AIEvent GetEvent(const Brain& /*brain*/) const { return AIEvent::Trigger; }

  // Extension permissions, read from the class declaration (false without one).
  bool AllowMoveExtension() const;
  bool AllowAimExtension() const;
  bool AllowFireExtension() const;
  bool AllowCrouchExtension() const;
};

/// An expression: a value computed on demand for a character.
class BaseExpression : public NodeBehaviour {
 public:
  /// The value for this character. `id` is the expression node's id. Return one of: a parameter
  /// of the object (`return Value;`), what `state.Dereference` gave, the shared constants
  /// `Value::True()` / `Value::False()` / `Value::None()`, or the node's result slot filled in
  /// (`Value& out = state.ResultSlot(id); out = ...; return out;`). A reference may be returned:
  /// the interpreter follows it.
  virtual const Value& Evaluate(int id, State& state) = 0;
  /// The node label and the text of references to it: the class name and "()" by default.
  virtual std::string GetText(const Brain& brain) const;
  virtual ValueType GetReturnType(const Brain& /*brain*/) const { return ValueType::Unknown; }
};

/// An extension: a continuous activity attached to an action node.
class BaseExtension : public NodeBehaviour {
 public:
  virtual void Begin(State& /*state*/, int /*layer*/, ExtensionState& /*values*/) {}
  virtual void Update(State& /*state*/, int /*layer*/, ExtensionState& /*values*/) {}
  virtual void End(State& /*state*/, int /*layer*/, ExtensionState& /*values*/) {}

  /// The declared extension class (`Move` without one).
  ExtensionClass GetClass() const;
  /// The class name without a trailing "Extension".
  const std::string& GetName() const;
};

/// The declaration of one node class.
struct NodeClass {
  std::string name;
  NodeKind kind = NodeKind::Action;
  std::string folder;                    ///< palette folder ("Move", "Cover"...)
  std::string description;               ///< one or two sentences for the catalogue
  std::string successName, failureName;  ///< empty: no such result trigger
  std::vector<ResultParameter> successParameters, failureParameters;
  bool immediate = false;
  /// A save expression: it writes a variable when evaluated (the save database collects these).
  bool isSave = false;
  // Extension permissions of an action, decided once from the declaration's entries: for aim
  // (fire) the first `AllowAim`/`AllowAimAndFire` (`AllowFire`/`AllowAimAndFire`) entry decides,
  // a missing entry forbids.
  bool allowMove = false, allowAim = false, allowFire = false, allowCrouch = false;
  /// On extensions: the declared class, and the name shown (class name without "Extension").
  bool hasExtensionClass = false;
  ExtensionClass extensionClass = ExtensionClass::Move;
  std::string extensionName;
  std::vector<NodeField> fields;  ///< public fields in declaration order
  std::function<std::unique_ptr<NodeBehaviour>()> make;

  bool AllowMove() const { return allowMove; }
  bool AllowAim() const { return allowAim; }
  bool AllowFire() const { return allowFire; }
  bool AllowCrouch() const { return allowCrouch; }
  /// Whether an extension of class `c` may be attached to an action of this class.
  bool Permits(ExtensionClass c) const;
  /// A fresh object with its parameter defaults.
  std::unique_ptr<NodeBehaviour> Create() const;
  /// The field of that name, or null.
  const NodeField* FindField(std::string_view fieldName) const;
  /// The operand-list field, or null (a class has at most one).
  const NodeField* ValueListField() const;
};

/// The registry of node classes by name.
class NodeClasses {
 public:
  /// The class registered under `name`, or null.
  static const NodeClass* Find(std::string_view name);
  /// Makes an object of the class `name`; null for an unknown or empty name.
  static std::unique_ptr<NodeBehaviour> Create(std::string_view name);
  /// Every registered class, in registration order.
  static const std::vector<std::unique_ptr<NodeClass>>& All();
  /// Checks a declaration and registers it; null (and an error logged and listed in `Problems`)
  /// when it is refused. Used by `NodeClassRegistration`.
  static const NodeClass* Add(std::unique_ptr<NodeClass> declaration);
  /// Every refused declaration so far, one text each ("node class "Wait": ...").
  static const std::vector<std::string>& Problems();
};

/// Builds one declaration; finished by `NodeClassRegistration`.
template <class T>
class NodeClassBuilder {
 public:
  explicit NodeClassBuilder(std::string_view name) : c_(std::make_unique<NodeClass>()) {
    c_->name = std::string(name);
    c_->kind = KindOf();
    c_->make = [] { return std::unique_ptr<NodeBehaviour>(new T()); };
  }
  NodeClassBuilder& Folder(std::string folder) { return set(c_->folder, std::move(folder)); }
  NodeClassBuilder& Description(std::string text) { return set(c_->description, std::move(text)); }
  NodeClassBuilder& Success(std::string name) { return set(c_->successName, std::move(name)); }
  NodeClassBuilder& Failure(std::string name) { return set(c_->failureName, std::move(name)); }
  NodeClassBuilder& SuccessParameter(std::string name, ValueType type, bool isArray = false) {
    c_->successParameters.push_back({std::move(name), type, isArray});
    return *this;
  }
  NodeClassBuilder& FailureParameter(std::string name, ValueType type, bool isArray = false) {
    c_->failureParameters.push_back({std::move(name), type, isArray});
    return *this;
  }
  NodeClassBuilder& Immediate(bool isImmediate = true) { return set(c_->immediate, isImmediate); }
  /// Marks the class as a save expression (`SaveValue`).
  NodeClassBuilder& Save(bool isSave = true) { return set(c_->isSave, isSave); }
  NodeClassBuilder& AllowMove(bool allow = true) { return permit(Move, allow); }
  NodeClassBuilder& AllowAim(bool allow = true) { return permit(Aim, allow); }
  NodeClassBuilder& AllowFire(bool allow = true) { return permit(Fire, allow); }
  NodeClassBuilder& AllowAimAndFire(bool allow = true) { return permit(AimAndFire, allow); }
  NodeClassBuilder& AllowCrouch(bool allow = true) { return permit(Crouch, allow); }
  NodeClassBuilder& Extension(ExtensionClass cls) {
    c_->hasExtensionClass = true;
    c_->extensionClass = cls;
    return *this;
  }

  NodeClassBuilder& Field(std::string name, Value T::*m, FieldOptions options = {}) {
    return field(std::move(name), FieldKind::Value, m, std::move(options));
  }
  NodeClassBuilder& Field(std::string name, VariableReference T::*m, FieldOptions options = {}) {
    return field(std::move(name), FieldKind::VariableReference, m, std::move(options));
  }
  NodeClassBuilder& Field(std::string name, TriggerReference T::*m, FieldOptions options = {}) {
    return field(std::move(name), FieldKind::TriggerReference, m, std::move(options));
  }
  NodeClassBuilder& Field(std::string name, AIEvent T::*m, FieldOptions options = {}) {
    return field(std::move(name), FieldKind::Event, m, std::move(options));
  }
  NodeClassBuilder& Field(std::string name, std::vector<Value> T::*m, FieldOptions options = {}) {
    return field(std::move(name), FieldKind::ValueList, m, std::move(options));
  }

  /// Hands the finished declaration over (to `NodeClassRegistration`).
  std::unique_ptr<NodeClass> Release() { return std::move(c_); }

 private:
  enum PermissionKind { Move, Aim, Fire, AimAndFire, Crouch };
  static constexpr NodeKind KindOf() {
    static_assert(
        std::is_base_of_v<BaseAction, T> || std::is_base_of_v<BaseExpression, T> || std::is_base_of_v<BaseExtension, T>,
        "a node class derives from BaseAction, BaseExpression or BaseExtension");
    if constexpr (std::is_base_of_v<BaseAction, T>) return NodeKind::Action;
    if constexpr (std::is_base_of_v<BaseExpression, T>) return NodeKind::Expression;
    return NodeKind::Extension;
  }
  template <class V>
  NodeClassBuilder& set(V& slot, V value) {
    slot = std::move(value);
    return *this;
  }
  NodeClassBuilder& permit(PermissionKind kind, bool allow) {
    // The first entry that names a permission decides it; AimAndFire names both aim and fire.
    if (kind == Move && !decided_[Move]) c_->allowMove = allow, decided_[Move] = true;
    if (kind == Crouch && !decided_[Crouch]) c_->allowCrouch = allow, decided_[Crouch] = true;
    if ((kind == Aim || kind == AimAndFire) && !decided_[Aim]) c_->allowAim = allow, decided_[Aim] = true;
    if ((kind == Fire || kind == AimAndFire) && !decided_[Fire]) c_->allowFire = allow, decided_[Fire] = true;
    return *this;
  }
  template <class F>
  NodeClassBuilder& field(std::string name, FieldKind kind, F T::*m, FieldOptions options) {
    NodeField f;
    f.name = std::move(name);
    f.kind = kind;
    f.options = std::move(options);
    f.address = [m](void* self) -> void* { return &(static_cast<T*>(static_cast<NodeBehaviour*>(self))->*m); };
    c_->fields.push_back(std::move(f));
    return *this;
  }
  std::unique_ptr<NodeClass> c_;
  bool decided_[5] = {};
};

/// Starts the declaration of node class T under `name`.
template <class T>
NodeClassBuilder<T> RegisterNodeClass(std::string_view name) {
  return NodeClassBuilder<T>(name);
}

/// Registers a finished declaration (a constant next to the class).
struct NodeClassRegistration {
  template <class T>
  NodeClassRegistration(NodeClassBuilder<T>& builder) : declaration(NodeClasses::Add(builder.Release())) {}
  template <class T>
  NodeClassRegistration(NodeClassBuilder<T>&& builder) : declaration(NodeClasses::Add(builder.Release())) {}
  /// The registered declaration, or null when it was refused.
  const NodeClass* declaration;
};

/// Typed access to a field of a behaviour object; null when the field is of another kind.
template <class V>
V* FieldAddress(NodeBehaviour& self, const NodeField& field) {
  constexpr FieldKind want = std::is_same_v<V, Value>               ? FieldKind::Value
                             : std::is_same_v<V, VariableReference> ? FieldKind::VariableReference
                             : std::is_same_v<V, TriggerReference>  ? FieldKind::TriggerReference
                             : std::is_same_v<V, AIEvent>           ? FieldKind::Event
                                                                    : FieldKind::ValueList;
  if (field.kind != want) return nullptr;
  return static_cast<V*>(field.address(&self));
}
template <class V>
const V* FieldAddress(const NodeBehaviour& self, const NodeField& field) {
  return FieldAddress<V>(const_cast<NodeBehaviour&>(self), field);
}

}  // namespace redoubt::ai
