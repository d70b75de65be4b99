// Reading content/remote_config.json (format in remote_config_file.h), and reading one remote value
// as the type the game wants.
//
// The file is read into a fresh set of defaults and handed over only when everything fits, so a bad
// file never leaves half of its values behind.

#include "platform/sdk/analytics/remote_config_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"

namespace redoubt::sdk {
namespace {

// The limit is inclusive and applies to each duration of the service record. The error message in
// Seconds spells out 3600 itself, so change both together.
constexpr double kLongestSeconds = 3600;

// Walks the parsed JSON and gathers errors instead of stopping at the first one. Its methods write
// into the caller's objects as they go, even when a later entry fails, so the caller has to pass
// scratch objects and look at `errors` before using them.
struct Reader {
  std::string file;
  std::vector<std::string> errors;

  void Error(const std::string& place, const std::string& message) {
    errors.push_back(file + ": " + place + ": " + message);
  }

  // On failure `out` keeps what it held, which is how a setting keeps its default. The error is
  // already recorded by then, so callers may ignore the result.
  bool Seconds(const nlohmann::ordered_json& v, const std::string& place, float& out) {
    if (!v.is_number()) {
      Error(place, std::string("expects seconds (a number), got ") + v.type_name());
      return false;
    }
    const double d = v.get<double>();
    // Both ends pass: 0 and 3600 are accepted, -1 and 3600.5 are not. The negated form also
    // refuses a NaN, for which every comparison is false.
    if (!(d >= 0 && d <= kLongestSeconds)) {
      Error(place, "expects seconds from 0 to 3600");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool Text(const nlohmann::ordered_json& v, const std::string& place, std::string& out) {
    if (!v.is_string()) {
      Error(place, std::string("expects a text, got ") + v.type_name());
      return false;
    }
    out = v.get<std::string>();
    return true;
  }

  // Each value is stored as its text plus its JSON kind, and converted only when the game reads
  // it. For example 10 becomes Number with "10", true becomes Bool with "true", and a list [1,2]
  // becomes Json with "[1,2]". A bad entry is reported and skipped, and the loop goes on.
  void Values(const nlohmann::ordered_json& v, RemoteConfigMap& out) {
    if (!v.is_object()) {
      Error("values", std::string("expects a record of remote values, got ") + v.type_name());
      return;
    }
    for (auto& [key, value] : v.items()) {
      const std::string place = "values." + key;
      if (key.empty()) {
        Error("values", "a remote value needs a key");
        continue;
      }
      using Kind = RemoteConfigValue::Kind;
      if (value.is_boolean())
        out[key] = RemoteConfigValue(Kind::Bool, value.get<bool>() ? "true" : "false");
      else if (value.is_number())
        out[key] = RemoteConfigValue(Kind::Number, value.dump());
      else if (value.is_string())
        out[key] = RemoteConfigValue(Kind::Text, value.get<std::string>());
      else if (value.is_object() || value.is_array())
        out[key] = RemoteConfigValue(Kind::Json, value.dump());
      else
        Error(place, "expects true, false, a number, a text, a record or a list, got null");
    }
  }

  // Only the keys present are written, so an absent one leaves the default already in `s`.
  void Service(const nlohmann::ordered_json& v, RemoteConfigServiceSettings& s) {
    if (!v.is_object()) {
      Error("service", std::string("expects a record, got ") + v.type_name());
      return;
    }
    for (auto& [key, value] : v.items()) {
      const std::string place = "service." + key;
      std::string text;
      if (key == "dependencies") {
        // Text reports a wrong type itself, and the short circuit then skips the name check, so
        // one bad value gives one error.
        if (Text(value, place, text) && !DependencyStatusFromName(text, s.dependencies))
          Error(place,
                "expects one of Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, "
                "UnavailableOther");
      } else if (key == "checkSeconds") {
        Seconds(value, place, s.checkSeconds);
      } else if (key == "fetch") {
        // Skips the name comparison, which would otherwise add a second error for the same value.
        // The names match exactly, so "Success" is refused.
        if (!Text(value, place, text)) continue;
        if (text == "success")
          s.fetch = FetchOutcome::Success;
        else if (text == "failure")
          s.fetch = FetchOutcome::Failure;
        else if (text == "throttled")
          s.fetch = FetchOutcome::Throttled;
        else if (text == "cancelled")
          s.fetch = FetchOutcome::Cancelled;
        else
          Error(place, "expects one of success, failure, throttled, cancelled");
      } else if (key == "fetchSeconds") {
        Seconds(value, place, s.fetchSeconds);
      } else if (key == "throttleSeconds") {
        Seconds(value, place, s.throttleSeconds);
      } else {
        Error(place, "unknown key of \"service\"");
      }
    }
  }
};

// ASCII flags such as "TRUE" and "true" compare equal. The size check comes first because the loop
// indexes `b` by the length of `a`.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for a negative char other than EOF, which bytes
  // above 127 can be where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Works on the text whatever the scalar kind, so the number 1 and the text "1" both read as true.
// The number 1.0 is kept as "1.0", matches nothing and gives none.
std::optional<bool> RemoteConfigValue::BooleanValue() const {
  if (kind_ == Kind::Missing || kind_ == Kind::Json) return std::nullopt;
  if (SameLetters(text_, "true") || text_ == "1") return true;
  if (SameLetters(text_, "false") || text_ == "0") return false;
  return std::nullopt;
}

std::optional<double> RemoteConfigValue::DoubleValue() const {
  if (kind_ == Kind::Missing || kind_ == Kind::Json || text_.empty()) return std::nullopt;
  double d = 0;
  const char* begin = text_.data();
  const char* end = begin + text_.size();
  auto [ptr, ec] = std::from_chars(begin, end, d);
  // The whole text must be consumed: "10" gives 10, while "10s" and "+5" give none. from_chars
  // also accepts "inf" and "nan", hence the isfinite check; "1e999" already fails as out of range.
  if (ec != std::errc() || ptr != end || !std::isfinite(d)) return std::nullopt;
  return d;
}

bool ParseRemoteConfig(std::string_view text, const std::string& file, RemoteConfigFile& out, std::string* error) {
  nlohmann::ordered_json json;
  std::string parseError;
  if (!redoubt::detail::ParseJson(std::string(text), file, json, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  Reader r{file, {}};
  RemoteConfigFile read;
  if (json.is_object()) {
    for (auto& [key, value] : json.items()) {
      if (key == "values")
        r.Values(value, read.values);
      else if (key == "service")
        r.Service(value, read.service);
      else
        r.Error(key, "unknown key of the remote configuration (expects \"values\" and \"service\")");
    }
  } else {
    r.errors.push_back(file + ": expects a record of \"values\" and \"service\" at the top, got " +
                       std::string(json.type_name()));
  }
  // Any error rejects the whole file, and only the first is reported. ordered_json keeps the order
  // of the file, so that is the earliest one found.
  if (!r.errors.empty()) {
    if (error) *error = r.errors.front();
    return false;
  }
  out = std::move(read);
  return true;
}

bool LoadRemoteConfig(const std::string& path, RemoteConfigFile& out, std::string* error) {
  std::string text;
  bool present = false;
  if (!Content::ReadOptionalFile(path, text, present, error)) return false;
  if (!present) {
    // Assigned rather than left alone, so values from an earlier load do not survive when the file
    // is absent.
    out = RemoteConfigFile{};
    return true;
  }
  return ParseRemoteConfig(text, path, out, error);
}

}  // namespace redoubt::sdk
