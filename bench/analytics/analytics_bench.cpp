// What the analytics hub costs the frame that calls it: one custom event as gameplay sends it (through
// AdsManager, to the service, its log line and the analytics.jsonl append), and the distribution of
// a fetch's values to a list of remote entries and to the remote switches.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "analytics/ordo_analysis_manager.h"
#include "analytics/remote_config_fetch.h"
#include "monetisation/ads_manager.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/analytics/analytics_sdk.h"
#include "platform/sdk/analytics/remote_config_sdk.h"

namespace redoubt {
namespace {

// A ready hub on a shell object, with the data folder in a scratch directory.
OrdoAnalysisManager* ReadyHub(const std::filesystem::path& scratch) {
  World::Reset();
  std::filesystem::create_directories(scratch);
  Application::SetPersistentDataPath(scratch.string());
  sdk::AdSdk::SetSettings(sdk::AdSettings{});
  sdk::RemoteConfig::SetSettings(sdk::RemoteConfigFile{});
  GameObject* go = GameObject::Create("Shell");
  auto* hub = go->AddComponent<OrdoAnalysisManager>();
  for (int i = 0; i < 30; ++i) World::Frame(1.0f / 30.0f);
  return hub;
}

void BM_CustomEvent(benchmark::State& state) {
  const auto scratch = std::filesystem::temp_directory_path() / "redoubt-analytics-bench";
  ReadyHub(scratch);
  Debug::SetLogEnabled(false);
  for (auto _ : state) {
    AdsManager::SendFirebaseEevents("Desert_Level_3_Complete");
    // The service keeps every event for the run; the bench measures sending, not keeping.
    if (sdk::AnalyticsLog::Events().size() > 4096) {
      state.PauseTiming();
      sdk::AnalyticsSdk::Reset();
      state.ResumeTiming();
    }
  }
  World::Reset();
  std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_CustomEvent);

void BM_DistributeFetch(benchmark::State& state) {
  const auto scratch = std::filesystem::temp_directory_path() / "redoubt-analytics-bench";
  OrdoAnalysisManager* hub = ReadyHub(scratch);
  const int entries = static_cast<int>(state.range(0));
  sdk::RemoteConfigMap values;
  using Kind = sdk::RemoteConfigValue::Kind;
  for (const char* key : {"Inter_lvlcmplt", "Inter_lvlfail", "Inter_setingclos", "Mrec_location", "Mrec_gotohom",
                          "Use_AppOpen_Ad", "logcat", "Inter_location_plybtn"})
    values[key] = {Kind::Bool, "true"};
  for (const char* key : {"Inter_ad_delay", "Rate_us_popup", "adDelayTime_sdk"}) values[key] = {Kind::Number, "10"};
  for (int i = 0; i < entries; ++i) {
    FirebaseRemoteData e;
    e.name = "Remote_Entry_" + std::to_string(i);
    e.type = DataType::NUMBER;
    hub->remote_Data.push_back(e);
    values[e.name] = {Kind::Number, std::to_string(i)};
  }
  sdk::RemoteConfig::SetActiveValues(values);
  OrdoRemoteConfig::logcat = false;
  for (auto _ : state) {
    hub->OnRemoteDataFetched();
    OrdoRemoteConfigFetch::FetchRemoteVariables();
    OrdoRemoteConfig::logcat = false;
  }
  state.SetLabel(std::to_string(values.size()) + " values, " + std::to_string(entries) + " entries");
  World::Reset();
  std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_DistributeFetch)->Arg(2)->Arg(50);

}  // namespace
}  // namespace redoubt
