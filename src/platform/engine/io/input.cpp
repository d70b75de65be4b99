/*
 * Collects input events as they are fed and turns them into one fixed state per frame. The
 * `InputFeed` functions only append to a queue; `SampleInput`, called once at the start of a
 * frame, applies that queue to the fingers, switches, axes and mouse, and puts back the events
 * that have to wait for the next frame. It then builds the touch list and lets the first touch
 * drive the mouse. The `Input` queries read the result, all of it held in the single `InputState`
 * behind `S()`. Presses and releases are stamped with the number of the sample, so Down and Up end
 * by themselves when that number moves on.
 */
#include "platform/engine/io/input.h"

#include <string>
#include <vector>

#include "platform/engine/io/detail/io_frame.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"

namespace redoubt {
namespace {

// Keys are stored by their code as index, so this must stay above the highest value in `KeyCode`
// (`Mouse2`, 325). Codes outside the array are dropped when fed and read as released.
constexpr int kKeyCount = 512;
constexpr int kMouseButtons = 3;

enum class Ev : uint8_t {
  TouchDown, TouchMove, TouchUp, TouchCancel,
  ButtonDown, ButtonUp, Axis,
  KeyDown, KeyUp,
  MouseMove, MouseButton, MouseScroll
};

// One flat record serves every kind, and the kind decides which fields count: `pos` is a position
// for touches and mouse moves but the wheel delta for a scroll. The feed functions fill it by
// position, so the order of the fields matters.
struct Event {
  Ev kind;
  int id = 0;  // finger, key code or mouse button
  bool down = false;
  Vector2 pos;
  float value = 0;
  std::string name;  // button or axis
};

// Which thing an event changes: events of one source keep their order, so once one of them has to
// wait for the next frame, every later one of that source waits too.
enum class Source : uint8_t { Finger, Button, Key, Mouse, None };

// Axes, mouse moves and the wheel have no source because they carry a value, not a press: any
// number of them can take effect in one frame, so they never wait. The last axis value or mouse
// position wins, while wheel deltas add up.
Source SourceOf(Ev kind) {
  switch (kind) {
    case Ev::TouchDown: case Ev::TouchMove: case Ev::TouchUp: case Ev::TouchCancel: return Source::Finger;
    case Ev::ButtonDown: case Ev::ButtonUp: return Source::Button;
    case Ev::KeyDown: case Ev::KeyUp: return Source::Key;
    case Ev::MouseButton: return Source::Mouse;
    default: return Source::None;
  }
}

// A lifted finger stays in the list for the rest of its frame, so that it can be reported as Ended
// or Canceled, and is erased at the next sample. `prev` is the position at the end of the previous
// sample, or the landing point for a new finger.
struct Finger {
  int id;
  Vector2 pos, prev;
  bool began = false, ended = false, cancelled = false;
};

// A two-state input (button, key, mouse button) and the frames in which it last changed.
struct Switch {
  bool held = false;
  // Numbers of the samples in which the state last changed. Samples count up from 1, so -1 matches
  // none of them.
  int64_t downAt = -1, upAt = -1;
  bool ChangedAt(int64_t s) const { return downAt == s || upAt == s; }
};

struct NamedSwitch {
  std::string name;
  Switch state;
};
struct NamedAxis {
  std::string name;
  float value = 0;
};

struct Waiting {
  Source source;
  int id;
  std::string name;
};

enum class Outcome { Applied, Wait };

struct InputState {
  // The two vectors swap roles at each sample, so both keep their capacity.
  std::vector<Event> queue, work;
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
  std::vector<NamedSwitch> buttons;
  std::vector<NamedAxis> axes;
  std::vector<Waiting> waiting;
  Switch keys[kKeyCount];
  Switch mouse[kMouseButtons];
  // Kept apart from `mouse[0]`, so that a lifting touch does not release a real left button that
  // is still held. The button 0 queries combine the two.
  Switch simulatedMouse;
  Vector2 mousePos, mousePrev, mouseDelta, scroll;
  bool mousePresent = false;
  bool simulate = true;
  int64_t sample = 0;

  InputState() {
    queue.reserve(64);
    work.reserve(64);
    fingers.reserve(10);
    touches.reserve(10);
    waiting.reserve(16);
  }
  // Switches and sample number must be reset together: a stamp that survived would match again
  // once the restarted count reached it, and report a press that never happened.
  void Clear() {
    queue.clear();
    work.clear();
    fingers.clear();
    touches.clear();
    buttons.clear();
    axes.clear();
    waiting.clear();
    for (auto& k : keys) k = {};
    for (auto& m : mouse) m = {};
    simulatedMouse = {};
    mousePos = mousePrev = mouseDelta = scroll = {};
    mousePresent = false;
    simulate = true;
    sample = 0;
  }
};

// Built on first use, so that code running during static initialisation can already feed events.
InputState& S() {
  static InputState state;
  return state;
}

// Also finds a finger that has lifted in this sample, so callers check `ended` and `cancelled`.
// The pointer holds only until the finger list grows or shrinks.
Finger* FindFinger(int id) {
  for (auto& f : S().fingers)
    if (f.id == id) return &f;
  return nullptr;
}

// Works on the button and the axis list alike. It compares against the view directly, so a query
// builds no string. Adding an entry to the list may invalidate the returned pointer.
template <class V>
auto* FindNamed(V& list, std::string_view name) {
  for (auto& e : list)
    if (e.name == name) return &e;
  return static_cast<typename V::value_type*>(nullptr);
}

// Lets a switch change once per sample. If a press was applied in sample 7, a release from the
// same batch finds `downAt` at 7 and gets Wait; in sample 8 it goes through and sets `upAt` to 8.
// Pressing something already held counts as applied but leaves the stamp alone, so a repeated key
// does not read as Down again. The return value tells whether the state changed; waiting is
// reported only through `outcome`.
bool Press(Switch& s, int64_t sample, bool down, Outcome& outcome) {
  if (s.ChangedAt(sample)) {
    outcome = Outcome::Wait;
    return false;
  }
  outcome = Outcome::Applied;
  if (s.held == down) return false;
  s.held = down;
  (down ? s.downAt : s.upAt) = sample;
  return true;
}

// Applies one event, or returns Wait with the state untouched so that the same event can be tried
// again in the next sample. Events that fit nothing, such as a move of an unknown finger or a key
// code out of range, count as applied and so disappear.
Outcome Apply(const Event& e) {
  InputState& s = S();
  Outcome outcome = Outcome::Applied;
  switch (e.kind) {
    case Ev::TouchDown:
      if (Finger* f = FindFinger(e.id)) {
        // Up and down again between two frames: the new touch starts next frame.
        if (f->ended || f->cancelled) return Outcome::Wait;
        f->pos = e.pos;  // a second down of a finger that is down is a move
      } else {
        // Appending keeps the list in the order the fingers went down, which `GetTouch` relies on.
        s.fingers.push_back({e.id, e.pos, e.pos, true, false, false});
      }
      break;
    case Ev::TouchMove:
      // A move that follows the lift is dropped. One that follows a waiting down does not get
      // here: `IsWaiting` holds it back with that down.
      if (Finger* f = FindFinger(e.id); f && !f->ended && !f->cancelled) f->pos = e.pos;
      break;
    case Ev::TouchUp:
    case Ev::TouchCancel:
      if (Finger* f = FindFinger(e.id); f && !f->ended && !f->cancelled) {
        // A finger that went down this frame reads Began first; it lifts next frame.
        if (f->began) return Outcome::Wait;
        // A cancel carries no position, so the finger keeps its last one.
        if (e.kind == Ev::TouchUp) {
          f->pos = e.pos;
          f->ended = true;
        } else {
          f->cancelled = true;
        }
      }
      break;
    case Ev::ButtonDown: {
      NamedSwitch* b = FindNamed(s.buttons, e.name);
      // A button gets its entry with its first press. Releasing one that was never pressed finds
      // no entry and does nothing.
      if (!b) b = &s.buttons.emplace_back(NamedSwitch{e.name, {}});
      Press(b->state, s.sample, true, outcome);
      break;
    }
    case Ev::ButtonUp:
      if (NamedSwitch* b = FindNamed(s.buttons, e.name)) Press(b->state, s.sample, false, outcome);
      break;
    case Ev::Axis:
      if (NamedAxis* a = FindNamed(s.axes, e.name))
        a->value = e.value;
      else
        s.axes.push_back({e.name, e.value});
      break;
    case Ev::KeyDown:
    case Ev::KeyUp:
      if (e.id > 0 && e.id < kKeyCount) Press(s.keys[e.id], s.sample, e.kind == Ev::KeyDown, outcome);
      break;
    case Ev::MouseMove:
      s.mousePos = e.pos;
      s.mousePresent = true;
      break;
    case Ev::MouseButton:
      s.mousePresent = true;
      if (e.id >= 0 && e.id < kMouseButtons) Press(s.mouse[e.id], s.sample, e.down, outcome);
      break;
    case Ev::MouseScroll:
      // Several wheel events in one frame add up; `SampleInput` sets the sum back to zero before
      // it applies the next batch.
      s.scroll += e.pos;
      s.mousePresent = true;
      break;
  }
  return outcome;
}

// Comparing both id and name works for every kind, because an event leaves the one it does not use
// at its default. Finger 1 waiting therefore does not hold back finger 2, nor key 1.
bool IsWaiting(const Event& e) {
  Source src = SourceOf(e.kind);
  if (src == Source::None) return false;
  for (auto& w : S().waiting)
    if (w.source == src && w.id == e.id && w.name == e.name) return true;
  return false;
}

// Runs after the touch list is built and presses the simulated button at most once per sample, so
// `Press` has no reason to answer Wait and its outcome can be ignored. When the oldest of two
// fingers lifts, the button goes up in that frame and down again in the next, as the second finger
// has become the first touch.
void SimulateMouse() {
  InputState& s = S();
  Outcome ignored;
  if (!s.simulate) return;
  if (s.touches.empty()) {
    // Reached when simulation was switched off during a touch and on again after the finger had
    // gone: the button still counts as held and is released here.
    if (s.simulatedMouse.held) Press(s.simulatedMouse, s.sample, false, ignored);
    return;
  }
  const Touch& t = s.touches.front();
  // Overrides a mouse position fed for the same frame.
  s.mousePos = t.position;
  bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  Press(s.simulatedMouse, s.sample, down, ignored);
}

void Queue(Event e) { S().queue.push_back(std::move(e)); }

// `GetTouch` returns a reference, so its answer for a bad index needs an object that outlives the
// call.
const Touch kNoTouch{};

}  // namespace

namespace detail {

// The order of the steps matters: the frame's starting positions are saved before events change
// them, and the touches are built before the mouse follows them. Example: down, up and down of
// finger 0 queued together read Began in the first sample, while the other two wait; Ended in the
// second; and Began again in the third, after the lifted finger has been erased.
void SampleInput() {
  InputState& s = S();
  // Must come before the events are applied, since `Press` stamps changes with this number and the
  // queries compare against it.
  ++s.sample;

  // Last frame's lifted fingers are gone; the rest start from where they were.
  std::erase_if(s.fingers, [](const Finger& f) { return f.ended || f.cancelled; });
  for (auto& f : s.fingers) {
    f.prev = f.pos;
    f.began = false;
  }
  s.mousePrev = s.mousePos;
  s.scroll = {};

  // Events queued while these are applied (none today) land behind the ones that wait.
  s.work.clear();
  s.work.swap(s.queue);
  s.waiting.clear();
  for (auto& e : s.work) {
    // `IsWaiting` is asked first so that a later event cannot overtake an earlier one of its
    // source, even if it could be applied by itself.
    if (IsWaiting(e) || Apply(e) == Outcome::Wait) {
      if (SourceOf(e.kind) != Source::None && !IsWaiting(e))
        s.waiting.push_back({SourceOf(e.kind), e.id, e.name});
      // Moves the event only after its name was copied into the waiting list. Held events return
      // to the queue in their old order.
      s.queue.push_back(std::move(e));
    }
  }
  s.waiting.clear();

  const float dt = Time::unscaledDeltaTime();
  s.touches.clear();
  for (auto& f : s.fingers) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.pos;
    // The check for a new finger is needed because a move in the same batch may already have
    // shifted it: down at (10, 10) and a move to (14, 10) read as Began at (14, 10) with delta
    // zero.
    t.deltaPosition = f.began ? Vector2{} : f.pos - f.prev;
    t.deltaTime = dt;
    // `began` never meets `ended` or `cancelled`, because `Apply` makes the lift of a new finger
    // wait.
    if (f.began)
      t.phase = TouchPhase::Began;
    else if (f.ended)
      t.phase = TouchPhase::Ended;
    else if (f.cancelled)
      t.phase = TouchPhase::Canceled;
    else
      t.phase = f.pos == f.prev ? TouchPhase::Stationary : TouchPhase::Moved;
    s.touches.push_back(t);
  }
  SimulateMouse();
  // Comes after `SimulateMouse`, which may have moved the position.
  s.mouseDelta = s.mousePos - s.mousePrev;
}

void ResetInput() { S().Clear(); }

// Queues a cancel for every finger it notes that would otherwise be down, so the touches read
// Canceled from the next sample on, not at once. Fingers whose down is still queued are noted too,
// or they would land after the cancel.
void CancelAllFingers() {
  InputState& s = S();
  // Ids first: queuing a cancel must not walk the queue it grows.
  int ids[32];
  int n = 0;
  // Notes each id once: a finger can be in the list and have another down in the queue.
  auto note = [&](int id) {
    for (int i = 0; i < n; ++i)
      if (ids[i] == id) return;
    if (n < 32) ids[n++] = id;
  };
  for (auto& f : s.fingers) note(f.id);
  for (auto& e : s.queue)
    if (e.kind == Ev::TouchDown) note(e.id);
  // Skips fingers whose lift is already queued.
  for (int i = 0; i < n; ++i)
    if (InputFeed::IsFingerInUse(ids[i])) InputFeed::TouchCancel(ids[i]);
}

}  // namespace detail

// Relies on the `keyCodeNames` table at the end of this file. `out` is left alone when the name is
// unknown.
bool KeyCodeFromName(std::string_view name, KeyCode& out) {
  const EnumInfo* info = EnumRegistry::Find(typeid(KeyCode));
  const int64_t* v = info ? info->ValueOf(name) : nullptr;
  if (!v) return false;
  out = static_cast<KeyCode>(*v);
  return true;
}

namespace Input {

int touchCount() { return static_cast<int>(S().touches.size()); }

// The reference is good until the next sample rebuilds the list.
const Touch& GetTouch(int index) {
  auto& t = S().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : kNoTouch;
}

bool touchSupported() { return true; }

bool GetButton(std::string_view name) {
  const NamedSwitch* b = FindNamed(S().buttons, name);
  return b && b->state.held;
}
bool GetButtonDown(std::string_view name) {
  const NamedSwitch* b = FindNamed(S().buttons, name);
  return b && b->state.downAt == S().sample;
}
bool GetButtonUp(std::string_view name) {
  const NamedSwitch* b = FindNamed(S().buttons, name);
  return b && b->state.upAt == S().sample;
}

float GetAxisRaw(std::string_view name) {
  InputState& s = S();
  // An axis that was fed wins over the built-in mouse axes of the same name.
  if (const NamedAxis* a = FindNamed(s.axes, name)) return a->value;
  if (name == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  return 0.0f;
}
float GetAxis(std::string_view name) { return GetAxisRaw(name); }

namespace {
// For a mouse key the answer is put together in `scratch`, which belongs to the caller so that the
// returned pointer stays valid. Its stamps are either the current sample or -1, so callers compare
// them just as they do for a stored key. Returns nullptr for codes outside the array.
const Switch* KeySwitch(KeyCode key, Switch& scratch) {
  int code = static_cast<int>(key);
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) {
    // The mouse keys mirror the mouse buttons, simulated ones included.
    int b = code - static_cast<int>(KeyCode::Mouse0);
    scratch.held = GetMouseButton(b);
    scratch.downAt = GetMouseButtonDown(b) ? S().sample : -1;
    scratch.upAt = GetMouseButtonUp(b) ? S().sample : -1;
    return &scratch;
  }
  return code > 0 && code < kKeyCount ? &S().keys[code] : nullptr;
}
}  // namespace

bool GetKey(KeyCode key) {
  Switch scratch;
  const Switch* k = KeySwitch(key, scratch);
  return k && k->held;
}
bool GetKeyDown(KeyCode key) {
  Switch scratch;
  const Switch* k = KeySwitch(key, scratch);
  return k && k->downAt == S().sample;
}
bool GetKeyUp(KeyCode key) {
  Switch scratch;
  const Switch* k = KeySwitch(key, scratch);
  return k && k->upAt == S().sample;
}

// The mouse goes through `GetMouseButton`, so a touch counts as a key while it drives the mouse.
// Named buttons do not count.
bool anyKey() {
  for (auto& k : S().keys)
    if (k.held) return true;
  for (int b = 0; b < kMouseButtons; ++b)
    if (GetMouseButton(b)) return true;
  return false;
}
bool anyKeyDown() {
  for (auto& k : S().keys)
    if (k.downAt == S().sample) return true;
  for (int b = 0; b < kMouseButtons; ++b)
    if (GetMouseButtonDown(b)) return true;
  return false;
}

Vector3 mousePosition() { return {S().mousePos.x, S().mousePos.y, 0.0f}; }
Vector2 mouseScrollDelta() { return S().scroll; }

bool GetMouseButton(int button) {
  if (button < 0 || button >= kMouseButtons) return false;
  return S().mouse[button].held || (button == 0 && S().simulatedMouse.held);
}
bool GetMouseButtonDown(int button) {
  if (button < 0 || button >= kMouseButtons) return false;
  return S().mouse[button].downAt == S().sample || (button == 0 && S().simulatedMouse.downAt == S().sample);
}
bool GetMouseButtonUp(int button) {
  if (button < 0 || button >= kMouseButtons) return false;
  return S().mouse[button].upAt == S().sample || (button == 0 && S().simulatedMouse.upAt == S().sample);
}
bool mousePresent() { return S().mousePresent; }

bool simulateMouseWithTouches() { return S().simulate; }
void SetSimulateMouseWithTouches(bool on) { S().simulate = on; }

}  // namespace Input

namespace InputFeed {

void TouchDown(int fingerId, Vector2 position) { Queue({Ev::TouchDown, fingerId, true, position, 0, {}}); }
void TouchMove(int fingerId, Vector2 position) { Queue({Ev::TouchMove, fingerId, false, position, 0, {}}); }
void TouchUp(int fingerId, Vector2 position) { Queue({Ev::TouchUp, fingerId, false, position, 0, {}}); }
void TouchCancel(int fingerId) { Queue({Ev::TouchCancel, fingerId, false, {}, 0, {}}); }
// The name is copied into the event, so the caller's text need not outlive the call.
void ButtonDown(std::string_view name) { Queue({Ev::ButtonDown, 0, true, {}, 0, std::string(name)}); }
void ButtonUp(std::string_view name) { Queue({Ev::ButtonUp, 0, false, {}, 0, std::string(name)}); }
void SetAxis(std::string_view name, float value) { Queue({Ev::Axis, 0, false, {}, value, std::string(name)}); }
void KeyDown(KeyCode key) { Queue({Ev::KeyDown, static_cast<int>(key), true, {}, 0, {}}); }
void KeyUp(KeyCode key) { Queue({Ev::KeyUp, static_cast<int>(key), false, {}, 0, {}}); }
void MouseMove(Vector2 position) { Queue({Ev::MouseMove, 0, false, position, 0, {}}); }
void MouseButton(int button, bool down) { Queue({Ev::MouseButton, button, down, {}, 0, {}}); }
void MouseScroll(Vector2 delta) { Queue({Ev::MouseScroll, 0, false, delta, 0, {}}); }

// Starts from the finger's present state and replays the queued events over it; the last down or
// lift decides. A finger that is down, with an up and then a down queued, is in use.
bool IsFingerInUse(int fingerId) {
  const Finger* f = FindFinger(fingerId);
  bool down = f && !f->ended && !f->cancelled;
  for (auto& e : S().queue) {
    if (e.id != fingerId || SourceOf(e.kind) != Source::Finger) continue;
    if (e.kind == Ev::TouchDown) down = true;
    if (e.kind == Ev::TouchUp || e.kind == Ev::TouchCancel) down = false;
  }
  return down;
}

// With fingers 0 and 2 in use this gives 1. Nothing is reserved: a second call gives the same id
// until a down for it is queued.
int FreeFingerId() {
  int id = 0;
  while (IsFingerInUse(id)) ++id;
  return id;
}

// Includes events that the last sample put back.
int pendingCount() { return static_cast<int>(S().queue.size()); }

}  // namespace InputFeed

static const ReflectEnum<TouchPhase> touchPhaseNames("TouchPhase", {{"Began", TouchPhase::Began},
                                                                   {"Moved", TouchPhase::Moved},
                                                                   {"Stationary", TouchPhase::Stationary},
                                                                   {"Ended", TouchPhase::Ended},
                                                                   {"Canceled", TouchPhase::Canceled}});

// A key added to `KeyCode` needs an entry here before `KeyCodeFromName` can find it.
static const ReflectEnum<KeyCode> keyCodeNames(
    "KeyCode",
    {{"None", KeyCode::None}, {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Return", KeyCode::Return},
     {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Delete", KeyCode::Delete},
     {"Alpha0", KeyCode::Alpha0}, {"Alpha1", KeyCode::Alpha1}, {"Alpha2", KeyCode::Alpha2}, {"Alpha3", KeyCode::Alpha3},
     {"Alpha4", KeyCode::Alpha4}, {"Alpha5", KeyCode::Alpha5}, {"Alpha6", KeyCode::Alpha6}, {"Alpha7", KeyCode::Alpha7},
     {"Alpha8", KeyCode::Alpha8}, {"Alpha9", KeyCode::Alpha9},
     {"A", KeyCode::A}, {"B", KeyCode::B}, {"C", KeyCode::C}, {"D", KeyCode::D}, {"E", KeyCode::E}, {"F", KeyCode::F},
     {"G", KeyCode::G}, {"H", KeyCode::H}, {"I", KeyCode::I}, {"J", KeyCode::J}, {"K", KeyCode::K}, {"L", KeyCode::L},
     {"M", KeyCode::M}, {"N", KeyCode::N}, {"O", KeyCode::O}, {"P", KeyCode::P}, {"Q", KeyCode::Q}, {"R", KeyCode::R},
     {"S", KeyCode::S}, {"T", KeyCode::T}, {"U", KeyCode::U}, {"V", KeyCode::V}, {"W", KeyCode::W}, {"X", KeyCode::X},
     {"Y", KeyCode::Y}, {"Z", KeyCode::Z},
     {"Keypad0", KeyCode::Keypad0}, {"Keypad1", KeyCode::Keypad1}, {"Keypad2", KeyCode::Keypad2},
     {"Keypad3", KeyCode::Keypad3}, {"Keypad4", KeyCode::Keypad4}, {"Keypad5", KeyCode::Keypad5},
     {"Keypad6", KeyCode::Keypad6}, {"Keypad7", KeyCode::Keypad7}, {"Keypad8", KeyCode::Keypad8},
     {"Keypad9", KeyCode::Keypad9},
     {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
     {"LeftArrow", KeyCode::LeftArrow},
     {"F1", KeyCode::F1}, {"F2", KeyCode::F2}, {"F3", KeyCode::F3}, {"F4", KeyCode::F4}, {"F5", KeyCode::F5},
     {"F6", KeyCode::F6}, {"F7", KeyCode::F7}, {"F8", KeyCode::F8}, {"F9", KeyCode::F9}, {"F10", KeyCode::F10},
     {"F11", KeyCode::F11}, {"F12", KeyCode::F12},
     {"RightShift", KeyCode::RightShift}, {"LeftShift", KeyCode::LeftShift}, {"RightControl", KeyCode::RightControl},
     {"LeftControl", KeyCode::LeftControl}, {"RightAlt", KeyCode::RightAlt}, {"LeftAlt", KeyCode::LeftAlt},
     {"Mouse0", KeyCode::Mouse0}, {"Mouse1", KeyCode::Mouse1}, {"Mouse2", KeyCode::Mouse2}});

}  // namespace redoubt
