#pragma once
// MatchReport: what happens in the levels, as console lines, whoever plays — the autopilot headless
// or a person at the window. One line per level start, wave, kill, headshot, step of the player's
// health (each quarter lost), failure, revive and completion with the win screen's figures, then
// the level's own line: its waves, kills, headshots, failures, revives and restarts.
//
// It reads the session as the screens show it and changes nothing. Call Update once a frame, before
// the frame runs; a scene load starts the next level's report.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/events.h"
#include "platform/engine/object.h"

namespace redoubt {
class LevelManager;
}

namespace redoubt::app {

class MatchReport {
 public:
  using PrintFn = std::function<void(std::string_view tag, std::string_view text)>;

  explicit MatchReport(PrintFn print);
  ~MatchReport();
  MatchReport(const MatchReport&) = delete;
  MatchReport& operator=(const MatchReport&) = delete;

  void Update();

  int kills() const { return kills_; }
  int headshots() const { return headshots_; }
  int failures() const { return failures_; }
  int revives() const { return revives_; }
  /// Win screens shown.
  int completions() const { return completions_; }
  /// "N levels completed, N kills, ..." for the run's summary.
  std::string Totals() const;

 private:
  PrintFn print_;
  ListenerId sceneListener_ = 0;
  Ref<LevelManager> level_;  // the level reported on; the stored indices move on at its completion
  bool levelLive_ = false;
  int lastWave_ = -1;
  int lastAlive_ = 0;
  int lastHeadshots_ = 0;
  int healthQuarter_ = 4;
  bool failReported_ = false;
  bool winReported_ = false;
  int failures_ = 0, revives_ = 0, kills_ = 0, headshots_ = 0, completions_ = 0;
  // The level under way and the counts at its first start, for its line when it is completed: the
  // same scene loaded again before its win is a restart and keeps them.
  std::string levelScene_;
  bool levelDone_ = true;
  int restarts_ = 0;
  int levelFrom_[5] = {};  // kills, headshots, failures, revives, restarts
};

}  // namespace redoubt::app
