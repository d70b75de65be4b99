// The interpreter on a fixed small workload, with the catalogue's own classes, at 100, 1,000 and
// 10,000 characters: each character runs a one-layer brain whose layer carries four expression
// triggers, each comparing the character's own variable "v" (0.25) with 0.5: three fail
// (Greater, GreaterEqual, and Less with the operands the other way round) and the fourth
// (Less(v, 0.5)) holds and re-enters the counting action, SetValue(Counter, Inc(Counter)). So one
// character-update is: four triggers and their comparisons, a node change (exit, entry) and an
// action that reads a variable and writes it plus one.
//
// Characters have no body (the perception steps find nothing to look at), so the figures are the
// interpreter's own work. Reported: time per character-update and updates per second; heap
// allocations and bytes per character at set-up (its State, its variables, the first node entry)
// and per update.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "counting_allocator.h"
#include "graph_ai/actions/Value/SetValue.h"
#include "graph_ai/brain.h"
#include "graph_ai/expressions/Arithmetic/Inc.h"
#include "graph_ai/expressions/Comparison/Comparison.h"
#include "graph_ai/state.h"
#include "platform/engine/time.h"

namespace redoubt::ai {
namespace {

template <class T>
std::shared_ptr<T> Make(const char* className) {
  return std::shared_ptr<T>(static_cast<T*>(NodeClasses::Create(className).release()));
}

struct Workload {
  Brain brain;
  std::int32_t v = 0, counter = 0;

  Workload() {
    brain.AddLayer("Count");
    v = brain.AddVariable(ValueType::Float, "v");
    counter = brain.AddVariable(ValueType::Float, "Counter");
    const Value vRef = Value::Variable(ValueType::Float, v);
    const Value half(0.5f);
    auto inc = Make<Inc>("Inc");
    inc->Value = Value::Variable(ValueType::Float, counter);
    const std::int32_t next = brain.AddExpression(0, 0, inc);
    auto set = Make<SetValue>("SetValue");
    set->Variable.ID = counter;
    set->Value = Value::Variable(ValueType::Float, next);
    const std::int32_t count = brain.AddAction(0, 0, set);
    auto compare = [&](const char* cls, Value a, Value b) {
      auto e = NodeClasses::Create(cls);
      *FieldAddress<std::vector<Value>>(*e, *e->Class()->ValueListField()) = {a, b};
      const std::int32_t id =
          brain.AddExpression(0, 0, std::shared_ptr<BaseExpression>(static_cast<BaseExpression*>(e.release())));
      const std::int32_t trigger = brain.AddNodeExpressionTrigger(cls, Value::Variable(ValueType::Boolean, id));
      brain.GetNodeTrigger(trigger)->Target = count;
      brain.Layers[0].Any.AddTrigger(trigger);
    };
    compare("Greater", vRef, half);       // 0.25 > 0.5: fails
    compare("GreaterEqual", vRef, half);  // fails
    compare("Less", half, vRef);          // 0.5 < 0.25: fails
    compare("Less", vRef, half);          // holds
    brain.GetNodeTrigger(brain.Layers[0].Entry.Init)->Target = count;
    brain.Prepare();
  }
};

void Frame() {
  Clock& c = Time::clock();
  c.deltaTime = c.unscaledDeltaTime = 1.0f / 60.0f;
  c.time += c.deltaTime;
  ++c.frameCount;
}

void BM_GraphWorkload(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  Workload w;
  std::vector<std::unique_ptr<State>> states;
  states.reserve(static_cast<size_t>(n));
  Frame();
  const long long allocs0 = bench::Allocations(), bytes0 = bench::AllocatedBytes();
  for (int i = 0; i < n; ++i) {
    auto s = std::make_unique<State>();
    s->Setup(&w.brain, nullptr);
    s->SetValue(w.v, Value(0.25f));
    s->Update();  // the first node entry
    states.push_back(std::move(s));
  }
  const long long setupAllocs = bench::Allocations() - allocs0, setupBytes = bench::AllocatedBytes() - bytes0;

  long long updates = 0;
  const long long allocs1 = bench::Allocations(), bytes1 = bench::AllocatedBytes();
  for (auto _ : st) {
    Frame();
    for (auto& s : states) s->Update();
    updates += n;
  }
  const long long runAllocs = bench::Allocations() - allocs1, runBytes = bench::AllocatedBytes() - bytes1;

  // The semantics hold: every update counted once.
  const float expected = static_cast<float>(updates / n + 1);
  for (auto& s : states)
    if (s->GetValue(w.counter).Float() != expected) {
      st.SkipWithError("a character's counter does not match its updates");
      return;
    }
  // Seconds per character-update, shown with its prefix ("98.2n" is 98.2 ns).
  st.counters["per_update"] =
      benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  st.counters["updates_per_s"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
  st.counters["setup_bytes_per_char"] = static_cast<double>(setupBytes) / n;
  st.counters["setup_allocs_per_char"] = static_cast<double>(setupAllocs) / n;
  st.counters["allocs_per_update"] = static_cast<double>(runAllocs) / static_cast<double>(updates);
  st.counters["bytes_per_update"] = static_cast<double>(runBytes) / static_cast<double>(updates);
}
BENCHMARK(BM_GraphWorkload)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt::ai
