// The behaviour-graph interpreter: one frame of 50 characters (two sides of 25 that see each
// other across an open field) running a representative two-layer brain, with the heap
// allocations of a steady frame.
//
// The brain: layer "Combat" idles in a super action (an action with an extension, an expression
// trigger on a computed value) until a target appears, then engages in a second super action
// (an immediate action chained into a hold with a time limit that loops back, left when the target
// is gone); layer "Reactions" waits for hits on its any node and reacts for a frame. Each frame
// one character is hit. Sight asks an open field, so the figure is the interpreter's own work
// (target bookkeeping, friend scans and spreading, visibility, triggers, nodes), not the physics.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "counting_allocator.h"
#include "graph_fixture.h"
#include "platform/engine/world.h"
#include "platform/kit/sight.h"

namespace redoubt::ai {
namespace {

using testing::Aim;
using testing::Connect;
using testing::Make;
using testing::Result;
using testing::Start;

struct OpenField final : kit::StaticWorld {
  bool Linecast(Vector3, Vector3, const GameObject*, kit::ObstacleHit&) const override { return false; }
};

Brain MakeBrain() {
  Brain b;
  b.AddLayer("Combat");
  b.AddLayer("Reactions");
  // Combat / Idle.
  const auto idle = b.AddSuperAction(0, 0);
  const auto look = b.AddAction(0, idle, Result(AIResultType::Nothing, false, 1));
  const auto ext = b.AddExtension(0, look, Make<testing::TCount>("TCountExtension"));
  b.GetAction(look)->AddExtension(ext);
  Start(b, b.Layers[0].Entry, idle);
  Start(b, b.GetAction(idle)->Entry, look);
  // A computed condition tested every step and never met: AliveTime + -1e9 reads true, the
  // trigger waits for false.
  auto sum = Make<testing::TSum>("TSum");
  sum->Values = {Value::Builtin(BuiltinValue::AliveTime), Value(-1e9f)};
  const auto sumId = b.AddExpression(0, idle, sum);
  const auto check = b.AddNodeExpressionTrigger("computed", Value::Variable(ValueType::Float, sumId));
  b.GetNodeTrigger(check)->ExpressionValue = false;
  Connect(b, *b.GetAction(look), check, look);
  // Combat / Engage.
  const auto engage = b.AddSuperAction(0, 0);
  const auto aim = b.AddAction(0, engage, Result(AIResultType::Success, false, 2));
  const auto hold = b.AddAction(0, engage, Make<testing::THold>("THold"));
  ActionNode* h = b.GetAction(hold);
  h->HasLimitedTime = true;
  h->TimeLimit = Value(0.5f);
  h->AddTimeOutTrigger(b, hold);
  Aim(b, h->TimeOutTrigger, aim);
  Aim(b, b.GetAction(aim)->SuccessTrigger, hold);
  Start(b, b.GetAction(engage)->Entry, aim);
  Connect(b, b.Layers[0].Any, b.AddNodeTrigger("new target", AIEvent::NewTarget), engage);
  Connect(b, *b.GetAction(engage), b.AddNodeExpressionTrigger("lost", Value::Builtin(BuiltinValue::HasNoTarget)), idle);
  // Reactions.
  const auto calm = b.AddAction(1, 0, Result(AIResultType::Nothing, false, 3));
  const auto flinch = b.AddAction(1, 0, Result(AIResultType::Finish, false, 4));
  Start(b, b.Layers[1].Entry, calm);
  Connect(b, b.Layers[1].Any, b.AddNodeTrigger("hit", AIEvent::GetHit), flinch);
  Aim(b, b.GetAction(flinch)->SuccessTrigger, calm);
  b.RebuildSaveDatabase();
  return b;
}

struct Scene {
  OpenField field;
  Brain brain = MakeBrain();
  std::vector<std::unique_ptr<testing::FakeActor>> actors;
  std::vector<std::unique_ptr<State>> states;
  int frame = 0;

  explicit Scene(int count) {
    World::Reset();
    for (int i = 0; i < count; ++i) {
      const int side = i % 2;
      auto actor = std::make_unique<testing::FakeActor>(
          "AI", Vector3(static_cast<float>(i / 2) * 3.0f, 0, side ? 15.0f : 0.0f), side);
      actor->forward = side ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
      auto state = std::make_unique<State>();
      state->SetStaticWorld(&field);
      state->Setup(&brain, actor.get());
      AIAgents::Register(actor->object, state.get());
      actors.push_back(std::move(actor));
      states.push_back(std::move(state));
    }
  }
  ~Scene() {
    AIAgents::Clear();
    states.clear();
    actors.clear();
    World::Reset();
  }
  void Frame() {
    Clock& c = Time::clock();
    c.deltaTime = c.unscaledDeltaTime = 1.0f / 60.0f;
    c.time += c.deltaTime;
    ++c.frameCount;
    State& hit = *states[frame % states.size()];
    GameObject* attacker = actors[(frame + 1) % actors.size()]->object;
    hit.Feed(AIEvent::GetHit, Value(Vector3(0, 1, 0)), Value(Vector3(0, 0, 1)), Value(attacker), false);
    for (auto& s : states) s->Update();
    ++frame;
  }
};

void BM_InterpreterFrame(benchmark::State& st) {
  const int count = static_cast<int>(st.range(0));
  Scene scene(count);
  for (int i = 0; i < 600; ++i) scene.Frame();  // ten seconds: targets found, scratch stores grown
  // REDOUBT_TRACE_ALLOCATIONS=1 prints where the measured frames still allocate.
  const bool trace = std::getenv("REDOUBT_TRACE_ALLOCATIONS") != nullptr;
  bench::TraceAllocations(trace);
  const long long before = bench::Allocations();
  int frames = 0;
  for (auto _ : st) {
    scene.Frame();
    ++frames;
  }
  bench::TraceAllocations(false);
  if (trace) bench::ReportTracedAllocations();
  st.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
  st.counters["us_per_character"] = benchmark::Counter(static_cast<double>(frames) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  int engaged = 0;
  for (auto& s : scene.states) engaged += s->Target ? 1 : 0;
  st.counters["with_target"] = engaged;
}
BENCHMARK(BM_InterpreterFrame)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt::ai
