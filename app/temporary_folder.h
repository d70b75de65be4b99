#pragma once
// The fresh data folder of a `run` or `render` without --data: a scenario presets preferences and
// the game saves them at the end, so pointed at the player's own folder a run would overwrite the
// player's progress, and what it found there would make the run depend on the machine.
//
// The folder is TMP/redoubt-KIND-PID-XXXXXX and is removed when the object goes. A process killed
// before that leaves it behind: each new one first removes the folders of processes that no longer
// run.

#include <string>

namespace redoubt::app {

class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string kind) : kind_(std::move(kind)) {}
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  /// Removes stale folders, then creates this one. False with `error` when it cannot be created.
  bool Create(std::string& error);
  const std::string& path() const { return path_; }

  /// Removes the folders redoubt-KIND-PID-* under `base` whose process is gone; returns how many.
  static int RemoveStale(const std::string& base, const std::string& kind);

 private:
  std::string kind_;
  std::string path_;
};

}  // namespace redoubt::app
