#pragma once
// GameWindow: the renderer's pictures in an SDL2 window, and the window's mouse and keys fed to the
// game as a phone's input (window_input.h lists the bindings).
//
// One frame at the window: PumpEvents before World::Frame (input queued now takes effect at the
// frame's start), Present after the picture is drawn. Pictures go through an SDL renderer into a
// streaming texture and are presented in step with the display (vsync) where the display allows. Closing the window (or the window manager's
// quit) calls World::RequestQuit, so the run ends the normal way and the preferences are saved.
// Needs a display ($DISPLAY; Xvfb serves for tests).

#include <memory>
#include <string>

namespace redoubt::render {

class FrameRenderer;

class GameWindow {
 public:
  GameWindow();
  /// Closes the window and shuts SDL's video down.
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Opens a window of `width` × `height` pixels. False with `error` when there is no display or
  /// the window cannot be made.
  bool Open(int width, int height, const std::string& title, std::string* error = nullptr);
  bool isOpen() const;
  /// Whether presenting waits for the display's refresh (false on SDL's software renderer).
  bool vsync() const;
  /// Reads the window's pending events and feeds them to the game.
  void PumpEvents();
  /// Shows the renderer's last picture.
  void Present(const FrameRenderer& renderer);
  /// Writes what the window shows now as a PNG (read back from the window's renderer). False
  /// with `error` when it cannot.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace redoubt::render
