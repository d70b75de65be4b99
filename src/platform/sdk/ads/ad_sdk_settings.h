#pragma once
// Settings of the ad-mediation stand-in and of the build's ad units, read from content/ads.json.
//
//   { "sdkKey": "<86 letters, digits, '-' or '_'>",      the mediation SDK key of the build
//     "adUnits": {                                         16 lowercase hexadecimal digits each;
//       "banner": "...", "mrec": "...",                    "" (or a missing key) switches the
//       "interstitial": "...", "rewarded": "...",          format off
//       "appOpen": "..." },
//     "network": {                                         how the simulated network behaves
//       "initialiseSeconds": 0,                            seconds, >= 0
//       "loadSeconds": 0.5,                                seconds a load takes, >= 0
//       "adSeconds": 1,                                    seconds a full-screen ad stays up, >= 0
//       "refreshSeconds": 30,                              banner/MREC reload while visible; 0: never
//       "revenue": 0.001,                                  USD per ad on screen, >= 0
//       "networkName": "Redoubt Test Network",
//       "formats": {                                       per format, each key optional:
//         "rewarded": { "fill": true,                      false: every load fails
//                       "failLoads": 0,                    the first N loads fail
//                       "errorCode": "NoFill",             the code of those failures
//                       "loadSeconds": 0.5, "adSeconds": 1,
//                       "displayFails": false,             every show fails to display
//                       "grantReward": true } } } }        rewarded: report the reward
//
// Every key is optional; the file itself is optional. Without it the network fills every format
// (load 0.5 s, ads 1 s) — but only for the units the build names, and a build without the file names
// none, so it serves no ad at all. Unknown keys are errors, so that a misspelt setting does not pass
// unnoticed. Loading is all or nothing: a malformed file changes nothing and gives one error naming
// the file and the place ("ads.json:3:9: ..." for syntax, "ads.json: adUnits.banner: ..." for a
// value).

#include <array>
#include <string>
#include <string_view>

namespace redoubt::sdk {

/// The ad formats the stand-in serves, in this order.
enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen, Count };

/// "banner", "mrec", "interstitial", "rewarded", "appOpen": the keys of the settings file.
std::string_view AdFormatKey(AdFormat format);

/// Why a load or a show failed.
enum class AdErrorCode {
  Unspecified,
  NoFill,
  AdLoadFailed,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  SdkNotInitialized,
  InvalidAdUnitId,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
  AdDisplayFailed,
};

/// The code's name as the SDK writes it ("NoFill").
std::string_view AdErrorCodeName(AdErrorCode code);
/// The code of that name; false when there is none.
bool AdErrorCodeFromName(std::string_view name, AdErrorCode& out);

struct AdFormatSettings {
  bool fill = true;
  int failLoads = 0;
  AdErrorCode errorCode = AdErrorCode::NoFill;
  float loadSeconds = 0.5f;
  float adSeconds = 1.0f;
  bool displayFails = false;
  bool grantReward = true;
};

struct AdSettings {
  /// The mediation SDK key; handed to nothing in the game, never written to a log.
  std::string sdkKey;
  /// Ad-unit identifiers by format (AdFormat order); "" switches the format off.
  std::array<std::string, static_cast<size_t>(AdFormat::Count)> adUnits;
  float initialiseSeconds = 0;
  float refreshSeconds = 30;
  double revenue = 0.001;
  std::string networkName = "Redoubt Test Network";
  std::array<AdFormatSettings, static_cast<size_t>(AdFormat::Count)> formats;

  const std::string& adUnit(AdFormat f) const { return adUnits[static_cast<size_t>(f)]; }
  const AdFormatSettings& format(AdFormat f) const { return formats[static_cast<size_t>(f)]; }
  AdFormatSettings& format(AdFormat f) { return formats[static_cast<size_t>(f)]; }
};

/// Reads settings from text; `file` names it in errors. False, with `error` naming the file and the
/// place, when the text is malformed; `out` is then unchanged.
bool ParseAdSettings(std::string_view text, const std::string& file, AdSettings& out, std::string* error = nullptr);
/// Reads a settings file. A missing file gives the defaults and true; an unreadable or malformed one
/// gives false with the error, and `out` unchanged.
bool LoadAdSettings(const std::string& path, AdSettings& out, std::string* error = nullptr);

}  // namespace redoubt::sdk
