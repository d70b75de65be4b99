#pragma once
// DataFolderLock: one run at a time on a data folder. Two games writing the same preferences would
// each save over what the other stored, so the second is refused, naming the folder and the process
// that holds it.
//
// The lock is an advisory `flock` on DIR/redoubt.lock, which also holds the owner's process id. The
// kernel drops it when the owner ends in any way (a crash or kill -9 included), so a lock is never
// left stale; the file itself stays and is simply taken again by the next run.

#include <string>

namespace redoubt::app {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  /// Releases the lock.
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// Takes the lock of the folder `dir` (which must exist). False with `error` when another process
  /// holds it ("the data folder DIR is in use by another run of redoubt (process 1234) ...") or the
  /// lock file cannot be made.
  bool Acquire(const std::string& dir, std::string* error);
  void Release();
  bool held() const { return fd_ >= 0; }

  /// The lock file's name inside a data folder.
  static constexpr const char* kFileName = "redoubt.lock";

 private:
  int fd_ = -1;
};

}  // namespace redoubt::app
