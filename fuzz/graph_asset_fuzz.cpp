// Graph assets from arbitrary bytes: either a brain or a clear error naming the place, never a
// crash. A brain that loads must store to text that loads again to the same text, and must run
// for a few frames without a character.

#include <cstdint>
#include <string>
#include <vector>

#include "graph_ai/brain_asset.h"
#include "graph_ai/state.h"
#include "platform/engine/time.h"

namespace {
using namespace redoubt::ai;

// Two small classes so that stored behaviour objects are read and run too.
struct FuzzResult : BaseAction {
  Value Result{2.0f};
  Value Time{0.0f};
  AIResult Update(State& state, int, ActionState&) override {
    AIResult r(static_cast<AIResultType>(state.Dereference(Result).Int() & 7));
    r.CanHold = true;
    r.Time = state.Dereference(Time).Float();
    r.SetValues({Result, Time});
    return r;
  }
};
struct FuzzValue : BaseExpression {
  redoubt::ai::Value Value{0.0f};
  std::vector<redoubt::ai::Value> Values;
  const redoubt::ai::Value& Evaluate(int, State& state) override {
    for (const auto& v : Values) state.Dereference(v);
    return Value;
  }
};
const NodeClassRegistration kResult = RegisterNodeClass<FuzzResult>("FuzzResult")
                                          .Folder("Tests")
                                          .Success("Done")
                                          .SuccessParameter("Result", ValueType::Float)
                                          .Failure("Failed")
                                          .Field("Result", &FuzzResult::Result, FieldOptions().AcceptAny())
                                          .Field("Time", &FuzzResult::Time, FieldOptions().AcceptAny());
const NodeClassRegistration kValue = RegisterNodeClass<FuzzValue>("FuzzValue")
                                         .Folder("Tests")
                                         .Field("Value", &FuzzValue::Value, FieldOptions().AcceptAny())
                                         .Field("Values", &FuzzValue::Values, FieldOptions().AcceptAny());
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors, warnings;
  auto brain = Brains::Parse("fuzz", text, "fuzz.json", &errors, &warnings);
  if (!brain) {
    if (errors.empty()) __builtin_trap();  // a refusal always says why
    for (const auto& e : errors)
      if (e.rfind("fuzz.json", 0) != 0) __builtin_trap();  // and names the file
    return 0;
  }
  const std::string stored = Brains::Store(*brain);
  auto again = Brains::Parse("fuzz", stored, "again.json", &errors, &warnings);
  if (!again || Brains::Store(*again) != stored) __builtin_trap();

  State state;
  state.Setup(brain.get(), nullptr);
  redoubt::Time::clock().deltaTime = 0.25f;
  for (int frame = 0; frame < 8; ++frame) {
    ++redoubt::Time::clock().frameCount;
    state.Update();
    state.Feed(static_cast<AIEvent>(frame % kAIEventCount), Value(static_cast<float>(frame)), false);
  }
  return 0;
}
