/*
 * Forwards plain info and warning lines to the game log, testing `logcat` at each call.
 */
#include "monetisation/ordo_debuger.h"

namespace redoubt {

void OrdoDebuger::Log(std::string_view message) {
  if (OrdoRemoteConfig::logcat) Debug::Log(message);
}

void OrdoDebuger::LogWarning(std::string_view message) {
  if (OrdoRemoteConfig::logcat) Debug::LogWarning(message);
}

}  // namespace redoubt
