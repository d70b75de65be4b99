/*
 * Records a request to open an address in the log, and also in the trace while something listens;
 * an empty address only warns.
 */
#include "platform/engine/external_link.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"

namespace redoubt::Application {

void OpenURL(std::string_view url) {
  if (url.empty()) {
    Debug::LogWarning("OpenURL: no address to open.");
    return;
  }
  Debug::Log("OpenURL: " + std::string(url));
  if (Trace::IsListening()) Trace::Write("link", {{"url", Variant(std::string(url))}});
}

}  // namespace redoubt::Application
