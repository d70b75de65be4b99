/*
 * Resolves the content and data folders and reads files from them whole. Both paths live in
 * function-local statics, set up on first use and replaced by the setters, with no lock around a
 * replacement. ReadOptionalFile puts an existence check in front of ReadFile, which sends each
 * failure through one lambda.
 */
#include "platform/engine/content.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#ifndef REDOUBT_DEFAULT_CONTENT_DIR
#define REDOUBT_DEFAULT_CONTENT_DIR "content"
#endif

namespace redoubt {
namespace {
std::string& root() {
  // The environment is read once, on the first call; a variable that is set but empty counts as
  // unset.
  static std::string r = [] {
    const char* env = std::getenv("REDOUBT_CONTENT");
    return std::string(env && *env ? env : REDOUBT_DEFAULT_CONTENT_DIR);
  }();
  return r;
}
std::string& failingRead() {
  static std::string p;
  return p;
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
  // Clearing `out` here keeps the part read before a failure from reaching the caller.
  auto fail = [&](const std::string& why) {
    out.clear();
    if (error) *error = path + ": cannot be read (" + why + ")";
    return false;
  };
  if (!failingRead().empty() && failingRead() == path) return fail("injected read failure");
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return fail(std::strerror(errno));
  const std::string tooLargeText =
      "larger than the limit of " + std::to_string(kMaxFileBytes >> 20) + " MiB for a game file";
  // Refuses an oversized regular file before reading any of it; for pipes and devices st_size says
  // nothing useful, so the loop limits those.
  if (struct stat st; ::fstat(::fileno(in), &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) {
    std::fclose(in);
    return fail(tooLargeText);
  }
  char buffer[65536];
  size_t n;
  bool tooLarge = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    // The file may have grown since fstat. Checking before the append keeps `out` within the
    // limit; exactly kMaxFileBytes still passes.
    if (out.size() + n > kMaxFileBytes) {
      tooLarge = true;
      break;
    }
    out.append(buffer, n);
  }
  // errno is saved before fclose, which may overwrite it.
  int readError = std::ferror(in) ? errno : 0;
  std::fclose(in);
  if (tooLarge) return fail(tooLargeText);
  if (readError) return fail(std::strerror(readError));
  return true;
}

bool ReadOptionalFile(const std::string& path, std::string& out, bool& present, std::string* error) {
  out.clear();
  std::error_code ec;
  // A path whose state cannot even be found out (a folder that cannot be searched) is there as
  // far as the caller is concerned: it must not be taken for a first run.
  present = std::filesystem::exists(path, ec) || (ec && ec != std::errc::no_such_file_or_directory);
  // A file that vanishes after the check is reported as a read failure, not as absent.
  return !present || ReadFile(path, out, error);
}

void FailReadsOf(std::string path) { failingRead() = std::move(path); }

bool IsPlainName(std::string_view name) {
  // The leading-dot test also refuses "." and "..".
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
  // With neither variable set, the folder is relative to the working directory.
  return ".redoubt-data";
}
}  // namespace Application

}  // namespace redoubt
