// A warm animator steps, takes transitions and fires events (with and without argument) without
// allocating.

#include "animation_fixture.h"
#include "counting_allocator.h"

namespace redoubt::testing {
namespace {

// Receives the events as plain integer counts. A receiver that stored strings, as EventProbe does,
// would allocate by itself and spoil the measurement.
class StepCounter : public Component {
 public:
  int shots = 0, steps = 0, reloads = 0;
  void Shoot() { ++shots; }
  void Footstep(const std::string& side) { steps += side == "left" ? 1 : 2; }
  void ReloadDone() { ++reloads; }
};
// Events find their methods by these registered names, so a handler left out here would never be
// counted.
const TypeRegistration<StepCounter> kCounter = Reflect<StepCounter>("AnimStepCounter")
                                                   .Method("Shoot", &StepCounter::Shoot)
                                                   .Method("Footstep", &StepCounter::Footstep)
                                                   .Method("ReloadDone", &StepCounter::ReloadDone);

using AnimatorAllocationTest = AnimationTest;

TEST_F(AnimatorAllocationTest, WarmStepsAllocateNothing) {
  std::vector<Animator*> squad;
  std::vector<StepCounter*> counters;
  for (int i = 0; i < 8; ++i) {
    GameObject* go = GameObject::Create("Soldier");
    counters.push_back(go->AddComponent<StepCounter>());
    Animator* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(RuntimeAnimatorController::Load("soldier"));
    a->SetBool("Walk", true);
    squad.push_back(a);
  }
  // One round is a shot followed by 60 frames, then a reload followed by 150. Walk stays true
  // throughout, which keeps the footstep events, the ones with an argument, coming.
  auto round = [&] {
    for (Animator* a : squad) {
      a->SetTrigger("Fire");
      a->SetLayerWeight(1, 1);
    }
    Frames(60);
    for (Animator* a : squad) a->SetTrigger("Reload");
    Frames(150);
  };
  round();  // warm: every event's receivers looked up once
  // Read after the warm-up round, so that only the two rounds that follow are measured.
  const long long before = bench::Allocations();
  round();
  round();
  EXPECT_EQ(bench::Allocations() - before, 0);
  // Three rounds with one trigger each give 3, the warm-up included. This proves that the measured
  // rounds really did fire events.
  EXPECT_EQ(counters[0]->shots, 3);
  EXPECT_EQ(counters[0]->reloads, 3);
  EXPECT_GT(counters[0]->steps, 0);
}

}  // namespace
}  // namespace redoubt::testing
