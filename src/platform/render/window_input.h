#pragma once
// WindowInput: what a person does at the window, turned into the phone's input through InputFeed.
//
// The mouse is a finger: the left button down is finger 0 touching at the cursor, moving with it
// while held, lifting with the button. With Ctrl held as the button goes down, a second finger (1)
// touches at the point mirrored through the middle of the screen and moves mirrored, so a drag
// towards or away from the middle pinches. The wheel is the mouse wheel.
//
// Keys go in as key codes (Input::GetKey) and, where bound, as named buttons and axes:
//   W / S, Up / Down     axis "Vertical" (+1 / −1)      A / D, Left / Right   axis "Horizontal" (−1 / +1)
//   Space                button "Fire"                 Left Shift             button "Run"
//   R                    button "Reload"               C                      button "Crouch"
//   Q                    button "TakeCover"            Z or right mouse       button "Zoom"
//   G                    button "Grenade"              E                      button "Melee"
//   B                    button "Block"                Escape                 button "Cancel"
// Opposite keys of an axis held together cancel out (0).
//
// Positions are the window's pixels, origin at the upper-left (as windows report them); they are
// scaled to the screen (Screen::width × height) and turned bottom-up here.

#include <span>
#include <string_view>

#include "platform/engine/io/input.h"
#include "platform/engine/math.h"

namespace redoubt::render {

/// One key binding: a key code to a named button, or to one end of a named axis.
struct KeyBinding {
  KeyCode key;
  std::string_view button;  ///< empty for an axis binding
  std::string_view axis;    ///< empty for a button binding
  float direction = 0;      ///< the axis end, +1 or −1
};

class WindowInput {
 public:
  /// `windowWidth` × `windowHeight`: the window's size in pixels (> 0).
  WindowInput(int windowWidth, int windowHeight);

  void MouseDown(Vector2 windowPixel, bool pinch);
  void MouseMove(Vector2 windowPixel);
  void MouseUp(Vector2 windowPixel);
  void RightButton(bool down);
  void Wheel(Vector2 delta);
  /// A key went down or up; repeats of a held key are ignored.
  void Key(KeyCode key, bool down);
  /// Lifts every finger and releases every key and button (the window lost focus or closes).
  void ReleaseAll();

  /// The screen point (pixels, origin bottom-left) of a window pixel.
  Vector2 ToScreen(Vector2 windowPixel) const;
  /// The bindings listed above.
  static std::span<const KeyBinding> Bindings();

 private:
  void UpdateAxis(std::string_view axis);
  int width_, height_;
  bool touching_ = false;
  bool pinching_ = false;
  bool rightHeld_ = false;
  bool held_[512] = {};  // by key code
};

}  // namespace redoubt::render
