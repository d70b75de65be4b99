#pragma once
// Device tiering: once per start of the ad controller, before any ad format starts, the
// `DeviceSettingsManager` on the controller's object reads the device-settings description
// (built-in defaults from a settings template, or the remote text "Device_Settings" that the
// analytics hub leaves in `deviceSettingsJson`), matches the device's OS description against the
// Android entries, tests its system memory, graphics memory and battery against each matching
// entry's thresholds, classifies it as low-end and/or limited-ads, and copies the matching
// ad-control record into the ad policy (AdConstants).
//
// `ApplyDeviceSettings()`:
//   1. `_adsSettings` = a copy of the settings template, under this object (the previous copy, if
//      any, is destroyed).
//   2. An empty `deviceSettingsJson` is filled with the text of the template's settings.
//   3. The text is read (device_settings.h); a text that cannot be read is reported as an error
//      naming the place and nothing more happens: the policy keeps its defaults.
//   4. `_adsSettings.deviceSettings` is rebuilt from it; then `CheckDevice()`.
// `CheckDevice()` (Android entries only): every entry whose OS name is contained in the device's OS
// description runs the three tests (memory: threshold >= the device's MB; graphics: the same;
// battery: level <= threshold / 100, an unknown level -1 always trips); when none tripped, every
// `Any` entry runs them. Each tripped test hands its classification to `SetAdsControl`. Then the
// all-devices record applies to a device that is neither low-end nor limited-ads: a classified
// device keeps the record of its class. Last, the mirror fields are filled and logged.
//
// Diagnostics go through OrdoDebuger (silent unless "logcat" is on); bad texts are engine errors.

#include <cstdint>
#include <string>
#include <string_view>

#include "monetisation/policy/device_settings.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace redoubt {

/// The settings template's component: the built-in device settings and low-end model list.
class AdsSettings : public Component {
 public:
  DeviceSettings deviceSettings;
  LowEndDevicesRoot lowEndDevices;

  /// The text of `settings` with members by name and all four ad-control records, logged.
  std::string SaveJson(const DeviceSettings& settings);
};

class DeviceSettingsManager : public Component {
 public:
  // Scene-set fields ----------------------------------------------------------------------------
  /// Source of the built-in settings (a template's AdsSettings).
  Ref<AdsSettings> _adsSettingsPrefab;
  /// Device-settings text; empty: the template's settings. The analytics hub stores the fetched
  /// "Device_Settings" here; it takes effect at the next ApplyDeviceSettings().
  std::string deviceSettingsJson;

  // Run-time state ---------------------------------------------------------------------------------
  /// The working copy made by ApplyDeviceSettings().
  Ref<AdsSettings> _adsSettings;
  /// The entries that matched last.
  AndroidDevice currentAndroidDevice;
  IOSDevice currentIosDevice;
  /// The model list last applied.
  LowEndDevices lowendDevices;
  /// Set once the mirror fields below are filled.
  bool showProperity = false;
  // Read-only mirror of the resulting policy.
  bool lowEndDeviceSettings = false, LimitAdsDeviceSettings = false, LowMemoryAdsSettings = false;
  bool ShowBanner = false, ShowNativeBanner = false, ShowStatic = false, ShowInterstitial = false, ShowRewarded = false,
       ShowRewardedInterstitial = false, showAppOpenAd = false;

  // Operations ---------------------------------------------------------------------------------------
  /// The classification (see the top of this file). The ad controller calls it once at its start.
  void ApplyDeviceSettings();
  void CheckDevice();
  /// Takes over a tripped test's classification and applies the records of the classes set.
  void SetAdsControl(const DeviceLowMemorySettings& lowmemorySettings);
  void ApplyAllAdsSettings();
  void ShowReadOnlyProperties();
  /// The working copy's low-memory record into the policy; nothing calls it.
  void ApplyLowMemorySettings();
  /// Reads a low-end model list and classifies the device low-end when its model (its OS
  /// description on iOS) contains one of the names, letter case aside; nothing calls it.
  void ApplyDeviceModelSettings(std::string_view json);
  std::string_view GetAndroidOSName(const AndroidDevice& androidDevice) const;
  std::string GetIOSOSName(const IOSDevice& iosDevice) const;
  /// The text of `settings` with members by name, leaving "allDevicesSettings" out, logged.
  std::string SaveJson(const DeviceSettings& settings);
  /// Takes the low-end, limited-ads and low-memory records of a text into the working copy; no check.
  void GetJsonText(std::string_view text);

  /// The text of the template's settings as the built-in default of "Device_Settings" (members by
  /// number), and of its model list ("LowEndDevices"); "" without a working copy.
  std::string DefaultDeviceSettingsText() const;
  std::string DefaultLowEndDevicesText() const;

 private:
  /// The three tests on one entry; true when any tripped.
  bool RunTests(const DeviceHardwareSettings& hardware, std::string_view name);
};

}  // namespace redoubt
