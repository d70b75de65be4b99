#pragma once
// RunView: what a run shows a person — PNG frames (`--record DIR`, every `--record-every` frames)
// and the window (`--window`) — around the runner's loop. A run with neither makes no RunView, so
// no picture is ever drawn and headless speed is unchanged.
//
// With a window the run follows the wall clock: frames start on a schedule of 1/fps (slept to, the
// last moment waited out precisely, so the rate holds without drifting), and each lasts the real
// time measured since the previous one (at most 0.1 s, so a stall does not throw the game far
// ahead; a frame late by more than one period starts the schedule afresh). Without one, frames
// keep the runner's fixed length.
//
// With a window the trace is flushed twice a second, so that it can be followed as the game runs.
// The window also plays the game's sound (sound_output.h) unless `mute` is set; a machine without
// an audio device plays silently, with a warning. Recording alone is silent.

#include <memory>
#include <string>

namespace redoubt::render {
class FrameRenderer;
class FrameRecorder;
class GameWindow;
}  // namespace redoubt::render

namespace redoubt::sound {
class SoundOutput;
}

namespace redoubt::app {

/// The view options of `play`, `run` and `render`.
struct ViewSettings {
  std::string recordDir;       ///< PNG frames go here; empty records nothing
  int recordEvery = 6;         ///< one picture every N frames, >= 1
  bool window = false;         ///< show the frames in a window and take its mouse and keys
  std::string screenshotPath;  ///< with a window: what it shows at the end, as a PNG
  bool mute = false;           ///< with a window: no sound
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
  /// After Start: why the window is silent though not muted (no audio device), or empty.
  const std::string& soundWarning() const { return soundWarning_; }
  /// Before each frame: the window's events, then the length of the frame to run (real seconds).
  /// `fixedSeconds` is 1/fps: the window's target period.
  float BeforeFrame(float fixedSeconds);
  /// After the run: the screenshot when asked for, then the window closes and recording stops.
  /// False with `error` when the screenshot could not be written.
  bool Stop(std::string* error);

  int framesRecorded() const;
  bool hasWindow() const { return window_ != nullptr; }
  /// With a window: "window: N frames presented, F a second (target T), with vsync" for the summary;
  /// empty without one.
  std::string WindowLine() const;

 private:
  ViewSettings settings_;
  std::shared_ptr<render::FrameRenderer> renderer_;
  std::unique_ptr<render::FrameRecorder> recorder_;
  std::unique_ptr<render::GameWindow> window_;
  std::unique_ptr<sound::SoundOutput> sound_;
  std::string soundWarning_;
  int presentSystem_ = 0;
  double lastFrameStart_ = -1;  // steady-clock seconds
  double nextFrameDue_ = -1;
  double nextTraceFlush_ = 0;
  int targetFps_ = 60;
  bool vsync_ = false;
  long long presented_ = 0;
  double firstPresent_ = 0, lastPresent_ = 0;
};

}  // namespace redoubt::app
