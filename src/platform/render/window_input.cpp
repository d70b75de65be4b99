/*
 * Turns a window's mouse and keyboard events into touches, key states, named buttons and axis
 * values for InputFeed. Pointer positions pass through ToScreen first, and touching_ and pinching_
 * remember which fingers are down, so moves and lifts reach only a finger that was put down. Keys
 * are recorded in held_ before kBindings is walked, because axis values are worked out afresh from
 * held_. ReleaseAll ends whatever is still held, using the same key and button paths.
 */
#include "platform/render/window_input.h"

#include <array>

#include "platform/engine/io/device.h"
#include "platform/engine/trace.h"

namespace redoubt::render {
namespace {

constexpr std::array<KeyBinding, 18> kBindings = {{
    {KeyCode::W, {}, "Vertical", +1},
    {KeyCode::UpArrow, {}, "Vertical", +1},
    {KeyCode::S, {}, "Vertical", -1},
    {KeyCode::DownArrow, {}, "Vertical", -1},
    {KeyCode::D, {}, "Horizontal", +1},
    {KeyCode::RightArrow, {}, "Horizontal", +1},
    {KeyCode::A, {}, "Horizontal", -1},
    {KeyCode::LeftArrow, {}, "Horizontal", -1},
    {KeyCode::Space, "Fire", {}, 0},
    {KeyCode::LeftShift, "Run", {}, 0},
    {KeyCode::R, "Reload", {}, 0},
    {KeyCode::C, "Crouch", {}, 0},
    {KeyCode::Q, "TakeCover", {}, 0},
    {KeyCode::Z, "Zoom", {}, 0},
    {KeyCode::G, "Grenade", {}, 0},
    {KeyCode::E, "Melee", {}, 0},
    {KeyCode::B, "Block", {}, 0},
    {KeyCode::Escape, "Cancel", {}, 0},
}};

constexpr int kPinchFinger = 1;

int Index(KeyCode key) { return static_cast<int>(key); }

void TraceTouch(const char* event, int finger, Vector2 at) {
  Trace::Write("window", {{"event", event}, {"finger", finger}, {"x", at.x}, {"y", at.y}});
}

}  // namespace

// A size of zero or less becomes 1, because ToScreen divides by both.
WindowInput::WindowInput(int windowWidth, int windowHeight)
    : width_(windowWidth > 0 ? windowWidth : 1), height_(windowHeight > 0 ? windowHeight : 1) {}

std::span<const KeyBinding> WindowInput::Bindings() { return kBindings; }

// With an 800 × 600 window and a 1600 × 1200 screen, window pixel (200, 150) becomes (400, 900).
Vector2 WindowInput::ToScreen(Vector2 p) const {
  const float sx = static_cast<float>(Screen::width()) / width_;
  const float sy = static_cast<float>(Screen::height()) / height_;
  // Window rows count down from the top; the screen's y counts up from the bottom.
  return {p.x * sx, (height_ - p.y) * sy};
}

void WindowInput::MouseDown(Vector2 windowPixel, bool pinch) {
  if (touching_) return;
  const Vector2 at = ToScreen(windowPixel);
  touching_ = true;
  InputFeed::TouchDown(0, at);
  TraceTouch("touchDown", 0, at);
  if (pinch) {
    pinching_ = true;
    const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    // Twice the centre minus the touch mirrors it: on a 1000 × 600 screen, (300, 200) gives (700,
    // 400).
    InputFeed::TouchDown(kPinchFinger, centre * 2.0f - at);
    TraceTouch("touchDown", kPinchFinger, centre * 2.0f - at);
  }
}

void WindowInput::MouseMove(Vector2 windowPixel) {
  const Vector2 at = ToScreen(windowPixel);
  InputFeed::MouseMove(at);
  if (!touching_) return;
  InputFeed::TouchMove(0, at);
  if (pinching_) {
    const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    InputFeed::TouchMove(kPinchFinger, centre * 2.0f - at);
  }
}

void WindowInput::MouseUp(Vector2 windowPixel) {
  if (!touching_) return;
  const Vector2 at = ToScreen(windowPixel);
  InputFeed::TouchUp(0, at);
  TraceTouch("touchUp", 0, at);
  if (pinching_) {
    const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    InputFeed::TouchUp(kPinchFinger, centre * 2.0f - at);
  }
  touching_ = pinching_ = false;
}

void WindowInput::RightButton(bool down) {
  if (down == rightHeld_) return;
  rightHeld_ = down;
  // Z holds the same button: release it only when neither holds it.
  if (!held_[Index(KeyCode::Z)]) down ? InputFeed::ButtonDown("Zoom") : InputFeed::ButtonUp("Zoom");
}

void WindowInput::Wheel(Vector2 delta) { InputFeed::MouseScroll(delta); }

void WindowInput::Key(KeyCode key, bool down) {
  const int i = Index(key);
  // The range test must come before held_ is indexed; code 0 and codes past the table are dropped.
  if (i <= 0 || i >= static_cast<int>(std::size(held_)) || held_[i] == down) return;
  held_[i] = down;
  down ? InputFeed::KeyDown(key) : InputFeed::KeyUp(key);
  for (const KeyBinding& b : kBindings) {
    if (b.key != key) continue;
    if (!b.axis.empty()) {
      UpdateAxis(b.axis);
    } else if (!(b.button == "Zoom" && rightHeld_)) {
      // While the right button holds Zoom, Z sends no button event, so Zoom stays down until the
      // last holder lets go.
      down ? InputFeed::ButtonDown(b.button) : InputFeed::ButtonUp(b.button);
    }
  }
}

// W and Up held together give +1, not +2; adding S gives 0, and releasing W alone then leaves it
// at 0.
void WindowInput::UpdateAxis(std::string_view axis) {
  float value = 0;
  bool seen[2] = {false, false};  // each end counts once, however many of its keys are held
  for (const KeyBinding& b : kBindings) {
    if (b.axis != axis || !held_[Index(b.key)]) continue;
    bool& end = seen[b.direction > 0 ? 1 : 0];
    if (!end) value += b.direction;
    end = true;
  }
  InputFeed::SetAxis(axis, value);
}

void WindowInput::ReleaseAll() {
  if (touching_) {
    InputFeed::TouchCancel(0);
    if (pinching_) InputFeed::TouchCancel(kPinchFinger);
  }
  touching_ = pinching_ = false;
  // With Z also held this sends nothing; the loop's release of Z then finds rightHeld_ false and
  // sends the one ButtonUp for Zoom.
  RightButton(false);
  for (int i = 1; i < static_cast<int>(std::size(held_)); ++i)
    if (held_[i]) Key(static_cast<KeyCode>(i), false);
}

}  // namespace redoubt::render
