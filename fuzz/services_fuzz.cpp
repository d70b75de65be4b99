// Services files from arbitrary bytes: either a complete set of device facts or a clear error that
// leaves the facts as they were, never a crash.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/io/device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt;
  ResetDeviceFacts();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (LoadServicesFromText(text, "services.json", &error)) {
    // What was accepted must be a usable screen.
    const Rect safe = Screen::safeArea();
    if (Screen::width() < 1 || Screen::height() < 1 || !(Screen::dpi() > 0)) __builtin_trap();
    if (safe.x < 0 || safe.y < 0 || safe.x + safe.width > static_cast<float>(Screen::width()) ||
        safe.y + safe.height > static_cast<float>(Screen::height()))
      __builtin_trap();
    float battery = SystemInfo::batteryLevel();
    if (!(battery == -1.0f || (battery >= 0.0f && battery <= 1.0f))) __builtin_trap();
  } else {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    // ...and changes nothing.
    if (SystemInfo::deviceModel() != DeviceFacts{}.deviceModel || Screen::width() != DeviceFacts{}.screenWidth)
      __builtin_trap();
  }
  return 0;
}
