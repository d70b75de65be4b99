// AddTo and RemoveFrom: a variable's run-time content edited as an array.
//
// Both write into a store of their own: a store shared with another value (an expression's
// scratch store a variable was set from, or another variable's content) is copied first, so that
// editing one variable never changes what another value holds.

#include <algorithm>
#include <memory>

#include "graph_ai/node_class.h"
#include "graph_ai/state.h"

namespace redoubt::ai::actions {
namespace {

// The first `count` elements of `store` in a store only the caller holds.
ValueArray OwnStore(const ValueArray& store, int count) {
  if (!store || store.use_count() <= 1) return store;  // held by the content alone
  const auto end = store->begin() + std::clamp(count, 0, static_cast<int>(store->size()));
  return std::make_shared<std::vector<Value>>(store->begin(), end);
}

struct AddTo : BaseAction {
  VariableReference Variable;
  ai::Value Value{0.0f};
  AIResult Update(State& state, int, ActionState&) override {
    if (Variable.ID <= 0) return AIResult::Finish();
    const ai::Value added = state.Dereference(Value);
    // Content that is no array (or none) starts a new array: its count reading is no count.
    const ai::Value* content = state.FindValue(Variable.ID);
    ValueArray store;
    int count = 0;
    if (content && content->Type == ValueType::Array) {
      count = std::clamp(content->Count(), 0, content->Array ? static_cast<int>(content->Array->size()) : 0);
      store = OwnStore(content->Array, count);
    }
    ai::Value::Add(store, count, added);
    state.SetValue(Variable.ID, ai::Value(std::move(store), count, added.Type));
    return AIResult::Finish();
  }
};

struct RemoveFrom : BaseAction {
  VariableReference Variable;
  ai::Value Value{0.0f};
  AIResult Update(State& state, int, ActionState&) override {
    if (Variable.ID <= 0) return AIResult::Finish();
    const ai::Value* content = state.FindValue(Variable.ID);
    if (!content || content->Type != ValueType::Array || !content->Array || content->Array->empty())
      return AIResult::Finish();
    const ai::Value removed = state.Dereference(Value);
    const ValueType subType = content->SubType;
    int count = std::clamp(content->Count(), 0, static_cast<int>(content->Array->size()));
    ValueArray store = OwnStore(content->Array, count);
    std::vector<ai::Value>& elements = *store;
    for (int i = count - 1; i >= 0; --i) {
      if (!elements[i].Equals(removed)) continue;
      std::move(elements.begin() + i + 1, elements.begin() + count, elements.begin() + i);
      --count;
    }
    state.SetValue(Variable.ID, ai::Value(std::move(store), count, subType));
    return AIResult::Finish();
  }
};

const NodeClassRegistration kAddTo = RegisterNodeClass<AddTo>("AddTo")
                                         .Folder("Array")
                                         .Description("Appends Value to the array in the variable (a new array when it holds none).")
                                         .Success("Done")
                                         .Immediate()
                                         .Field("Variable", &AddTo::Variable)
                                         .Field("Value", &AddTo::Value, FieldOptions().AcceptAny());
const NodeClassRegistration kRemoveFrom =
    RegisterNodeClass<RemoveFrom>("RemoveFrom")
        .Folder("Array")
        .Description("Removes every element equal to Value from the array in the variable.")
        .Success("Done")
        .Immediate()
        .Field("Variable", &RemoveFrom::Variable)
        .Field("Value", &RemoveFrom::Value, FieldOptions().AcceptAny());

}  // namespace
}  // namespace redoubt::ai::actions
