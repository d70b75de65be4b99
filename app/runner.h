#pragma once
// Runner: what `redoubt play` and `redoubt run` share — start-up, the headless frame loop and
// shutdown — around the engine's one world.
//
// Start-up, in order: a clean world (World::Reset, log counts cleared) seeded with `seed`; the
// content root; the trace file; the console sink and the scene listeners; the data folder and its
// preferences. The caller then presets what it needs (a scenario's preferences) and loads the first
// scene. The trace and the console come before the preferences so that a warning about an
// unreadable preference file reaches both.
//
// The view (run_view.h), when the settings ask for one, starts last: a recording folder or a window
// that cannot be opened is a start-up failure. It stops first at shutdown, so that the window's
// screenshot shows the last frame.
//
// Shutdown (Finish): OnApplicationQuit to every active component, then every object is destroyed
// (OnDisable, OnDestroy), PlayerPrefs::Save, the trace flushed and closed, the summary printed.
// The world is empty afterwards; a runner that stops at a start-up failure empties it too.
//
// The data folder is locked for the run (data_lock.h): a second run on the same folder is refused at
// start-up. SIGINT and SIGTERM (interrupt.h) end the loop of `play` and `run` the normal way; the
// summary says so and the command exits 128 + the signal.
//
// A scene the game asks for that this build lacks (a catalogue entry without its level scene) is an
// error line; with a view it is also shown over the game, and `play` ends with exit code 1 headless
// (nothing more can happen) or when the window is closed.
//
// Console: one line per scene load and unload and per warning and error (info lines only when
// verbose), on `out`; start-up failures on `err`. See console_log.h for the line format.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_lock.h"
#include "app/run_view.h"
#include "platform/engine/events.h"
#include "platform/engine/log.h"

namespace redoubt::app {

class InterruptWatch;

/// Settings both commands share.
struct RunnerSettings {
  std::string dataDir;     ///< data folder (preferences); created when missing. Must not be empty.
  std::string contentDir;  ///< content root; empty keeps the engine's ($REDOUBT_CONTENT or the source tree's)
  std::string servicesFile;  ///< device and service facts; empty reads content/services.json when it exists
  std::string tracePath;   ///< trace file (truncated); empty writes no trace
  uint64_t seed = 1;       ///< seed of the engine's one random generator
  int fps = 60;            ///< headless frames per real second (1..1000); each frame lasts 1/fps s
  bool verbose = false;    ///< print info lines too
  ViewSettings view;       ///< frames to PNG and the window; none by default (headless)
};

/// What a run did, as the summary prints it.
struct RunSummary {
  int64_t frames = 0;
  double realSeconds = 0;    ///< unscaled
  double scaledSeconds = 0;  ///< game time
  std::vector<std::string> scenesLoaded;  ///< in load order, repeats included
  int warnings = 0;
  int errors = 0;
  bool quitRequested = false;  ///< the game asked to quit before the time was up
  int interruptedBy = 0;       ///< SIGINT or SIGTERM ended the run; 0 otherwise
  std::string missingScene;    ///< the scene the game asked for that the build lacks; empty when none
  double wallSeconds = 0;      ///< measured from Open to Finish
};

class Runner {
 public:
  Runner(std::ostream& out, std::ostream& err);
  /// Empties the world if Finish did not, restores the previous console sink, drops the scene
  /// listeners and closes the trace it opened.
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  /// Start-up up to and including the preferences. False, with the reason printed to `err`, when
  /// the content root is not a readable folder, the trace file cannot be opened or the data folder
  /// cannot be created.
  bool Open(const RunnerSettings& settings);
  /// Loads the first scene now: `name`, or scene 0 of the build list when `name` is empty. False,
  /// with the reason printed, when no scene loaded; a scene that loaded with field errors is a start
  /// (the errors are in the log).
  bool LoadFirstScene(const std::string& name);

  /// One frame: 1/fps real seconds headless, the measured wall-clock time with a window.
  void Frame();
  /// Real (unscaled) seconds since start, as of the last frame.
  double realTime() const;
  bool QuitRequested() const;
  /// SIGINT or SIGTERM received since Open, or 0.
  int Interrupted() const;
  /// The first scene asked for that the build lacks, or empty.
  const std::string& missingScene() const { return missingScene_; }

  /// Shutdown. Prints the summary, then `extraLines` (each indented like the summary's own), and
  /// returns it. Call once.
  RunSummary Finish(const std::vector<std::string>& extraLines = {});

  /// A console line on `out` / `err`, stamped with the current real time.
  void Print(std::string_view tag, std::string_view text);
  void PrintError(std::string_view tag, std::string_view text);

 private:
  void Fail(std::string_view message);
  void OnSceneMissing(const std::string& name);
  /// Destroys every object and scene (OnDisable, OnDestroy), keeping the clock.
  void TearDown();

  std::ostream& out_;
  std::ostream& err_;
  bool verbose_ = false;
  float frameSeconds_ = 1.0f / 60.0f;
  bool opened_ = false;
  bool sinkInstalled_ = false;
  bool traceOpened_ = false;
  LogSink previousSink_;
  ListenerId loadedListener_ = 0;
  ListenerId unloadedListener_ = 0;
  std::vector<std::string> scenesLoaded_;
  std::unique_ptr<RunView> view_;  // only when something is to be seen
  std::string recordDir_;
  std::unique_ptr<InterruptWatch> interrupts_;
  DataFolderLock lock_;
  ListenerId missingListener_ = 0;
  std::string missingScene_;
  double wallStart_ = 0;
};

}  // namespace redoubt::app
