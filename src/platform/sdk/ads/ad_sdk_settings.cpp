// Reading the ad settings file (format in ad_sdk_settings.h).
//
// The file is read into a fresh set of defaults and handed over only when every value fits, so a
// bad file never leaves half of its values behind.

#include "platform/sdk/ads/ad_sdk_settings.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/reflect.h"

namespace redoubt::sdk {
namespace {

// Turns the JSON text of the ad settings into an AdSettings, checking each value on the way.
// ParseAdSettings walks the top-level record and hands each section to a Reader, whose section
// methods choose a field by its key and whose value methods check type and range before they write
// it. Refusals gather in the Reader's error list, and a single entry there is enough to discard
// the whole result. LoadAdSettings adds the file step in front, where a missing file counts as
// plain defaults.
constexpr std::string_view kErrorNames[] = {
    "Unspecified",          "NoFill",          "AdLoadFailed",
    "NetworkError",         "NetworkTimeout",  "NoNetwork",
    "SdkNotInitialized",    "InvalidAdUnitId", "FullscreenAdAlreadyShowing",
    "FullscreenAdNotReady", "AdDisplayFailed",
};

constexpr size_t kUnitIdLength = 16;
constexpr size_t kSdkKeyLength = 86;
// Seconds above this are a slip of the pen (a duration in milliseconds), not a setting.
constexpr double kLongestSeconds = 3600;

// Holds the errors of one parse. The section methods mostly ignore the bool a value method
// returns, because a refusal counts through the error list; a bad value therefore does not stop
// the walk, and the keys after it are still checked.
struct Reader {
  std::vector<std::string> errors;

  const VariantRecord* Record(const Variant& v, const FieldContext& at) {
    auto rec = v.as<VariantRecord>();
    // A null result means the mismatch has already been reported, so callers simply return.
    if (!rec) at.Error(std::string("expects a record, got ") + Variant::TypeName(v.type()));
    return rec ? &*rec : nullptr;
  }

  bool Text(const Variant& v, const FieldContext& at, std::string& out) { return Codec<std::string>::Read(v, out, at); }

  bool Flag(const Variant& v, const FieldContext& at, bool& out) {
    // The type is tested before the codec sees the value, so 1 or "true" is refused here instead
    // of being left to the codec's own rules.
    if (v.type() != Variant::Type::Bool) {
      at.Error(std::string("expects true or false, got ") + Variant::TypeName(v.type()));
      return false;
    }
    return Codec<bool>::Read(v, out, at);
  }

  template <class N>
  bool Seconds(const Variant& v, const FieldContext& at, N& out) {
    if (!v.isNumber()) {
      at.Error(std::string("expects seconds (a number), got ") + Variant::TypeName(v.type()));
      return false;
    }
    double d = v.toDouble();
    // The range is written as a negated test so that NaN, which fails both comparisons, is refused
    // as well. Both ends count as valid: 0 and 3600 pass, 3600.5 does not.
    if (!(d >= 0 && d <= kLongestSeconds)) {
      at.Error("expects seconds from 0 to 3600");
      return false;
    }
    out = static_cast<N>(d);
    return true;
  }

  bool Count(const Variant& v, const FieldContext& at, int& out) {
    // A value that is no number becomes -1, which lies outside the range. The floor test refuses
    // fractions: 2.5 differs from its floor 2 and fails, while 3.0 passes and is stored as 3. The
    // upper limit also keeps the cast to int within range.
    double d = v.isNumber() ? v.toDouble() : -1;
    if (!v.isNumber() || !(d >= 0 && d <= 1000000) || d != std::floor(d)) {
      at.Error("expects a whole number from 0 to 1000000");
      return false;
    }
    out = static_cast<int>(d);
    return true;
  }

  bool Revenue(const Variant& v, const FieldContext& at, double& out) {
    // Works like Count but keeps fractions, which amounts such as the default 0.001 need.
    double d = v.isNumber() ? v.toDouble() : -1;
    if (!v.isNumber() || !(d >= 0 && d <= 1000)) {
      at.Error("expects revenue in USD from 0 to 1000");
      return false;
    }
    out = d;
    return true;
  }

  bool UnitId(const Variant& v, const FieldContext& at, std::string& out) {
    // The text is read into a local first, so a refused identifier leaves the caller's value as it
    // was.
    std::string id;
    if (!Text(v, at, id)) return false;
    // Length and alphabet must both hold, so 16 characters with one uppercase 'A' fail. An empty
    // text also ends up as not hex, which is why the test below lets it through separately.
    bool hex = id.size() == kUnitIdLength;
    for (char c : id) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!id.empty() && !hex) {
      at.Error("expects an ad-unit identifier of 16 lowercase hexadecimal digits, or \"\" for none");
      return false;
    }
    out = std::move(id);
    return true;
  }

  bool SdkKey(const Variant& v, const FieldContext& at, std::string& out) {
    std::string key;
    if (!Text(v, at, key)) return false;
    // An empty key passes here and gives the loop nothing to check. Any other key needs the exact
    // length, and one character outside the set turns ok false for good.
    bool ok = key.empty() || key.size() == kSdkKeyLength;
    for (char c : key)
      ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_');
    // The key itself never goes into the message.
    if (!ok) {
      at.Error("expects an SDK key of 86 letters, digits, '-' or '_', or \"\" for none");
      return false;
    }
    out = std::move(key);
    return true;
  }

  void Unknown(const FieldContext& at, std::string_view section) {
    at.Error("unknown key of \"" + std::string(section) + "\"");
  }

  bool FormatIndex(std::string_view key, AdFormat& out) {
    // Count is the end marker, so it is not itself tried as a format. A format added to the enum
    // ahead of it is found here once AdFormatKey has a case for it.
    for (int i = 0; i < static_cast<int>(AdFormat::Count); ++i)
      if (AdFormatKey(static_cast<AdFormat>(i)) == key) {
        out = static_cast<AdFormat>(i);
        return true;
      }
    return false;
  }

  std::string FormatKeys() {
    std::string keys;
    for (int i = 0; i < static_cast<int>(AdFormat::Count); ++i)
      keys += (keys.empty() ? "" : ", ") + std::string(AdFormatKey(static_cast<AdFormat>(i)));
    return keys;
  }

  void AdUnits(const Variant& v, const FieldContext& at, AdSettings& s) {
    const VariantRecord* rec = Record(v, at);
    if (!rec) return;
    for (auto& [key, value] : *rec) {
      FieldContext here = at.Member(key);
      AdFormat f;
      if (FormatIndex(key, f))
        UnitId(value, here, s.adUnits[static_cast<size_t>(f)]);
      else
        here.Error("unknown ad format (expects one of " + FormatKeys() + ")");
    }
  }

  // The settings passed in already hold the defaults and any network-wide times, so a key that is
  // absent keeps those values.
  void Format(const Variant& v, const FieldContext& at, AdFormatSettings& f) {
    const VariantRecord* rec = Record(v, at);
    if (!rec) return;
    for (auto& [key, value] : *rec) {
      FieldContext here = at.Member(key);
      if (key == "fill") {
        Flag(value, here, f.fill);
      } else if (key == "failLoads") {
        Count(value, here, f.failLoads);
      } else if (key == "errorCode") {
        std::string name;
        // The lookup runs only when the value was read as text, and it writes errorCode only on a
        // match. The list of names is built only for the error message.
        if (Text(value, here, name) && !AdErrorCodeFromName(name, f.errorCode)) {
          std::string names;
          for (auto n : kErrorNames) names += (names.empty() ? "" : ", ") + std::string(n);
          here.Error("expects one of " + names);
        }
      } else if (key == "loadSeconds") {
        Seconds(value, here, f.loadSeconds);
      } else if (key == "adSeconds") {
        Seconds(value, here, f.adSeconds);
      } else if (key == "displayFails") {
        Flag(value, here, f.displayFails);
      } else if (key == "grantReward") {
        Flag(value, here, f.grantReward);
      } else {
        Unknown(here, "formats");
      }
    }
  }

  void Network(const Variant& v, const FieldContext& at, AdSettings& s) {
    const VariantRecord* rec = Record(v, at);
    if (!rec) return;
    // Network-wide times are applied to every format first; a format's own keys then win, in
    // whichever order the file lists them.
    const Variant* formats = nullptr;
    for (auto& [key, value] : *rec) {
      FieldContext here = at.Member(key);
      if (key == "initialiseSeconds") {
        Seconds(value, here, s.initialiseSeconds);
      } else if (key == "loadSeconds" || key == "adSeconds") {
        float seconds = 0;
        // Reading into a local first keeps a refused number away from every format. An accepted
        // "loadSeconds": 2 sets that field to 2 in each format and leaves adSeconds alone.
        if (Seconds(value, here, seconds))
          for (auto& f : s.formats) (key == "loadSeconds" ? f.loadSeconds : f.adSeconds) = seconds;
      } else if (key == "refreshSeconds") {
        Seconds(value, here, s.refreshSeconds);
      } else if (key == "revenue") {
        Revenue(value, here, s.revenue);
      } else if (key == "networkName") {
        Text(value, here, s.networkName);
      } else if (key == "formats") {
        formats = &value;
      } else {
        Unknown(here, "network");
      }
    }
    // This must stay after the loop above. With "loadSeconds": 1 for the network and 2 under
    // "rewarded", the loop gives every format 1 and this part then raises rewarded to 2, even when
    // "formats" comes first in the file.
    if (!formats) return;
    FieldContext here = at.Member("formats");
    const VariantRecord* list = Record(*formats, here);
    if (!list) return;
    for (auto& [key, value] : *list) {
      AdFormat f;
      if (FormatIndex(key, f))
        Format(value, here.Member(key), s.format(f));
      else
        here.Member(key).Error("unknown ad format (expects one of " + FormatKeys() + ")");
    }
  }
};

}  // namespace

std::string_view AdFormatKey(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MRec:
      return "mrec";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "appOpen";
    case AdFormat::Count:
      break;
  }
  return "";
}

std::string_view AdErrorCodeName(AdErrorCode code) {
  // The unsigned cast turns a negative value into a huge one, so the single bound check covers
  // both ends before the table is indexed.
  auto i = static_cast<size_t>(code);
  return i < std::size(kErrorNames) ? kErrorNames[i] : "Unspecified";
}

bool AdErrorCodeFromName(std::string_view name, AdErrorCode& out) {
  for (size_t i = 0; i < std::size(kErrorNames); ++i)
    if (kErrorNames[i] == name) {
      // The position in kErrorNames is the code itself, so the table must keep the order of
      // AdErrorCode: index 1 is NoFill in both.
      out = static_cast<AdErrorCode>(i);
      return true;
    }
  return false;
}

bool ParseAdSettings(std::string_view text, const std::string& file, AdSettings& out, std::string* error) {
  nlohmann::ordered_json json;
  std::string parseError;
  if (!detail::ParseJson(std::string(text), file, json, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  Variant doc = detail::JsonToVariant(json);
  Reader r;
  FieldContext root{file, "", &r.errors};
  AdSettings s;
  if (auto rec = doc.as<VariantRecord>()) {
    for (auto& [key, value] : *rec) {
      FieldContext here = root.Member(key);
      if (key == "sdkKey")
        r.SdkKey(value, here, s.sdkKey);
      else if (key == "adUnits")
        r.AdUnits(value, here, s);
      else if (key == "network")
        r.Network(value, here, s);
      else
        r.Unknown(here, "ads settings");
    }
  } else {
    r.errors.push_back(file + ": expects a record of \"sdkKey\", \"adUnits\" and \"network\" at the top, got " +
                       Variant::TypeName(doc.type()));
  }
  // Only the first recorded error is returned. As Network handles "formats" last, a bad "revenue"
  // is reported ahead of a bad format setting wherever the two stand in the file.
  if (!r.errors.empty()) {
    if (error) *error = r.errors.front();
    return false;
  }
  out = std::move(s);
  return true;
}

bool LoadAdSettings(const std::string& path, AdSettings& out, std::string* error) {
  std::string text;
  bool present = false;
  // A failed read leaves out untouched, whereas a missing file overwrites it with defaults, so
  // settings from an earlier load do not linger.
  if (!Content::ReadOptionalFile(path, text, present, error)) return false;
  if (!present) {
    out = AdSettings{};
    return true;
  }
  return ParseAdSettings(text, path, out, error);
}

}  // namespace redoubt::sdk
