#pragma once
// AdReportService: where the ad controller reports the ads it shows and the revenue they pay.
//
// The analytics hub (`OrdoAnalysisManager`) receives these reports. It implements this interface
// beside `AnalyticsService` and registers itself the same way when it becomes the hub:
//   void Awake() override { ... AdReportService::SetCurrent(this); ... }
//   void OnDestroy() override { AdReportService::ClearCurrent(this); }
// While no hub is current the controller reports nothing: "when the analytics hub exists".
// The current service is held weakly and reads as none once its component is destroyed.

#include <string_view>

#include "monetisation/ad_types.h"
#include "monetisation/detail/service_slot.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {

class AdReportService {
 public:
  virtual ~AdReportService() = default;

  /// A banner or MREC loaded (`BANNER`, `NATIVE`); the hub names it ("ad_banner", "ad_native").
  virtual void AdAnalysis(BannerAdTypes adType) = 0;
  /// A full-screen ad is about to be shown (`INTERSTITIAL`, `REWARDED`, `OPEN_AD_MAX`).
  virtual void AdAnalysis(AdType adType) = 0;
  /// An ad paid: `adString` names the format ("Banner", "Native", "Interstitial", "Rewarded",
  /// "App_Open"); `adInfo` carries the revenue, network, unit and format.
  virtual void PaidAdAnalytics(std::string_view adString, const sdk::AdInfo& adInfo) = 0;

  /// The hub, or null.
  static AdReportService* Current() { return slot().get(); }
  template <class Impl>
  static void SetCurrent(Impl* hub) {
    slot().Set(hub);
  }
  static void ClearCurrent(const AdReportService* hub) { slot().Clear(hub); }

 private:
  static detail::ServiceSlot<AdReportService>& slot();
};

}  // namespace redoubt
