// The shared store of result values.

#include "graph_ai/ai_result.h"

#include <array>

namespace redoubt::ai {

namespace {
// Everything runs on the main thread, and the interpreter consumes a result's values right after
// the update that made it, before any other action updates: one store serves every character.
std::array<Value, AIResult::kMaxValues>& store() {
  static std::array<Value, AIResult::kMaxValues> values;
  return values;
}
}  // namespace

const char* AIResultTypeName(AIResultType type) {
  static constexpr const char* kNames[] = {"Nothing", "Hold", "Success", "Failure", "TimeOut", "Finish", "Triggered"};
  const auto i = static_cast<std::int32_t>(type);
  return i >= 0 && i < 7 ? kNames[i] : "Nothing";
}

const Value& AIResult::ValueAt(int i) const { return i >= 0 && i < ValueCount && Values ? Values[i] : Value::None(); }

void AIResult::SetValues(std::initializer_list<Value> values) {
  auto& s = store();
  ValueCount = 0;
  for (const Value& v : values)
    if (ValueCount < kMaxValues) s[ValueCount++] = v;
  Values = ValueCount ? s.data() : nullptr;
}

}  // namespace redoubt::ai
