// The device-settings text: members by name or number, the entries' own battery threshold, the
// errors that keep a text from being applied, the text written back, and the OS name table.

#include <gtest/gtest.h>

#include "monetisation/policy/device_settings.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

using DeviceSettingsTextTest = PolicyTest;

// Ad-control records of a text, every field left to its default.
constexpr const char* kRecords =
    R"("allDevicesSettings": {}, "lowEndDeviceSettings": {"AdDelay": 3, "banner": false},
       "limitadsettings": {}, "lowMemorySettings": {})";

// Wraps `entries` in a whole document with the four ad-control records, so a test varies only its
// list. The text is pasted in as raw JSON: several entries must bring their own commas.
std::string WithEntries(const std::string& entries) {
  return R"({"platform": 0, "androidSettings": [)" + entries + "], " + kRecords + "}";
}

// An `os` may be a member's name, its number, or its number as text. The number is the member's
// own value: 8 is Android_9_0 and "11" is Android_12.
TEST_F(DeviceSettingsTextTest, MembersReadByNameOrNumberAsNumberOrText) {
  DeviceSettings s;
  std::string error;
  ASSERT_TRUE(ReadDeviceSettingsText(WithEntries(R"({"os": "Android_9_0", "deviceHardware": {}},
                     {"os": 8, "deviceHardware": {}},
                     {"os": "11", "deviceHardware": {}})"),
                                     "Device_Settings", s, error))
      << error;
  ASSERT_EQ(s.androidSettings.size(), 3u);
  EXPECT_EQ(s.androidSettings[0].os, AndroidOS::Android_9_0);
  EXPECT_EQ(s.androidSettings[1].os, AndroidOS::Android_9_0);
  EXPECT_EQ(s.androidSettings[2].os, AndroidOS::Android_12);
  EXPECT_EQ(s.platform, DeviceType::Android);
  // Fields left out keep the record's defaults.
  EXPECT_EQ(s.androidSettings[0].deviceHardware.threshold_SystemMemory, 2048);
  EXPECT_EQ(s.androidSettings[0].deviceHardware.threshold_GraphicsMemory, 512);
  EXPECT_TRUE(s.allDevicesSettings.banner);
  EXPECT_EQ(s.allDevicesSettings.AdDelay, 1);
  // kRecords sets these two fields in the low-end record alone, so they differ from the defaults
  // checked just above.
  EXPECT_FALSE(s.lowEndDeviceSettings.banner);
  EXPECT_EQ(s.lowEndDeviceSettings.AdDelay, 3);

  // Reads into the same `s` again: the second text replaces the settings as a whole, so the three
  // Android entries of the first are gone although this text has no "androidSettings".
  ASSERT_TRUE(ReadDeviceSettingsText(
      R"({"platform": "Ios", "iosSettings": [{"os": "IOS_15", "deviceHardware": {}}, {"os": "6", "deviceHardware": {}}], )" +
          std::string(kRecords) + "}",
      "Device_Settings", s, error))
      << error;
  EXPECT_EQ(s.platform, DeviceType::Ios);
  EXPECT_TRUE(s.androidSettings.empty());
  ASSERT_EQ(s.iosSettings.size(), 2u);
  EXPECT_EQ(s.iosSettings[0].os, IOSOS::IOS_15);
  EXPECT_EQ(s.iosSettings[1].os, IOSOS::IOS_16);
}

// The threshold that counts stands beside "deviceHardware" in the entry, not inside it. The first
// entry has only an inner 50, which is ignored in favour of 20; the second has an inner 50 and an
// outer 35, and the 35 ends up in deviceHardware.threshold_BatteryLevel.
TEST_F(DeviceSettingsTextTest, TheEntrysOwnBatteryThresholdCountsAndDefaultsTo20) {
  DeviceSettings s;
  std::string error;
  ASSERT_TRUE(ReadDeviceSettingsText(WithEntries(R"({"os": 0, "deviceHardware": {"threshold_BatteryLevel": 50}},
                     {"os": 0, "deviceHardware": {"threshold_BatteryLevel": 50}, "threshold_BatteryLevel": 35})"),
                                     "Device_Settings", s, error))
      << error;
  EXPECT_EQ(s.androidSettings[0].deviceHardware.threshold_BatteryLevel, 20);
  EXPECT_EQ(s.androidSettings[1].deviceHardware.threshold_BatteryLevel, 35);
}

TEST_F(DeviceSettingsTextTest, ATextThatCannotBeAppliedNamesThePlaceAndChangesNothing) {
  // Each case pairs a text with a piece of the expected message, which may stand anywhere in it,
  // so many leave out the "Device_Settings" prefix. The first text breaks off on its second line
  // and the message gives that line number; 4294967296 is 2^32, too large for 32 bits.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"{\"platform\": 0,\n \"androidSettings\": [", "Device_Settings:2:"},
      {"[]", "Device_Settings: expects an object, got array"},
      {WithEntries(R"({"os": "Android_13", "deviceHardware": {}})"),
       "Device_Settings: androidSettings[0].os: unknown AndroidOS member \"Android_13\""},
      {WithEntries(R"({"os": 12, "deviceHardware": {}})"), "androidSettings[0].os: no AndroidOS member 12"},
      {WithEntries(R"({"os": -1, "deviceHardware": {}})"), "androidSettings[0].os: no AndroidOS member -1"},
      {WithEntries(R"({"os": 1.5, "deviceHardware": {}})"), "androidSettings[0].os: expects a AndroidOS member"},
      {WithEntries(R"({"os": 0})"), "androidSettings[0]: misses \"deviceHardware\""},
      {WithEntries(R"({"deviceHardware": {}})"), "androidSettings[0]: misses \"os\""},
      {WithEntries(R"({"os": 0, "deviceHardware": {"threshold_SystemMemory": "2048"}})"),
       "androidSettings[0].deviceHardware.threshold_SystemMemory: expects an integer, got string"},
      {WithEntries(R"({"os": 0, "deviceHardware": {"threshold_SystemMemory": 4294967296}})"),
       "threshold_SystemMemory: expects a 32-bit integer"},
      {WithEntries(R"({"os": 0, "deviceHardware": {"threshold_GraphicsMemory": 1.5}})"),
       "threshold_GraphicsMemory: expects an integer, got 1.5"},
      {WithEntries(R"({"os": 0, "deviceHardware": {"onLowMemorySettings": {"lowEnd": true}}})"),
       "deviceHardware.onLowMemorySettings.lowEnd: unknown key"},
      {WithEntries(R"({"os": 0, "deviceHardware": {"onLowBatterySettings": {"limitAds": 1}}})"),
       "onLowBatterySettings.limitAds: expects true or false, got number"},
      {R"({"androidSettings": {}, )" + std::string(kRecords) + "}", "androidSettings: expects a list, got object"},
      {R"({"platform": "Windows", )" + std::string(kRecords) + "}", "platform: unknown DeviceType member \"Windows\""},
      {R"({"allDevicesSettings": {}, "lowEndDeviceSettings": {}, "limitadsettings": {}})",
       "Device_Settings: misses \"lowMemorySettings\""},
      {R"({"allDevicesSettings": {"banner": "yes"}, "lowEndDeviceSettings": {}, "limitadsettings": {}, "lowMemorySettings": {}})",
       "allDevicesSettings.banner: expects true or false, got string"},
      {R"({"allDevicesSettings": {}, "lowEndDeviceSettings": {}, "limitadsettings": {}, "lowMemorySettings": {}, "extra": 1})",
       "Device_Settings: extra: unknown key"},
  };
  for (const auto& c : cases) {
    // Every case starts again from valid settings with an AdDelay of 2. A record applied from one
    // of these texts would read 1, the default, so a partly applied text would show.
    DeviceSettings s = Settings();
    std::string error;
    EXPECT_FALSE(ReadDeviceSettingsText(c.text, "Device_Settings", s, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error << "\nexpected: " << c.error;
    ASSERT_EQ(s.androidSettings.size(), 1u) << c.text;  // untouched
    EXPECT_EQ(s.allDevicesSettings.AdDelay, 2) << c.text;
  }
}

TEST_F(DeviceSettingsTextTest, TheWrittenTextReadsBackToTheSameSettings) {
  DeviceSettings s = Settings();
  // Settings() already holds one Android entry, so this one lands at index 1. Its battery
  // threshold is 0, a value the text has to keep apart from a threshold left out.
  s.androidSettings.push_back(Entry(AndroidOS::Android_9_0, 3000, 700, 0));
  s.iosSettings.push_back({IOSOS::IOS_14, {1000, kLimit, 100, kLowEnd, 15, kLowEnd}});
  // The reader takes members by number and by name, so the round trip is made once with each form.
  for (bool byName : {false, true}) {
    const std::string text = DeviceSettingsText(s, {.membersByName = byName});
    EXPECT_EQ(text.find("\"Android_9_0\"") != std::string::npos, byName) << text;
    DeviceSettings back;
    std::string error;
    ASSERT_TRUE(ReadDeviceSettingsText(text, "written", back, error)) << error;
    // Comparing the written texts covers each field the writer puts out, without needing an
    // equality operator on the structs.
    EXPECT_EQ(DeviceSettingsText(back), DeviceSettingsText(s));
    // The battery threshold of 0 survives the trip (an entry without one would read as 20).
    EXPECT_EQ(back.androidSettings[1].deviceHardware.threshold_BatteryLevel, 0);
    EXPECT_EQ(back.iosSettings[0].deviceHardware.threshold_BatteryLevel, 15);
  }
}

TEST_F(DeviceSettingsTextTest, SaveJsonWritesNamesAndTheManagersVariantLeavesTheAllDevicesRecordOut) {
  DeviceSettingsManager* m = MakeManager("");
  auto* settings = m->gameObject()->AddComponent<AdsSettings>();
  LogCapture log;
  // The two SaveJson methods get equal settings but write different texts: the one of AdsSettings
  // includes the all-devices record, the manager's drops it.
  const std::string full = settings->SaveJson(Settings());
  const std::string partial = m->SaveJson(Settings());
  EXPECT_NE(full.find("\"allDevicesSettings\""), std::string::npos);
  EXPECT_EQ(partial.find("\"allDevicesSettings\""), std::string::npos);
  EXPECT_NE(partial.find("\"os\":\"Any\""), std::string::npos);
  EXPECT_NE(partial.find("\"platform\":\"Android\""), std::string::npos);
  // The logged line carries the very text that was returned, followed by a closing marker on a
  // line of its own.
  EXPECT_TRUE(log.Contains("Json String: " + full + "\n ============= Json Ends here =============="));
}

TEST_F(DeviceSettingsTextTest, LowEndModelLists) {
  LowEndDevices list;
  EXPECT_EQ(list.Devices, (std::vector<std::string>{"Vivo 2007", "OPPO CPH1853"}));
  std::string error;
  // Reading replaces the list's two built-in models and does not add to them: afterwards "Moto E"
  // stands alone.
  ASSERT_TRUE(ReadLowEndDevicesText(R"({"Devices": ["Moto E"]})", "LowEndDevices", list, error)) << error;
  EXPECT_EQ(list.Devices, std::vector<std::string>{"Moto E"});
  EXPECT_FALSE(ReadLowEndDevicesText(R"({"Devices": [3]})", "LowEndDevices", list, error));
  EXPECT_NE(error.find("LowEndDevices: Devices[0]: expects a model name"), std::string::npos) << error;
  EXPECT_FALSE(ReadLowEndDevicesText(R"({})", "LowEndDevices", list, error));
  EXPECT_NE(error.find("misses \"Devices\""), std::string::npos) << error;
  // After two failed reads the list still holds the model from the last good one, so a bad text
  // does not cost the list in use.
  EXPECT_EQ(list.Devices, std::vector<std::string>{"Moto E"});
  EXPECT_EQ(LowEndDevicesText({"a", "b"}), R"({"Devices":["a","b"]})");
}

TEST_F(DeviceSettingsTextTest, OsNames) {
  // Any stands for no particular version and gives an empty name, here and for iOS below.
  EXPECT_EQ(AndroidOSName(AndroidOS::Any), "");
  EXPECT_EQ(AndroidOSName(AndroidOS::Android_5_0), "Android OS 5.0");
  EXPECT_EQ(AndroidOSName(AndroidOS::Android_8_1), "Android OS 8.1");
  // Names up to 9.0 carry major and minor number; from 10 on the major number stands alone.
  EXPECT_EQ(AndroidOSName(AndroidOS::Android_9_0), "Android OS 9.0");
  EXPECT_EQ(AndroidOSName(AndroidOS::Android_10), "Android OS 10");
  EXPECT_EQ(AndroidOSName(AndroidOS::Android_12), "Android OS 12");
  EXPECT_EQ(IOSOSName(IOSOS::Any, "iOS 15.1"), "");
  EXPECT_EQ(IOSOSName(IOSOS::IOS_11, "iOS 11.4"), "IOS 11");
  // The device's own system text chooses the prefix, whatever its case: "IPADOS 16.0" gives
  // "iPadOS", while "iOS 11.4" gives "IOS". Only the major number follows, so the .4 is dropped.
  EXPECT_EQ(IOSOSName(IOSOS::IOS_16, "IPADOS 16.0"), "iPadOS 16");
  EXPECT_EQ(IOSOSName(IOSOS::IOS_15, "iPadOS 15.2"), "iPadOS 15");

  // GetIOSOSName is given no system text and takes it from the device, so the phone has to be set
  // up before the call. The logged line shows that the comparison is made in lower case.
  Phone("iPadOS 15.2", 4096, 1024, 1);
  DeviceSettingsManager* m = MakeManager("");
  LogCapture log;
  EXPECT_EQ(m->GetIOSOSName({IOSOS::IOS_15, {}}), "iPadOS 15");
  EXPECT_TRUE(log.Contains("Device Checking : ipados 15.2 with ipados"));
}

}  // namespace
}  // namespace redoubt::testing
