#pragma once
// A clean engine with the shell object of the first scene: the ad controller and the analytics hub on
// one object, the ad-mediation stand-in set up with five test units, the remote-configuration
// stand-in answering from `remote` (no values, everything available, quick), and the shell's
// diagnostics on so that tests can read its lines.

#include <functional>
#include <string>
#include <vector>

#include "analytics/ordo_analysis_manager.h"
#include "monetisation/ad_controller.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/engine_fixture.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/analytics/analytics_sdk.h"
#include "platform/sdk/analytics/remote_config_sdk.h"

namespace redoubt::testing {

class AnalyticsTest : public EngineTest {
 public:
  static constexpr float kFrame = 1.0f / 20.0f;

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    remote.service.checkSeconds = 0.1f;
    remote.service.fetchSeconds = 0.2f;
    Settle();
  }

  /// A fresh world, as at the start of a test (the stand-ins' settings kept).
  void Fresh() {
    World::Reset();
    Settle();
  }

  void Settle() {
    sdk::AdSettings ads;
    ads.adUnits = {"00000000000000b1", "00000000000000c2", "00000000000000d3", "00000000000000e4", "00000000000000f5"};
    ads.refreshSeconds = 0;
    sdk::AdSdk::SetSettings(ads);
    sdk::RemoteConfig::SetSettings(remote);
    OrdoRemoteConfig::logcat = true;
  }

  /// Applies `change` to what the remote-configuration stand-in answers.
  void Remote(const std::function<void(sdk::RemoteConfigFile&)>& change) {
    change(remote);
    sdk::RemoteConfig::SetSettings(remote);
  }

  /// The remote values `values` (key → JSON text of the value, as the file would hold it).
  void RemoteValues(std::initializer_list<std::pair<std::string, std::string>> values) {
    std::string text = "{\"values\": {";
    bool first = true;
    for (auto& [k, v] : values) {
      text += (first ? "\"" : ", \"") + k + "\": " + v;
      first = false;
    }
    text += "}}";
    sdk::RemoteConfigFile file;
    std::string error;
    ASSERT_TRUE(sdk::ParseRemoteConfig(text, "remote_config.json", file, &error)) << error;
    file.service = remote.service;
    remote = file;
    sdk::RemoteConfig::SetSettings(remote);
  }

  /// The shell: controller and hub on one object, fields set by `configure` before they wake.
  OrdoAnalysisManager* MakeShell(const std::function<void(OrdoAnalysisManager&)>& configure = {},
                                 const std::function<void(GameObject&)>& extra = {}) {
    GameObject* go = GameObject::Create("Shell");
    go->SetActive(false);
    controller = go->AddComponent<AdController>();
    controller->adStatus = AdController::AdStatus::Live;
    auto* hub = go->AddComponent<OrdoAnalysisManager>();
    hub->adController = controller;
    if (extra) extra(*go);
    if (configure) configure(*hub);
    go->SetActive(true);
    return hub;
  }

  static void Run(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    Frames(n, kFrame);
  }

  /// The names of the events the analytics service received, in order.
  static std::vector<std::string> Events(std::string_view service = "analytics") {
    return sdk::AnalyticsLog::Names(service);
  }

  sdk::RemoteConfigFile remote;
  AdController* controller = nullptr;
};

}  // namespace redoubt::testing
