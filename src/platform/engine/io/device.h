#pragma once
// Device and application facts: the phone the game believes it runs on (operating system, model,
// memory, battery, network, screen) and the application's own settings (screen sleep, the garbage
// collector's mode, background and foreground).
//
// The facts come from the "device" and "application" sections of a services file
// (content/services.json, or the file given with `--services FILE` on `play` and `run`):
//
//   { "device": {
//       "operatingSystem": "Android OS 12 / API-31",     text, as the engine describes the OS
//       "deviceModel": "Redoubt Reference Phone",        text
//       "systemMemorySize": 4096,                        MB, integer >= 0
//       "graphicsMemorySize": 1024,                      MB, integer >= 0
//       "batteryLevel": 0.8,                             0 … 1, or -1 when the device cannot tell
//       "internetReachability": "ReachableViaLocalAreaNetwork",
//                                                        NotReachable | ReachableViaCarrierDataNetwork
//                                                        | ReachableViaLocalAreaNetwork
//       "managedMemory": 33554432,                       bytes of managed memory in use, integer >= 0
//       "screen": { "width": 1280, "height": 720,        pixels, 1 … 16384
//                   "dpi": 320,                          dots per inch, > 0
//                   "safeArea": [0, 0, 1280, 720] } },   [x, y, width, height] in pixels, inside the screen
//     "application": {
//       "platform": "Android",                           a RuntimePlatform name
//       "version": "1.0.0", "productName": "Redoubt", "identifier": "com.redoubt.game" } }
//
// Every key is optional and keeps its default (the values above; the safe area defaults to the whole
// screen). Other sections of the file (ads, analytics, store, ...) belong to the services that read
// them and are ignored here without error; an unknown key inside "device", "screen" or
// "application" is an error, so that a misspelt fact does not pass unnoticed.
//
// Loading is all or nothing: a malformed file changes no fact and gives one error naming the file
// and the place ("services.json:3:9: ..." for syntax, "services.json: device.batteryLevel: ..." for a
// value). Facts stay as loaded until the next load or `ResetDeviceFacts()`; `World::Reset()` leaves
// them (like the content folder, they describe the run) but resets the application's settings
// (sleep timeout, collector mode, background state).
//
// Background and foreground: `Application::EnterBackground()` and `EnterForeground()` queue the
// change; at the start of the next frame the engine raises, on every active and enabled component,
// OnApplicationFocus(false) then OnApplicationPause(true) for the background, and
// OnApplicationPause(false) then OnApplicationFocus(true) for the return. Going to the background
// cancels every finger on the screen. Headless runs keep running frames in the background.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace redoubt {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class RuntimePlatform {
  Android,
  IPhonePlayer,
  OSXPlayer,
  WindowsPlayer,
  LinuxPlayer,
  OSXEditor,
  WindowsEditor,
  LinuxEditor,
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// The garbage collector's mode. The game runs no managed heap: the setting is kept and reported,
/// and does nothing else.
enum class GCMode { Disabled, Enabled, Manual };

/// Everything a services file can say about the device and the application.
struct DeviceFacts {
  std::string operatingSystem = "Android OS 12 / API-31";
  std::string deviceModel = "Redoubt Reference Phone";
  int systemMemorySize = 4096;    ///< MB
  int graphicsMemorySize = 1024;  ///< MB
  float batteryLevel = 1.0f;      ///< 0 … 1, or -1 unknown
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int64_t managedMemory = 32 * 1024 * 1024;  ///< bytes
  int screenWidth = 1280;   ///< pixels
  int screenHeight = 720;   ///< pixels
  float dpi = 320;
  bool hasSafeArea = false;  ///< false: the whole screen
  Rect safeArea;             ///< pixels, origin bottom-left
  RuntimePlatform platform = RuntimePlatform::Android;
  std::string version = "1.0.0";
  std::string productName = "Redoubt";
  std::string identifier = "com.redoubt.game";
};

/// Reads the facts from a services file. False, with `error` naming the file and the place, when the
/// file cannot be read or is malformed; the facts are then unchanged.
bool LoadServices(const std::string& path, std::string* error = nullptr);
/// Reads content/services.json when there is one (for `play` and `run` without `--services`); a
/// missing file keeps the defaults and is no error.
bool LoadDefaultServices(std::string* error = nullptr);
/// The same from text; `file` names it in errors.
bool LoadServicesFromText(std::string_view text, const std::string& file, std::string* error = nullptr);
/// Back to the built-in defaults.
void ResetDeviceFacts();
/// The facts in force.
const DeviceFacts& CurrentDeviceFacts();
/// Replaces the facts (tests, the autopilot's device profiles).
void SetDeviceFacts(const DeviceFacts& facts);

namespace SystemInfo {
const std::string& operatingSystem();
const std::string& deviceModel();
/// MB.
int systemMemorySize();
/// MB.
int graphicsMemorySize();
/// 0 … 1, or -1 when the device cannot tell.
float batteryLevel();
}  // namespace SystemInfo

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

namespace Screen {
/// Pixels.
int width();
int height();
float dpi();
/// The part of the screen not covered by notches and rounded corners, pixels, origin bottom-left.
Rect safeArea();
/// Portrait when the screen is taller than wide, else LandscapeLeft.
ScreenOrientation orientation();
/// Seconds of inactivity before the screen dims, or a SleepTimeout constant (SystemSetting by default).
int sleepTimeout();
void SetSleepTimeout(int value);
}  // namespace Screen

namespace Application {
NetworkReachability internetReachability();
RuntimePlatform platform();
/// The platform's name as the engine writes it ("Android", "IPhonePlayer", ...).
std::string_view PlatformName(RuntimePlatform platform);
const std::string& version();
const std::string& productName();
const std::string& identifier();
/// False between a delivered background change and the return.
bool isFocused();
/// Queue a move to the background / back to the foreground (see the top of this file). A change to
/// the state already reached or queued does nothing.
void EnterBackground();
void EnterForeground();
/// The state once the queued changes are delivered.
bool isGoingToBackground();
}  // namespace Application

namespace GarbageCollector {
GCMode mode();
/// Kept and reported; there is no collector to switch.
void SetMode(GCMode mode);
/// The time slice an incremental step may take, nanoseconds (3,000,000 by default).
uint64_t incrementalTimeSliceNanoseconds();
void SetIncrementalTimeSliceNanoseconds(uint64_t nanoseconds);
/// Runs one incremental step within `nanoseconds`; returns false: there is never more work.
bool CollectIncremental(uint64_t nanoseconds = 0);
/// Incremental steps asked for since the last reset (for tests of the game's collection policy).
int incrementalStepCount();
}  // namespace GarbageCollector

namespace GC {
/// Bytes of managed memory in use (the "managedMemory" fact).
int64_t GetTotalMemory(bool forceFullCollection = false);
/// A full collection (generation -1) or one of a generation; it frees nothing.
void Collect(int generation = -1);
/// Collections of `generation` asked for since the last reset (a full one counts for every generation).
int CollectionCount(int generation);
}  // namespace GC

}  // namespace redoubt
