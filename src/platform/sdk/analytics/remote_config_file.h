#pragma once
// content/remote_config.json: what the remote-configuration server answers, and how the analytics
// and remote-configuration stand-ins behave.
//
//   { "values": {                                   the server's values, key → value
//       "Inter_lvlcmplt": true,                     true / false
//       "adDelayTime_sdk": 10,                      a number
//       "Mrec_location": "true",                    a text (read as bool, number or text by the game)
//       "Device_Settings": { ... } },               a record or list: handed on as its JSON text
//     "service": {                                  every key optional
//       "dependencies": "Available",                the dependency check's answer (DependencyStatus name)
//       "checkSeconds": 0.1,                        seconds the check takes, 0 … 3600
//       "fetch": "success",                         success | failure | throttled | cancelled
//       "fetchSeconds": 0.5,                        seconds a fetch takes, 0 … 3600
//       "throttleSeconds": 3600 } }                 a throttled fetch: seconds until the next may run
//
// The file is optional: without it the dependencies are available and a fetch succeeds with no
// values, so every switch keeps its built-in default. Keys are not empty; values are true, false,
// numbers, texts, records or lists (null is refused); unknown keys of "service" and of the top are
// errors, so that a misspelt setting does not pass unnoticed. Loading is all or nothing: a malformed
// file gives one error naming the file and the place ("remote_config.json:3:9: ..." for syntax,
// "remote_config.json: service.fetch: ..." for a value). Whether a value fits the type the game
// reads it as is decided when it is read (RemoteConfigValue), never here.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/analytics/analytics_sdk.h"

namespace redoubt::sdk {

/// One remote value as the server sent it: its text, and what kind of JSON value it was.
class RemoteConfigValue {
 public:
  enum class Kind { Missing, Bool, Number, Text, Json };
  RemoteConfigValue() = default;
  RemoteConfigValue(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  Kind kind() const { return kind_; }
  /// The value as text: "true", "10", "abc", or a record's JSON text.
  const std::string& StringValue() const { return text_; }
  /// true / false, also from the texts "true", "false", "1", "0" (any letter case); none otherwise.
  std::optional<bool> BooleanValue() const;
  /// A finite number, also from a text that is wholly one; none otherwise.
  std::optional<double> DoubleValue() const;

 private:
  Kind kind_ = Kind::Missing;
  std::string text_;
};

using RemoteConfigMap = std::map<std::string, RemoteConfigValue, std::less<>>;

enum class FetchOutcome { Success, Failure, Throttled, Cancelled };

struct RemoteConfigServiceSettings {
  DependencyStatus dependencies = DependencyStatus::Available;
  float checkSeconds = 0.1f;
  FetchOutcome fetch = FetchOutcome::Success;
  float fetchSeconds = 0.5f;
  float throttleSeconds = 3600;
};

struct RemoteConfigFile {
  RemoteConfigMap values;
  RemoteConfigServiceSettings service;
};

/// Reads the file's text; `file` names it in errors. False, with `error` naming the file and the
/// place, when the text is malformed; `out` is then unchanged.
bool ParseRemoteConfig(std::string_view text, const std::string& file, RemoteConfigFile& out,
                       std::string* error = nullptr);
/// Reads a file. A missing file gives the defaults and true; an unreadable or malformed one false
/// with the error, and `out` unchanged.
bool LoadRemoteConfig(const std::string& path, RemoteConfigFile& out, std::string* error = nullptr);

}  // namespace redoubt::sdk
