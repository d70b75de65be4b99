#pragma once
// Reading the fetched remote values into the remote switches of OrdoRemoteConfig.
//
// `FetchValue<T>(name, type)` reads one active remote value as T, `type` being the default: a bool, a
// text, or a number (read as a double and truncated to int32, whatever the number type asked for).
// A missing key gives the default with the line "Remote Config key '<name>' not found." (through
// OrdoDebuger, so only while logging is on). Remote values are outside input: a value that is not
// of the type asked for (a "maybe" for a bool, a text for a number, a number beyond int32) gives the
// default too, with an error line naming the key and the value; it never stops the other switches.
//
// `FetchRemoteVariables()` refreshes, in this order and each with the switch's current value as the
// default: "Inter_ad_delay", "Inter_location_plybtn", "Inter_lvlcmplt", "Inter_lvlfail",
// "Inter_setingclos", "Mrec_location", "Mrec_gotohom", "Use_AppOpen_Ad", "Rate_us_popup", "logcat",
// "adDelayTime_sdk". "Inter_equipment_pnl" is not fetched and stays on.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "monetisation/ordo_debuger.h"
#include "platform/sdk/analytics/remote_config_sdk.h"

namespace redoubt {

class OrdoRemoteConfigFetch {
 public:
  OrdoRemoteConfigFetch() = delete;

  template <class T>
  static T FetchValue(std::string_view name, T type);

  static void FetchRemoteVariables();

 private:
  /// The error line of a value that does not fit.
  static void Unfit(std::string_view name, const sdk::RemoteConfigValue& value, std::string_view expected);
};

template <class T>
T OrdoRemoteConfigFetch::FetchValue(std::string_view name, T type) {
  const sdk::RemoteConfigMap& values = sdk::RemoteConfig::AllValues();
  auto it = values.find(name);
  if (it == values.end()) {
    OrdoDebuger::Log("Remote Config key '" + std::string(name) + "' not found.");
    return type;
  }
  const sdk::RemoteConfigValue& value = it->second;
  if constexpr (std::is_same_v<T, bool>) {
    const auto b = value.BooleanValue();
    if (!b) {
      Unfit(name, value, "true or false");
      return type;
    }
    OrdoDebuger::LogFormat("Remote Config key '{0}' found its value'{1}'.", name, *b);
    return *b;
  } else if constexpr (std::is_same_v<T, std::string>) {
    const std::string& text = value.StringValue();
    OrdoDebuger::Log("Remote Config key '" + std::string(name) + "' found its value'" + text + "'.");
    return text;
  } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                       std::is_same_v<T, double>) {
    const auto d = value.DoubleValue();
    // Truncated toward zero to an int32; a number beyond it is no int32 at all.
    if (!d || !(std::trunc(*d) >= std::numeric_limits<int32_t>::lowest() &&
                std::trunc(*d) <= std::numeric_limits<int32_t>::max())) {
      Unfit(name, value, "a number within the int32 range");
      return type;
    }
    OrdoDebuger::LogFormat("Remote Config key '{0}' found its value'{1}'.", name, *d);
    return static_cast<T>(static_cast<int32_t>(*d));
  } else {
    OrdoDebuger::Log("Unsupported type requested for Remote Config value.");
    return type;
  }
}

}  // namespace redoubt
