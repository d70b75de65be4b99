#pragma once
// The ad policy's tests: a clean engine with the ad-mediation stand-in (as the ad controller's tests
// set it up), the shell's diagnostics on, the device facts of a mid-range phone, and helpers to make
// device-settings texts and the shell object.

#include <string>

#include "monetisation/ad_controller_fixture.h"
#include "monetisation/policy/ad_constants.h"
#include "monetisation/policy/device_settings.h"
#include "monetisation/policy/device_settings_manager.h"
#include "platform/engine/io/device.h"

namespace redoubt::testing {

class PolicyTest : public AdControllerTest {
 protected:
  void SetUp() override {
    AdControllerTest::SetUp();
    Phone("Android OS 12 / API-31", 4096, 1024, 0.8f);
  }
  void TearDown() override {
    ResetDeviceFacts();
    AdControllerTest::TearDown();
  }

  static void Phone(const std::string& os, int ramMb, int graphicsMb, float battery) {
    DeviceFacts f = CurrentDeviceFacts();
    f.operatingSystem = os;
    f.systemMemorySize = ramMb;
    f.graphicsMemorySize = graphicsMb;
    f.batteryLevel = battery;
    SetDeviceFacts(f);
  }
  static void Network(NetworkReachability r) {
    DeviceFacts f = CurrentDeviceFacts();
    f.internetReachability = r;
    SetDeviceFacts(f);
  }

  static constexpr DeviceLowMemorySettings kLowEnd{.lowEndDevice = true, .limitAds = false};
  static constexpr DeviceLowMemorySettings kLimit{.lowEndDevice = false, .limitAds = true};

  static AndroidDevice Entry(AndroidOS os, int ram, int graphics, int battery) {
    AndroidDevice e;
    e.os = os;
    e.deviceHardware = {ram, kLowEnd, graphics, kLowEnd, battery, kLimit};
    return e;
  }

  /// An ad-control record with every switch `on`, then the gap.
  static AdsControl Control(bool on, int delay) {
    AdsControl c;
    c.banner = c.adaptiveBanner = c.native = c.staticAd = c.interstitialAd = c.RewardedAd = on;
    c.RewardedInterstitialAd = c.ApplovinAppOpenAd = c.AdmobAppOpenAd = on;
    c.RewardedAd = true;  // every class keeps rewarded ads
    c.AdDelay = delay;
    return c;
  }

  /// One Any entry (2048 MB, 512 MB, 20 %); each class record tells itself apart by its gap: all
  /// devices 2 s (static ads off), low-end 3 s, limited ads 5 s, low memory 7 s.
  static DeviceSettings Settings() {
    DeviceSettings s;
    s.androidSettings = {Entry(AndroidOS::Any, 2048, 512, 20)};
    s.allDevicesSettings = Control(true, 2);
    s.allDevicesSettings.staticAd = false;
    s.lowEndDeviceSettings = Control(false, 3);
    s.lowEndDeviceSettings.banner = true;
    s.limitadsettings = Control(false, 5);
    s.lowMemorySettings = Control(false, 7);
    return s;
  }

  /// The shell object with a device-settings manager holding `text`.
  static DeviceSettingsManager* MakeManager(const std::string& text) {
    auto* m = GameObject::Create("Shell")->AddComponent<DeviceSettingsManager>();
    m->deviceSettingsJson = text;
    return m;
  }
};

}  // namespace redoubt::testing
