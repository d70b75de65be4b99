#pragma once
// Building a behaviour graph in code, for the programs that author the shipped brains (there is no
// graph editor in this project). Every class and parameter name is checked against the class
// declarations, so a graph that names something that does not exist is never written: the program
// stops with an error line instead.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "graph_ai/brain.h"
#include "graph_ai/node_class.h"

namespace redoubt::ai {

using Params = std::initializer_list<std::pair<const char*, Value>>;

class GraphAuthor {
 public:
  /// `program` names the authoring program in its error lines.
  explicit GraphAuthor(const char* program) : program_(program) {}

  Brain brain;
  int layer = 0;

  /// A node of class `cls` in `parent` (0: the layer) with its parameters set.
  std::int32_t Action(std::int32_t parent, const char* cls, Params params, Vector2 at) {
    std::shared_ptr<BaseAction> action(static_cast<BaseAction*>(NodeClasses::Create(cls).release()));
    if (!action) Fail(std::string("no action class ") + cls);
    Configure(*action, params);
    return brain.AddAction(layer, parent, action, at);
  }
  std::int32_t Expression(std::int32_t parent, const char* cls, Params params, Vector2 at) {
    std::shared_ptr<BaseExpression> e(static_cast<BaseExpression*>(NodeClasses::Create(cls).release()));
    if (!e) Fail(std::string("no expression class ") + cls);
    Configure(*e, params);
    return brain.AddExpression(layer, parent, e, at);
  }
  std::int32_t Super(std::int32_t parent, const char* name, Vector2 at) {
    const std::int32_t id = brain.AddSuperAction(layer, parent, at);
    brain.GetAction(id)->Name = name;
    return id;
  }
  /// Where the entry of a super action (or of the layer, for 0) starts.
  void Start(std::int32_t super, std::int32_t target) {
    const EntryNode& entry = super ? brain.GetAction(super)->Entry : brain.Layers[layer].Entry;
    brain.GetNodeTrigger(entry.Init)->Target = target;
  }
  void OnSuccess(std::int32_t node, std::int32_t target) { Aim(brain.GetAction(node)->SuccessTrigger, target); }
  void OnFailure(std::int32_t node, std::int32_t target) { Aim(brain.GetAction(node)->FailureTrigger, target); }
  /// An event trigger on `node` (its own list) toward `target`; returns the trigger.
  std::int32_t OnEvent(std::int32_t node, const char* name, AIEvent event, std::int32_t target) {
    return Attach(node, brain.AddNodeTrigger(name, event), target);
  }
  /// An expression trigger on `node` that fires when the expression reads `when`.
  std::int32_t OnCondition(std::int32_t node, const char* name, std::int32_t expression, bool when,
                           std::int32_t target) {
    const std::int32_t t = brain.AddNodeExpressionTrigger(name, Value::Variable(ValueType::Boolean, expression));
    brain.GetNodeTrigger(t)->ExpressionValue = when;
    return Attach(node, t, target);
  }
  /// The same on the entry of a super action: taken instead of its Init when it fires.
  std::int32_t OnEntryCondition(std::int32_t super, const char* name, std::int32_t expression, bool when,
                                std::int32_t target) {
    const std::int32_t t = brain.AddNodeExpressionTrigger(name, Value::Variable(ValueType::Boolean, expression));
    brain.GetNodeTrigger(t)->ExpressionValue = when;
    brain.GetAction(super)->Entry.AddTrigger(t);
    brain.GetNodeTrigger(t)->Target = target;
    return t;
  }
  /// The node is left for `target` after `seconds` even when it would hold on.
  void TimeOut(std::int32_t node, float seconds, std::int32_t target) {
    ActionNode* a = brain.GetAction(node);
    a->HasLimitedTime = true;
    a->TimeLimit = Value(seconds);
    a->TimeOutTrigger = brain.AddNodeTrigger("Time out");
    brain.GetNodeTrigger(a->TimeOutTrigger)->Target = target;
  }
  /// A reference to parameter `index` of trigger `trigger` (an event's payload or a result value).
  Value Parameter(std::int32_t trigger, int index) const {
    const std::int32_t id = brain.GetNodeTrigger(trigger)->Values.at(index);
    return Value::Variable(brain.GetVariable(id)->Value.Type, id);
  }
  std::int32_t SuccessOf(std::int32_t node) const { return brain.GetAction(node)->SuccessTrigger; }

 private:
  void Aim(std::int32_t trigger, std::int32_t target) {
    if (!trigger) Fail("a result trigger the class does not have");
    brain.GetNodeTrigger(trigger)->Target = target;
  }
  std::int32_t Attach(std::int32_t node, std::int32_t trigger, std::int32_t target) {
    brain.GetAction(node)->AddTrigger(trigger);
    brain.GetNodeTrigger(trigger)->Target = target;
    return trigger;
  }
  void Configure(NodeBehaviour& object, Params params) {
    for (const auto& [name, value] : params) {
      const NodeField* f = object.Class()->FindField(name);
      Value* slot = f ? FieldAddress<Value>(object, *f) : nullptr;
      if (!slot) Fail(object.ClassName() + " has no parameter " + name);
      *slot = value;
    }
  }
  [[noreturn]] void Fail(const std::string& what) const {
    std::fprintf(stderr, "%s: %s\n", program_, what.c_str());
    std::exit(1);
  }

  const char* program_;
};

}  // namespace redoubt::ai
