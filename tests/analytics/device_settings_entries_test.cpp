// The hub with the ad policy's own device-settings manager, as the first scene holds them: the two
// remote entries carry texts the policy reads back, and a fetched "Device_Settings" reaches the
// manager for its next classification.

#include <cstdlib>
#include <filesystem>

#include "analytics/ordo_analysis_manager.h"
#include "analytics_fixture.h"
#include "monetisation/policy/device_settings.h"
#include "monetisation/policy/device_settings_manager.h"

namespace redoubt::testing {
namespace {

// Loads the components from a scene file instead of building them in code, so the references and
// the event hookup between them are tested too.
class DeviceSettingsEntries : public AnalyticsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the files below are written into the test's own content
    // folder.
    AnalyticsTest::SetUp();
    const char* source = std::getenv("REDOUBT_SOURCE_DIR");
    std::filesystem::copy_file(std::filesystem::path(source ? source : ".") / "content/templates/AdsSettings.json",
                               root_ / "content/templates/AdsSettings.json");
    WriteContent("scenes/build.json", R"({"scenes": ["Splash"]})");
    // The hub's ready event calls its own FetchFireBase, so the fetch starts without any call from
    // the test. Without that entry the remote text would never reach the manager.
    WriteContent("scenes/Splash.json", R"({"objects": [{"name": "Shell", "components": [
        {"type": "AdController", "id": "ads", "fields": {"adStatus": "Live"}},
        {"type": "OrdoAnalysisManager", "id": "hub", "fields": {"adController": {"ref": "ads"},
            "OnFirebaseInitialized": [{"target": {"ref": "hub"}, "method": "FetchFireBase"}]}},
        {"type": "DeviceSettingsManager", "fields": {"_adsSettingsPrefab": {"template": "AdsSettings"}}}]}]})");
  }
};

TEST_F(DeviceSettingsEntries, TheDefaultTextsReadBackAndAFetchedTextReachesTheManager) {
  const std::string remoteText =
      R"({"platform":"Android","androidSettings":[],"iosSettings":[],"lowEndDeviceSettings":{},"limitadsettings":{},"lowMemorySettings":{},"allDevicesSettings":{}})";
  // Set before the scene loads, so the hub's first fetch already finds it. The check at the end
  // compares exact text, spacing and key order included.
  RemoteValues({{"Device_Settings", remoteText}});
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Splash"));
  Frames(1, kFrame);
  auto* hub = OrdoAnalysisManager::Instance.get();
  ASSERT_NE(hub, nullptr);
  // Guards the two indexed reads below. The order matters: entry 0 is Device_Settings and entry 1
  // is LowEndDevices.
  ASSERT_EQ(hub->remote_Data.size(), 2u);
  DeviceSettings device;
  LowEndDevices lowEnd;
  std::string error;
  EXPECT_TRUE(ReadDeviceSettingsText(hub->remote_Data[0].DefaultValue_Json, "Device_Settings", device, error)) << error;
  EXPECT_FALSE(device.androidSettings.empty());
  EXPECT_TRUE(ReadLowEndDevicesText(hub->remote_Data[1].DefaultValue_Json, "LowEndDevices", lowEnd, error)) << error;

  Run(3);
  auto* manager = GameObject::Find("Shell")->GetComponent<DeviceSettingsManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->deviceSettingsJson, remoteText);
  // The capture began before the scene loaded, so this covers loading, the default texts and the
  // fetch.
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace redoubt::testing
