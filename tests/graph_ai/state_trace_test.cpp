// The "ai" trace: every layer move of a character, only while a trace listens.

#include <gtest/gtest.h>

#include "graph_fixture.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt::ai {
namespace {

using testing::Aim;
using testing::Make;
using testing::Start;

// Runs a two-action graph once with no trace observer and once with one, then checks the lines
// that reached gLines. Collect is the observer, and it adds to a file-wide vector, so the test has
// to clear that vector and detach the observer itself.
std::vector<std::string> gLines;
void Collect(std::string_view line, void*) {
  // Other kinds of line are dropped so that the exact count below holds; the text is copied
  // because the vector outlives the call.
  if (line.find("\"kind\":\"ai\"") != std::string_view::npos) gLines.emplace_back(line);
}

TEST(AITrace, EveryLayerMoveIsRecordedWithItsTriggerAndResult) {
  World::Reset();
  Brain brain;
  brain.AddLayer("Combat");
  const auto aim = brain.AddAction(0, 0, testing::Result(AIResultType::Success));
  const auto hold = brain.AddAction(0, 0, Make<testing::THold>("THold"));
  Start(brain, brain.Layers[0].Entry, aim);
  Aim(brain, brain.GetAction(aim)->SuccessTrigger, hold);
  testing::FakeActor soldier("Soldier", {}, 1);
  State state;
  state.Setup(&brain, &soldier);

  testing::Step({&state});  // nobody listens: nothing is written
  EXPECT_TRUE(gLines.empty());

  // The step above already moved the layer, so it is put back at its entry for the first traced
  // move.
  state.Setup(&brain, &soldier);
  state.Go(0, 0);
  state.GetLayerState(0)->ReInit();
  gLines.clear();
  Trace::SetObserver(&Collect, nullptr);
  testing::Step({&state});
  Trace::SetObserver(nullptr, nullptr);
  // One step makes two moves: TResult succeeds at once and its trigger leads on to THold.
  ASSERT_EQ(gLines.size(), 2u);
  const std::string a = "TResult#" + std::to_string(aim), h = "THold#" + std::to_string(hold);
  EXPECT_NE(
      gLines[0].find(R"("character":"Soldier","layer":"Combat","from":"entry","to":")" + a + R"(","trigger":"Init")"),
      std::string::npos)
      << gLines[0];
  EXPECT_NE(gLines[1].find(R"("from":")" + a + R"(","to":")" + h + R"(","trigger":"Done","result":"Success")"),
            std::string::npos)
      << gLines[1];
  World::Reset();
}

}  // namespace
}  // namespace redoubt::ai
