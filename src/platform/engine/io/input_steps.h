#pragma once
// Scenario steps that feed input, for `redoubt run` (the runner hands every step kind it does not
// know itself to `ApplyInputStep`). Each step goes through InputFeed like any other input, so it takes
// effect at the start of the next frame. Positions are screen pixels, origin bottom-left, and must
// lie on the screen.
//
//   touch  {"phase": "down"|"move"|"up"|"cancel", "finger": 0, "at": [x, y]}
//          finger defaults to 0; "at" is required but for cancel. Down needs a free finger, the
//          others one that is down.
//   drag   {"finger": 0, "from": [x, y], "to": [x, y], "seconds": 0.5}
//          the finger goes down at "from" in the next frame, moves in a straight line to "to" over
//          "seconds" of real time (one step each frame), and lifts there the frame after it arrives.
//          finger defaults to a free one, seconds to 0.5.
//   button {"name": "Fire", "down": true}
//   axis   {"name": "Horizontal", "value": -1}
//   key    {"code": "Space", "down": true}                 KeyCode by name
//   mouse  {"at": [x, y], "button": 0, "down": true, "scroll": [0, 1]}
//          any of the keys, at least one; "down" presses or releases "button" (default 0).
//   press  {"object": "Canvas/Panel/PlayButton", "finger": 0}
//          finds the object (GameObject::Find), takes the centre of its screen rectangle and puts a
//          finger down there in the next frame and up the frame after, through the event system as
//          a finger would: whatever is top-most there gets the press. finger defaults to a free one.
//          Needs an active object with a RectTransform whose centre is on the screen, and an event
//          system.
//   app    {"state": "background"|"foreground"}
//
// Every applied step writes a trace record of kind "input" ({"step": kind, ...its arguments}; press
// adds "at", "finger" and "hit", the object top-most at that point when the step ran). Clicks and
// drags then show up as "ui" records (event_system.h).

#include <string>
#include <string_view>

#include "platform/engine/variant.h"

namespace redoubt {

/// True for the kinds listed above.
bool IsInputStepKind(std::string_view kind);

/// Applies one step. False, with `error` naming the argument ("at: expects a 2-vector, got text")
/// or the reason, for an unknown kind or arguments that do not fit; nothing is queued then.
bool ApplyInputStep(std::string_view kind, const Variant& args, std::string* error);

}  // namespace redoubt
