// A warm frame with fingers on the UI allocates nothing: input sampling, rectangle upkeep, ray casts
// and pointer routing all reuse their buffers.

#include "counting_allocator.h"
#include "io_fixture.h"

namespace redoubt::testing {
namespace {

using IoAllocation = IoTest;

TEST_F(IoAllocation, FramesWithFingersOnTheUiAllocateNothingOnceWarm) {
  MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  Image* view = MakeImage("View", canvas, {200, 0}, {400, 400});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  auto* content = MakeRect("Content", view->gameObject(), {}, {1200, 400})->GetComponent<RectTransform>();
  scroll->content = content;
  for (int i = 0; i < 20; ++i) MakeImage("Item", content->gameObject(), {-500.0f + 50.0f * i, 0}, {40, 40});
  MakeImage("Button", canvas, {-300, 0}, {200, 80})->gameObject()->AddComponent<Button>();
  std::vector<RaycastResult> hits;
  hits.reserve(64);

  // Finger 0 rests on the button; finger 1 drags the scroll view back and forth.
  InputFeed::TouchDown(0, {340, 360});
  InputFeed::TouchDown(1, {840, 360});
  auto frame = [&](int i) {
    InputFeed::TouchMove(1, {840.0f + static_cast<float>(i % 40) * 5.0f, 360});
    World::Frame(1.0f / 60.0f);
    for (int t = 0; t < Input::touchCount(); ++t) UI::RaycastAll(Input::GetTouch(t).position, hits);
  };
  for (int i = 0; i < 60; ++i) frame(i);
  ASSERT_TRUE(scroll->isDragging());
  long long before = redoubt::bench::Allocations();
  for (int i = 60; i < 300; ++i) frame(i);
  EXPECT_EQ(redoubt::bench::Allocations() - before, 0);
  EXPECT_TRUE(scroll->isDragging());
}

}  // namespace
}  // namespace redoubt::testing
