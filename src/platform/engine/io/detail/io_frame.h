#pragma once
// The engine I/O's part of every frame, run as one BeginFrame system (frame.cpp), in this order:
//   1. scripted drivers queue this frame's finger motion (input_steps.cpp);
//   2. the queued input events take effect (input.cpp);
//   3. queued background/foreground changes raise the application hooks (device.cpp);
//   4. screen rectangles follow their parents' sizes (ui_rect.cpp);
//   5. the event system routes pointer events to the UI (event_system.cpp).
// Each part also drops its state on World::Reset.

namespace redoubt::detail {
void StepInputDrivers();
void ResetInputDrivers();

void SampleInput();
void ResetInput();
/// Queues a cancel for every finger that is down or queued to go down.
void CancelAllFingers();

void DeliverApplicationEvents();
void ResetApplicationState();

void SyncRectTransforms();

void ProcessEventSystem();
void ResetEventSystem();

void ResetAssets();
}  // namespace redoubt::detail
