#pragma once
// A clean engine with the ad-mediation stand-in set up for the ad controller: five test ad units,
// loads of 0.5 s, ads of 1 s, no banner refresh; the shell's diagnostics switched on so that tests
// can read its lines; helpers to make the controller, run the loop and watch the network.

#include <functional>
#include <string>
#include <vector>

#include "monetisation/ad_controller.h"
#include "monetisation/ad_controller_policy.h"
#include "monetisation/ad_controller_reports.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/engine_fixture.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/dialogs/native_alert.h"

namespace redoubt::testing {

/// The analytics hub as the ad controller sees it: records each report as "AdAnalysis(BANNER)",
/// "PaidAdAnalytics(Rewarded)".
class FakeAdReports : public Component, public AdReportService {
 public:
  std::vector<std::string> reports;
  void AdAnalysis(BannerAdTypes adType) override {
    static const char* names[] = {"BANNER", "ADAPTIVE", "NATIVE", "IDLE_NATIVE"};
    reports.push_back(std::string("AdAnalysis(") + names[static_cast<int>(adType)] + ")");
  }
  void AdAnalysis(AdType adType) override {
    static const char* names[] = {"STATIC", "INTERSTITIAL", "REWARDED",    "REWARDED_INTERSTITIAL",
                                  "NO_AD",  "OPEN_AD",      "OPEN_AD_MAX", "INTERSTITIAL_LIMITED"};
    reports.push_back(std::string("AdAnalysis(") + names[static_cast<int>(adType)] + ")");
  }
  void PaidAdAnalytics(std::string_view adString, const sdk::AdInfo&) override {
    reports.push_back("PaidAdAnalytics(" + std::string(adString) + ")");
  }
};

class AdControllerTest : public EngineTest {
 public:
  /// Real seconds per frame of these tests.
  static constexpr float kFrame = 1.0f / 20.0f;

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    settings = TestSettings();
    sdk::AdSdk::SetSettings(settings);
    OrdoRemoteConfig::logcat = true;
  }

  /// A fresh world, as at the start of a test, with the network set to `s`.
  void Fresh(const sdk::AdSettings& s) {
    World::Reset();
    sdk::AdSdk::SetSettings(s);
    OrdoRemoteConfig::logcat = true;
  }

  static sdk::AdSettings TestSettings() {
    sdk::AdSettings s;
    s.adUnits = {"00000000000000b1", "00000000000000c2", "00000000000000d3", "00000000000000e4", "00000000000000f5"};
    s.refreshSeconds = 0;
    return s;
  }

  /// Applies `change` to the network's settings.
  void Network(const std::function<void(sdk::AdSettings&)>& change) {
    change(settings);
    sdk::AdSdk::SetSettings(settings);
  }

  /// A controller on an object of its own, fields set by `configure` before it wakes (the object is
  /// created inactive, as a scene would set the fields first).
  AdController* MakeController(const std::function<void(AdController&)>& configure = {}) {
    GameObject* go = GameObject::Create("Shell");
    go->SetActive(false);
    auto* c = go->AddComponent<AdController>();
    c->adStatus = AdController::AdStatus::Live;
    if (configure) configure(*c);
    go->SetActive(true);
    return c;
  }

  /// A controller started and with the SDK initialised and every format loaded and past its gaps.
  AdController* ReadyController(const std::function<void(AdController&)>& configure = {}) {
    AdController* c = MakeController(configure);
    Run(3);
    return c;
  }

  /// Runs the loop for `seconds` of real time.
  static void Run(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    Frames(n, kFrame);
  }

  /// Runs frames until `done` holds or `limit` seconds have passed; the seconds it took.
  static double RunUntil(const std::function<bool()>& done, double limit = 300) {
    double t = 0;
    while (!done() && t < limit) {
      World::Frame(kFrame);
      t += kFrame;
    }
    return t;
  }

  static const std::string& Unit(sdk::AdFormat f) { return sdk::AdSdk::Settings().adUnit(f); }

  sdk::AdSettings settings;
};

}  // namespace redoubt::testing
