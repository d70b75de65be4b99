#pragma once
// Expressions and actions of the vocabulary run for the recording stand-in character: nodes made
// by class name with their defaults, parameters set by name, evaluated or updated for the
// character.

#include <initializer_list>
#include <utility>
#include <vector>

#include "action_fixture.h"

namespace redoubt::ai::testing {

/// One parameter set by name.
using FieldValue = std::pair<const char*, Value>;

class VocabTest : public ActionTest {
 protected:
  /// Adds an expression node of class `cls` with the given parameters (and operand list, when
  /// given) and sets the interpreter up again; its id.
  std::int32_t Expression(const char* cls, std::initializer_list<FieldValue> fields = {});
  std::int32_t Expression(const char* cls, std::vector<Value> operands, std::initializer_list<FieldValue> fields = {});
  /// A reference to node or variable `id` of kind `type`.
  static Value Ref(std::int32_t id, ValueType type = ValueType::Unknown) { return Value::Variable(type, id); }
  /// The value of expression `id` for the character.
  const Value& Eval(std::int32_t id) { return state_.Evaluate(id); }
  /// The node's text form.
  std::string Text(std::int32_t id) const { return brain_.GetText(id); }
  /// Makes the action of class `cls` current, with the given parameters, and enters it.
  BaseAction& Action(const char* cls, std::initializer_list<FieldValue> fields = {});
  /// Sets the parameters of any behaviour object.
  static void SetFields(NodeBehaviour& object, std::initializer_list<FieldValue> fields);
};

}  // namespace redoubt::ai::testing
