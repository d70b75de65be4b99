// Plugs the engine I/O into the loop: one BeginFrame system and one reset listener, registered when
// the library is linked (it is linked whole, so this object file is always kept).

#include "platform/engine/io/detail/io_frame.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

void BeginFrame(float) {
  detail::StepInputDrivers();
  detail::SampleInput();
  detail::DeliverApplicationEvents();
  detail::SyncRectTransforms();
  detail::ProcessEventSystem();
}

void OnReset() {
  detail::ResetInputDrivers();
  detail::ResetInput();
  detail::ResetApplicationState();
  detail::ResetEventSystem();
  detail::ResetAssets();
}

[[maybe_unused]] const bool registered = [] {
  World::AddSystem(SystemPhase::BeginFrame, BeginFrame);
  World::AddResetListener(OnReset);
  return true;
}();

}  // namespace
}  // namespace redoubt
