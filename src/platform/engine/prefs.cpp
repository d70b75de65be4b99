/*
 * Holds the preferences as one in-memory map behind a function-local singleton and moves it to and
 * from JSON text. The getters and setters touch the map alone; disk is reached in `Load` and
 * `Save`. `Load` picks the folder, reads the text and passes it to `LoadFromText`, while `Save`
 * turns the map into text with `ToText` and swaps it in through a temporary file. Two pieces of
 * state link these paths: `dirty`, which tells whether memory has moved away from the file, and
 * `keepOff`, which `Load` sets to block `Save`. There is no locking, so callers must not use the
 * store from several threads at once.
 */
#include "platform/engine/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/log.h"
#include "platform/engine/misuse.h"
#include "platform/engine/trace.h"

namespace redoubt::PlayerPrefs {
namespace {
using Value = std::variant<int, float, std::string>;
// A key has one value of one kind across the whole map, so storing a string under a key that held
// an int replaces the int. `std::less<>` lets a `string_view` be looked up without building a
// `std::string`.
struct Store {
  std::map<std::string, Value, std::less<>> values;
  std::string folder;
  bool dirty = false;
  // Set when a file is on disk that could not be read and could not be moved aside: saving would
  // write over a player's progress, so the store stays in memory. The text says why.
  std::string keepOff;
};
Store& store() {
  static Store s;
  return s;
}

// Null means either that the key is missing or that it holds another kind, which is how the
// getters fall back to the default in both cases. The pointer goes into the map, so it must be
// used before the entry is changed or erased.
template <class T>
const T* Find(std::string_view key) {
  auto& v = store().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : std::get_if<T>(&it->second);
}

// Marks the store dirty even when the new value equals the old one.
void Set(std::string_view key, Value value) {
  auto& s = store();
  auto it = s.values.find(key);
  if (it == s.values.end())
    s.values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  s.dirty = true;
}

// `write` may accept fewer bytes than asked, so the loop goes on from `off`: with 100 bytes and a
// first write of 60, the second starts at 60 and asks for 40. A signal that interrupts the call
// before anything is written is retried, not treated as a failure.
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
void SetFloat(std::string_view key, float value) {
  // A value that does not read back would cost the whole file at the next start.
  if (!std::isfinite(value)) {
    ReportMisuse("PlayerPrefs.SetFloat(\"" + std::string(key) + "\"): " + FormatFloat(value) +
                 " is not a finite number; the value stays as it was");
    return;
  }
  Set(key, value);
}
void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
bool HasKey(std::string_view key) { return store().values.count(key) > 0; }
void DeleteKey(std::string_view key) {
  auto& s = store();
  auto it = s.values.find(key);
  // Deleting a missing key changes nothing, so the store does not become dirty.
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

std::string ToText() {
  nlohmann::ordered_json j;
  j["version"] = 1;
  j["ints"] = nlohmann::ordered_json::object();
  j["floats"] = nlohmann::ordered_json::object();
  j["strings"] = nlohmann::ordered_json::object();
  // The map iterates in key order, so equal contents give the same text whatever order the keys
  // were set in.
  for (auto& [key, value] : store().values) {
    if (auto i = std::get_if<int>(&value)) j["ints"][key] = *i;
    if (auto f = std::get_if<float>(&value)) j["floats"][key] = detail::VariantToJsonValue(Variant(*f));
    if (auto s = std::get_if<std::string>(&value)) j["strings"][key] = *s;
  }
  // The `replace` handler writes a replacement character for invalid UTF-8 in a string; the
  // default handler would throw and the save would be lost.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool LoadFromText(std::string_view text, std::string* error, std::vector<std::string>* skipped) {
  nlohmann::ordered_json j;
  std::string parseError;
  if (!detail::ParseJson(std::string(text), "prefs.json", j, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "prefs.json: expects a record of \"ints\", \"floats\" and \"strings\"";
    return false;
  }
  // One bad entry costs that entry only: the rest of the player's store loads.
  auto skip = [&](const std::string& place, const char* why) {
    if (skipped) skipped->push_back("prefs.json: " + place + ": " + why);
  };
  // Entries gather in a local map that replaces the store at the very end, so a failed parse
  // leaves the current values as they were.
  std::map<std::string, Value, std::less<>> values;
  // Sections are read in this order into one map, so a key present in two of them keeps the later
  // value: "a" in both ints and strings ends up as the string.
  for (const char* section : {"ints", "floats", "strings"}) {
    if (!j.contains(section)) continue;
    const auto& part = j[section];
    if (!part.is_object()) {
      skip(section, "expects a record");
      continue;
    }
    for (auto it = part.begin(); it != part.end(); ++it) {
      const auto& v = it.value();
      std::string place = std::string(section) + "." + it.key();
      if (section[0] == 'i') {
        if (!v.is_number_integer()) {
          skip(place, "expects an integer");
          continue;
        }
        // Unsigned values are compared before any conversion to signed. 18446744073709551615 read
        // as `int64_t` would become -1 and pass the range test; here it is above 2147483647 and is
        // skipped.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT32_MAX)
                                   : (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)) {
          skip(place, "out of the integer range");
          continue;
        }
        values[it.key()] = static_cast<int>(v.get<int64_t>());
      } else if (section[0] == 'f') {
        // Whole numbers are accepted too, so 2 loads as 2.0. A non-number becomes NAN and fails
        // the same test as a value like 1e39, which must be caught before the narrowing cast.
        double d = v.is_number() ? v.get<double>() : NAN;
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) {
          skip(place, "expects a finite number in the float range");
          continue;
        }
        values[it.key()] = static_cast<float>(d);
      } else {
        if (!v.is_string()) {
          skip(place, "expects a text");
          continue;
        }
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
  // Set before `FilePath` is called, since that reads it. The rest is reset up front so that each
  // early return below leaves an empty, clean store.
  s.folder = folder;
  s.values.clear();
  s.dirty = false;
  s.keepOff.clear();
  std::string path = FilePath();
  std::string text;
  bool present = false;
  std::string error;
  if (!Content::ReadOptionalFile(path, text, present, &error)) {
    // It is there but cannot be read (a read error, a folder in its place): it may hold a player's
    // progress, so it is left alone and nothing is saved over it.
    s.keepOff = "preference file " + path + " exists but could not be read (" + error +
                "); starting from defaults, and nothing will be saved over them";
    EngineLog::Warning(s.keepOff);
    return;
  }
  if (!present) return;  // first run: defaults
  std::vector<std::string> skipped;
  if (LoadFromText(text, &error, &skipped)) {
    for (auto& why : skipped) EngineLog::Warning("preferences " + path + ": " + why + "; entry skipped");
    return;
  }
  // Keep the broken file for a person to look at, and start from defaults.
  // Never over an earlier one: that is a player's file too.
  std::string aside;
  std::error_code ec;
  // A rename would silently replace an existing file, so a free name is sought first: with
  // corrupt-1 taken, corrupt-2 is used. A name whose check fails with an error counts as taken.
  for (int n = 1; n < 1000 && aside.empty(); ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(candidate, ec) && !ec) aside = candidate;
  }
  std::string moveError;
  if (aside.empty())
    moveError = "no free name " + path + ".corrupt-N";
  else if (std::filesystem::rename(path, aside, ec); ec)
    moveError = aside + ": " + ec.message();
  if (!moveError.empty()) {
    s.keepOff = "preferences " + path + " could not be read (" + error + ") and could not be moved aside (" +
                moveError + "); starting from defaults, and nothing will be saved over them";
    EngineLog::Warning(s.keepOff);
  } else {
    EngineLog::Warning("preferences " + path + " could not be read (" + error + "); moved aside to " + aside +
                       " and starting from defaults");
  }
  s.values.clear();
}

bool Save() {
  auto& s = store();
  std::string path = FilePath();
  if (!s.keepOff.empty()) {
    EngineLog::Warning("preferences not saved: " + s.keepOff);
    return false;
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  std::error_code ec;
  // An error here needs no check of its own, because opening the temporary file then fails and is
  // reported.
  std::filesystem::create_directories(folder, ec);
  // Sits beside the target, so the rename stays within one folder and can replace the old file in
  // one step.
  std::string tmp = path + ".tmp";
  std::string text = ToText();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    EngineLog::Warning("preferences could not be saved: " + tmp + ": " + std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a power cut could leave the final name
  // pointing at incomplete contents.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // `close` stands first so that it runs even after a failed write; its own failure also counts.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    EngineLog::Warning("preferences could not be saved: " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Sync the folder so that the rename itself survives a power cut.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the new file is already in place, so failing to open or sync the folder does not
  // fail the save.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // Cleared only once the file is in place, so a failed save stays dirty and can be tried again.
  s.dirty = false;
  // Named relative to the data folder: identical runs in different folders give identical traces.
  Trace::Write("prefs", {{"event", "flush"}, {"file", "prefs.json"}, {"keys", static_cast<int64_t>(s.values.size())}});
  return true;
}

}  // namespace redoubt::PlayerPrefs
