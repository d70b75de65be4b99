// Device-settings texts (the remote "Device_Settings") and low-end model lists from arbitrary
// bytes: either settings that write back to a text reading the same, or a clear error that leaves
// the settings as they were, never a crash.

#include <cstdint>
#include <string>
#include <string_view>

#include "monetisation/policy/device_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  DeviceSettings settings;
  static const std::string before = DeviceSettingsText(DeviceSettings{});  // the same for every input
  std::string error;
  if (ReadDeviceSettingsText(text, "Device_Settings", settings, error)) {
    // Accepted settings survive their own text, written with members by number or by name.
    const std::string text = DeviceSettingsText(settings);
    const bool byName = (size & 1) != 0;
    const std::string written = byName ? DeviceSettingsText(settings, {.membersByName = true}) : std::string();
    DeviceSettings back;
    if (!ReadDeviceSettingsText(byName ? written : text, "written", back, error)) __builtin_trap();
    if (DeviceSettingsText(back) != text) __builtin_trap();
  } else {
    if (error.rfind("Device_Settings", 0) != 0) __builtin_trap();  // a refusal names the text
    if (DeviceSettingsText(settings) != before) __builtin_trap();   // ...and changes nothing
  }
  LowEndDevices list;
  if (!ReadLowEndDevicesText(text, "LowEndDevices", list, error) && error.empty()) __builtin_trap();
  return 0;
}
