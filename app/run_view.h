#pragma once
// RunView: what a run shows a person — PNG frames (`--record DIR`, every `--record-every` frames)
// and the window (`--window`) — around the runner's loop. A run with neither makes no RunView, so
// no picture is ever drawn and headless speed is unchanged.
//
// With a window the run follows the wall clock: each frame lasts the real time measured since the
// previous one (at least 1/fps, so the loop does not spin; at most 0.1 s, so a stall does not throw
// the game far ahead). Without one, frames keep the runner's fixed length.

#include <memory>
#include <string>

namespace redoubt::render {
class FrameRenderer;
class FrameRecorder;
class GameWindow;
}  // namespace redoubt::render

namespace redoubt::app {

/// The view options of `play`, `run` and `render`.
struct ViewSettings {
  std::string recordDir;       ///< PNG frames go here; empty records nothing
  int recordEvery = 6;         ///< one picture every N frames, >= 1
  bool window = false;         ///< show the frames in a window and take its mouse and keys
  std::string screenshotPath;  ///< with a window: what it shows at the end, as a PNG
  std::string follow;          ///< object the world view centres on; empty: the one tagged "Player"
  float pixelsPerMetre = 24;   ///< world view scale
  bool debugOverlay = false;   ///< also draw state words and ad placements (`--debug-overlay`)

  bool any() const { return !recordDir.empty() || window; }
};

class RunView {
 public:
  RunView();
  ~RunView();
  RunView(const RunView&) = delete;
  RunView& operator=(const RunView&) = delete;

  /// Opens the recording folder and the window. False with `error` when either fails.
  bool Start(const ViewSettings& settings, std::string* error);
  /// Before each frame: the window's events, then the length of the frame to run (real seconds).
  float BeforeFrame(float fixedSeconds);
  /// After the run: the screenshot when asked for, then the window closes and recording stops.
  /// False with `error` when the screenshot could not be written.
  bool Stop(std::string* error);

  int framesRecorded() const;

 private:
  ViewSettings settings_;
  std::shared_ptr<render::FrameRenderer> renderer_;
  std::unique_ptr<render::FrameRecorder> recorder_;
  std::unique_ptr<render::GameWindow> window_;
  int presentSystem_ = 0;
  double lastFrameStart_ = -1;  // steady-clock seconds
};

}  // namespace redoubt::app
