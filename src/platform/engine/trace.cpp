/*
 * Builds each trace record as one line of JSON and hands it to an open file, an observer, or both.
 * The two outputs are independent process-wide state: closing the file leaves the observer in
 * place. Callers fill in the details, while Write adds frame and times itself.
 */
#include "platform/engine/trace.h"

#include <cstdio>
#include <memory>

#include "platform/engine/detail/json_variant.h"
#include "platform/engine/time.h"

namespace redoubt {
namespace {
struct TraceFile {
  std::FILE* file = nullptr;
  ~TraceFile() {
    if (file) std::fclose(file);
  }
};
TraceFile gTrace;
void (*gObserver)(std::string_view, void*) = nullptr;
void* gObserverUser = nullptr;
}  // namespace

namespace Trace {
bool Open(const std::string& path, std::string* error) {
  // Closing first means a failed open leaves no file, not the previous one.
  Close();
  gTrace.file = std::fopen(path.c_str(), "w");
  if (!gTrace.file) {
    if (error) *error = "cannot open trace file " + path;
    return false;
  }
  return true;
}

void Close() {
  if (gTrace.file) std::fclose(gTrace.file);
  gTrace.file = nullptr;
}

bool IsOpen() { return gTrace.file != nullptr; }

bool IsListening() { return gTrace.file || gObserver; }

void Write(std::string_view kind, VariantRecord details) {
  if (!gTrace.file && !gObserver) return;
  nlohmann::ordered_json j;
  j["frame"] = Time::frameCount();
  j["t"] = detail::VariantToJsonValue(Variant(Time::time()));
  j["rt"] = detail::VariantToJsonValue(Variant(Time::realtimeSinceStartup()));
  j["kind"] = kind;
  // A detail named like a standard key, such as "kind", overwrites that key's value.
  for (auto& [k, v] : details) j[k] = detail::VariantToJsonValue(v);
  // The replace handler substitutes invalid UTF-8; the default one would throw.
  std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (gTrace.file) {
    std::fwrite(line.data(), 1, line.size(), gTrace.file);
    std::fputc('\n', gTrace.file);
  }
  // The observer's line has no trailing newline.
  if (gObserver) gObserver(line, gObserverUser);
}

void Flush() {
  if (gTrace.file) std::fflush(gTrace.file);
}

void SetObserver(void (*observer)(std::string_view, void*), void* user) {
  gObserver = observer;
  gObserverUser = user;
}
}  // namespace Trace

std::string VariantToJson(const Variant& value) {
  return detail::VariantToJsonValue(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace redoubt
