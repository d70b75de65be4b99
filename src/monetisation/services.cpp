#include "monetisation/ad_service.h"
#include "monetisation/analytics_service.h"
#include "monetisation/attribution_service.h"

namespace redoubt {

// Function-local slots: registration may happen from any static initialiser or test.
detail::ServiceSlot<AdService>& AdService::slot() {
  static detail::ServiceSlot<AdService> s;
  return s;
}

detail::ServiceSlot<AnalyticsService>& AnalyticsService::slot() {
  static detail::ServiceSlot<AnalyticsService> s;
  return s;
}

detail::ServiceSlot<AttributionService>& AttributionService::slot() {
  static detail::ServiceSlot<AttributionService> s;
  return s;
}

}  // namespace redoubt
