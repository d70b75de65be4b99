// A behaviour-graph layer's event lists have room from the layer's first frame: a character that
// went a long time without any event (a quiet soldier's first hit, minutes into a fight) takes it
// without allocating.

#include <gtest/gtest.h>

#include "counting_allocator.h"
#include "graph_ai/state.h"
#include "graph_fixture.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::ai {
namespace {

class InterpreterEvents : public redoubt::testing::EngineTest {};

TEST_F(InterpreterEvents, ALayersFirstEventAfterItsFirstFrameAllocatesNothing) {
  Brain brain;
  brain.AddLayer("Main");
  brain.AddLayer("Upper");
  testing::FakeActor self("Self", {0, 0, 0}, 1);
  testing::FakeActor attacker("Attacker", {0, 0, 10}, 2);
  State state;
  state.Setup(&brain, &self);
  testing::Step({&state});
  const Value at(Vector3(0, 1, 0)), normal(Vector3(0, 0, -1)), from(attacker.object);

  const long long before = bench::Allocations();
  state.Feed(AIEvent::GetHit, at, normal, from, false);
  EXPECT_EQ(bench::Allocations() - before, 0);
  for (const LayerState& layer : state.Layers) EXPECT_EQ(layer.CurrentEvents.size(), 1u) << "every layer hears it";
}

}  // namespace
}  // namespace redoubt::ai
