#pragma once
// Node behaviour classes (the attachments of action, expression and extension nodes) and their
// class descriptors: the vocabulary a class gives the graph (result trigger names and parameters,
// extension permissions, its palette folder) and its public fields, which graph assets store by
// name.
//
// A catalogue class registers itself once, next to it, in its .cpp:
//
//   static const ai::NodeClassRegistration reg = ai::RegisterNodeClass<Wait>("Wait")
//       .Success("Done").AllowMove(true).AllowAimAndFire(true).AllowCrouch(true)
//       .Field("Duration", &Wait::Duration, ai::FieldOptions().Accept(ValueType::Float));
//
// The interpreter and the asset loader find classes by that name only; adding a class never
// touches the core. The library holding the class must call redoubt_keep_registrations.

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

/// Which kind of node a class serves.
enum class NodeKind { Action, Expression, Extension };

/// Kinds of public fields a graph asset stores.
enum class FieldKind { Value, VariableReference, TriggerReference, Event, ValueList };

/// One accepted kind of a parameter.
struct AcceptedType {
  ValueType type = ValueType::Unknown;
  bool acceptArrays = false;
};

/// Field-level descriptor entries, written as a chain:
/// `FieldOptions().Accept(ValueType::Vector3).Accept(ValueType::Object).MinimumCount(2)`.
struct FieldOptions {
  std::vector<AcceptedType> types;                  ///< kinds the parameter accepts
  ValueType defaultValueType = ValueType::Unknown;  ///< kind of a new operand
  int minimumCount = 0;                             ///< least operands of an operand list
  bool noFieldName = false;
  bool noConstant = false;          ///< must be a reference
  bool onlyArithmeticType = false;  ///< operands Float, Vector2 or Vector3 only
  bool ignoreNextValues = false;    ///< on Value0 of event-sending actions

  FieldOptions& Accept(ValueType type, bool acceptArrays = false) {
    types.push_back({type, acceptArrays});
    return *this;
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
  /// The class descriptor this object was made from (null for classes made outside the registry).
  const NodeClass* Class() const { return class_; }
  /// The class name, or "" without a descriptor.
  const std::string& ClassName() const;

 private:
  friend struct NodeClass;
  friend class NodeClasses;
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

  bool AllowMoveExtension() const { return _allowMoveExtension; }
  bool AllowAimExtension() const { return _allowAimExtension; }
  bool AllowFireExtension() const { return _allowFireExtension; }
  bool AllowCrouchExtension() const { return _allowCrouchExtension; }

 private:
  friend struct NodeClass;
  bool _allowMoveExtension = false, _allowAimExtension = false, _allowFireExtension = false,
       _allowCrouchExtension = false;
};

/// An expression: a value computed on demand for a character.
class BaseExpression : public NodeBehaviour {
 public:
  /// `id` is the expression node's id (for scratch stores).
  virtual Value Evaluate(int id, State& state) = 0;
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

  ExtensionClass GetClass() const { return _class; }
  /// The class name without a trailing "Extension".
  const std::string& GetName() const { return _name; }

 private:
  friend struct NodeClass;
  ExtensionClass _class = ExtensionClass::Move;
  std::string _name;
};

/// The static descriptor of one node class.
struct NodeClass {
  std::string name;
  NodeKind kind = NodeKind::Action;
  std::string successName, failureName;  ///< empty: no such result trigger
  std::vector<ResultParameter> successParameters, failureParameters;
  bool immediate = false;
  /// A save expression: it writes a variable when evaluated (the save database collects these).
  bool isSave = false;
  std::string folder;
  bool hasExtensionClass = false;
  ExtensionClass extensionClass = ExtensionClass::Move;
  /// Permission entries in declaration order; the first that names aim (fire) decides it.
  struct Permission {
    enum Kind { Move, Aim, Fire, AimAndFire, Crouch } kind;
    bool allow;
  };
  std::vector<Permission> permissions;
  std::vector<NodeField> fields;  ///< public fields in declaration order
  std::function<std::unique_ptr<NodeBehaviour>()> make;

  bool AllowMove() const;
  bool AllowAim() const;
  bool AllowFire() const;
  bool AllowCrouch() const;
  /// A fresh object with its parameter defaults and its flags from this descriptor.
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
  /// Adds (or replaces) a class; used by `RegisterNodeClass`.
  static NodeClass& Entry(std::string_view name, NodeKind kind);
};

template <class T>
class NodeClassBuilder {
 public:
  explicit NodeClassBuilder(std::string_view name) : c_(&NodeClasses::Entry(name, KindOf())) {
    c_->make = [] { return std::unique_ptr<NodeBehaviour>(new T()); };
  }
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
  NodeClassBuilder& Folder(std::string folder) { return set(c_->folder, std::move(folder)); }
  /// Marks the class as a save expression (`SaveValue`).
  NodeClassBuilder& Save(bool isSave = true) { return set(c_->isSave, isSave); }
  NodeClassBuilder& AllowMove(bool allow = true) { return permit(NodeClass::Permission::Move, allow); }
  NodeClassBuilder& AllowAim(bool allow = true) { return permit(NodeClass::Permission::Aim, allow); }
  NodeClassBuilder& AllowFire(bool allow = true) { return permit(NodeClass::Permission::Fire, allow); }
  NodeClassBuilder& AllowAimAndFire(bool allow = true) { return permit(NodeClass::Permission::AimAndFire, allow); }
  NodeClassBuilder& AllowCrouch(bool allow = true) { return permit(NodeClass::Permission::Crouch, allow); }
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

 private:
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
  NodeClassBuilder& permit(NodeClass::Permission::Kind kind, bool allow) {
    c_->permissions.push_back({kind, allow});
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
  NodeClass* c_;
};

/// Starts the registration of node class T under `name`.
template <class T>
NodeClassBuilder<T> RegisterNodeClass(std::string_view name) {
  return NodeClassBuilder<T>(name);
}

/// Holds a finished registration (a static next to the class).
struct NodeClassRegistration {
  template <class T>
  NodeClassRegistration(const NodeClassBuilder<T>&) {}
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

}  // namespace redoubt::ai
