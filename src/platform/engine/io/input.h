#pragma once
// Input as the game reads it: touches, named buttons and axes, keys and the mouse, one state per
// frame, the way the usual engines report them.
//
// Coordinates are screen pixels with the origin at the bottom-left corner, x to the right and y up
// (the screen is `Screen::width()` by `Screen::height()`, see device.h).
//
// Where input comes from: everything goes through `InputFeed`, which queues events — from a
// scenario script today, from the autopilot and the window later. Queued events take effect at the
// start of the next frame (the engine's BeginFrame phase), before any Update sees them; the
// queries below then answer for that whole frame.
//
// Touches, per finger:
// - Began in the frame the finger goes down (delta zero);
// - Moved in a frame in which its position differs from the previous frame's (delta = the change),
//   Stationary otherwise;
// - Ended (or Canceled) in the frame it goes up, with the last change as delta; the frame after, it
//   is gone.
// A finger changes phase at most once a frame: a finger that goes down and up between two frames
// reads Began in the first frame and Ended in the next, so a quick tap is never lost; later events
// of that finger wait for the next frame too. Touches are listed in the order their fingers went
// down, so `GetTouch(0)` is the oldest finger.
//
// Named buttons, keys and mouse buttons: Down is true only in the frame the press takes effect, Up
// only in the frame the release does, held in between. Like fingers, each changes at most once a
// frame: a press and release queued together read down in one frame and up in the next.
// Named axes keep the last value set (no smoothing: GetAxis and GetAxisRaw agree). Two names have
// built-in values unless an axis of that name was set: "Mouse ScrollWheel" (the wheel's y × 0.1) and
// "Mouse X" / "Mouse Y" (the mouse's motion this frame × 0.1).
//
// The mouse follows the first touch while `simulateMouseWithTouches` is on (the default, as on a
// phone): its position becomes the touch's and button 0 goes down, is held and goes up with it.
//
// `World::Reset()` clears every finger, button, axis, key, the mouse and the queue.
// Queries allocate nothing; names are compared as given (case matters).

#include <cstdint>
#include <string_view>

#include "platform/engine/math.h"

namespace redoubt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;       ///< as fed; stays the same while the finger is down
  Vector2 position;        ///< pixels, origin bottom-left
  Vector2 deltaPosition;   ///< pixels moved since the previous frame (zero in Began)
  float deltaTime = 0;     ///< real seconds since the previous frame
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Canceled;
};

/// Key codes, numbered as the usual engines number them.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
  Mouse0 = 323, Mouse1, Mouse2,
};

/// The key code named `name` ("Space", "Alpha1", "LeftShift"), or false.
bool KeyCodeFromName(std::string_view name, KeyCode& out);

namespace Input {
/// Number of fingers on the screen this frame (including those in Ended or Canceled).
int touchCount();
/// Touch `index` (0 ≤ index < touchCount); outside that range a touch with finger -1, phase Canceled.
const Touch& GetTouch(int index);
/// Always true: the game is built for phones.
bool touchSupported();

bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
/// The axis value last set (usually −1 … 1), 0 for an axis never set.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
/// Some key or mouse button is held / went down this frame.
bool anyKey();
bool anyKeyDown();

/// Pixels, origin bottom-left; z is 0.
Vector3 mousePosition();
/// Wheel motion this frame (y > 0: away from the user).
Vector2 mouseScrollDelta();
/// Button 0 left, 1 right, 2 middle; other numbers read as released.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// True once a mouse event has been fed (a window or a scenario); false on a phone.
bool mousePresent();

bool simulateMouseWithTouches();
void SetSimulateMouseWithTouches(bool on);
}  // namespace Input

/// The one way in for input events. Events are queued and take effect at the start of the next frame.
namespace InputFeed {
void TouchDown(int fingerId, Vector2 position);
/// Ignored for a finger that is not down when it takes effect.
void TouchMove(int fingerId, Vector2 position);
void TouchUp(int fingerId, Vector2 position);
void TouchCancel(int fingerId);
void ButtonDown(std::string_view name);
void ButtonUp(std::string_view name);
void SetAxis(std::string_view name, float value);
void KeyDown(KeyCode key);
void KeyUp(KeyCode key);
void MouseMove(Vector2 position);
/// Button 0 left, 1 right, 2 middle.
void MouseButton(int button, bool down);
void MouseScroll(Vector2 delta);

/// True when finger `fingerId` will be down once the queued events have taken effect.
bool IsFingerInUse(int fingerId);
/// The lowest finger id ≥ 0 that is not in use.
int FreeFingerId();
/// Number of events waiting for the next frame.
int pendingCount();
}  // namespace InputFeed

}  // namespace redoubt
