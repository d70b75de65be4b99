#pragma once
// AnalyticsService: the door between the game and the analytics hub.
//
// Gameplay sends its custom events through `AdsManager::SendFirebaseEevents`, which reaches the one
// current `AnalyticsService` and does nothing while there is none.
//
// The seam, for the analytics hub:
//   class OrdoAnalysisManager : public Component, public AnalyticsService {
//     void Awake() override { ... AnalyticsService::SetCurrent(this); ... }  // when it becomes `Instance`
//     void OnDestroy() override { AnalyticsService::ClearCurrent(this); }
//     void CustomEvent(std::string_view eventName) override;
//   };
// As with the ad controller, the current service is held weakly and reads as none once its
// component is destroyed.

#include <string_view>

#include "monetisation/detail/service_slot.h"

namespace redoubt {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  /// Logs the event `eventName` (no parameters) with the analytics service, e.g. "Desert_Level_3_Play".
  virtual void CustomEvent(std::string_view eventName) = 0;

  /// The analytics hub, or null.
  static AnalyticsService* Current() { return slot().get(); }
  /// Makes `hub` (a component implementing AnalyticsService) the current one.
  template <class Impl>
  static void SetCurrent(Impl* hub) {
    slot().Set(hub);
  }
  /// Stops `hub` being current; nothing when another one is current.
  static void ClearCurrent(const AnalyticsService* hub) { slot().Clear(hub); }

 private:
  static detail::ServiceSlot<AnalyticsService>& slot();
};

}  // namespace redoubt
