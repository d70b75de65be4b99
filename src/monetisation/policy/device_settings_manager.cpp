// Device tiering: the classification of the running device and the ad-control records it applies.

#include "monetisation/policy/device_settings_manager.h"

#include <cctype>

#include "monetisation/ordo_debuger.h"
#include "monetisation/policy/ad_constants.h"
#include "platform/engine/game_object.h"
#include "platform/engine/io/device.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace {

// These registrations give each member the string name it is looked up by. The two AdsSettings
// fields are what a template carries: the tiering rules and the low-end model names.
const TypeRegistration<AdsSettings> kAdsSettings = Reflect<AdsSettings>("AdsSettings")
                                                       .Field("deviceSettings", &AdsSettings::deviceSettings)
                                                       .Field("lowEndDevices", &AdsSettings::lowEndDevices);

// The first two fields are inputs set from outside; the ones after them are results written by the
// methods below. The string is the lookup key, so renaming a member while keeping its string
// leaves lookups by name working, and changing the string breaks them.
const TypeRegistration<DeviceSettingsManager> kDeviceSettingsManager =
    Reflect<DeviceSettingsManager>("DeviceSettingsManager")
        .Field("_adsSettingsPrefab", &DeviceSettingsManager::_adsSettingsPrefab)
        .Field("deviceSettingsJson", &DeviceSettingsManager::deviceSettingsJson)
        // Run-time state, readable by name (the analytics hub, scenarios, the trace).
        .Field("_adsSettings", &DeviceSettingsManager::_adsSettings)
        .Field("currentAndroidDevice", &DeviceSettingsManager::currentAndroidDevice)
        .Field("currentIosDevice", &DeviceSettingsManager::currentIosDevice)
        .Field("lowendDevices", &DeviceSettingsManager::lowendDevices)
        .Field("showProperity", &DeviceSettingsManager::showProperity)
        .Field("lowEndDeviceSettings", &DeviceSettingsManager::lowEndDeviceSettings)
        .Field("LimitAdsDeviceSettings", &DeviceSettingsManager::LimitAdsDeviceSettings)
        .Field("LowMemoryAdsSettings", &DeviceSettingsManager::LowMemoryAdsSettings)
        .Field("ShowBanner", &DeviceSettingsManager::ShowBanner)
        .Field("ShowNativeBanner", &DeviceSettingsManager::ShowNativeBanner)
        .Field("ShowStatic", &DeviceSettingsManager::ShowStatic)
        .Field("ShowInterstitial", &DeviceSettingsManager::ShowInterstitial)
        .Field("ShowRewarded", &DeviceSettingsManager::ShowRewarded)
        .Field("ShowRewardedInterstitial", &DeviceSettingsManager::ShowRewardedInterstitial)
        .Field("showAppOpenAd", &DeviceSettingsManager::showAppOpenAd)
        .Method("ApplyDeviceSettings", &DeviceSettingsManager::ApplyDeviceSettings)
        .Method("CheckDevice", &DeviceSettingsManager::CheckDevice)
        .Method("ApplyAllAdsSettings", &DeviceSettingsManager::ApplyAllAdsSettings)
        .Method("ShowReadOnlyProperties", &DeviceSettingsManager::ShowReadOnlyProperties)
        .Method("ApplyLowMemorySettings", &DeviceSettingsManager::ApplyLowMemorySettings)
        .Method("ApplyDeviceModelSettings", &DeviceSettingsManager::ApplyDeviceModelSettings);

// Both callers of ReadDeviceSettingsText in this file pass this, so an error from either one
// starts with the field the text normally lives in.
constexpr std::string_view kTextSource = "DeviceSettingsManager.deviceSettingsJson";

std::string Lower(std::string_view text) {
  // Works byte by byte on a copy. The cast to unsigned char is needed because std::tolower is
  // undefined for a negative char, which a non-ASCII byte can be.
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Framed(std::string_view text) { return "========== " + std::string(text) + " ============="; }

// The switches and the interstitial gap of a class record (low-end, limited-ads, low-memory).
void CopyClassRecord(const AdsControl& c) {
  // The target values are static policy state, so each call overwrites these nine values as a
  // whole and the last record copied wins; nothing is merged. The AdMob app-open switch is not
  // among them: SetAdsControl writes it for the limited-ads class.
  AdConstants::showBannerAd = c.banner;
  AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
  AdConstants::showNativeBannerAd = c.native;
  AdConstants::showStaticAd = c.staticAd;
  AdConstants::showInterstitialAd = c.interstitialAd;
  AdConstants::showRewardedAd = c.RewardedAd;
  AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
  AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
  AdConstants::adDelay = c.AdDelay;
}

}  // namespace

// AdsSettings ------------------------------------------------------------------------------------------

std::string AdsSettings::SaveJson(const DeviceSettings& settings) {
  // Works on the record passed in, not on the component's own deviceSettings, and stores nothing.
  // Member names are accepted by the reader as well as numbers, so this text can be read back.
  std::string text = DeviceSettingsText(settings, {.membersByName = true});
  OrdoDebuger::Log("Json String: " + text + "\n ============= Json Ends here ==============");
  return text;
}

// DeviceSettingsManager ----------------------------------------------------------------------------------

void DeviceSettingsManager::ApplyDeviceSettings() {
  // The old copy goes first so that repeated calls leave one working copy under this object. The
  // policy flags are not reset here: a class set by an earlier run still holds in the next one.
  if (AdsSettings* old = _adsSettings.get()) Destroy(old->gameObject());
  _adsSettings.reset();
  if (AdsSettings* prefab = _adsSettingsPrefab.get()) {
    // Later steps overwrite settings in this instance, so the template itself keeps its values.
    _adsSettings = Instantiate(prefab, transform());
  } else {
    // Without a template a remote text can still be applied; there are no built-in settings.
    EngineLog::Error("DeviceSettingsManager on '" + gameObject()->name() +
                     "': _adsSettingsPrefab names no AdsSettings template; only a device-settings text can apply");
    // The holder gives the remote text somewhere to land. Its settings are only the records'
    // defaults, with no OS entries, which is why an empty text ends the run further down.
    GameObject* holder = GameObject::Create("AdsSettings");
    holder->transform()->SetParent(transform(), false);
    _adsSettings = holder->AddComponent<AdsSettings>();
  }
  AdsSettings* settings = _adsSettings.get();
  if (!settings) return;

  if (deviceSettingsJson.empty()) {
    if (!_adsSettingsPrefab) return;
    // This must come after the working copy is made and before its settings are replaced, because
    // the text is rendered from that copy while it still holds the template's values. The result
    // stays in the field, so the next call finds it non-empty and reads it instead of rendering
    // the template again.
    deviceSettingsJson = DefaultDeviceSettingsText();
  }
  DeviceSettings read;
  std::string error;
  if (!ReadDeviceSettingsText(deviceSettingsJson, kTextSource, read, error)) {
    EngineLog::Error("Device settings not applied, the ad policy keeps its defaults: " + error);
    return;
  }
  // Only the tiering rules are replaced; the copy's lowEndDevices list remains the template's.
  settings->deviceSettings = std::move(read);
  CheckDevice();
}

bool DeviceSettingsManager::RunTests(const DeviceHardwareSettings& hardware, std::string_view name) {
  bool tripped = false;
  // The three tests are independent and none returns early, so one entry can add several
  // classifications. Equality trips: with a threshold of 2048, a device reporting 2048 MB trips
  // and one reporting 2049 does not.
  if (hardware.threshold_SystemMemory >= SystemInfo::systemMemorySize()) {
    OrdoDebuger::Log(Framed(std::string(name) + " Has low Ram than threshold"));
    SetAdsControl(hardware.onLowMemorySettings);
    tripped = true;
  }
  if (hardware.threshold_GraphicsMemory >= SystemInfo::graphicsMemorySize()) {
    OrdoDebuger::Log(Framed(std::string(name) + " Has low Graphics than threshold"));
    SetAdsControl(hardware.onlowGraphicsMemorySettings);
    tripped = true;
  }
  // Compared as single-precision fractions, as the battery level is one: 20 % is 0.2f on both sides.
  if (SystemInfo::batteryLevel() <= static_cast<float>(hardware.threshold_BatteryLevel) / 100.0f) {
    // With a threshold of 20 the limit is 0.2, so a level of 0.2 trips and 0.21 does not. A
    // threshold of 0 still trips on a level of 0 or on -1.
    OrdoDebuger::Log(Framed(std::string(name) + " Has low Battery than threshold"));
    SetAdsControl(hardware.onLowBatterySettings);
    tripped = true;
  }
  return tripped;
}

void DeviceSettingsManager::CheckDevice() {
  AdsSettings* settings = _adsSettings.get();
  if (!settings) return;
  DeviceSettings& s = settings->deviceSettings;
  // Overwrites whatever platform the text named, since the walk below looks at Android entries
  // only.
  s.platform = DeviceType::Android;
  if (!s.androidSettings.empty()) {
    const std::string& os = SystemInfo::operatingSystem();
    bool tripped = false;
    // The entries are copied before their tests: a test's records never change the list, but the
    // copy keeps the walk independent of what SetAdsControl does.
    const std::vector<AndroidDevice> entries = s.androidSettings;
    for (const AndroidDevice& entry : entries) {
      const std::string_view name = GetAndroidOSName(entry);
      // The empty-name check keeps Any entries out of this pass: find with an empty string
      // succeeds at position 0, so they would match every device.
      if (name.empty() || os.find(name) == std::string::npos) continue;
      OrdoDebuger::Log(Framed(std::string(name) + " Detected"));
      currentAndroidDevice = entry;
      // RunTests stands on the left of || so that it runs for every matching entry; the other way
      // round, the first trip would skip the tests of later matches.
      tripped = RunTests(entry.deviceHardware, name) || tripped;
    }
    // The fallback covers two cases: no entry matched the OS, or some matched but passed all their
    // tests. In the second case currentAndroidDevice moves from the matching entry to the last Any
    // entry, if there is one.
    if (!tripped) {
      for (const AndroidDevice& entry : entries) {
        if (entry.os != AndroidOS::Any) continue;
        currentAndroidDevice = entry;
        RunTests(entry.deviceHardware, "Any");
      }
    }
  }
  // A classified device keeps the record of its class; the all-devices record is for the rest.
  if (!AdConstants::isLowEndDevice && !AdConstants::limitAds) ApplyAllAdsSettings();
  // Has to stay last, because the mirror is a snapshot of the policy after all records have been
  // copied.
  ShowReadOnlyProperties();
}

void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& lowmemorySettings) {
  // Flags are only ever raised here. A later test that passes false for both cannot undo an
  // earlier classification.
  if (lowmemorySettings.lowEndDevice) AdConstants::isLowEndDevice = true;
  if (lowmemorySettings.limitAds) AdConstants::limitAds = true;
  AdsSettings* settings = _adsSettings.get();
  if (!settings) return;
  const DeviceSettings& s = settings->deviceSettings;
  // Tests the accumulated flag, not the argument, so the record is copied again on each later call
  // once the class is set.
  if (AdConstants::isLowEndDevice) {
    OrdoDebuger::Log(Framed("Applying Low End Settings"));
    CopyClassRecord(s.lowEndDeviceSettings);
  }
  // Runs after the low-end block, so limited-ads wins when both flags are set. If the memory test
  // marks low-end with AdDelay 3 and the battery test then marks limited-ads with AdDelay 5, the
  // second call copies 3, then 5, and adDelay ends at 5.
  if (AdConstants::limitAds) {
    OrdoDebuger::Log(Framed("Applying limit Ads Settings"));
    CopyClassRecord(s.limitadsettings);
    AdConstants::showAdmobAppOpen = s.limitadsettings.AdmobAppOpenAd;
  }
}

void DeviceSettingsManager::ApplyAllAdsSettings() {
  // Does not look at the classification itself. CheckDevice guards the call; a direct call on a
  // classified device replaces its class values with these.
  AdsSettings* settings = _adsSettings.get();
  if (!settings) return;
  const AdsControl& c = settings->deviceSettings.allDevicesSettings;
  OrdoDebuger::Log("applying all settings");
  AdConstants::showBannerAd = c.banner;
  AdConstants::showNativeBannerAd = c.native;
  AdConstants::showStaticAd = c.staticAd;
  AdConstants::showInterstitialAd = c.interstitialAd;
  AdConstants::showRewardedAd = c.RewardedAd;
  AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
  AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
  AdConstants::adDelay = c.AdDelay;
  OrdoDebuger::Log("applied all settings");
}

void DeviceSettingsManager::ShowReadOnlyProperties() {
  // Copies values once and does not track later changes: policy writes made after this show up in
  // the mirror only at the next call.
  lowEndDeviceSettings = AdConstants::isLowEndDevice;
  LimitAdsDeviceSettings = AdConstants::limitAds;
  ShowBanner = AdConstants::showBannerAd;
  ShowNativeBanner = AdConstants::showNativeBannerAd;
  ShowStatic = AdConstants::showStaticAd;
  ShowInterstitial = AdConstants::showInterstitialAd;
  ShowRewarded = AdConstants::showRewardedAd;
  ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
  showAppOpenAd = AdConstants::showApplovinAppOpen;
  showProperity = true;
  OrdoDebuger::LogFormat(
      "<================ Current Ads Settings ================>\nIs Low End: {0}\nIs Limit Ads: {1}\nIs Low Memory "
      "Ads: {2}\nShow Banner Ads: {3}\nshow Native Banner Ad: {4}\nShow Static Ad: {5}\nShow Interstitial Ad: "
      "{6}\nShow Rewarded Ad: {7}\nShow Rewarded Interstitial Ad: {8}\nShow App Open Ad: {9}\n<================ End "
      "================>",
      lowEndDeviceSettings, LimitAdsDeviceSettings, LowMemoryAdsSettings, ShowBanner, ShowNativeBanner, ShowStatic,
      ShowInterstitial, ShowRewarded, ShowRewardedInterstitial, showAppOpenAd);
}

void DeviceSettingsManager::ApplyLowMemorySettings() {
  // Overwrites the switches whatever the device's class, and leaves the low-end and limited-ads
  // flags as they are.
  AdsSettings* settings = _adsSettings.get();
  if (!settings) return;
  OrdoDebuger::Log(Framed("Applying Low Memory Ads Settings"));
  LowMemoryAdsSettings = true;
  CopyClassRecord(settings->deviceSettings.lowMemorySettings);
}

void DeviceSettingsManager::ApplyDeviceModelSettings(std::string_view json) {
  LowEndDevices list;
  std::string error;
  if (!ReadLowEndDevicesText(json, "LowEndDevices", list, error)) {
    EngineLog::Error("Low-end model list not applied: " + error);
    return;
  }
  // Reached only after a successful read, so a bad text leaves the previously applied list in
  // place.
  lowendDevices = list;
  const AdsSettings* settings = _adsSettings.get();
  const bool ios = settings && settings->deviceSettings.platform == DeviceType::Ios;
  const std::string& described = ios ? SystemInfo::operatingSystem() : SystemInfo::deviceModel();
  OrdoDebuger::Log("========== Current Device: " + described + std::string(json) + " =============");
  // Lowered once outside the loop; each model name is lowered as it is compared. "Vivo 2007"
  // therefore matches a description containing "VIVO 2007".
  const std::string compared = Lower(described);
  for (const std::string& model : lowendDevices.Devices) {
    // An empty name is contained in every text: it would mark every device low-end.
    if (model.empty() || compared.find(Lower(model)) == std::string::npos) continue;
    OrdoDebuger::Log(Framed(SystemInfo::deviceModel() + " Falls in low End Devices"));
    // One match is enough, so the walk ends here. Passing false for limitAds does not clear that
    // class: if it was set before, SetAdsControl copies its record last.
    SetAdsControl({.lowEndDevice = true, .limitAds = false});
    return;
  }
}

std::string_view DeviceSettingsManager::GetAndroidOSName(const AndroidDevice& androidDevice) const {
  return AndroidOSName(androidDevice.os);
}

std::string DeviceSettingsManager::GetIOSOSName(const IOSDevice& iosDevice) const {
  // This test only adds a log line; the returned name comes from IOSOSName for every version.
  if (iosDevice.os == IOSOS::IOS_15)
    OrdoDebuger::Log("Device Checking : " + Lower(SystemInfo::operatingSystem()) + " with " + Lower("iPadOS"));
  return IOSOSName(iosDevice.os, SystemInfo::operatingSystem());
}

std::string DeviceSettingsManager::SaveJson(const DeviceSettings& settings) {
  std::string text = DeviceSettingsText(settings, {.membersByName = true, .withoutAllDevices = true});
  OrdoDebuger::Log("Json String: " + text + "\n ============= Json Ends here ==============");
  return text;
}

void DeviceSettingsManager::GetJsonText(std::string_view text) {
  AdsSettings* settings = _adsSettings.get();
  if (!settings) return;
  // The whole text must be valid even though three records are taken from it. They change the
  // working copy, not the policy, until SetAdsControl or ApplyLowMemorySettings copies one. The
  // next ApplyDeviceSettings discards them with the old copy.
  DeviceSettings read;
  std::string error;
  if (!ReadDeviceSettingsText(text, kTextSource, read, error)) {
    EngineLog::Error("Device settings not read: " + error);
    return;
  }
  DeviceSettings& s = settings->deviceSettings;
  s.lowEndDeviceSettings = read.lowEndDeviceSettings;
  s.limitadsettings = read.limitadsettings;
  s.lowMemorySettings = read.lowMemorySettings;
  OrdoDebuger::Log("Device settings are: " + std::string(read.androidSettings.empty()
                                                             ? "no Android entry"
                                                             : MemberName(read.androidSettings.front().os)));
}

std::string DeviceSettingsManager::DefaultDeviceSettingsText() const {
  // Reads the working copy, so the result is empty until ApplyDeviceSettings has made one.
  const AdsSettings* settings = _adsSettings.get();
  return settings ? DeviceSettingsText(settings->deviceSettings) : std::string();
}

std::string DeviceSettingsManager::DefaultLowEndDevicesText() const {
  // Reading a settings text never touches this list. With the holder made in place of a template
  // it is empty unless something else fills it.
  const AdsSettings* settings = _adsSettings.get();
  return settings ? LowEndDevicesText(settings->lowEndDevices.Devices) : std::string();
}

}  // namespace redoubt
