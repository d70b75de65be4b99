/*
 * Keeps preferences in one process-wide map from key to int, float or string, and moves them to
 * and from a JSON text file. Setters and deletions change the map and raise a dirty flag, while
 * getters read the map without touching the disk. Loading parses into a separate map and swaps it
 * in after full validation, so bad text leaves the store as it was. Load belongs before the first
 * use: it fixes the folder that later saves write to and discards values set earlier.
 */
#include "platform/engine/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"

namespace redoubt::PlayerPrefs {
namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
  // The transparent comparator lets find and count take a string_view without building a string
  // first.
  std::map<std::string, Value, std::less<>> values;
  // Empty until Load sets it; FilePath then falls back to the persistent data path.
  std::string folder;
  bool dirty = false;
};
Store& store() {
  static Store s;
  return s;
}

// Gives null both for a missing key and for a key holding another kind. The pointer aims into the
// map, so use it before the entry is changed or erased.
template <class T>
const T* Find(std::string_view key) {
  auto& v = store().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : std::get_if<T>(&it->second);
}

// A new value may change the kind of an existing key. The store becomes dirty even when the same
// value is written again.
void Set(std::string_view key, Value value) {
  auto& s = store();
  auto it = s.values.find(key);
  if (it == s.values.end())
    s.values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  s.dirty = true;
}

// write may accept part of the data, so the loop resumes at the offset reached. An interrupted
// call is retried; other errors end the loop with errno still set for the caller's warning.
bool WriteAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

int GetInt(std::string_view key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}
float GetFloat(std::string_view key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}
void SetInt(std::string_view key, int value) { Set(key, value); }
void SetFloat(std::string_view key, float value) { Set(key, value); }
void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
// True for a key of whatever kind, so a key stored as a float is present here while GetInt still
// returns its default.
bool HasKey(std::string_view key) { return store().values.count(key) > 0; }
void DeleteKey(std::string_view key) {
  auto& s = store();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    s.values.erase(it);
    s.dirty = true;
  }
}
void DeleteAll() {
  store().values.clear();
  store().dirty = true;
}
bool IsDirty() { return store().dirty; }

std::string FilePath() {
  const std::string& folder = store().folder.empty() ? Application::persistentDataPath() : store().folder;
  return folder + "/prefs.json";
}

// The map iterates in key order, so equal contents give equal text regardless of the order in
// which they were set.
std::string ToText() {
  nlohmann::ordered_json j;
  j["version"] = 1;
  j["ints"] = nlohmann::ordered_json::object();
  j["floats"] = nlohmann::ordered_json::object();
  j["strings"] = nlohmann::ordered_json::object();
  for (auto& [key, value] : store().values) {
    if (auto i = std::get_if<int>(&value)) j["ints"][key] = *i;
    if (auto f = std::get_if<float>(&value)) j["floats"][key] = detail::VariantToJsonValue(Variant(*f));
    if (auto s = std::get_if<std::string>(&value)) j["strings"][key] = *s;
  }
  // The replace handler substitutes bytes that are not valid UTF-8; the default handler would
  // throw and abort the save.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool LoadFromText(std::string_view text, std::string* error) {
  nlohmann::ordered_json j;
  std::string parseError;
  if (!detail::ParseJson(std::string(text), "prefs.json", j, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  auto fail = [&](const std::string& why) {
    if (error) *error = "prefs.json: " + why;
    return false;
  };
  if (!j.is_object()) return fail("expects a record of \"ints\", \"floats\" and \"strings\"");
  std::map<std::string, Value, std::less<>> values;
  // A missing section is skipped. A key present in two sections keeps the later one: "a" under
  // both ints and strings ends up as a string.
  for (const char* section : {"ints", "floats", "strings"}) {
    if (!j.contains(section)) continue;
    const auto& part = j[section];
    if (!part.is_object()) return fail(std::string(section) + ": expects a record");
    for (auto it = part.begin(); it != part.end(); ++it) {
      const auto& v = it.value();
      std::string place = std::string(section) + "." + it.key();
      if (section[0] == 'i') {
        if (!v.is_number_integer()) return fail(place + ": expects an integer");
        // Read as 64 bits first, so 2147483648 is rejected by the range test instead of wrapping
        // to a negative int.
        auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return fail(place + ": out of the integer range");
        values[it.key()] = static_cast<int>(n);
      } else if (section[0] == 'f') {
        // Whole numbers such as 3 pass as well and are stored as floats.
        if (!v.is_number()) return fail(place + ": expects a number");
        values[it.key()] = v.get<float>();
      } else {
        if (!v.is_string()) return fail(place + ": expects a text");
        values[it.key()] = v.get<std::string>();
      }
    }
  }
  store().values = std::move(values);
  store().dirty = false;
  return true;
}

void Load(const std::string& folder) {
  auto& s = store();
  // Must be set before FilePath is called below, which builds the path from it.
  s.folder = folder;
  s.values.clear();
  s.dirty = false;
  std::string path = FilePath();
  std::string text;
  if (!std::filesystem::exists(path) || !Content::ReadFile(path, text)) return;  // first run: defaults
  std::string error;
  if (LoadFromText(text, &error)) return;
  // Keep the broken file for a person to look at, and start from defaults.
  std::string aside;
  // Takes the first unused number, so earlier set-aside files are kept: with corrupt-1 present the
  // next becomes corrupt-2.
  for (int n = 1; n < 1000; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(aside)) break;
  }
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  EngineLog::Warning("preferences " + path + " could not be read (" + error + "); moved aside to " + aside +
                     " and starting from defaults");
  s.values.clear();
}

bool Save() {
  auto& s = store();
  std::string path = FilePath();
  std::string folder = std::filesystem::path(path).parent_path().string();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The temporary file sits in the same folder because a rename is atomic only within one file
  // system.
  std::string tmp = path + ".tmp";
  std::string text = ToText();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    EngineLog::Warning("preferences could not be saved: " + tmp + ": " + std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // close stands left of && so that the descriptor is released even when writing or syncing
  // failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    EngineLog::Warning("preferences could not be saved: " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Sync the folder so that the rename itself survives a power cut.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // Cleared only after the rename succeeded; the failure returns above leave the store dirty, so a
  // later save is still known to be needed.
  s.dirty = false;
  Trace::Write("prefs", {{"event", "flush"}, {"file", path}, {"keys", static_cast<int64_t>(s.values.size())}});
  return true;
}

}  // namespace redoubt::PlayerPrefs
