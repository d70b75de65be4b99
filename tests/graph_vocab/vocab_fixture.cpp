/*
 * Makes nodes by class name and fills their parameters by field name. An expression is created,
 * filled, added to the brain and followed by a fresh Setup, so that its id can be evaluated; an
 * action is made, filled and entered, ready for updates. Both rely on SetFields, which turns an
 * unknown field into a test failure.
 */
#include "vocab_fixture.h"

#include <gtest/gtest.h>

namespace redoubt::ai::testing {

void VocabTest::SetFields(NodeBehaviour& object, std::initializer_list<FieldValue> fields) {
  for (const auto& [name, value] : fields) {
    const NodeField* f = object.Class()->FindField(name);
    ASSERT_NE(f, nullptr) << object.ClassName() << " has no field " << name;
    Value* slot = FieldAddress<Value>(object, *f);
    ASSERT_NE(slot, nullptr) << name << " is no value";
    *slot = value;
  }
}

std::int32_t VocabTest::Expression(const char* cls, std::initializer_list<FieldValue> fields) {
  std::unique_ptr<NodeBehaviour> made = NodeClasses::Create(cls);
  EXPECT_NE(made, nullptr) << cls << " is not registered";
  auto* e = dynamic_cast<BaseExpression*>(made.get());
  EXPECT_NE(e, nullptr) << cls << " is no expression";
  if (!e) return 0;
  // Ownership passes to the shared pointer made below; e points to the object in between.
  made.release();
  SetFields(*e, fields);
  const std::int32_t id = brain_.AddExpression(0, 0, std::shared_ptr<BaseExpression>(e));
  state_.Setup(&brain_, self_.get());
  return id;
}

std::int32_t VocabTest::Expression(const char* cls, std::vector<Value> operands,
                                   std::initializer_list<FieldValue> fields) {
  const std::int32_t id = Expression(cls, fields);
  const ExpressionNode* node = brain_.GetExpression(id);
  if (!node) return id;
  BaseExpression& e = *node->Expression();
  *FieldAddress<std::vector<Value>>(e, *e.Class()->ValueListField()) = std::move(operands);
  return id;
}

BaseAction& VocabTest::Action(const char* cls, std::initializer_list<FieldValue> fields) {
  BaseAction& a = Make(cls);
  // Set before Enter, so that entry sees these parameters, not the defaults.
  SetFields(a, fields);
  Enter();
  return a;
}

}  // namespace redoubt::ai::testing
