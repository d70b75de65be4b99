// Remote configuration files from arbitrary bytes: either every value readable as each type without
// harm and the service settings within their ranges, or a clear error that leaves the previous
// contents as they were; never a crash.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/analytics/remote_config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt::sdk;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RemoteConfigFile file;
  file.values["previous"] = RemoteConfigValue(RemoteConfigValue::Kind::Bool, "true");
  std::string error;
  if (ParseRemoteConfig(text, "remote_config.json", file, &error)) {
    for (auto& [key, value] : file.values) {
      if (key.empty() || value.kind() == RemoteConfigValue::Kind::Missing) __builtin_trap();
      (void)value.BooleanValue();
      if (auto d = value.DoubleValue(); d && !std::isfinite(*d)) __builtin_trap();
    }
    const RemoteConfigServiceSettings& s = file.service;
    for (float seconds : {s.checkSeconds, s.fetchSeconds, s.throttleSeconds})
      if (!(seconds >= 0 && seconds <= 3600)) __builtin_trap();
  } else {
    if (error.empty()) __builtin_trap();                                              // a refusal always says why
    if (file.values.size() != 1 || !file.values.count("previous")) __builtin_trap();  // ...and changes nothing
  }
  return 0;
}
