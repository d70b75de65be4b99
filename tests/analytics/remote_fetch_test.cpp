// The remote fetch: fetched values refresh the remote switches (each by its own key, each keeping its
// value when the fetched one does not fit), reach the entries of remote_Data whose names contain the
// key and the ad controller's hook; failed, throttled and cancelled fetches change nothing; the two
// device entries come from the device-settings manager on the hub's object.

#include "analytics/ordo_analysis_manager.h"
#include "analytics/remote_config_fetch.h"
#include "analytics_fixture.h"
#include "platform/engine/reflect.h"
#include "session/game_progress.h"

namespace redoubt::testing {

// The device-settings manager as the hub sees it, under the names it finds it by: its settings
// component and the text it keeps. (The ad policy's own components carry these names; this binary
// does not link them.)
struct TestLowEndDevices {
  // The field is registered under this same name, which makes it the key in the JSON text the hub
  // builds, such as {"Devices":["SM-J200"]}.
  std::vector<std::string> Devices;
};
// The defaults 0 and 20 show up in the expected text {"platform":0,"threshold":20}, so changing
// them here changes what the tests below must expect.
struct TestDeviceSettings {
  int platform = 0;
  int32_t threshold = 20;
};
// Each of the two members becomes one entry of the hub's remote_Data: deviceSettings first, as
// "Device_Settings", then lowEndDevices.
class AdsSettings : public Component {
 public:
  TestDeviceSettings deviceSettings;
  TestLowEndDevices lowEndDevices;
};
class DeviceSettingsManager : public Component {
 public:
  // The template is the source of the default texts while _adsSettings is not set; with neither
  // set, the hub adds no device entries.
  Ref<AdsSettings> _adsSettingsPrefab;
  Ref<AdsSettings> _adsSettings;
  // The hub writes the fetched device settings here as JSON text.
  std::string deviceSettingsJson;
};

namespace {

// These registrations run during static initialisation, before any test, so the fields can already
// be found by name when a hub starts.
const TypeRegistration<TestLowEndDevices> kLowEnd =
    Reflect<TestLowEndDevices>("TestLowEndDevices").Field("Devices", &TestLowEndDevices::Devices);
const TypeRegistration<TestDeviceSettings> kDevice = Reflect<TestDeviceSettings>("TestDeviceSettings")
                                                         .Field("platform", &TestDeviceSettings::platform)
                                                         .Field("threshold", &TestDeviceSettings::threshold);
const TypeRegistration<AdsSettings> kAdsSettings = Reflect<AdsSettings>("AdsSettings")
                                                       .Field("deviceSettings", &AdsSettings::deviceSettings)
                                                       .Field("lowEndDevices", &AdsSettings::lowEndDevices);
// The hub reaches this component through the registered strings, not through the C++ type, so
// renaming one of them would break the lookup without a compile error.
const TypeRegistration<DeviceSettingsManager> kManager =
    Reflect<DeviceSettingsManager>("DeviceSettingsManager")
        .Field("_adsSettingsPrefab", &DeviceSettingsManager::_adsSettingsPrefab)
        .Field("_adsSettings", &DeviceSettingsManager::_adsSettings)
        .Field("deviceSettingsJson", &DeviceSettingsManager::deviceSettingsJson);

class RemoteFetch : public AnalyticsTest {
 protected:
  /// A ready hub whose ready event fetches, as the first scene binds it.
  OrdoAnalysisManager* FetchingHub(const std::function<void(OrdoAnalysisManager&)>& configure = {},
                                   const std::function<void(GameObject&)>& extra = {}) {
    OrdoAnalysisManager* hub = MakeShell(
        [&](OrdoAnalysisManager& h) {
          // Binding the fetch to the ready event puts it after the dependency check. The call is
          // stored by method name, as a scene would store it.
          h.OnFirebaseInitialized.calls.push_back({Ref<Object>(&h), "", "FetchFireBase", Variant()});
          // Calling an empty std::function throws, and the default argument is an empty one.
          if (configure) configure(h);
        },
        extra);
    return hub;
  }
  static FirebaseRemoteData Entry(std::string name, DataType type) {
    FirebaseRemoteData e;
    e.name = std::move(name);
    e.type = type;
    return e;
  }
};

TEST_F(RemoteFetch, BeforeAnyFetchTheSwitchesHoldTheirDefaults) {
  EXPECT_TRUE(GameProgress::RC_Value("Inter_lvlcmplt"));
  // The switches are static and outlive a hub, so they are put back to known values before the
  // silent and the logging runs are compared.
  OrdoRemoteConfig::ResetToDefaults();
  EXPECT_FALSE(OrdoRemoteConfig::logcat);
  // With no values fetched every switch keeps its value, and only a logging run says so.
  LogCapture quiet;
  OrdoRemoteConfigFetch::FetchRemoteVariables();
  EXPECT_FALSE(OrdoRemoteConfigFetch::FetchValue("logcat", false));
  EXPECT_FALSE(quiet.Contains("not found"));
  OrdoRemoteConfig::logcat = true;
  LogCapture loud;
  // The type of the default picks how the value is read, and the default itself is returned for a
  // key that was not fetched. The int32_t is spelled out so that the intended type is requested.
  EXPECT_EQ(OrdoRemoteConfigFetch::FetchValue("adDelayTime_sdk", int32_t{10}), 10);
  EXPECT_TRUE(loud.Contains("Remote Config key 'adDelayTime_sdk' not found."));
}

TEST_F(RemoteFetch, FetchValueReadsEachTypeAndKeepsTheDefaultForAValueThatDoesNotFit) {
  using Kind = sdk::RemoteConfigValue::Kind;
  // The values are made active directly, so this test needs no hub, no frames and no fetch.
  sdk::RemoteConfig::SetActiveValues({{"flag", {Kind::Bool, "false"}},
                                      {"text", {Kind::Text, "hello"}},
                                      {"count", {Kind::Number, "12.9"}},
                                      {"negative", {Kind::Number, "-7.5"}},
                                      {"huge", {Kind::Number, "1e12"}},
                                      {"word", {Kind::Text, "maybe"}}});
  LogCapture log;
  // The default is the opposite of the stored value, so a false result can't be the default coming
  // back.
  EXPECT_FALSE(OrdoRemoteConfigFetch::FetchValue("flag", true));
  EXPECT_TRUE(log.Contains("Remote Config key 'flag' found its value'false'."));
  EXPECT_EQ(OrdoRemoteConfigFetch::FetchValue("text", std::string("x")), "hello");
  EXPECT_TRUE(log.Contains("Remote Config key 'text' found its value'hello'."));
  // The fraction is cut off: 12.9 gives 12.
  EXPECT_EQ(OrdoRemoteConfigFetch::FetchValue("count", int32_t{0}), 12);
  EXPECT_EQ(OrdoRemoteConfigFetch::FetchValue("count", 0.0), 12.0);  // every number is an int32
  // Cutting goes towards zero, so -7.5 gives -7; rounding down would give -8.
  EXPECT_EQ(OrdoRemoteConfigFetch::FetchValue("negative", int64_t{0}), -7);
  // 1e12 lies far above the int32 limit of 2147483647. The default 5 is returned with an error,
  // rather than a wrapped or clamped number.
  EXPECT_EQ(OrdoRemoteConfigFetch::FetchValue("huge", int32_t{5}), 5);
  EXPECT_TRUE(log.Contains("Remote Config key 'huge': expects a number within the int32 range", LogLevel::Error));
  EXPECT_TRUE(OrdoRemoteConfigFetch::FetchValue("word", true));
  EXPECT_TRUE(log.Contains("Remote Config key 'word': expects true or false, got \"maybe\"", LogLevel::Error));
  EXPECT_EQ(OrdoRemoteConfigFetch::FetchValue("word", int32_t{3}), 3);
  // A local type with no conversion still compiles as a request; it is turned down at run time
  // with a log line.
  struct Other {};
  (void)OrdoRemoteConfigFetch::FetchValue("flag", Other{});
  EXPECT_TRUE(log.Contains("Unsupported type requested for Remote Config value."));
}

TEST_F(RemoteFetch, AFetchRefreshesTheSwitchesAndABadValueChangesNoOther) {
  // The right-hand sides are JSON source text: 25 is a number, while the escaped quotes around
  // soon and 0 make those two texts.
  RemoteValues({{"Inter_lvlfail", "false"},
                {"adDelayTime_sdk", "25"},
                {"Rate_us_popup", "\"soon\""},
                {"Mrec_gotohom", "\"0\""},
                {"Inter_equipment_pnl", "false"}});
  int ready = 0;
  OrdoAnalysisManager* hub = FetchingHub();
  // Adding the listener after the hub is made is early enough, because the check and the fetch
  // advance during the frames of Run.
  hub->OnRemoteConfigInitialized.AddListener([&] { ++ready; });
  LogCapture log;
  Run(3);
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(OrdoRemoteConfig::Inter_lvlfail);
  // The game reads the switch by name through RC_Value, so this confirms that the fetched value
  // reaches the code that asks for it.
  EXPECT_FALSE(GameProgress::RC_Value("Inter_lvlfail"));  // the failure placements' interstitials stop
  EXPECT_EQ(OrdoRemoteConfig::adDelayTime_sdk, 25);
  // The text "0" reads as false, just as the number 0 does.
  EXPECT_FALSE(OrdoRemoteConfig::Mrec_gotohom);
  // A text where a number belongs: that switch keeps its value, the others still refresh.
  EXPECT_EQ(OrdoRemoteConfig::Rate_us_popup, 60);
  EXPECT_TRUE(log.Contains("Remote Config key 'Rate_us_popup'", LogLevel::Error));
  // Never fetched.
  EXPECT_TRUE(OrdoRemoteConfig::Inter_equipment_pnl);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time"));
  EXPECT_TRUE(log.Contains("Custom Firebase Fetched"));
}

TEST_F(RemoteFetch, EntriesTakeTheValueOfEveryKeyThatIsPartOfTheirNameAndTheControllerHearsTheMap) {
  // The first value is JSON inside a JSON string: once unescaped it is the text {"a":1}, which a
  // JSON entry accepts. The second is also a text but does not parse, so it tries the refusal on
  // the same entry.
  RemoteValues({{"Device", "\"{\\\"a\\\":1}\""}, {"Settings", "\"not json\""}, {"bonus", "7"}, {"Other", "true"}});
  std::vector<std::string> heard;
  RemoteConfigValues controllerMap;
  // The map is copied so that it can be examined after the hook has returned.
  AdController::onFirebaseRemoteConfigSuccess.Add([&](const RemoteConfigValues& m) { controllerMap = m; });
  OrdoAnalysisManager* hub = FetchingHub([&](OrdoAnalysisManager& h) {
    // The key must be part of the entry's name, not equal to it: "Device" and "Settings" both
    // match this entry, "bonus" matches bonus_count, and "Other" matches the last two.
    h.remote_Data.push_back(Entry("Device_Settings", DataType::JSON));
    h.remote_Data.push_back(Entry("bonus_count", DataType::NUMBER));
    h.remote_Data.push_back(Entry("Other_flag", DataType::BOOLEAN));
    h.remote_Data.push_back(Entry("Other_text", DataType::STRING));
    // An entry raises its event when it takes a value. Device_Settings is therefore heard once
    // although two keys match it, since the refused text raises nothing.
    for (auto& e : h.remote_Data) e.onFetched.AddListener([&](FirebaseRemoteData& d) { heard.push_back(d.name); });
  });
  LogCapture log;
  Run(3);
  EXPECT_EQ(hub->remote_Data[0].DefaultValue_Json, "{\"a\":1}");
  // "Settings" is part of the name too, but its text is no JSON: the entry keeps the working text.
  EXPECT_TRUE(log.Contains("Remote Config key 'Settings' for the entry \"Device_Settings\": expects a JSON text",
                           LogLevel::Error));
  EXPECT_EQ(hub->remote_Data[1].DefaultValue_Number, 7);
  EXPECT_TRUE(hub->remote_Data[2].DefaultValue_Boolean);
  // The entry's type decides the reading: the same fetched true is a boolean for Other_flag and
  // the text "true" here.
  EXPECT_EQ(hub->remote_Data[3].DefaultValue_String, "true");
  // Keys in order (Device, Other, Settings, bonus), entries in list order per key.
  EXPECT_EQ(heard, (std::vector<std::string>{"Device_Settings", "Other_flag", "Other_text", "bonus_count"}));
  // The controller's map holds all four fetched keys, including "Settings", whose text the JSON
  // entry refused.
  EXPECT_EQ(controllerMap.size(), 4u);
  EXPECT_EQ(controllerMap.at("bonus"), "7");
}

TEST_F(RemoteFetch, AFetchThatDoesNotSucceedChangesNothingButStillSaysSo) {
  struct Case {
    sdk::FetchOutcome outcome;
    const char* lines[2];
    // Failure and throttling still raise the ready event, so listeners waiting for remote settings
    // go on with the old values. A cancelled fetch counts as pending and raises nothing.
    bool readyRaised;
  };
  const Case cases[] = {
      {sdk::FetchOutcome::Failure, {"Fetch encountered an error.", "Fetch failed for unknown reason"}, true},
      {sdk::FetchOutcome::Throttled, {"Fetch encountered an error.", "Fetch throttled until "}, true},
      {sdk::FetchOutcome::Cancelled, {"Fetch canceled.", "Latest Fetch call still pending."}, false},
  };
  for (const Case& c : cases) {
    // A scoped enum can't be streamed into the trace, so its number is used.
    SCOPED_TRACE(static_cast<int>(c.outcome));
    Fresh();
    // The served value is the opposite of the switch's default, so a fetch that wrongly applied it
    // would be seen.
    RemoteValues({{"Inter_lvlcmplt", "false"}});
    Remote([&](sdk::RemoteConfigFile& f) { f.service.fetch = c.outcome; });
    int ready = 0;
    OrdoAnalysisManager* hub = FetchingHub();
    hub->OnRemoteConfigInitialized.AddListener([&] { ++ready; });
    LogCapture log;
    Run(3);
    EXPECT_TRUE(OrdoRemoteConfig::Inter_lvlcmplt);
    for (const char* line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(log.Contains("Firebase Local Json Activated"), c.readyRaised);
    EXPECT_EQ(ready, c.readyRaised ? 1 : 0);
    // The ads started all the same.
    EXPECT_TRUE(controller->isSdkInitialized);
  }
}

// The first fetch opens a ten-second window within the first 2 seconds, so it ends by second 12.
// The retry at second 2 falls inside it and is refused; the retry at second 13 falls outside and
// applies the value.
TEST_F(RemoteFetch, ThrottledFetchesStayRefusedUntilTheWindowEnds) {
  Remote([](sdk::RemoteConfigFile& f) {
    f.service.fetch = sdk::FetchOutcome::Throttled;
    f.service.throttleSeconds = 10;
  });
  OrdoAnalysisManager* hub = FetchingHub();
  Run(2);
  RemoteValues({{"Inter_lvlcmplt", "false"}});  // the server would answer now...
  // Changing the configured outcome does not lift a window that is already open.
  Remote([](sdk::RemoteConfigFile& f) { f.service.fetch = sdk::FetchOutcome::Success; });
  hub->FetchFireBase();
  Run(1);
  EXPECT_TRUE(OrdoRemoteConfig::Inter_lvlcmplt);  // ...but the window is not over
  Run(10);
  hub->FetchFireBase();
  Run(1);
  EXPECT_FALSE(OrdoRemoteConfig::Inter_lvlcmplt);
}

TEST_F(RemoteFetch, AnUnreachableNetworkFailsTheFetch) {
  DeviceFacts facts = CurrentDeviceFacts();
  // The other device facts are kept and just the network is taken away, while the service itself
  // remains set up to answer.
  facts.internetReachability = NetworkReachability::NotReachable;
  SetDeviceFacts(facts);
  RemoteValues({{"Inter_lvlcmplt", "false"}});
  FetchingHub();
  LogCapture log;
  Run(3);
  // Device facts outlive this test's hub, so they are restored before the checks; otherwise later
  // tests would run without a network.
  ResetDeviceFacts();
  EXPECT_TRUE(OrdoRemoteConfig::Inter_lvlcmplt);
  EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
}

TEST_F(RemoteFetch, TheDeviceEntriesComeFromTheManagerAndTheFetchedTextGoesBackToIt) {
  RemoteValues(
      {{"Device_Settings", R"({"platform": 1, "threshold": 30})"}, {"LowEndDevices", R"({"Devices": ["x1"]})"}});
  DeviceSettingsManager* manager = nullptr;
  LogCapture log;
  // The second callback receives the hub's own object, so the manager and its settings are in
  // place before the hub starts and looks for them.
  OrdoAnalysisManager* hub = FetchingHub({}, [&](GameObject& go) {
    manager = go.AddComponent<DeviceSettingsManager>();
    GameObject* child = GameObject::Create("AdsSettings");
    child->transform()->SetParent(go.transform());
    auto* settings = child->AddComponent<AdsSettings>();
    settings->lowEndDevices.Devices = {"SM-J200"};
    manager->_adsSettings = settings;
  });
  // A single frame lets the hub build its entries but not finish the fetch, so the default texts
  // can be seen before fetched ones replace them.
  Frames(1, kFrame);
  // The assertion guards the indexing below, which would be undefined on a shorter vector.
  ASSERT_EQ(hub->remote_Data.size(), 2u);
  EXPECT_EQ(hub->remote_Data[0].name, "Device_Settings");
  EXPECT_EQ(hub->remote_Data[0].type, DataType::JSON);
  EXPECT_EQ(hub->remote_Data[0].DefaultValue_Json, R"({"platform":0,"threshold":20})");
  EXPECT_EQ(hub->remote_Data[1].DefaultValue_Json, R"({"Devices":["SM-J200"]})");
  EXPECT_TRUE(log.Contains("Defaul Device Json Settings {\"platform\":0"));
  EXPECT_TRUE(log.Contains("Defaul Low End Json Settings {\"Devices\""));
  Run(3);
  // Platform went from 0 to 1 and threshold from 20 to 30. The text arrives without the spaces of
  // the served JSON, and the manager and the hub's own entry below hold the same string.
  EXPECT_EQ(manager->deviceSettingsJson, R"({"platform":1,"threshold":30})");
  EXPECT_EQ(hub->remote_adsSettings.DefaultValue_Json, R"({"platform":1,"threshold":30})");
  EXPECT_EQ(hub->remote_LowEndDevices.DefaultValue_Json, R"({"Devices":["x1"]})");
  EXPECT_TRUE(log.Contains("Android Ads Settings Fetched Sucessfully Data: "));
  EXPECT_TRUE(log.Contains("Low End Devices Ads Settings Fetched Sucessfully Data: "));
}

TEST_F(RemoteFetch, BeforeTheManagerHasItsCopyTheTemplatesSettingsAreTheDefaultAndWithoutEitherNone) {
  OrdoAnalysisManager* hub = FetchingHub({}, [&](GameObject& go) {
    auto* manager = go.AddComponent<DeviceSettingsManager>();
    GameObject* prefab = GameObject::Create("AdsSettingsTemplate");
    // 35 differs from the type's default of 20, so finding it in the entry shows that the text was
    // built from this template and not from a fresh settings object.
    prefab->AddComponent<AdsSettings>()->deviceSettings.threshold = 35;
    manager->_adsSettingsPrefab = prefab->GetComponent<AdsSettings>();
  });
  Frames(1, kFrame);
  ASSERT_EQ(hub->remote_Data.size(), 2u);
  EXPECT_EQ(hub->remote_Data[0].DefaultValue_Json, R"({"platform":0,"threshold":35})");

  Fresh();
  // The old hub pointer belongs to the world before Fresh, so it is replaced here. This manager
  // has neither a copy nor a template.
  hub = FetchingHub({}, [&](GameObject& go) { go.AddComponent<DeviceSettingsManager>(); });
  Run(1);
  EXPECT_TRUE(hub->remote_Data.empty());
}

}  // namespace
}  // namespace redoubt::testing

namespace redoubt::testing {
namespace {

TEST_F(RemoteFetch, ABrokenRemoteConfigFileIsNamedAndFailsTheFetchWhileAdsStillStart) {
  // The stand-in reads content/remote_config.json afresh.
  sdk::AnalyticsSdk::Reset();
  // The comma before the closing brace is not valid JSON. The value ahead of it would switch
  // Inter_lvlcmplt off, so the switch still being on shows that nothing was taken from the part
  // that could be read.
  WriteContent("remote_config.json", "{\"values\": {\"Inter_lvlcmplt\": false,}}");
  LogCapture log;
  FetchingHub();
  Run(3);
  EXPECT_TRUE(log.Contains("remote_config.json:1:", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
  EXPECT_TRUE(OrdoRemoteConfig::Inter_lvlcmplt);
  EXPECT_TRUE(controller->isSdkInitialized);
}

TEST_F(RemoteFetch, AMissingRemoteConfigFileMeansNoValuesAndTheBuiltInDefaults) {
  sdk::AnalyticsSdk::Reset();
  // The static switch is set to a known number, so the check after the fetch can't depend on what
  // an earlier test left there.
  OrdoRemoteConfig::adDelayTime_sdk = 10;
  LogCapture log;
  OrdoAnalysisManager* hub = FetchingHub();
  int ready = 0;
  hub->OnRemoteConfigInitialized.AddListener([&] { ++ready; });
  Run(3);
  // With no file the fetch still succeeds, with no values in it, so the ready event is raised as
  // usual.
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(log.Contains("Remote Config key 'adDelayTime_sdk' not found."));
  EXPECT_EQ(OrdoRemoteConfig::adDelayTime_sdk, 10);
  // A missing file is a normal state, so no line of the whole run may be at error level; the
  // line's text is printed if one is.
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace redoubt::testing
