// The defaults behind the ad controller's seams: the ad policy's documented values and the slot of
// the hub that receives ad reports.

#include "monetisation/ad_controller_policy.h"
#include "monetisation/ad_controller_reports.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"
#include "platform/engine/saturating.h"

namespace redoubt {
namespace {

// Borrowed, not owned: whoever installs a policy keeps it alive until null or another one replaces
// it. Null selects the default policy.
AdControllerPolicy* gInstalled = nullptr;

// Registers while statics are initialised. The listener asks for the default policy only when a
// reset happens, so that policy need not exist yet.
struct PolicyReset {
  PolicyReset() {
    World::AddResetListener([] { DefaultAdControllerPolicy::Instance().Restore(); });
  }
};
const PolicyReset kPolicyReset;

}  // namespace

AdControllerPolicy& AdControllerPolicy::Current() {
  return gInstalled ? *gInstalled : DefaultAdControllerPolicy::Instance();
}

void AdControllerPolicy::Install(AdControllerPolicy* policy) { gInstalled = policy; }

DefaultAdControllerPolicy& DefaultAdControllerPolicy::Instance() {
  static DefaultAdControllerPolicy policy;
  return policy;
}

// A missing key reads as 1, so a fresh install shows ads; a stored value other than 1 turns them
// off.
bool DefaultAdControllerPolicy::shouldDisplayAds() const { return PlayerPrefs::GetInt("ADS_KEY", 1) == 1; }
bool DefaultAdControllerPolicy::shouldDisplayRateMenu() const { return PlayerPrefs::GetInt("RATE_KEY", 1) == 1; }
void DefaultAdControllerPolicy::CountGameSession() {
  // Saturating, so a full counter stays put instead of overflowing.
  PlayerPrefs::SetInt("GameSession", SaturatingAdd(PlayerPrefs::GetInt("GameSession", 0), 1));
}

detail::ServiceSlot<AdReportService>& AdReportService::slot() {
  static detail::ServiceSlot<AdReportService> s;
  return s;
}

}  // namespace redoubt
