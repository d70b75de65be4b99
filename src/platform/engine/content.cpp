/*
 * Resolves the content and data folders and reads files whole. Each folder is held in a
 * function-local static that is worked out on first use and can be replaced by its setter, so
 * later calls see the new path while strings already built by Path keep the old one.
 */
#include "platform/engine/content.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifndef REDOUBT_DEFAULT_CONTENT_DIR
#define REDOUBT_DEFAULT_CONTENT_DIR "content"
#endif

namespace redoubt {
namespace {
std::string& root() {
  static std::string r = [] {
    const char* env = std::getenv("REDOUBT_CONTENT");
    // A variable that is set but empty counts as unset, so the root does not become an empty
    // string here.
    return std::string(env && *env ? env : REDOUBT_DEFAULT_CONTENT_DIR);
  }();
  return r;
}
std::string& dataPath() {
  static std::string p = Application::DefaultDataPath();
  return p;
}
}  // namespace

namespace Content {
const std::string& Root() { return root(); }
void SetRoot(std::string path) { root() = std::move(path); }
std::string Path(std::string_view relative) { return root() + "/" + std::string(relative); }
bool ReadFile(const std::string& path, std::string& out, std::string* error) {
  out.clear();
  std::FILE* in = std::fopen(path.c_str(), "rb");
  bool ok = in != nullptr;
  if (in) {
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) out.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    // After a failed read, out may still hold the part that was read.
    ok = std::ferror(in) == 0;
    std::fclose(in);
  }
  if (!ok && error) *error = path + ": cannot be read";
  return ok;
}

bool ReadOptionalFile(const std::string& path, std::string& out, bool& present, std::string* error) {
  out.clear();
  std::error_code ec;
  present = std::filesystem::exists(path, ec);
  return !present || ReadFile(path, out, error);
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}
}  // namespace Content

namespace Application {
const std::string& persistentDataPath() { return dataPath(); }
void SetPersistentDataPath(std::string path) { dataPath() = std::move(path); }
std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/redoubt";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/redoubt";
  // With neither variable usable the folder is relative, so it depends on the working directory.
  return ".redoubt-data";
}
}  // namespace Application

}  // namespace redoubt
