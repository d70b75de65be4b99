#pragma once
// The device-tiering records: what the settings template (`AdsSettings`) holds and what the
// device-settings text describes — per-OS hardware thresholds, what a tripped threshold classifies
// a device as, and the ad-control records copied into the ad policy (AdConstants) for all devices,
// low-end devices, limited-ads devices and low-memory devices.
//
// Device-settings text (the remote value "Device_Settings" has this form):
//   { "platform": "Android" | 0,
//     "androidSettings": [ { "os": "Android_9_0" | 8 | "8",
//                            "deviceHardware": { HARDWARE },
//                            "threshold_BatteryLevel": 20 } ],      (percent; 20 when absent)
//     "iosSettings": [ { "os": "IOS_15" | 5, "deviceHardware": { HARDWARE }, ... } ],
//     "allDevicesSettings": { ADS_CONTROL }, "lowEndDeviceSettings": { ADS_CONTROL },
//     "limitadsettings": { ADS_CONTROL }, "lowMemorySettings": { ADS_CONTROL } }
//   HARDWARE: { "threshold_SystemMemory": 2048, "onLowMemorySettings": {"lowEndDevice": true, "limitAds": false},
//               "threshold_GraphicsMemory": 512, "onlowGraphicsMemorySettings": {...},
//               "threshold_BatteryLevel": 0, "onLowBatterySettings": {...} }
//   ADS_CONTROL: { "AdDelay": 1, "firstAppOpenAdSession": 2, "showAppOpenAfterEveryAd": false,
//                  "banner": true, "adaptiveBanner": true, "native": true, "staticAd": true,
//                  "interstitialAd": true, "RewardedAd": true, "RewardedInterstitialAd": true,
//                  "ApplovinAppOpenAd": true, "AdmobAppOpenAd": true }
// Enumeration members are read by name or by number, the number written as a JSON number or as a
// text. The four ad-control records, each entry's "os" and "deviceHardware" are required; "platform"
// (Android) and the two lists (empty) may be left out, and so may any field inside a record, which
// then keeps the record's default below. An entry's own "threshold_BatteryLevel" is the battery
// threshold that counts: it replaces the one inside "deviceHardware". Unknown keys, values of the
// wrong kind, integers out of the 32-bit range and unknown members are errors naming the place
// ("Device_Settings: androidSettings[1].os: ..."); a text with any error is not applied at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace redoubt {

enum class DeviceType { Android, Ios };

enum class AndroidOS {
  Any,
  Android_5_0,
  Android_5_1,
  Android_6_0,
  Android_7_0,
  Android_7_1,
  Android_8_0,
  Android_8_1,
  Android_9_0,
  Android_10,
  Android_11,
  Android_12,
};

enum class IOSOS { Any, IOS_11, IOS_12, IOS_13, IOS_14, IOS_15, IOS_16 };

/// What the ad policy becomes for a class of devices. The defaults are the policy's own defaults, so
/// a field left out of a text changes nothing.
struct AdsControl {
  int32_t AdDelay = 1;
  /// Carried, not applied.
  int32_t firstAppOpenAdSession = 2;
  /// Carried, not applied.
  bool showAppOpenAfterEveryAd = false;
  bool banner = true;
  bool adaptiveBanner = true;
  bool native = true;
  bool staticAd = true;
  bool interstitialAd = true;
  bool RewardedAd = true;
  bool RewardedInterstitialAd = true;
  bool ApplovinAppOpenAd = true;
  bool AdmobAppOpenAd = true;
};

/// What a tripped threshold classifies the device as.
struct DeviceLowMemorySettings {
  bool lowEndDevice = false;
  bool limitAds = false;
};

struct DeviceHardwareSettings {
  /// MB; a device with this much system memory or less trips it.
  int32_t threshold_SystemMemory = 2048;
  DeviceLowMemorySettings onLowMemorySettings;
  /// MB; a device with this much graphics memory or less trips it.
  int32_t threshold_GraphicsMemory = 512;
  DeviceLowMemorySettings onlowGraphicsMemorySettings;
  /// Percent; a battery at this level or below (or one that cannot tell) trips it.
  int32_t threshold_BatteryLevel = 0;
  DeviceLowMemorySettings onLowBatterySettings;
};

struct AndroidDevice {
  AndroidOS os = AndroidOS::Any;
  DeviceHardwareSettings deviceHardware;
};

struct IOSDevice {
  IOSOS os = IOSOS::Any;
  DeviceHardwareSettings deviceHardware;
};

struct DeviceSettings {
  DeviceType platform = DeviceType::Android;
  std::vector<AndroidDevice> androidSettings;
  std::vector<IOSDevice> iosSettings;
  AdsControl allDevicesSettings;
  AdsControl lowEndDeviceSettings;
  AdsControl limitadsettings;
  AdsControl lowMemorySettings;
};

/// The low-end model list: model names whose lower-cased text, contained in the device's, marks it
/// low-end. The remote value "LowEndDevices" is {"Devices": [names]}.
struct LowEndDevices {
  std::vector<std::string> Devices{"Vivo 2007", "OPPO CPH1853"};
};
/// The same list as the settings template holds it.
struct LowEndDevicesRoot {
  std::vector<std::string> Devices;
};

/// Battery threshold of an entry whose text gives none, percent.
inline constexpr int32_t kDefaultEntryBatteryThreshold = 20;

/// The text an OS description must contain for the entry to match: "Android OS 9.0"; "" for Any.
std::string_view AndroidOSName(AndroidOS os);
/// "IOS 15", or "iPadOS 15" when `operatingSystem` contains "iPadOS" in any letter case; "" for Any.
std::string IOSOSName(IOSOS os, std::string_view operatingSystem);

/// Member names ("Android_9_0", "IOS_15", "Android").
std::string_view MemberName(AndroidOS os);
std::string_view MemberName(IOSOS os);
std::string_view MemberName(DeviceType type);

/// Reads a device-settings text (format at the top of this file). False, with the first error
/// naming `source` and the place, when it cannot be read; `out` is then unchanged.
bool ReadDeviceSettingsText(std::string_view text, std::string_view source, DeviceSettings& out, std::string& error);
/// Reads a low-end model list {"Devices": [...]}; false with an error naming `source`, `out` unchanged.
bool ReadLowEndDevicesText(std::string_view text, std::string_view source, LowEndDevices& out, std::string& error);

/// How a settings text is written.
struct DeviceSettingsTextStyle {
  /// Members by name (true) or by number (false).
  bool membersByName = false;
  /// Leave "allDevicesSettings" out.
  bool withoutAllDevices = false;
};
/// The text of `settings`. Each entry carries its own "threshold_BatteryLevel", taken from its
/// hardware record, so the text reads back to the same thresholds.
std::string DeviceSettingsText(const DeviceSettings& settings, DeviceSettingsTextStyle style = {});
/// {"Devices": [...]}.
std::string LowEndDevicesText(const std::vector<std::string>& devices);

}  // namespace redoubt
