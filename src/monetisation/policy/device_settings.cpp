// The device-tiering records: their registrations (the settings template and the manager's fields
// are authored data), the OS name table, and the device-settings text in both directions.

#include "monetisation/policy/device_settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/detail/json_variant.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

using Json = nlohmann::ordered_json;

// The names registered here repeat `kDeviceTypeMembers`, `kAndroidMembers` and `kIOSMembers`
// below; a new enumerator needs both, or authored data and the settings text would accept
// different names.
const ReflectEnum<DeviceType> kDeviceType("DeviceType", {{"Android", DeviceType::Android}, {"Ios", DeviceType::Ios}});
const ReflectEnum<AndroidOS> kAndroidOS("AndroidOS", {{"Any", AndroidOS::Any},
                                                      {"Android_5_0", AndroidOS::Android_5_0},
                                                      {"Android_5_1", AndroidOS::Android_5_1},
                                                      {"Android_6_0", AndroidOS::Android_6_0},
                                                      {"Android_7_0", AndroidOS::Android_7_0},
                                                      {"Android_7_1", AndroidOS::Android_7_1},
                                                      {"Android_8_0", AndroidOS::Android_8_0},
                                                      {"Android_8_1", AndroidOS::Android_8_1},
                                                      {"Android_9_0", AndroidOS::Android_9_0},
                                                      {"Android_10", AndroidOS::Android_10},
                                                      {"Android_11", AndroidOS::Android_11},
                                                      {"Android_12", AndroidOS::Android_12}});
const ReflectEnum<IOSOS> kIOSOS("IOSOS", {{"Any", IOSOS::Any},
                                          {"IOS_11", IOSOS::IOS_11},
                                          {"IOS_12", IOSOS::IOS_12},
                                          {"IOS_13", IOSOS::IOS_13},
                                          {"IOS_14", IOSOS::IOS_14},
                                          {"IOS_15", IOSOS::IOS_15},
                                          {"IOS_16", IOSOS::IOS_16}});

// Each key here is spelt again in `TextReader::Control` and `ControlJson`. A field added in one
// place alone would be missing from authored data, refused as unknown by the reader, or left out
// of the written text.
const TypeRegistration<AdsControl> kAdsControl =
    Reflect<AdsControl>("AdsControl")
        .Field("AdDelay", &AdsControl::AdDelay)
        .Field("firstAppOpenAdSession", &AdsControl::firstAppOpenAdSession)
        .Field("showAppOpenAfterEveryAd", &AdsControl::showAppOpenAfterEveryAd)
        .Field("banner", &AdsControl::banner)
        .Field("adaptiveBanner", &AdsControl::adaptiveBanner)
        .Field("native", &AdsControl::native)
        .Field("staticAd", &AdsControl::staticAd)
        .Field("interstitialAd", &AdsControl::interstitialAd)
        .Field("RewardedAd", &AdsControl::RewardedAd)
        .Field("RewardedInterstitialAd", &AdsControl::RewardedInterstitialAd)
        .Field("ApplovinAppOpenAd", &AdsControl::ApplovinAppOpenAd)
        .Field("AdmobAppOpenAd", &AdsControl::AdmobAppOpenAd);
const TypeRegistration<DeviceLowMemorySettings> kDeviceLowMemorySettings =
    Reflect<DeviceLowMemorySettings>("DeviceLowMemorySettings")
        .Field("lowEndDevice", &DeviceLowMemorySettings::lowEndDevice)
        .Field("limitAds", &DeviceLowMemorySettings::limitAds);
// The lower-case l in "onlowGraphicsMemorySettings" is part of the key: the text reader compares
// keys exactly, so "onLowGraphicsMemorySettings" would be an unknown key there.
const TypeRegistration<DeviceHardwareSettings> kDeviceHardwareSettings =
    Reflect<DeviceHardwareSettings>("DeviceHardwareSettings")
        .Field("threshold_SystemMemory", &DeviceHardwareSettings::threshold_SystemMemory)
        .Field("onLowMemorySettings", &DeviceHardwareSettings::onLowMemorySettings)
        .Field("threshold_GraphicsMemory", &DeviceHardwareSettings::threshold_GraphicsMemory)
        .Field("onlowGraphicsMemorySettings", &DeviceHardwareSettings::onlowGraphicsMemorySettings)
        .Field("threshold_BatteryLevel", &DeviceHardwareSettings::threshold_BatteryLevel)
        .Field("onLowBatterySettings", &DeviceHardwareSettings::onLowBatterySettings);
const TypeRegistration<AndroidDevice> kAndroidDevice = Reflect<AndroidDevice>("AndroidDevice")
                                                           .Field("os", &AndroidDevice::os)
                                                           .Field("deviceHardware", &AndroidDevice::deviceHardware);
const TypeRegistration<IOSDevice> kIOSDevice =
    Reflect<IOSDevice>("IOSDevice").Field("os", &IOSDevice::os).Field("deviceHardware", &IOSDevice::deviceHardware);
const TypeRegistration<DeviceSettings> kDeviceSettings =
    Reflect<DeviceSettings>("DeviceSettings")
        .Field("platform", &DeviceSettings::platform)
        .Field("androidSettings", &DeviceSettings::androidSettings)
        .Field("iosSettings", &DeviceSettings::iosSettings)
        .Field("allDevicesSettings", &DeviceSettings::allDevicesSettings)
        .Field("lowEndDeviceSettings", &DeviceSettings::lowEndDeviceSettings)
        .Field("limitadsettings", &DeviceSettings::limitadsettings)
        .Field("lowMemorySettings", &DeviceSettings::lowMemorySettings);
const TypeRegistration<LowEndDevices> kLowEndDevices =
    Reflect<LowEndDevices>("LowEndDevices").Field("Devices", &LowEndDevices::Devices);
const TypeRegistration<LowEndDevicesRoot> kLowEndDevicesRoot =
    Reflect<LowEndDevicesRoot>("LowEndDevicesRoot").Field("Devices", &LowEndDevicesRoot::Devices);

// Indexed by the enumerator's number in `AndroidOSName`, so the order must follow the enum. The
// first entry belongs to `Any`, which has no version name.
constexpr std::string_view kAndroidNames[] = {"",
                                              "Android OS 5.0",
                                              "Android OS 5.1",
                                              "Android OS 6.0",
                                              "Android OS 7.0",
                                              "Android OS 7.1",
                                              "Android OS 8.0",
                                              "Android OS 8.1",
                                              "Android OS 9.0",
                                              "Android OS 10",
                                              "Android OS 11",
                                              "Android OS 12"};
// A name's position is its member number, used both ways: `TextReader::Member` turns a position
// into an enumerator and `MemberName` turns it back. Inserting a name in the middle would shift
// what the numbers in existing texts mean.
constexpr std::string_view kAndroidMembers[] = {"Any",         "Android_5_0", "Android_5_1", "Android_6_0",
                                                "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                                "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
constexpr std::string_view kIOSMembers[] = {"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};
constexpr std::string_view kDeviceTypeMembers[] = {"Android", "Ios"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // `std::tolower` is undefined for negative values other than EOF, so a char outside ASCII has to
  // pass through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The reader ------------------------------------------------------------------------------------------

struct TextReader {
  std::string source;
  std::string error;  // the first one

  // Returns false in every case, so a caller can fail and return in one statement. Reading goes on
  // after a failure, and only the first message is kept. With source "cfg", place "native" and a
  // wrong type the error is "cfg: native: expects true or false, got string"; an empty place drops
  // its part.
  bool Fail(const std::string& place, const std::string& message) {
    if (error.empty()) error = source + ": " + (place.empty() ? "" : place + ": ") + message;
    return false;
  }

  static std::string Kind(const Json& j) { return j.type_name(); }

  bool Record(const Json& j, const std::string& place) {
    if (j.is_object()) return true;
    return Fail(place, "expects an object, got " + Kind(j));
  }

  // Accepts only a whole number within the int32 range, and leaves `out` alone on failure. A text
  // such as "5" is refused, unlike in `Member`.
  bool Int32(const Json& j, const std::string& place, int32_t& out) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Tested first because the library also reports unsigned values as integers, and reading a
    // very large one as int64_t could turn it negative. 3000000000 exceeds 2147483647 and is
    // refused here before the cast.
    if (j.is_number_unsigned()) {
      if (j.get<uint64_t>() > static_cast<uint64_t>(hi))
        return Fail(place, "expects a 32-bit integer, got " + j.dump());
      out = static_cast<int32_t>(j.get<uint64_t>());
      return true;
    }
    if (j.is_number_integer()) {
      const int64_t v = j.get<int64_t>();
      if (v < lo || v > hi) return Fail(place, "expects a 32-bit integer, got " + j.dump());
      out = static_cast<int32_t>(v);
      return true;
    }
    if (!j.is_number()) return Fail(place, "expects an integer, got " + Kind(j));
    // 2.0 is an integer as JSON writes it; 2.5 is not. Range first: no value out of range is cast.
    const double d = j.get<double>();
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too. Both int32 limits are exact as doubles.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)))
      return Fail(place, "expects a 32-bit integer, got " + j.dump());
    if (d != std::trunc(d)) return Fail(place, "expects an integer, got " + j.dump());
    out = static_cast<int32_t>(d);
    return true;
  }

  bool Bool(const Json& j, const std::string& place, bool& out) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    return Fail(place, "expects true or false, got " + Kind(j));
  }

  // A member by name, or by number written as a number or as a text.
  template <class E, size_t N>
  bool Member(const Json& j, const std::string& place, const std::string_view (&names)[N], std::string_view what,
              E& out) {
    // The length of the name table is the range check: with the seven iOS names, 0 to 6 are
    // accepted, -1 and 7 are not.
    auto byNumber = [&](int64_t n) {
      if (n < 0 || n >= static_cast<int64_t>(N))
        return Fail(place, "no " + std::string(what) + " member " + std::to_string(n));
      out = static_cast<E>(n);
      return true;
    };
    if (j.is_string()) {
      const std::string text = j.get<std::string>();
      // Names come first and must match exactly, including letter case. Only a text that is no
      // name is tried as a number.
      for (size_t i = 0; i < N; ++i)
        if (names[i] == text) {
          out = static_cast<E>(i);
          return true;
        }
      int64_t n = 0;
      // `from_chars` skips no blanks and takes no plus sign, and the end pointer must reach the
      // end of the text: "3" gives `Android_6_0` in the Android table, while "3x", " 3" and "+3"
      // are unknown members.
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) return byNumber(n);
      return Fail(place, "unknown " + std::string(what) + " member \"" + text + "\"");
    }
    if (j.is_number_integer() || j.is_number_unsigned()) {
      // A large unsigned value is replaced by N, which `byNumber` refuses, instead of being cast
      // to int64_t where it could turn negative. The message then names N: 99 against the iOS
      // table is reported as member 7.
      if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(N)) return byNumber(static_cast<int64_t>(N));
      return byNumber(j.get<int64_t>());
    }
    return Fail(place, "expects a " + std::string(what) + " member by name or number, got " + Kind(j));
  }

  // Walks the keys of an object: each known key is handed to `field`, which answers false when the
  // key is not one of the record's.
  template <class F>
  bool Fields(const Json& j, const std::string& place, F field) {
    if (!Record(j, place)) return false;
    // The walk goes on after a bad key. The keys keep the order of the text (`ordered_json`), and
    // `Fail` keeps the first message, so the reported error belongs to the earliest bad key.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Builds the path shown in messages, such as
      // androidSettings[0].deviceHardware.threshold_SystemMemory. At the top level, where `place`
      // is empty, there is no leading dot.
      const std::string here = (place.empty() ? "" : place + ".") + it.key();
      int known = field(it.key(), it.value(), here);
      // An unknown key is an error, so a misspelt one cannot pass as a setting silently left at
      // its default.
      if (known < 0)
        ok = Fail(here, "unknown key") && ok;
      else if (known == 0)
        ok = false;
    }
    return ok;
  }

  // Result of one key: 1 read, 0 bad value, -1 unknown key.
  static int R(bool ok) { return ok ? 1 : 0; }

  // Absent keys are no error and leave their fields in `out` as they were. On failure the keys
  // already read stay written, which is why `List` and `Settings` read into local records. The
  // same holds for `Hardware` and `Control`.
  bool Classification(const Json& j, const std::string& place, DeviceLowMemorySettings& out) {
    return Fields(j, place, [&](const std::string& key, const Json& v, const std::string& here) {
      if (key == "lowEndDevice") return R(Bool(v, here, out.lowEndDevice));
      if (key == "limitAds") return R(Bool(v, here, out.limitAds));
      return -1;
    });
  }

  bool Hardware(const Json& j, const std::string& place, DeviceHardwareSettings& out) {
    return Fields(j, place, [&](const std::string& key, const Json& v, const std::string& here) {
      if (key == "threshold_SystemMemory") return R(Int32(v, here, out.threshold_SystemMemory));
      if (key == "onLowMemorySettings") return R(Classification(v, here, out.onLowMemorySettings));
      if (key == "threshold_GraphicsMemory") return R(Int32(v, here, out.threshold_GraphicsMemory));
      if (key == "onlowGraphicsMemorySettings") return R(Classification(v, here, out.onlowGraphicsMemorySettings));
      if (key == "threshold_BatteryLevel") return R(Int32(v, here, out.threshold_BatteryLevel));
      if (key == "onLowBatterySettings") return R(Classification(v, here, out.onLowBatterySettings));
      return -1;
    });
  }

  bool Control(const Json& j, const std::string& place, AdsControl& out) {
    return Fields(j, place, [&](const std::string& key, const Json& v, const std::string& here) {
      if (key == "AdDelay") return R(Int32(v, here, out.AdDelay));
      if (key == "firstAppOpenAdSession") return R(Int32(v, here, out.firstAppOpenAdSession));
      if (key == "showAppOpenAfterEveryAd") return R(Bool(v, here, out.showAppOpenAfterEveryAd));
      if (key == "banner") return R(Bool(v, here, out.banner));
      if (key == "adaptiveBanner") return R(Bool(v, here, out.adaptiveBanner));
      if (key == "native") return R(Bool(v, here, out.native));
      if (key == "staticAd") return R(Bool(v, here, out.staticAd));
      if (key == "interstitialAd") return R(Bool(v, here, out.interstitialAd));
      if (key == "RewardedAd") return R(Bool(v, here, out.RewardedAd));
      if (key == "RewardedInterstitialAd") return R(Bool(v, here, out.RewardedInterstitialAd));
      if (key == "ApplovinAppOpenAd") return R(Bool(v, here, out.ApplovinAppOpenAd));
      if (key == "AdmobAppOpenAd") return R(Bool(v, here, out.AdmobAppOpenAd));
      return -1;
    });
  }

  // One list entry: "os", "deviceHardware" (both required) and the entry's own battery threshold.
  template <class Entry, size_t N>
  bool Entry_(const Json& j, const std::string& place, const std::string_view (&names)[N], std::string_view what,
              Entry& out) {
    bool hasOs = false, hasHardware = false;
    int32_t battery = kDefaultEntryBatteryThreshold;
    const bool ok = Fields(j, place, [&](const std::string& key, const Json& v, const std::string& here) {
      // The comma sets the flag before the value is read, so it records that the key is present
      // and not that its value is good.
      if (key == "os") return hasOs = true, R(Member(v, here, names, what, out.os));
      if (key == "deviceHardware") return hasHardware = true, R(Hardware(v, here, out.deviceHardware));
      if (key == "threshold_BatteryLevel") return R(Int32(v, here, battery));
      return -1;
    });
    if (!ok) return false;
    if (!hasOs) return Fail(place, "misses \"os\"");
    if (!hasHardware) return Fail(place, "misses \"deviceHardware\"");
    // The entry's own threshold replaces whatever `Hardware` read. With 30 inside "deviceHardware"
    // and 15 beside it, 15 holds; with only the inner value, `kDefaultEntryBatteryThreshold`
    // holds.
    out.deviceHardware.threshold_BatteryLevel = battery;
    return true;
  }

  template <class Entry, size_t N>
  bool List(const Json& j, const std::string& place, const std::string_view (&names)[N], std::string_view what,
            std::vector<Entry>& out) {
    if (!j.is_array()) return Fail(place, "expects a list, got " + Kind(j));
    // Entries are read into a local list, each from a default record, and `out` is replaced only
    // when all of them are good. An empty list is valid and empties `out`.
    std::vector<Entry> entries(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i)
      ok = Entry_(j[i], place + "[" + std::to_string(i) + "]", names, what, entries[i]) && ok;
    if (ok) out = std::move(entries);
    return ok;
  }

  bool Settings(const Json& j, DeviceSettings& out) {
    // Built aside and moved into `out` at the end, so a failed read leaves the caller's record
    // untouched. "platform" and the two lists may be absent and then keep the values of a new
    // `DeviceSettings`; the four control blocks are required.
    DeviceSettings s;
    bool all = false, lowEnd = false, limit = false, lowMemory = false;
    const bool ok = Fields(j, "", [&](const std::string& key, const Json& v, const std::string& here) {
      if (key == "platform") return R(Member(v, here, kDeviceTypeMembers, "DeviceType", s.platform));
      if (key == "androidSettings") return R(List(v, here, kAndroidMembers, "AndroidOS", s.androidSettings));
      if (key == "iosSettings") return R(List(v, here, kIOSMembers, "IOSOS", s.iosSettings));
      if (key == "allDevicesSettings") return all = true, R(Control(v, here, s.allDevicesSettings));
      if (key == "lowEndDeviceSettings") return lowEnd = true, R(Control(v, here, s.lowEndDeviceSettings));
      if (key == "limitadsettings") return limit = true, R(Control(v, here, s.limitadsettings));
      if (key == "lowMemorySettings") return lowMemory = true, R(Control(v, here, s.lowMemorySettings));
      return -1;
    });
    if (!ok) return false;
    // Checked in this fixed order, so with several blocks missing only the first is named. A text
    // written by `DeviceSettingsText` with `withoutAllDevices` has no "allDevicesSettings" and is
    // refused here.
    for (auto [present, name] : {std::pair{all, "allDevicesSettings"}, std::pair{lowEnd, "lowEndDeviceSettings"},
                                 std::pair{limit, "limitadsettings"}, std::pair{lowMemory, "lowMemorySettings"}})
      if (!present) return Fail("", std::string("misses \"") + name + "\"");
    out = std::move(s);
    return true;
  }

  bool Parse(std::string_view text, Json& out) {
    std::string parseError;
    if (detail::ParseJson(std::string(text), source, out, parseError)) return true;
    if (error.empty()) error = parseError;
    return false;
  }
};

// The writer ------------------------------------------------------------------------------------------

Json ControlJson(const AdsControl& c) {
  // `ordered_json` writes keys in the order they are first assigned, so the order of these lines
  // is the order in the text.
  Json j = Json::object();
  j["AdDelay"] = c.AdDelay;
  j["firstAppOpenAdSession"] = c.firstAppOpenAdSession;
  j["showAppOpenAfterEveryAd"] = c.showAppOpenAfterEveryAd;
  j["banner"] = c.banner;
  j["adaptiveBanner"] = c.adaptiveBanner;
  j["native"] = c.native;
  j["staticAd"] = c.staticAd;
  j["interstitialAd"] = c.interstitialAd;
  j["RewardedAd"] = c.RewardedAd;
  j["RewardedInterstitialAd"] = c.RewardedInterstitialAd;
  j["ApplovinAppOpenAd"] = c.ApplovinAppOpenAd;
  j["AdmobAppOpenAd"] = c.AdmobAppOpenAd;
  return j;
}

Json ClassificationJson(const DeviceLowMemorySettings& s) {
  Json j = Json::object();
  j["lowEndDevice"] = s.lowEndDevice;
  j["limitAds"] = s.limitAds;
  return j;
}

Json HardwareJson(const DeviceHardwareSettings& h) {
  Json j = Json::object();
  j["threshold_SystemMemory"] = h.threshold_SystemMemory;
  j["onLowMemorySettings"] = ClassificationJson(h.onLowMemorySettings);
  j["threshold_GraphicsMemory"] = h.threshold_GraphicsMemory;
  j["onlowGraphicsMemorySettings"] = ClassificationJson(h.onlowGraphicsMemorySettings);
  j["threshold_BatteryLevel"] = h.threshold_BatteryLevel;
  j["onLowBatterySettings"] = ClassificationJson(h.onLowBatterySettings);
  return j;
}

template <class Entry>
Json ListJson(const std::vector<Entry>& entries, bool byName) {
  Json list = Json::array();
  for (const Entry& e : entries) {
    Json j = Json::object();
    // The type of `e.os` selects the Android or iOS overload of `MemberName`. Both forms, name and
    // number, are read back by `TextReader::Member`.
    if (byName)
      j["os"] = std::string(MemberName(e.os));
    else
      j["os"] = static_cast<int>(e.os);
    j["deviceHardware"] = HardwareJson(e.deviceHardware);
    // Repeats the threshold from "deviceHardware", because the reader keeps only this outer one;
    // without it a text read back would fall to the default.
    j["threshold_BatteryLevel"] = e.deviceHardware.threshold_BatteryLevel;
    list.push_back(std::move(j));
  }
  return list;
}

}  // namespace

std::string_view AndroidOSName(AndroidOS os) {
  // A negative enumerator becomes a very large size_t, so this one comparison rejects both ends.
  // Out of range and `Any` both give an empty name.
  const auto i = static_cast<size_t>(os);
  return i < std::size(kAndroidNames) ? kAndroidNames[i] : std::string_view();
}

// `IOS_14` is member 4, so its version is 14: an operating system text containing "iPadOS" in any
// letter case gives "iPadOS 14", another gives "IOS 14". `Any` gives an empty name.
std::string IOSOSName(IOSOS os, std::string_view operatingSystem) {
  if (os == IOSOS::Any) return {};
  const int version = 10 + static_cast<int>(os);  // IOS_11 is member 1
  const bool iPad = Lower(operatingSystem).find("ipados") != std::string::npos;
  return (iPad ? "iPadOS " : "IOS ") + std::to_string(version);
}

// The "?" marks a number outside the table. It is no member name, so `TextReader::Member` refuses
// a text that carries it.
std::string_view MemberName(AndroidOS os) {
  const auto i = static_cast<size_t>(os);
  return i < std::size(kAndroidMembers) ? kAndroidMembers[i] : std::string_view("?");
}
std::string_view MemberName(IOSOS os) {
  const auto i = static_cast<size_t>(os);
  return i < std::size(kIOSMembers) ? kIOSMembers[i] : std::string_view("?");
}
std::string_view MemberName(DeviceType type) {
  const auto i = static_cast<size_t>(type);
  return i < std::size(kDeviceTypeMembers) ? kDeviceTypeMembers[i] : std::string_view("?");
}

// On success `error` is not touched, and on failure `out` is not. The `||` keeps `Settings` from
// running on a text that did not parse.
bool ReadDeviceSettingsText(std::string_view text, std::string_view source, DeviceSettings& out, std::string& error) {
  TextReader r{std::string(source), {}};
  Json j;
  if (!r.Parse(text, j) || !r.Settings(j, out)) {
    error = r.error;
    return false;
  }
  return true;
}

bool ReadLowEndDevicesText(std::string_view text, std::string_view source, LowEndDevices& out, std::string& error) {
  TextReader r{std::string(source), {}};
  Json j;
  // Collected aside, so that a bad entry halfway through leaves `out.Devices` as it was.
  std::vector<std::string> devices;
  bool hasDevices = false;
  const bool ok =
      r.Parse(text, j) && r.Fields(j, "", [&](const std::string& key, const Json& v, const std::string& here) {
        if (key != "Devices") return -1;
        hasDevices = true;
        // `R` turns the bool from `Fail` into an int, since all returns of the lambda must have
        // one type.
        if (!v.is_array()) return TextReader::R(r.Fail(here, "expects a list, got " + TextReader::Kind(v)));
        for (size_t i = 0; i < v.size(); ++i) {
          if (!v[i].is_string())
            return TextReader::R(
                r.Fail(here + "[" + std::to_string(i) + "]", "expects a model name, got " + TextReader::Kind(v[i])));
          devices.push_back(v[i].get<std::string>());
        }
        return 1;
      });
  // Reports the missing list only when the rest was good. `ok` stays true here, which is why the
  // test below asks for an error text instead. A list that is present but empty is accepted.
  if (ok && !hasDevices) r.Fail("", "misses \"Devices\"");
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  out.Devices = std::move(devices);
  return true;
}

std::string DeviceSettingsText(const DeviceSettings& s, DeviceSettingsTextStyle style) {
  Json j = Json::object();
  if (style.membersByName)
    j["platform"] = std::string(MemberName(s.platform));
  else
    j["platform"] = static_cast<int>(s.platform);
  j["androidSettings"] = ListJson(s.androidSettings, style.membersByName);
  j["iosSettings"] = ListJson(s.iosSettings, style.membersByName);
  if (!style.withoutAllDevices) j["allDevicesSettings"] = ControlJson(s.allDevicesSettings);
  j["lowEndDeviceSettings"] = ControlJson(s.lowEndDeviceSettings);
  j["limitadsettings"] = ControlJson(s.limitadsettings);
  j["lowMemorySettings"] = ControlJson(s.lowMemorySettings);
  return j.dump();
}

std::string LowEndDevicesText(const std::vector<std::string>& devices) {
  // An empty list gives {"Devices":[]}, which `ReadLowEndDevicesText` accepts. Names must be valid
  // UTF-8, since `dump` throws on others.
  Json j = Json::object();
  j["Devices"] = devices;
  return j.dump();
}

}  // namespace redoubt
