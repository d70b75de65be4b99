#pragma once
// FrameRecorder: writes a PNG of every N-th frame while it is started, as DIR/frame_000123.png (the
// engine's frame number, six digits or more). It draws from the engine's Draw phase, so a picture
// shows the frame after its Update, LateUpdate, animation and GUI passes.
//
// A run without a recorder (or a window) registers no Draw system at all: headless speed is
// untouched. Drawing happens on the main thread; the PNG files are compressed and written by a few
// background writers (one less than the cores, at most three), which is most of a picture's cost.
// At most two pictures per writer wait in memory: when they are all busy and their queue is full,
// the game's thread writes the picture itself, so a run never gets ahead of its files by more than
// that. Stop (and the destructor) waits until
// every picture is on disk. A picture that cannot be written is reported once on the engine log and
// recording stops (a full disk must not flood the log for the rest of the run).

#include <memory>
#include <string>

#include "platform/render/frame_renderer.h"

namespace redoubt::render {

class FrameRecorder {
 public:
  /// Records into `folder` every `every` frames (values below 1 count as 1), drawing with `renderer`,
  /// which may be shared with a window.
  FrameRecorder(std::shared_ptr<FrameRenderer> renderer, std::string folder, int every);
  /// Stops (removes its Draw system).
  ~FrameRecorder();
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  /// Creates the folder when missing and starts recording. False with `error` when the folder
  /// cannot be made or is not a folder.
  bool Start(std::string* error = nullptr);
  /// Stops recording after every picture taken so far is written.
  void Stop();
  /// Pictures on disk so far (all of them once stopped).
  int written() const { return written_; }
  const std::string& folder() const { return folder_; }
  /// The file name of frame `frame` ("frame_000123.png").
  static std::string FileName(long long frame);

 private:
  struct Writers;
  void OnDraw();
  std::shared_ptr<FrameRenderer> renderer_;
  std::string folder_;
  int every_;
  int system_ = 0;
  int written_ = 0;
  bool failed_ = false;
  std::unique_ptr<Writers> writers_;
};

}  // namespace redoubt::render
