#pragma once
// The kinds of ad the placement helpers ask the ad controller for. The ad controller names them
// `AdController::AdType` and `AdController::BannerAdTypes` (it takes these in with `using`), the
// analytics hub reports them by name, and scenes read them by name ("REWARDED") or number.

#include <cstdint>

namespace redoubt {

/// Full-screen formats, numbered from 0 in this order. `STATIC` and `INTERSTITIAL` both mean the
/// interstitial unit, `REWARDED` and `REWARDED_INTERSTITIAL` both the rewarded unit, `OPEN_AD_MAX`
/// the app-open unit; `NO_AD`, `OPEN_AD` and `INTERSTITIAL_LIMITED` exist for analytics names only.
/// Requests for a value above `REWARDED_INTERSTITIAL` show nothing.
enum class AdType : int32_t {
  STATIC,
  INTERSTITIAL,
  REWARDED,
  REWARDED_INTERSTITIAL,
  NO_AD,
  OPEN_AD,
  OPEN_AD_MAX,
  INTERSTITIAL_LIMITED,
};

/// Banner formats, numbered from 0 in this order. `BANNER` and `ADAPTIVE` both mean the one banner
/// unit, `NATIVE` the medium rectangle (MREC); `IDLE_NATIVE` is accepted and ignored.
enum class BannerAdTypes : int32_t {
  BANNER,
  ADAPTIVE,
  NATIVE,
  IDLE_NATIVE,
};

}  // namespace redoubt
