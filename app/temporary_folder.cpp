/*
 * Creates a uniquely named temporary folder and deletes it with the object that owns it. The name
 * carries the process id, which lets Create first clear away folders whose process has ended.
 */
#include "app/temporary_folder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace redoubt::app {
namespace {
std::filesystem::path Base() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : base;
}
}  // namespace

int TemporaryFolder::RemoveStale(const std::string& base, const std::string& kind) {
  const std::string prefix = "redoubt-" + kind + "-";
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(base, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // redoubt-KIND-PID-XXXXXX: a folder without a process id in its name is not ours to judge.
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    auto [end, parsed] = std::from_chars(first, last, pid);
    // "redoubt-run-123-AbCdEf" gives pid 123 with end at the dash. Zero and negative ids must not
    // reach kill, which would take them as process groups.
    if (parsed != std::errc() || end == first || end == last || *end != '-' || pid <= 0) continue;
    // Signal 0 delivers nothing and only tests for the process. ESRCH alone proves it gone; EPERM
    // means it exists under another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
    // Separate from ec, so one folder that cannot be deleted does not end the loop.
    std::error_code removeError;
    std::filesystem::remove_all(it->path(), removeError);
    if (!removeError) ++removed;
  }
  return removed;
}

bool TemporaryFolder::Create(std::string& error) {
  const std::filesystem::path base = Base();
  RemoveStale(base.string(), kind_);
  std::string pattern = (base / ("redoubt-" + kind_ + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    error = "cannot create a temporary data folder under " + base.string();
    return false;
  }
  path_ = pattern;
  return true;
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace redoubt::app
