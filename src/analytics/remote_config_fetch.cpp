/*
 * Copies remote values into the static switches of OrdoRemoteConfig, one FetchValue call per
 * switch, and words the error for a value of the wrong kind.
 */
#include "analytics/remote_config_fetch.h"

#include "monetisation/ordo_remote_config.h"
#include "platform/engine/log.h"

namespace redoubt {

void OrdoRemoteConfigFetch::Unfit(std::string_view name, const sdk::RemoteConfigValue& value,
                                  std::string_view expected) {
  std::string shown = value.StringValue();
  // Keeps a long remote text from flooding the log: a value of 200 bytes is shown as its first 80
  // followed by three dots.
  if (shown.size() > 80) shown = shown.substr(0, 80) + "...";
  Debug::LogError("Remote Config key '" + std::string(name) + "': expects " + std::string(expected) + ", got \"" +
                  shown + "\"; the value in force is kept.");
}

// T is deduced from the switch passed as default, so the switch's declared type decides how its
// value is read. A numeric switch given 30.9 becomes 30.
void OrdoRemoteConfigFetch::FetchRemoteVariables() {
  using C = OrdoRemoteConfig;
  C::inter_ad_delay = FetchValue("Inter_ad_delay", C::inter_ad_delay);
  C::Inter_location_plybtn = FetchValue("Inter_location_plybtn", C::Inter_location_plybtn);
  C::Inter_lvlcmplt = FetchValue("Inter_lvlcmplt", C::Inter_lvlcmplt);
  C::Inter_lvlfail = FetchValue("Inter_lvlfail", C::Inter_lvlfail);
  C::Inter_setingclos = FetchValue("Inter_setingclos", C::Inter_setingclos);
  C::Mrec_location = FetchValue("Mrec_location", C::Mrec_location);
  C::Mrec_gotohom = FetchValue("Mrec_gotohom", C::Mrec_gotohom);
  C::Use_AppOpen_Ad = FetchValue("Use_AppOpen_Ad", C::Use_AppOpen_Ad);
  C::Rate_us_popup = FetchValue("Rate_us_popup", C::Rate_us_popup);
  C::logcat = FetchValue("logcat", C::logcat);
  C::adDelayTime_sdk = FetchValue("adDelayTime_sdk", C::adDelayTime_sdk);
}

}  // namespace redoubt
