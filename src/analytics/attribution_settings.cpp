/*
 * Looks the attribution key up on first use and remembers the outcome with the content root it
 * came from, so the file is read again only after the root changes or the cache is reset. Each
 * failure ends in an empty text.
 */
#include "analytics/attribution_settings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/content.h"
#include "platform/engine/log.h"

namespace redoubt::AttributionSettings {
namespace {

struct Cache {
  std::string root;  // the content folder the key was read from
  // Unset until the first read. An empty text is a remembered outcome too, so a bad file logs its
  // error once, not at every call.
  std::optional<std::string> key;
};

Cache& S() {
  static Cache cache;
  return cache;
}

std::string Read() {
  const std::string path = Content::Path("attribution.json");
  std::string text, error;
  bool present = false;
  if (!Content::ReadOptionalFile(path, text, present, &error)) {
    EngineLog::Error(error);
    return {};
  }
  if (!present) return {};
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    EngineLog::Error(path + ": expects a JSON object with \"tenjinKey\"");
    return {};
  }
  auto key = doc.find("tenjinKey");
  if (key == doc.end()) return {};
  if (!key->is_string()) {
    EngineLog::Error(path + ": tenjinKey: expects a text");
    return {};
  }
  return key->get<std::string>();
}

}  // namespace

const std::string& TenjinKey() {
  Cache& s = S();
  if (!s.key || s.root != Content::Root()) {
    s.root = Content::Root();
    s.key = Read();
  }
  return *s.key;
}

void Reset() { S() = Cache{}; }

}  // namespace redoubt::AttributionSettings
