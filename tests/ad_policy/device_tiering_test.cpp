// Device tiering: the thresholds at their boundaries, OS matching and the Any entries, the class
// records that end up in the policy, texts that cannot be applied, the template's built-in
// settings, the model list, and the ad controller's formats following the classification.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "monetisation/policy/ad_constants.h"
#include "platform/engine/detail/json_variant.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

using DeviceTiering = PolicyTest;

// The two policy flags folded into one value, so that a table row can name its outcome. Both is a
// value of its own because one phone can trip a low-end test and the battery test together.
enum class Class { None, LowEnd, Limit, Both };

// Names the same five top-level members that Settings() fills, but its one entry carries no
// deviceHardware. The text is therefore valid JSON that has to be refused for something missing
// inside an entry.
std::string WithoutHardware() {
  return R"({"androidSettings": [{"os": "Any"}], "allDevicesSettings": {}, "lowEndDeviceSettings": {},
             "limitadsettings": {}, "lowMemorySettings": {}})";
}

Class Classified() {
  // The pair is tested first: after either single test, a phone with both flags set would be
  // reported as LowEnd or Limit.
  if (AdConstants::isLowEndDevice && AdConstants::limitAds) return Class::Both;
  if (AdConstants::isLowEndDevice) return Class::LowEnd;
  if (AdConstants::limitAds) return Class::Limit;
  return Class::None;
}

TEST_F(DeviceTiering, ThresholdsTripAtTheirBoundariesAndTheClassRecordStays) {
  LogCapture log;  // a manager without a template says so each time it applies (see WithoutATemplateOnlyATextApplies)
  // The Any entry: 2048 MB and 512 MB → low-end, 20 % battery → limited ads. Gaps tell the record
  // in force apart: all devices 2, low-end 3, limited ads 5.
  const struct {
    int ram, graphics;
    float battery;
    Class expected;
    int gap;
  } cases[] = {
      {2048, 1024, 0.8f, Class::LowEnd, 3}, {2049, 1024, 0.8f, Class::None, 2},  {4096, 512, 0.8f, Class::LowEnd, 3},
      {4096, 513, 0.8f, Class::None, 2},    {4096, 1024, 0.2f, Class::Limit, 5}, {4096, 1024, 0.21f, Class::None, 2},
      {4096, 1024, 0.0f, Class::Limit, 5},  {4096, 1024, -1.f, Class::Limit, 5}, {1024, 256, 0.1f, Class::Both, 5},
      {0, 0, 1.0f, Class::LowEnd, 3},
  };
  for (const auto& c : cases) {
    Fresh(settings);
    Phone("Android OS 12 / API-31", c.ram, c.graphics, c.battery);
    DeviceSettingsManager* m = MakeManager(DeviceSettingsText(Settings()));
    m->ApplyDeviceSettings();
    SCOPED_TRACE(std::to_string(c.ram) + " MB, " + std::to_string(c.graphics) + " MB, battery " +
                 std::to_string(c.battery));
    EXPECT_EQ(Classified(), c.expected);
    EXPECT_EQ(AdConstants::adDelay, c.gap);
    // Static ads are off only in the all-devices record, banners on in every record but limited ads.
    EXPECT_EQ(AdConstants::showStaticAd, false);
    EXPECT_EQ(AdConstants::showBannerAd, c.expected != Class::Limit && c.expected != Class::Both);
    EXPECT_EQ(AdConstants::showInterstitialAd, c.expected == Class::None);
    EXPECT_EQ(AdConstants::showApplovinAppOpen, c.expected == Class::None);
    EXPECT_TRUE(AdConstants::showRewardedAd);
    EXPECT_EQ(AdConstants::AdDelayReward, 2);
    // The all-devices record does not touch the adaptive banner; the limited-ads one does, and the
    // second app-open source too.
    EXPECT_EQ(AdConstants::showAdaptiveBannerAd, c.expected == Class::None);
    EXPECT_EQ(AdConstants::showAdmobAppOpen, c.expected != Class::Limit && c.expected != Class::Both);
    // The mirror.
    EXPECT_TRUE(m->showProperity);
    EXPECT_EQ(m->lowEndDeviceSettings, AdConstants::isLowEndDevice);
    EXPECT_EQ(m->LimitAdsDeviceSettings, AdConstants::limitAds);
    EXPECT_EQ(m->ShowBanner, AdConstants::showBannerAd);
    EXPECT_EQ(m->ShowInterstitial, AdConstants::showInterstitialAd);
    EXPECT_EQ(m->showAppOpenAd, AdConstants::showApplovinAppOpen);
  }
}

// The phone stays at 4096 MB, 1024 MB and a full battery, and only the entries and the OS text
// change. A threshold of 0 cannot trip on it, so each entry below trips through the one value that
// is set high, or not at all.
TEST_F(DeviceTiering, EveryMatchingEntryRunsItsTestsAndAnyEntriesOnlyWhenNoneTripped) {
  DeviceSettings s = Settings();
  // First 9.0 entry: memory trips (low-end). Second: graphics trips (limited ads, by its own record).
  AndroidDevice memory = Entry(AndroidOS::Android_9_0, 8192, 0, 0);
  AndroidDevice graphics = Entry(AndroidOS::Android_9_0, 0, 2048, 0);
  // Entry() gives the graphics test the low-end outcome. Limited ads instead makes the two 9.0
  // entries distinguishable: Both can only come out if the second entry still ran after the first
  // had tripped.
  graphics.deviceHardware.onlowGraphicsMemorySettings = kLimit;
  // It matches its OS but trips nothing, which separates "an entry matched" from "an entry
  // tripped". Only the latter keeps the Any entries from running.
  AndroidDevice quiet = Entry(AndroidOS::Android_10, 0, 0, 0);
  AndroidDevice anyBattery = Entry(AndroidOS::Any, 0, 0, 100);  // a full battery trips it
  const struct {
    std::vector<AndroidDevice> entries;
    std::string os;
    Class expected;
    std::vector<std::string> lines, absent;
  } cases[] = {
      {{memory, graphics, anyBattery},
       "Android OS 9.0 / API-28",
       Class::Both,
       {"========== Android OS 9.0 Detected =============",
        "========== Android OS 9.0 Has low Ram than threshold =============",
        "========== Android OS 9.0 Has low Graphics than threshold ============="},
       {"Any Has low Battery"}},
      {{memory, anyBattery},
       "Android OS 10 / API-29",
       Class::Limit,
       {"========== Any Has low Battery than threshold ============="},
       {"Detected"}},
      // A match that trips nothing lets the Any entries run.
      {{quiet, anyBattery},
       "Android OS 10 / API-29",
       Class::Limit,
       {"========== Android OS 10 Detected =============", "Any Has low Battery"},
       {}},
      // No match and no Any entry: not classified; the all-devices record applies.
      {{memory},
       "Android OS 12 / API-31",
       Class::None,
       {"applying all settings", "applied all settings"},
       {"Detected"}},
      {{}, "Android OS 9.0 / API-28", Class::None, {"applying all settings"}, {"Detected", "threshold"}},
  };
  for (const auto& c : cases) {
    Fresh(settings);
    Phone(c.os, 4096, 1024, 1.0f);
    // Only the entry list changes from row to row; the class records stay those of Settings().
    s.androidSettings = c.entries;
    // The capture has to exist before the settings are applied, since the lines looked for are
    // written during that call.
    LogCapture log;
    DeviceSettingsManager* m = MakeManager(DeviceSettingsText(s));
    m->ApplyDeviceSettings();
    SCOPED_TRACE(c.os + " with " + std::to_string(c.entries.size()) + " entries");
    EXPECT_EQ(Classified(), c.expected);
    for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
    for (const std::string& line : c.absent) EXPECT_FALSE(log.Contains(line)) << line;
    // The heading and the first value are looked up as one string across the line break, so the
    // low-end flag has to stay the first line of the summary.
    EXPECT_TRUE(log.Contains("<================ Current Ads Settings ================>\nIs Low End: " +
                             std::string(AdConstants::isLowEndDevice ? "true" : "false")));
    // No template is set on this manager, so reading _adsSettings here also requires that applying
    // a text alone creates the working copy.
    EXPECT_EQ(m->_adsSettings->deviceSettings.platform, DeviceType::Android);
  }
}

TEST_F(DeviceTiering, TheLastMatchedEntryIsKept) {
  LogCapture log;  // a manager without a template says so each time it applies (see WithoutATemplateOnlyATextApplies)
  DeviceSettings s = Settings();
  s.androidSettings = {Entry(AndroidOS::Android_9_0, 100, 100, 0), Entry(AndroidOS::Android_9_0, 200, 200, 0),
                       Entry(AndroidOS::Any, 300, 300, 0)};
  Phone("Android OS 9.0 / API-28", 4096, 1024, 1.0f);
  DeviceSettingsManager* m = MakeManager(DeviceSettingsText(s));
  m->ApplyDeviceSettings();
  // Nothing tripped, so the Any entry ran last.
  EXPECT_EQ(m->currentAndroidDevice.os, AndroidOS::Any);
  EXPECT_EQ(m->currentAndroidDevice.deviceHardware.threshold_SystemMemory, 300);
  EXPECT_EQ(Classified(), Class::None);
}

// The three texts fail at different depths: no JSON at all, JSON without most of the top-level
// members, and an entry without its hardware. All must end in the same error and leave no part of
// the settings applied.
TEST_F(DeviceTiering, ATextThatCannotBeReadLeavesThePolicyAtItsDefaults) {
  for (const std::string& text :
       {std::string("not json"), std::string(R"({"allDevicesSettings": {}})"), WithoutHardware()}) {
    Fresh(settings);
    Phone("Android OS 12 / API-31", 1024, 128, 0.1f);  // would trip everything
    LogCapture log;
    DeviceSettingsManager* m = MakeManager(text);
    m->ApplyDeviceSettings();
    EXPECT_TRUE(
        log.Contains("Device settings not applied, the ad policy keeps its defaults: "
                     "DeviceSettingsManager.deviceSettingsJson",
                     LogLevel::Error))
        << text;
    EXPECT_EQ(Classified(), Class::None);
    // None of the records in Settings() has a gap of 1 (they use 2, 3, 5 and 7), so this value can
    // only be the policy's own default.
    EXPECT_EQ(AdConstants::adDelay, 1);
    EXPECT_TRUE(AdConstants::showInterstitialAd && AdConstants::showBannerAd && AdConstants::showStaticAd);
    EXPECT_FALSE(m->showProperity);
    // The refused text stays in the field as it was given.
    EXPECT_EQ(m->deviceSettingsJson, text);
  }
}

// Here the settings come from an AdsSettings component instead of a given text. The phone's 4096
// MB, 1024 MB and 10 % all lie above the entry's 1024, 128 and 0, so the all-devices record with
// its gap of 2 must apply.
TEST_F(DeviceTiering, TheTemplatesSettingsAreTheBuiltInTextAndKeepTheirBatteryThreshold) {
  DeviceSettings s = Settings();
  s.androidSettings = {Entry(AndroidOS::Any, 1024, 128, 0)};  // only a flat battery trips
  auto* prefab = GameObject::Create("Tiering")->AddComponent<AdsSettings>();
  prefab->deviceSettings = s;
  prefab->lowEndDevices.Devices = {"Moto E"};
  Phone("Android OS 12 / API-31", 4096, 1024, 0.1f);
  DeviceSettingsManager* m = MakeManager("");
  m->_adsSettingsPrefab = prefab;
  m->ApplyDeviceSettings();

  // The working copy sits under the manager; the text it was read from is kept.
  ASSERT_TRUE(m->_adsSettings);
  // The copy must be a separate object, so that what the manager changes in it does not reach the
  // template.
  EXPECT_NE(m->_adsSettings.get(), prefab);
  EXPECT_EQ(m->_adsSettings->gameObject()->transform()->parent(), m->transform());
  EXPECT_EQ(m->deviceSettingsJson, DeviceSettingsText(s));
  EXPECT_EQ(m->deviceSettingsJson.find("\"Any\""), std::string::npos);  // members by number
  EXPECT_EQ(m->DefaultLowEndDevicesText(), R"({"Devices":["Moto E"]})");
  // A 10 % battery is above the template's threshold of 0: not classified.
  EXPECT_EQ(Classified(), Class::None);
  EXPECT_EQ(AdConstants::adDelay, 2);

  // A second run replaces the working copy instead of adding one.
  Ref<AdsSettings> first = m->_adsSettings;
  m->ApplyDeviceSettings();
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(m->_adsSettings);
}

// The same manager is used for both runs, so a failed first run must not keep a later one from
// working. In the second, 1024 MB trips the 2048 MB threshold, while graphics and battery stay
// above theirs.
TEST_F(DeviceTiering, WithoutATemplateOnlyATextApplies) {
  LogCapture log;
  DeviceSettingsManager* m = MakeManager("");
  m->ApplyDeviceSettings();
  EXPECT_TRUE(log.Contains("_adsSettingsPrefab names no AdsSettings template", LogLevel::Error));
  EXPECT_FALSE(m->showProperity);

  Phone("Android OS 12 / API-31", 1024, 1024, 1.0f);
  m->deviceSettingsJson = DeviceSettingsText(Settings());
  m->ApplyDeviceSettings();
  EXPECT_EQ(Classified(), Class::LowEnd);
}

TEST_F(DeviceTiering, TheShippedTemplateLeavesTheReferencePhoneAloneAndTiersSmallPhones) {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(source ? source : ".") / "content/templates/AdsSettings.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  GameObject* tpl = Templates::LoadFromText("AdsSettings", text.str(), &errors);
  // An unreadable file leaves the text without a template in it, and the test has to stop here
  // because the loop dereferences tpl.
  ASSERT_TRUE(tpl && errors.empty()) << (errors.empty() ? "no template" : errors.front());
  const struct {
    const char* os;
    int ram, graphics;
    float battery;
    Class expected;
  } cases[] = {
      {"Android OS 12 / API-31 (SP1A.210812.016)", 4096, 1024, 0.8f, Class::None},
      {"Android OS 11 / API-30", 2048, 1024, 0.8f, Class::LowEnd},
      {"Android OS 6.0 / API-23", 3072, 1024, 0.8f, Class::LowEnd},
      {"Android OS 12 / API-31", 4096, 1024, 0.15f, Class::Limit},
  };
  for (const auto& c : cases) {
    Fresh(settings);
    // Loaded again after each Fresh, so that neither this row nor the check behind the loop uses a
    // template object made before it.
    tpl = Templates::LoadFromText("AdsSettings", text.str());
    Phone(c.os, c.ram, c.graphics, c.battery);
    DeviceSettingsManager* m = MakeManager("");
    m->_adsSettingsPrefab = tpl->GetComponent<AdsSettings>();
    m->ApplyDeviceSettings();
    EXPECT_EQ(Classified(), c.expected) << c.os << " " << c.ram;
    EXPECT_TRUE(m->showProperity);
    EXPECT_TRUE(AdConstants::showRewardedAd);
  }
  // Read from the last row's template after its settings were applied, so it also shows that
  // applying them left the template's model list alone.
  EXPECT_EQ(tpl->GetComponent<AdsSettings>()->lowEndDevices.Devices,
            (std::vector<std::string>{"Vivo 2007", "OPPO CPH1853"}));
}

TEST_F(DeviceTiering, AShellSceneNamesTheTemplateByReference) {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  // The scene names its template by reference, so the file has to be in the test's own content
  // folder before the scene is loaded.
  std::filesystem::copy_file(std::filesystem::path(source ? source : ".") / "content/templates/AdsSettings.json",
                             root_ / "content/templates/AdsSettings.json");
  std::vector<std::string> errors;
  ASSERT_TRUE(SceneManager::LoadSceneFromText(
      R"({"objects": [{"name": "Shell", "components": [
           {"type": "DeviceSettingsManager", "fields": {"_adsSettingsPrefab": {"template": "AdsSettings"}}}]}]})",
      "Shell.json", LoadSceneMode::Single, &errors))
      << (errors.empty() ? "" : errors.front());
  auto* m = GameObject::Find("Shell")->GetComponent<DeviceSettingsManager>();
  ASSERT_TRUE(m->_adsSettingsPrefab);
  Phone("Android OS 12 / API-31", 1024, 1024, 1.0f);
  m->ApplyDeviceSettings();
  EXPECT_EQ(Classified(), Class::LowEnd);
  // What the analytics hub reads by name: the working copy, and its settings as a text the
  // manager reads back (members by name, the hardware's own battery threshold).
  std::string error;
  const Variant copy = ReadField(m, "_adsSettings", &error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_TRUE(copy.as<ObjectRefValue>());
  DeviceSettings back;
  // The round trip goes from field to Variant to JSON text and back through the manager's own
  // reader. A member written in a form that the reader does not accept fails here.
  ASSERT_TRUE(ReadDeviceSettingsText(
      detail::VariantToJsonValue(ReadField(m->_adsSettings.get(), "deviceSettings")).dump(), "hub", back, error))
      << error;
  EXPECT_EQ(back.androidSettings.size(), m->_adsSettings->deviceSettings.androidSettings.size());
}

TEST_F(DeviceTiering, TheModelListAndTheLowMemoryRecordApplyWhenCalled) {
  LogCapture templateless;  // a manager without a template says so each time it applies (see WithoutATemplateOnlyATextApplies)
  DeviceFacts f = CurrentDeviceFacts();
  f.deviceModel = "vivo 2007 (PD2036F)";
  SetDeviceFacts(f);
  DeviceSettingsManager* m = MakeManager(DeviceSettingsText(Settings()));
  m->ApplyDeviceSettings();
  ASSERT_EQ(Classified(), Class::None);

  LogCapture log;
  m->ApplyDeviceModelSettings(R"({"Devices": ["", "OPPO CPH1853"]})");  // an empty name matches nothing
  EXPECT_EQ(Classified(), Class::None);
  EXPECT_EQ(m->lowendDevices.Devices, (std::vector<std::string>{"", "OPPO CPH1853"}));
  m->ApplyDeviceModelSettings(R"({"Devices": ["Vivo 2007"]})");
  EXPECT_EQ(Classified(), Class::LowEnd);
  EXPECT_EQ(AdConstants::adDelay, 3);
  EXPECT_TRUE(log.Contains("========== vivo 2007 (PD2036F) Falls in low End Devices ============="));
  m->ApplyDeviceModelSettings("{\"Devices\": 3}");
  EXPECT_TRUE(log.Contains("Low-end model list not applied: LowEndDevices: Devices: expects a list", LogLevel::Error));

  m->ApplyLowMemorySettings();
  EXPECT_TRUE(m->LowMemoryAdsSettings);
  EXPECT_EQ(AdConstants::adDelay, 7);
  EXPECT_TRUE(log.Contains("========== Applying Low Memory Ads Settings ============="));
}

TEST_F(DeviceTiering, GetJsonTextTakesOverOnlyTheClassRecords) {
  LogCapture templateless;  // a manager without a template says so each time it applies (see WithoutATemplateOnlyATextApplies)
  DeviceSettingsManager* m = MakeManager(DeviceSettingsText(Settings()));
  m->ApplyDeviceSettings();
  DeviceSettings other = Settings();
  other.androidSettings = {Entry(AndroidOS::Android_11, 1, 1, 1)};
  other.allDevicesSettings.AdDelay = 40;
  other.lowEndDeviceSettings.AdDelay = 30;
  other.limitadsettings.AdDelay = 50;
  other.lowMemorySettings.AdDelay = 70;
  LogCapture log;
  m->GetJsonText(DeviceSettingsText(other));
  const DeviceSettings& s = m->_adsSettings->deviceSettings;
  EXPECT_EQ(s.allDevicesSettings.AdDelay, 2);
  EXPECT_EQ(s.lowEndDeviceSettings.AdDelay, 30);
  EXPECT_EQ(s.limitadsettings.AdDelay, 50);
  EXPECT_EQ(s.lowMemorySettings.AdDelay, 70);
  EXPECT_EQ(s.androidSettings[0].os, AndroidOS::Any);
  EXPECT_TRUE(log.Contains("Device settings are: Android_11"));
  EXPECT_EQ(Classified(), Class::None);  // no check
}

TEST_F(DeviceTiering, TheControllerTiersTheDeviceBeforeItsFormatsStart) {
  LogCapture log;  // a manager without a template says so each time it applies (see WithoutATemplateOnlyATextApplies)
  // A limited-ads device: banner, MREC, interstitial and app-open off; rewarded on.
  Phone("Android OS 12 / API-31", 4096, 1024, 0.05f);
  GameObject* shell = GameObject::Create("Shell");
  shell->SetActive(false);
  auto* ads = shell->AddComponent<AdController>();
  ads->adStatus = AdController::AdStatus::Live;
  ads->showBannerOnIntialization = true;
  shell->AddComponent<DeviceSettingsManager>()->deviceSettingsJson = DeviceSettingsText(Settings());
  shell->SetActive(true);
  Run(3);
  ASSERT_TRUE(ads->isSdkInitialized);
  EXPECT_TRUE(AdConstants::limitAds);
  EXPECT_EQ(sdk::AdSdk::LoadCount(sdk::AdFormat::Interstitial), 0);
  EXPECT_EQ(sdk::AdSdk::LoadCount(sdk::AdFormat::Banner), 0);
  EXPECT_EQ(sdk::AdSdk::LoadCount(sdk::AdFormat::AppOpen), 0);
  EXPECT_EQ(sdk::AdSdk::LoadCount(sdk::AdFormat::Rewarded), 1);
  EXPECT_FALSE(ads->IsInterstitialAdAvailable());
  EXPECT_TRUE(ads->IsRewardedAdAvailable());
  // The controller took a review manager onto its object.
  EXPECT_TRUE(ads->iapInstance);
}

}  // namespace
}  // namespace redoubt::testing
