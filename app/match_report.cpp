/*
 * Turns the running session into console lines by polling: each Update compares the current level,
 * wave, enemy count, health and flags with the values kept from the frame before and prints the
 * differences. A scene listener clears the per-load flags, which makes the next Update with a
 * level print a start line and take new baselines. The run's totals only grow, and a level's own
 * figures are found by subtracting a snapshot taken at its first start.
 */
#include "app/match_report.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot_screen.h"
#include "platform/engine.h"
#include "platform/kit/character_health.h"
#include "session/game_manager.h"
#include "session/level_manager.h"

namespace redoubt::app {

using namespace screen;

namespace {

// Rounds to the nearest whole number, so a health of 74.6 prints as 75.
std::string Int(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

}  // namespace

// The listener captures this, so the destructor has to remove it before the object goes.
MatchReport::MatchReport(PrintFn print) : print_(std::move(print)) {
  sceneListener_ = SceneManager::sceneLoaded().Add([this](Scene*, LoadSceneMode mode) {
    // An additive load leaves the level under way in place, so its report continues.
    if (mode != LoadSceneMode::Single) return;
    // levelScene_ and levelDone_ are deliberately left out of this reset: the next start needs
    // them to tell a restart from a new level.
    levelLive_ = false;
    failReported_ = false;
    winReported_ = false;
    level_ = nullptr;
  });
}

MatchReport::~MatchReport() {
  if (sceneListener_) SceneManager::sceneLoaded().Remove(sceneListener_);
}

void MatchReport::Update() {
  GameManager* gm = GameManager::instance.get();
  LevelManager* level = gm ? gm->StoredLevel() : nullptr;
  // An active stored level becomes the one reported on; otherwise the remembered one is used.
  // Without that fallback, the completion lines could read a different level's figures.
  if (level && level->gameObject()->activeInHierarchy())
    level_ = level;
  else
    level = level_.get();
  if (!gm || !level) return;
  auto* health = gm->thirdPersonInput.get() ? gm->thirdPersonInput->GetComponent<kit::CharacterHealth>() : nullptr;

  if (!levelLive_) {
    levelLive_ = true;
    lastWave_ = -1;
    lastAlive_ = 0;
    // Takes the session's present count as the baseline, so headshots made before this start are
    // not counted again.
    lastHeadshots_ = gm->headshotcount;
    healthQuarter_ = 4;
    const std::string& scene = SceneManager::GetActiveScene()->name();
    // The same scene name without a win in between is a restart. This test has to come before
    // levelDone_ is cleared below. The initial true value sends the very first start to the other
    // branch.
    if (scene == levelScene_ && !levelDone_) {
      ++restarts_;
    } else {
      levelScene_ = scene;
      // The completion line reads this snapshot by index, so the order here must match it.
      const int from[5] = {kills_, headshots_, failures_, revives_, restarts_};
      std::copy(from, from + 5, levelFrom_);
    }
    levelDone_ = false;
    print_("match", SceneManager::GetActiveScene()->name() + " started: " + level->gameObject()->name() + ", " +
                        std::to_string(level->waves.size()) + " waves" +
                        (health ? ", player health " + Int(health->Health) : ""));
  }
  if (level->currentWaveIndex != lastWave_ && level->currentWaveIndex >= 0) {
    // A wave ends only when its last enemy is down: the deaths of the frame that ended it.
    if (lastWave_ >= 0 && lastAlive_ > 0) {
      // The new wave brings its own enemy count, so comparing counts would lose these deaths. With
      // 2 alive last frame and a new wave of 5, the 2 are credited here and 5 becomes the next
      // baseline.
      kills_ += lastAlive_;
      print_("match", std::string(lastAlive_ > 1 ? std::to_string(lastAlive_) + " kills" : "kill") + ", 0 left in the wave");
    }
    lastWave_ = level->currentWaveIndex;
    lastAlive_ = level->aliveEnemyCount;
    // Past the final wave the index moves on with no wave to start: the level completes instead.
    if (lastWave_ < static_cast<int>(level->waves.size()))
      print_("match", "wave " + std::to_string(lastWave_ + 1) + " of " + std::to_string(level->waves.size()) + ": " +
                          std::to_string(lastAlive_) + " enemies");
  } else if (level->aliveEnemyCount < lastAlive_) {
    // Several enemies may fall between two frames: a drop from 5 to 3 makes one line for 2 kills.
    const int down = lastAlive_ - level->aliveEnemyCount;
    kills_ += down;
    lastAlive_ = level->aliveEnemyCount;
    print_("match", std::string(down > 1 ? std::to_string(down) + " kills" : "kill") + ", " +
                        std::to_string(lastAlive_) + " left in the wave");
  }
  if (gm->headshotcount > lastHeadshots_) {
    headshots_ += gm->headshotcount - lastHeadshots_;
    lastHeadshots_ = gm->headshotcount;
    print_("match", "headshot (" + std::to_string(lastHeadshots_) + " in this level)");
  }
  // The test on MaxHealth also keeps the division below from dividing by zero.
  if (health && health->MaxHealth > 0) {
    // Rounds up to the quarter still held: of 100, a health of 76 gives 4 and 75 gives 3. The
    // small subtraction keeps a float error just above 3.0 from being rounded up to 4.
    const int quarter = static_cast<int>(std::ceil(health->Health / health->MaxHealth * 4.0f - 1e-4f));
    if (quarter < healthQuarter_ && health->Health > 0)
      print_("match", "player health " + Int(health->Health) + " of " + Int(health->MaxHealth));
    // Stored when health rises too, so losing the same quarter again after healing is reported
    // again.
    healthQuarter_ = quarter;
  }
  // failReported_ remembers that the flag was seen, so a failure lasting many frames is counted
  // once, and the flag falling again within the same load counts as a revive. The kills printed
  // are the run's total, not this level's.
  if (gm->isFail && !failReported_) {
    failReported_ = true;
    ++failures_;
    print_("match", "failed in wave " + std::to_string(lastWave_ + 1) + " after " + std::to_string(kills_) +
                        " kills so far");
  } else if (!gm->isFail && failReported_) {
    failReported_ = false;
    ++revives_;
    print_("match", "revived" + (health ? " at health " + Int(health->Health) : std::string()));
  }
  if (!winReported_ && ShownObject(kWinPanel)) {
    winReported_ = true;
    // Marks the level as won, so starting the same scene again opens a new record instead of
    // counting a restart.
    levelDone_ = true;
    ++completions_;
    // The figures as the win screen shows them, or as the level holds them without one.
    int xp = level->XpPoints, win = level->WinReward, killCash = level->KillReward * level->TotalKills;
    int kills = level->TotalKills, gold = gm->headshotcount * GameManager::kHeadshotGold, heads = gm->headshotcount;
    if (const WinScreenRewards* screen = gm->winscreen.get()) {
      xp = screen->earnedXP, win = screen->winReward, killCash = screen->killReward;
      kills = screen->killCount, gold = screen->headshotReward, heads = screen->headshotCount;
    }
    print_("match", "completed: " + std::to_string(xp) + " XP, " + std::to_string(win) + " win cash, " +
                        std::to_string(killCash) + " kill cash (" + std::to_string(kills) + " kills), " +
                        std::to_string(gold) + " headshot gold (" + std::to_string(heads) + ")");
    // Each figure is the run's total less the snapshot: 30 kills now and 18 at the first start
    // give 12, with those of failed attempts included.
    print_("match", "level " + levelScene_ + ": " + std::to_string(level->waves.size()) + " waves, " +
                        std::to_string(kills_ - levelFrom_[0]) + " kills, " + std::to_string(headshots_ - levelFrom_[1]) +
                        " headshots, " + std::to_string(failures_ - levelFrom_[2]) + " failures, " +
                        std::to_string(revives_ - levelFrom_[3]) + " revives, " +
                        std::to_string(restarts_ - levelFrom_[4]) + " restarts");
  }
}

// Covers the whole run, since these counters are not reset between levels.
std::string MatchReport::Totals() const {
  return std::to_string(completions_) + " levels completed, " + std::to_string(kills_) + " kills, " +
         std::to_string(headshots_) + " headshots, " + std::to_string(failures_) + " failures, " +
         std::to_string(revives_) + " revives";
}

}  // namespace redoubt::app
