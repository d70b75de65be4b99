/*
 * Turns the arguments of a scenario step into calls on InputFeed or, for "app", on Application.
 * ApplyInputStep picks a handler by kind; the handler reads its arguments through Args, which
 * stops at the first misfit and words the error, and acts only after its checks have passed. A
 * step that succeeds is then written to the trace. A drag outlasts the call: it puts the finger
 * down and leaves a Driver in a shared list. StepInputDrivers has to run once a frame to move
 * those fingers and lift them.
 */
#include "platform/engine/io/input_steps.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/io/detail/io_frame.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/event_system.h"
#include "platform/engine/io/input.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"

namespace redoubt {
namespace {

// A finger moved along a straight line, one step a frame, by a drag step.
struct Driver {
  int finger;
  Vector2 from, to;
  float seconds;
  // Sum of unscaled frame times, counted from the frame after the down.
  float elapsed = 0;
  bool started = false;  // the frame of the down has begun
  bool arrived = false;  // at `to`; lifts next frame
};

// One list shared by DragStep, which appends, StepInputDrivers, which advances and erases, and
// ResetInputDrivers. Appending may move the elements, so keep no reference to a Driver across a
// push_back.
std::vector<Driver>& Drivers() {
  static std::vector<Driver> drivers;
  return drivers;
}

// The arguments of one step, read with errors that name the key.
class Args {
 public:
  // Keeps a reference to the arguments and the bare error pointer, so both must outlive this
  // object; the handlers create it on the stack for one call.
  Args(const Variant& v, std::string* error) : v_(v), error_(error) {}

  // Call this before the readers. Optional keys are only looked up with Has, so without this check
  // a misspelt "second" would silently leave a drag at its default of 0.5 seconds.
  bool Expect(std::initializer_list<std::string_view> allowed) {
    auto rec = v_.as<VariantRecord>();
    if (!rec) return Fail(std::string("expects a record of arguments, got ") + Variant::TypeName(v_.type()));
    for (auto& [key, value] : *rec) {
      bool known = false;
      for (auto a : allowed) known = known || key == a;
      if (!known) return Fail(key + ": unknown argument");
    }
    return true;
  }
  bool Has(std::string_view key) const { return v_.find(key) != nullptr; }

  // The edges count as on the screen: at 800x600 the point (800, 600) passes and (801, 0) fails.
  bool Point(std::string_view key, Vector2& out) {
    const Variant* v = Required(key);
    if (!v || !ReadWith<Vector2>(key, *v, out)) return false;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The finite test is needed for NaN, which compares false with everything and would slip
    // through the four range comparisons.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || out.x < 0 || out.y < 0 || out.x > w || out.y > h)
      return Fail(std::string(key) + ": (" + FormatFloat(out.x) + ", " + FormatFloat(out.y) + ") lies outside the " +
                  std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " screen");
    return true;
  }
  // Like Point but without the screen bounds, since a scroll amount is no position and may be
  // negative.
  bool Vector(std::string_view key, Vector2& out) {
    const Variant* v = Required(key);
    if (!v || !ReadWith<Vector2>(key, *v, out)) return false;
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) return Fail(std::string(key) + ": expects finite numbers");
    return true;
  }
  // Also reads the mouse button, whose upper limit Mouse checks itself.
  bool Finger(std::string_view key, int& out) {
    const Variant* v = Required(key);
    if (!v || !ReadWith<int>(key, *v, out)) return false;
    if (out < 0) return Fail(std::string(key) + ": expects a finger number of 0 or more, got " + std::to_string(out));
    return true;
  }
  bool Number(std::string_view key, float& out) {
    const Variant* v = Required(key);
    if (!v || !ReadWith<float>(key, *v, out)) return false;
    if (!std::isfinite(out)) return Fail(std::string(key) + ": expects a finite number");
    return true;
  }
  bool Bool(std::string_view key, bool& out) {
    const Variant* v = Required(key);
    return v && ReadWith<bool>(key, *v, out);
  }
  bool Text(std::string_view key, std::string& out) {
    const Variant* v = Required(key);
    if (!v || !ReadWith<std::string>(key, *v, out)) return false;
    if (out.empty()) return Fail(std::string(key) + ": expects a non-empty text");
    return true;
  }
  // Returns false in every case, so a check can report and leave in one statement. With a null
  // error pointer the message is dropped and the step still fails.
  bool Fail(const std::string& message) {
    if (error_) *error_ = message;
    return false;
  }

 private:
  const Variant* Required(std::string_view key) {
    const Variant* v = v_.find(key);
    if (!v) Fail(std::string(key) + ": missing");
    return v;
  }
  // Collects the codec's errors in a local list and passes on the first alone; a codec that fails
  // without reporting gets a general message instead.
  template <class T>
  bool ReadWith(std::string_view key, const Variant& v, T& out) {
    std::vector<std::string> errors;
    const FieldContext ctx({}, key, &errors);
    if (Codec<T>::Read(v, out, ctx)) return true;
    return Fail(errors.empty() ? std::string(key) + ": does not fit" : errors.front());
  }

  const Variant& v_;
  std::string* error_;
};

// Runs before the handler has checked the arguments, so it must cope with a value that is no
// record: the result then holds just the "step" entry.
VariantRecord Echo(std::string_view kind, const Variant& args) {
  VariantRecord r{{"step", std::string(kind)}};
  if (auto rec = args.as<VariantRecord>())
    for (auto& [k, v] : *rec) r.emplace_back(k, v);
  return r;
}

bool TouchStep(const Variant& v, std::string* error) {
  Args a(v, error);
  if (!a.Expect({"phase", "finger", "at"})) return false;
  std::string phase;
  if (!a.Text("phase", phase)) return false;
  int finger = 0;
  if (a.Has("finger") && !a.Finger("finger", finger)) return false;
  // The phase is checked before the finger, so that an unknown phase is reported as such and not
  // as a finger that is not down.
  if (phase != "down" && phase != "move" && phase != "up" && phase != "cancel")
    return a.Fail("phase: expects down, move, up or cancel, got \"" + phase + "\"");
  bool inUse = InputFeed::IsFingerInUse(finger);
  if (phase == "down" && inUse) return a.Fail("finger: finger " + std::to_string(finger) + " is already down");
  if (phase != "down" && !inUse) return a.Fail("finger: finger " + std::to_string(finger) + " is not down");
  // Handled before the position is read, because the other phases require "at" and a cancel
  // refuses it.
  if (phase == "cancel") {
    if (a.Has("at")) return a.Fail("at: a cancel has no position");
    InputFeed::TouchCancel(finger);
    return true;
  }
  Vector2 at;
  if (!a.Point("at", at)) return false;
  // Exactly one of these three calls runs: the phase is known to be valid and a cancel has already
  // returned.
  if (phase == "down") InputFeed::TouchDown(finger, at);
  if (phase == "move") InputFeed::TouchMove(finger, at);
  if (phase == "up") InputFeed::TouchUp(finger, at);
  return true;
}

bool DragStep(const Variant& v, std::string* error) {
  Args a(v, error);
  if (!a.Expect({"finger", "from", "to", "seconds"})) return false;
  // A free finger is picked first and overwritten when the step names one; the check for a finger
  // in use below covers both cases.
  int finger = InputFeed::FreeFingerId();
  if (a.Has("finger") && !a.Finger("finger", finger)) return false;
  if (InputFeed::IsFingerInUse(finger)) return a.Fail("finger: finger " + std::to_string(finger) + " is already down");
  Vector2 from, to;
  if (!a.Point("from", from) || !a.Point("to", to)) return false;
  float seconds = 0.5f;
  if (a.Has("seconds") && !a.Number("seconds", seconds)) return false;
  // Number has already refused NaN and infinity, so two comparisons are enough. Zero is allowed
  // and makes the finger arrive with its first move.
  if (seconds < 0 || seconds > 3600) return a.Fail("seconds: expects 0 to 3600 seconds, got " + FormatFloat(seconds));
  // Comes after the last check, so a refused drag leaves neither a finger down nor a driver
  // behind.
  InputFeed::TouchDown(finger, from);
  Drivers().push_back({finger, from, to, seconds});
  return true;
}

bool NamedButton(const Variant& v, std::string* error) {
  Args a(v, error);
  if (!a.Expect({"name", "down"})) return false;
  std::string name;
  bool down = true;
  // Both keys are required: Bool fails when "down" is missing, so the initial true never stands in
  // for it.
  if (!a.Text("name", name) || !a.Bool("down", down)) return false;
  down ? InputFeed::ButtonDown(name) : InputFeed::ButtonUp(name);
  return true;
}

bool Axis(const Variant& v, std::string* error) {
  Args a(v, error);
  if (!a.Expect({"name", "value"})) return false;
  std::string name;
  float value = 0;
  // The value must be finite but is not limited to a range here: 3 is handed to InputFeed as 3.
  if (!a.Text("name", name) || !a.Number("value", value)) return false;
  InputFeed::SetAxis(name, value);
  return true;
}

bool Key(const Variant& v, std::string* error) {
  Args a(v, error);
  if (!a.Expect({"code", "down"})) return false;
  std::string code;
  bool down = true;
  if (!a.Text("code", code) || !a.Bool("down", down)) return false;
  KeyCode key;
  // `key` has no initial value; the short circuit reads it only after the lookup has succeeded.
  // KeyCode::None is refused as well, as it names no key to press.
  if (!KeyCodeFromName(code, key) || key == KeyCode::None) return a.Fail("code: unknown key code \"" + code + "\"");
  down ? InputFeed::KeyDown(key) : InputFeed::KeyUp(key);
  return true;
}

// Reads every argument into locals before feeding anything, so a bad "scroll" cannot leave the
// pointer already moved.
bool Mouse(const Variant& v, std::string* error) {
  Args a(v, error);
  if (!a.Expect({"at", "button", "down", "scroll"})) return false;
  if (!a.Has("at") && !a.Has("down") && !a.Has("scroll")) return a.Fail("expects \"at\", \"down\" or \"scroll\"");
  if (a.Has("button") && !a.Has("down")) return a.Fail("button: needs \"down\"");
  Vector2 at, scroll;
  int button = 0;
  bool down = false;
  if (a.Has("at") && !a.Point("at", at)) return false;
  if (a.Has("scroll") && !a.Vector("scroll", scroll)) return false;
  if (a.Has("button") && !a.Finger("button", button)) return false;
  if (button > 2) return a.Fail("button: expects 0 (left), 1 (right) or 2 (middle), got " + std::to_string(button));
  if (a.Has("down") && !a.Bool("down", down)) return false;
  // The move is fed before the button, so a press given together with a position follows the move
  // to it.
  if (a.Has("at")) InputFeed::MouseMove(at);
  if (a.Has("down")) InputFeed::MouseButton(button, down);
  if (a.Has("scroll")) InputFeed::MouseScroll(scroll);
  return true;
}

// Resolves the object to a point and feeds an ordinary touch there; the object itself is never
// called. `record` gains its extra entries only once every check has passed.
bool PressStep(const Variant& v, std::string* error, VariantRecord& record) {
  Args a(v, error);
  if (!a.Expect({"object", "finger"})) return false;
  std::string path;
  if (!a.Text("object", path)) return false;
  int finger = InputFeed::FreeFingerId();
  if (a.Has("finger") && !a.Finger("finger", finger)) return false;
  if (InputFeed::IsFingerInUse(finger)) return a.Fail("finger: finger " + std::to_string(finger) + " is already down");
  GameObject* go = GameObject::Find(path);
  if (!go) return a.Fail("object: no active object \"" + path + "\"");
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) return a.Fail("object: \"" + path + "\" has no RectTransform");
  if (!EventSystem::current()) return a.Fail("no active EventSystem: a press reaches the UI only through one");
  Vector2 at = rt->screenRect().center();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Written as a negated "inside" test so that a NaN centre, for which each comparison is false,
  // is refused too.
  if (!(at.x >= 0 && at.y >= 0 && at.x <= w && at.y <= h))
    return a.Fail("object: the centre of \"" + path + "\" (" + FormatFloat(at.x) + ", " + FormatFloat(at.y) +
                  ") lies off the screen");
  // Looked up while the step runs, for the trace only; it does not steer where the touch goes.
  // Null when nothing lies under the point, which is recorded as an empty Variant.
  GameObject* hit = UI::TopmostAt(at);
  // Down and up together: a finger changes once a frame, so it lifts in the frame after the press.
  InputFeed::TouchDown(finger, at);
  InputFeed::TouchUp(finger, at);
  record.emplace_back("at", at);
  record.emplace_back("finger", finger);
  record.emplace_back("hit", hit ? Variant(hit->path()) : Variant());
  return true;
}

// Calls Application directly and feeds nothing to InputFeed; an unknown state changes nothing.
bool App(const Variant& v, std::string* error) {
  Args a(v, error);
  if (!a.Expect({"state"})) return false;
  std::string state;
  if (!a.Text("state", state)) return false;
  if (state == "background")
    Application::EnterBackground();
  else if (state == "foreground")
    Application::EnterForeground();
  else
    return a.Fail("state: expects background or foreground, got \"" + state + "\"");
  return true;
}

// Keep in step with the chain in ApplyInputStep: a kind listed only here is announced as known and
// then fails as unknown.
constexpr std::string_view kKinds[] = {"touch", "drag", "button", "axis", "key", "mouse", "press", "app"};

}  // namespace

namespace detail {

// Example: a drag from (0, 0) to (300, 0) in 0.5 s at 60 frames a second. The first pass only
// marks it started; the second has t = 1/30 and moves to x = 10; the 31st reaches t = 1 and x =
// 300; the 32nd lifts the finger.
void StepInputDrivers() {
  auto& drivers = Drivers();
  const float dt = Time::unscaledDeltaTime();
  // No increment here: erasing a driver shifts the next one into slot i, which must then be
  // visited without advancing.
  for (size_t i = 0; i < drivers.size();) {
    Driver& d = drivers[i];
    bool done = false;
    if (!d.started) {
      d.started = true;  // this frame the finger goes down
    } else if (!InputFeed::IsFingerInUse(d.finger)) {
      done = true;  // cancelled (the application went away)
    } else if (d.arrived) {
      // Reached only while the finger is still in use, as the branch above catches a cancelled
      // one, so no lift is sent for a finger already gone.
      InputFeed::TouchUp(d.finger, d.to);
      done = true;
    } else {
      d.elapsed += dt;
      // A duration of 0 would divide by zero; it counts as complete at once.
      float t = d.seconds > 0 ? d.elapsed / d.seconds : 1.0f;
      // A little slack so that 30 frames of 1/60 s make 0.5 s.
      if (t >= 1.0f - 1e-5f) {
        // Cuts off the overshoot: 0.51 s elapsed of 0.5 s gives 1.02, which would carry the finger
        // past `to`.
        t = 1;
        d.arrived = true;
      }
      // Computed from `from` each time and not from the last position, so rounding does not add up
      // over the frames.
      InputFeed::TouchMove(d.finger, d.from + (d.to - d.from) * t);
    }
    if (done)
      drivers.erase(drivers.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

// Forgets the running drags without lifting or cancelling their fingers in InputFeed.
void ResetInputDrivers() { Drivers().clear(); }

}  // namespace detail

bool IsInputStepKind(std::string_view kind) {
  for (auto k : kKinds)
    if (k == kind) return true;
  return false;
}

// The record is built first because a press adds to it, and it is written only on success, so a
// refused step leaves no "input" record.
bool ApplyInputStep(std::string_view kind, const Variant& args, std::string* error) {
  VariantRecord record = Echo(kind, args);
  bool ok = false;
  if (kind == "touch")
    ok = TouchStep(args, error);
  else if (kind == "drag")
    ok = DragStep(args, error);
  else if (kind == "button")
    ok = NamedButton(args, error);
  else if (kind == "axis")
    ok = Axis(args, error);
  else if (kind == "key")
    ok = Key(args, error);
  else if (kind == "mouse")
    ok = Mouse(args, error);
  else if (kind == "press")
    ok = PressStep(args, error, record);
  else if (kind == "app")
    ok = App(args, error);
  else if (error)
    *error = "unknown step kind \"" + std::string(kind) + "\"";
  if (ok) Trace::Write("input", std::move(record));
  return ok;
}

}  // namespace redoubt
