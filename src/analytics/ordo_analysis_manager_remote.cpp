// OrdoAnalysisManager: the remote-configuration fetch, the distribution of fetched values to the
// remote entries and the ad controller, and the two entries of the device-settings manager.
//
// The device-settings manager (`DeviceSettingsManager`) and its settings component (`AdsSettings`)
// are found on this object by their registered names and read and written through their fields
// (`_adsSettings` or else `_adsSettingsPrefab`, `deviceSettings`, `lowEndDevices`,
// `deviceSettingsJson`), so the hub needs nothing of the ad policy but those names. The default
// texts are the fields' plain JSON, enumeration members by name (the policy reads names and numbers).

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "analytics/detail/colorize.h"
#include "analytics/ordo_analysis_manager.h"
#include "analytics/remote_config_fetch.h"
#include "monetisation/ordo_debuger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/trace.h"

namespace redoubt {
namespace {

using analytics_detail::Colorize;

constexpr std::string_view kDeviceSettingsManager = "DeviceSettingsManager";
constexpr std::string_view kAdsSettings = "AdsSettings";

// The component a reference field points at: the component itself, or the named one on the object.
Component* Referenced(const Variant& field, std::string_view componentType) {
  const ObjectRefValue* ref = field.as<ObjectRefValue>();
  Object* o = ref ? ObjectTable::Lookup(ref->id) : nullptr;
  if (!o) return nullptr;
  if (auto* c = dynamic_cast<Component*>(o)) return c;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent(componentType);
  return nullptr;
}

// The JSON text of one field of a component; "" when it cannot be read.
std::string FieldJson(const Component* c, std::string_view field) {
  std::string error;
  Variant v = ReadField(c, field, &error);
  if (!error.empty() || v.isNull()) return {};
  return VariantToJson(v);
}

}  // namespace

// Device entries --------------------------------------------------------------------------------------

Component* OrdoAnalysisManager::DeviceSettings() const { return gameObject()->GetComponent(kDeviceSettingsManager); }

void OrdoAnalysisManager::SetupPluginRemoteData() {
  Component* manager = DeviceSettings();
  if (!manager) return;
  // The working copy once the manager has made one; before that (the hub starts ahead of the ad
  // controller, which has the copy made) the template it is made from, which holds the same settings.
  std::string error;
  Component* settings = Referenced(ReadField(manager, "_adsSettings", &error), kAdsSettings);
  if (!settings) settings = Referenced(ReadField(manager, "_adsSettingsPrefab", &error), kAdsSettings);
  if (!settings) return;
  Ref<OrdoAnalysisManager> self(this);

  remote_adsSettings = FirebaseRemoteData{};
  remote_adsSettings.type = DataType::JSON;
  remote_adsSettings.name = "Device_Settings";
  remote_adsSettings.DefaultValue_Json = FieldJson(settings, "deviceSettings");
  remote_adsSettings.onFetched.AddListener([self](FirebaseRemoteData& data) {
    if (OrdoAnalysisManager* hub = self.get()) hub->OnFetchAdsSettings(data);
  });
  if (remote_adsSettings.DefaultValue_Json.empty()) {
    Debug::LogError("Json Devices Formatting Failed");
  } else {
    adsSettingsIndex_ = remote_Data.size();
    remote_Data.push_back(remote_adsSettings);
    OrdoDebuger::LogFormat("Defaul Device Json Settings {0}", remote_adsSettings.DefaultValue_Json);
  }

  remote_LowEndDevices = FirebaseRemoteData{};
  remote_LowEndDevices.type = DataType::JSON;
  remote_LowEndDevices.name = "LowEndDevices";
  remote_LowEndDevices.DefaultValue_Json = FieldJson(settings, "lowEndDevices");
  remote_LowEndDevices.onFetched.AddListener([self](FirebaseRemoteData& data) {
    if (OrdoAnalysisManager* hub = self.get()) hub->OnFetchLowEndDevicesSettings(data);
  });
  if (remote_LowEndDevices.DefaultValue_Json.empty()) {
    Debug::LogError("Json Low End Formatting Failed");
  } else {
    lowEndIndex_ = remote_Data.size();
    remote_Data.push_back(remote_LowEndDevices);
    OrdoDebuger::LogFormat("Defaul Low End Json Settings {0}", remote_LowEndDevices.DefaultValue_Json);
  }
}

void OrdoAnalysisManager::OnFetchAdsSettings(FirebaseRemoteData& data) {
  OrdoDebuger::Log(Colorize("Android Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
  // Kept for the next classification of the device; the one already made stands.
  if (Component* manager = DeviceSettings()) {
    std::string error;
    if (!WriteField(manager, "deviceSettingsJson", Variant(data.DefaultValue_Json), &error))
      Debug::LogError("OrdoAnalysisManager: DeviceSettingsManager.deviceSettingsJson: " + error);
  }
}

void OrdoAnalysisManager::OnFetchLowEndDevicesSettings(FirebaseRemoteData& data) {
  OrdoDebuger::Log(
      Colorize("Low End Devices Ads Settings Fetched Sucessfully Data: " + data.DefaultValue_Json, "Green", true));
}

void OrdoAnalysisManager::SyncDeviceEntries() {
  if (adsSettingsIndex_ < remote_Data.size()) remote_adsSettings = remote_Data[adsSettingsIndex_];
  if (lowEndIndex_ < remote_Data.size()) remote_LowEndDevices = remote_Data[lowEndIndex_];
}

// Fetch ----------------------------------------------------------------------------------------------

void OrdoAnalysisManager::FetchFireBase() {
  Ref<OrdoAnalysisManager> self(this);
  sdk::RemoteConfig::FetchAsync(0).ContinueWithOnMainThread([self](const sdk::SdkTask<bool>& task) {
    if (OrdoAnalysisManager* hub = self.get()) hub->FetchComplete(task);
  });
}

void OrdoAnalysisManager::FetchComplete(const sdk::SdkTask<bool>& task) {
  if (task.IsCanceled())
    OrdoDebuger::Log("Fetch canceled.");
  else if (task.IsFaulted())
    OrdoDebuger::Log("Fetch encountered an error.");
  else if (task.IsCompleted())
    OrdoDebuger::Log("Fetch completed successfully!");

  const sdk::RemoteConfigInfo& info = sdk::RemoteConfig::Info();
  switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Success: {
      // The values are handed on once they are active, so this fetch's values are the ones read.
      Ref<OrdoAnalysisManager> self(this);
      sdk::RemoteConfig::ActivateAsync().ContinueWithOnMainThread([self](const sdk::SdkTask<bool>&) {
        OrdoAnalysisManager* hub = self.get();
        if (!hub) return;
        OrdoDebuger::LogFormat("Remote data loaded and ready (last fetch time {0}).",
                               sdk::RemoteConfig::Info().fetchTime);
        hub->OnRemoteDataFetched();
        OrdoRemoteConfigFetch::FetchRemoteVariables();
        hub->OnRemoteConfigInitialized.Invoke();
      });
      break;
    }
    case sdk::LastFetchStatus::Failure:
      OrdoDebuger::Log(Colorize("Firebase Local Json Activated", "Red", true));
      OnRemoteConfigInitialized.Invoke();
      if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
        OrdoDebuger::Log("Fetch throttled until " + FormatText("{0}", info.throttledEndTime));
      else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
        OrdoDebuger::Log("Fetch failed for unknown reason");
      break;
    case sdk::LastFetchStatus::Pending:
      OrdoDebuger::Log("Latest Fetch call still pending.");
      break;
  }
}

bool OrdoAnalysisManager::StoreValue(FirebaseRemoteData& entry, std::string_view key,
                                     const sdk::RemoteConfigValue& value) {
  auto unfit = [&](std::string_view expected) {
    std::string shown = value.StringValue();
    if (shown.size() > 80) shown = shown.substr(0, 80) + "...";
    Debug::LogError("Remote Config key '" + std::string(key) + "' for the entry \"" + entry.name + "\": expects " +
                    std::string(expected) + ", got \"" + shown + "\"; the entry keeps its value.");
    return false;
  };
  switch (entry.type) {
    case DataType::NUMBER: {
      const auto d = value.DoubleValue();
      if (!d || !(std::trunc(*d) >= std::numeric_limits<int32_t>::lowest() &&
                  std::trunc(*d) <= std::numeric_limits<int32_t>::max()))
        return unfit("a number within the int32 range");
      entry.DefaultValue_Number = static_cast<int32_t>(*d);
      return true;
    }
    case DataType::STRING:
      entry.DefaultValue_String = value.StringValue();
      return true;
    case DataType::BOOLEAN: {
      const auto b = value.BooleanValue();
      if (!b) return unfit("true or false");
      entry.DefaultValue_Boolean = *b;
      return true;
    }
    case DataType::JSON:
      // Handed on as text, but only when it is JSON: a broken text would replace a working one.
      if (!nlohmann::json::accept(value.StringValue())) return unfit("a JSON text");
      entry.DefaultValue_Json = value.StringValue();
      return true;
  }
  return false;
}

void OrdoAnalysisManager::OnRemoteDataFetched() {
  const sdk::RemoteConfigMap& values = sdk::RemoteConfig::AllValues();
  RemoteConfigValues fetched;
  for (const auto& [key, value] : values) {
    fetched.emplace(key, value.StringValue());
    // Every entry whose name contains the key takes its value, in list order.
    for (size_t i = 0; i < remote_Data.size(); ++i) {
      if (remote_Data[i].name.find(key) == std::string::npos) continue;
      if (!StoreValue(remote_Data[i], key, value)) continue;
      // A listener may add entries: it works on a copy, which then goes back in its place.
      FirebaseRemoteData entry = remote_Data[i];
      entry.onFetched.Invoke(entry);
      if (i < remote_Data.size()) remote_Data[i] = std::move(entry);
    }
  }
  SyncDeviceEntries();
  if (AdController* controller = Controller()) controller->OnFirebaseCompleteFetching(fetched);
  OrdoDebuger::Log(Colorize("Custom Firebase Fetched", "Green", true));
}

}  // namespace redoubt
