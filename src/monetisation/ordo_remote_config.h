#pragma once
// OrdoRemoteConfig: the remote switches of ads, rating and logging, with the built-in defaults that
// hold until a successful remote-configuration fetch replaces them. Nothing of it is stored: every
// run (and every World::Reset) starts from the defaults below.

#include <cstdint>
#include <string_view>

namespace redoubt {

class OrdoRemoteConfig {
 public:
  OrdoRemoteConfig() = delete;

  // Field                                       remote key               default
  /// App-open ads at all ("Use_AppOpen_Ad").
  static inline bool Use_AppOpen_Ad = true;
  /// Seconds of play before the in-game rate pop-up ("Rate_us_popup").
  static inline int32_t Rate_us_popup = 60;
  /// Fetched as "Inter_ad_delay"; nothing reads it.
  static inline int32_t inter_ad_delay = 5;
  /// Interstitial at the world map's play button.
  static inline bool Inter_location_plybtn = true;
  /// Interstitial after a completed level.
  static inline bool Inter_lvlcmplt = true;
  /// Interstitials at restart and home after a failed level.
  static inline bool Inter_lvlfail = true;
  /// Interstitial when the settings panel closes.
  static inline bool Inter_setingclos = true;
  /// Medium rectangle on the location screen.
  static inline bool Mrec_location = true;
  /// Medium rectangle on the go-home screen.
  static inline bool Mrec_gotohom = true;
  /// Interstitial at the equipment panel; never fetched, so it stays on.
  static inline bool Inter_equipment_pnl = true;
  /// Shell diagnostics through OrdoDebuger, and the ad SDK's own logs ("logcat").
  static inline bool logcat = false;
  /// Remote time cap between full-screen ads, seconds ("adDelayTime_sdk").
  static inline int32_t adDelayTime_sdk = 10;

  /// The placement switch of this exact name (case-sensitive): "Inter_location_plybtn",
  /// "Inter_lvlcmplt", "Inter_lvlfail", "Inter_setingclos", "Mrec_location", "Mrec_gotohom",
  /// "Inter_equipment_pnl", "Use_AppOpen_Ad". Any other text — a placement name such as
  /// "Inter_lvl_failhom", the empty text, another letter case — answers false, so whatever it
  /// gates never shows.
  static bool PlacementSwitch(std::string_view name);

  /// Puts every switch back to its built-in default.
  static void ResetToDefaults();
};

}  // namespace redoubt
