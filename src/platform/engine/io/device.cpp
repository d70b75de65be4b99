/*
 * Keeps two shared records behind plain functions: the device facts, replaced or reset as a whole,
 * and the application's state, which has its own reset. Background and foreground requests are
 * queued, and the focus flag and hooks follow only when DeliverApplicationEvents runs. The
 * collector functions keep settings and counts and collect nothing.
 */
#include "platform/engine/io/device.h"

#include <vector>

#include "platform/engine/io/detail/io_frame.h"
#include "platform/engine/io/input.h"
#include "platform/engine/reflect.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

// Built on the first call, so static initialisers elsewhere can use it. The string getters below
// return references into this one object, so their text changes when the facts are replaced.
DeviceFacts& Facts() {
  static DeviceFacts facts;
  return facts;
}

struct AppState {
  int sleepTimeout = SleepTimeout::SystemSetting;
  GCMode gcMode = GCMode::Enabled;
  uint64_t timeSlice = 3'000'000;
  int incrementalSteps = 0;
  int fullCollections = 0;
  int generationCollections[3] = {};
  bool focused = true;
  bool goingToBackground = false;    // the state once the queue is delivered
  std::vector<bool> queue;           // true: to the background
};

AppState& App() {
  static AppState state;
  return state;
}

// Compares with the last queued state, not with focused. Repeated requests collapse into one, but
// background then foreground within a frame queues both, and the hooks of both are raised.
void Queue(bool background) {
  AppState& a = App();
  if (a.goingToBackground == background) return;
  a.goingToBackground = background;
  a.queue.push_back(background);
  // A phone cancels the touches of an application it sends away.
  if (background) detail::CancelAllFingers();
}

}  // namespace

namespace detail {

void DeliverApplicationEvents() {
  AppState& a = App();
  if (a.queue.empty()) return;
  std::vector<bool> changes;
  // Empties the queue before any hook runs: a hook that asks for another change adds to the fresh
  // queue, which waits for the next call, and cannot disturb this loop.
  changes.swap(a.queue);
  for (bool background : changes) {
    // Set before the hooks, so isFocused gives the new state inside them. isGoingToBackground may
    // already be ahead of it when several changes were queued.
    a.focused = !background;
    Trace::Write("app", {{"state", background ? "background" : "foreground"}});
    if (background) {
      World::SendApplicationFocus(false);
      World::SendApplicationPause(true);
    } else {
      World::SendApplicationPause(false);
      World::SendApplicationFocus(true);
    }
  }
}

// Undelivered changes are dropped too, without raising their hooks.
void ResetApplicationState() { App() = AppState{}; }

}  // namespace detail

const DeviceFacts& CurrentDeviceFacts() { return Facts(); }
void SetDeviceFacts(const DeviceFacts& facts) { Facts() = facts; }
void ResetDeviceFacts() { Facts() = DeviceFacts{}; }

namespace SystemInfo {
const std::string& operatingSystem() { return Facts().operatingSystem; }
const std::string& deviceModel() { return Facts().deviceModel; }
int systemMemorySize() { return Facts().systemMemorySize; }
int graphicsMemorySize() { return Facts().graphicsMemorySize; }
float batteryLevel() { return Facts().batteryLevel; }
}  // namespace SystemInfo

namespace Screen {
int width() { return Facts().screenWidth; }
int height() { return Facts().screenHeight; }
float dpi() { return Facts().dpi; }
Rect safeArea() {
  const DeviceFacts& f = Facts();
  // Without a safe area of its own, the rectangle is built from the current width and height on
  // each call, so it follows the screen size.
  return f.hasSafeArea ? f.safeArea : Rect{0, 0, static_cast<float>(f.screenWidth), static_cast<float>(f.screenHeight)};
}
ScreenOrientation orientation() {
  // The comparison is strict, so a square screen of 1000 x 1000 counts as LandscapeLeft.
  return Facts().screenHeight > Facts().screenWidth ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
int sleepTimeout() { return App().sleepTimeout; }
void SetSleepTimeout(int value) {
  // Setting the value already in force writes no record, so a caller may repeat it every frame
  // without filling the trace.
  if (App().sleepTimeout == value) return;
  App().sleepTimeout = value;
  Trace::Write("device", {{"sleepTimeout", value}});
}
}  // namespace Screen

namespace Application {
NetworkReachability internetReachability() { return Facts().internetReachability; }
RuntimePlatform platform() { return Facts().platform; }
std::string_view PlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
  }
  // Reached only by a value outside the enum, since the switch names every enumerator.
  return "Android";
}
const std::string& version() { return Facts().version; }
const std::string& productName() { return Facts().productName; }
const std::string& identifier() { return Facts().identifier; }
bool isFocused() { return App().focused; }
void EnterBackground() { Queue(true); }
void EnterForeground() { Queue(false); }
bool isGoingToBackground() { return App().goingToBackground; }
}  // namespace Application

namespace GarbageCollector {
GCMode mode() { return App().gcMode; }
void SetMode(GCMode mode) {
  if (App().gcMode == mode) return;
  App().gcMode = mode;
  Trace::Write("device", {{"gcMode", Codec<GCMode>::Write(mode)}});
}
uint64_t incrementalTimeSliceNanoseconds() { return App().timeSlice; }
void SetIncrementalTimeSliceNanoseconds(uint64_t nanoseconds) { App().timeSlice = nanoseconds; }
// The time budget is ignored and only the request is counted. A caller that loops while there is
// more work stops after one call.
bool CollectIncremental(uint64_t) {
  ++App().incrementalSteps;
  return false;
}
int incrementalStepCount() { return App().incrementalSteps; }
}  // namespace GarbageCollector

namespace GC {
int64_t GetTotalMemory(bool) { return Facts().managedMemory; }
void Collect(int generation) {
  AppState& a = App();
  // Anything outside 0 to 2, the default -1 included, counts as a full collection, which also
  // keeps the array index in range.
  if (generation < 0 || generation > 2)
    ++a.fullCollections;
  else
    ++a.generationCollections[generation];
}
int CollectionCount(int generation) {
  if (generation < 0 || generation > 2) return 0;
  // A collection of generation g also collects the younger ones.
  int n = App().fullCollections;
  // After Collect(), Collect(1) and Collect(2), generation 0 gives 1 + 0 + 1 + 1 = 3, generation 1
  // also gives 3, and generation 2 gives 2.
  for (int g = generation; g <= 2; ++g) n += App().generationCollections[g];
  return n;
}
}  // namespace GC

static const ReflectEnum<NetworkReachability> reachabilityNames(
    "NetworkReachability", {{"NotReachable", NetworkReachability::NotReachable},
                            {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
                            {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});

// Spelled as in PlatformName, so a new platform needs an entry in both places.
static const ReflectEnum<RuntimePlatform> platformNames("RuntimePlatform",
                                                        {{"Android", RuntimePlatform::Android},
                                                         {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                                         {"OSXPlayer", RuntimePlatform::OSXPlayer},
                                                         {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
                                                         {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
                                                         {"OSXEditor", RuntimePlatform::OSXEditor},
                                                         {"WindowsEditor", RuntimePlatform::WindowsEditor},
                                                         {"LinuxEditor", RuntimePlatform::LinuxEditor}});

static const ReflectEnum<ScreenOrientation> orientationNames(
    "ScreenOrientation", {{"Portrait", ScreenOrientation::Portrait},
                          {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                          {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
                          {"LandscapeRight", ScreenOrientation::LandscapeRight}});

static const ReflectEnum<GCMode> gcModeNames("GCMode", {{"Disabled", GCMode::Disabled},
                                                        {"Enabled", GCMode::Enabled},
                                                        {"Manual", GCMode::Manual}});

}  // namespace redoubt
