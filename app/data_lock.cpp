#include "app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace redoubt::app {
namespace {

// The process id the holder wrote, or empty when the file holds none (yet).
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string pid(text, static_cast<size_t>(n));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  for (char c : pid)
    if (c < '0' || c > '9') return {};
  return pid;
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const std::string& dir, std::string* error) {
  Release();
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "the data folder " + dir + " cannot be locked: " + path + ": " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    if (error) {
      if (why == EWOULDBLOCK) {
        const std::string holder = HolderOf(fd);
        *error = "the data folder " + dir + " is in use by another run of redoubt" +
                 (holder.empty() ? std::string() : " (process " + holder + ")") +
                 "; wait for it to end, or give this run another folder with --data";
      } else {
        *error = "the data folder " + dir + " cannot be locked: " + path + ": " + std::strerror(why);
      }
    }
    close(fd);
    return false;
  }
  // Ours now: the file says who holds it, for the message of a run refused later.
  const std::string pid = std::to_string(getpid()) + "\n";
  // Should the note fail, the lock still holds; only the message of a refused run is poorer.
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  return true;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  // The note goes first, so that the file never names a process that no longer holds the lock.
  [[maybe_unused]] const int cleared = ftruncate(fd_, 0);
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

}  // namespace redoubt::app
