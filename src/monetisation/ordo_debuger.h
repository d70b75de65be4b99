#pragma once
// OrdoDebuger: the logging front of the ad and analytics shell. Its lines go to the game log with
// their severity only while the remote switch `OrdoRemoteConfig::logcat` is on; otherwise they are
// dropped before any text is built. Like every game log line they are also subject to the game's
// debug output switch (Debug::SetLogEnabled).

#include <string_view>

#include "monetisation/ordo_remote_config.h"
#include "monetisation/text_format.h"
#include "platform/engine/log.h"

namespace redoubt {

class OrdoDebuger {
 public:
  OrdoDebuger() = delete;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  /// `format` with "{0}", "{1}", … (FormatText), written as an info line.
  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    if (OrdoRemoteConfig::logcat) Debug::Log(FormatText(format, args...));
  }
  /// The same, written as an error line.
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    if (OrdoRemoteConfig::logcat) Debug::LogError(FormatText(format, args...));
  }
};

}  // namespace redoubt
