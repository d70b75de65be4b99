#pragma once
// The compact authoring form of a brain: a short JSON document a person writes by hand. Nodes,
// expressions, variables and custom triggers go by name; ids, editor layout and settings left at
// their defaults are left out.
//
//   { "settings": { "ViewDistance": 30, ... },                 (only those not at their default)
//     "variables": { "Alarmed": { "type": "Boolean", "value": false, "class": "Visible" } },
//     "triggers": { "Alarm": { "Where": "Vector3" } },           (custom triggers and their values)
//     "layers": [ { "name": "Main", "freezesAbove": false,
//                   "entry": "Patrol" | { "init": "Patrol", "triggers": [TRIGGER...] },
//                   "any": [TRIGGER...],
//                   "nodes": { "Patrol": NODE, ... },
//                   "expressions": { "Close": { "class": "IsWithinRange", "Max": 5 } },
//                   "comments": ["Patrols until it sees someone"] } ] }
//   NODE: { "class": "Wait" | "Super Action", PARAMETER: VALUE..., "extensions": [{ "class", PARAMETER... }],
//           "success": TRIGGER | "Target", "failure": ..., "timeout": ..., "timeLimit": VALUE,
//           "triggers": [TRIGGER...], "nodes"/"entry"/"any"/"exit"/"fail" for a super action }
//   TRIGGER: "Target" or { "to": "Target" | "exit" | "fail", "name": "...", "event": "GetHit" |
//            "custom": "Alarm" | "when": VALUE, "is": false, "values": ["Var"...], "saves": ["Expr"...] }
//   VALUE: a number (Float), true/false (Boolean), "text" (Text), [x, y] / [x, y, z] (vectors),
//          "$Name" (a variable), "@Name" (an expression), "#SelfPosition" (a built-in), null (no
//          object), or { "kind": "Speed", "value": 1 } / { "kind": "Sound", "value": "clip" } /
//          { "kind": KIND, "value": ..., "elements": [VALUE...] } for any other constant.
//
// `Import` turns the compact form into a brain (errors name the place: "layers[0].nodes.Patrol.Speed:
// ..."; a key given twice in one object is an error); `Export` writes any brain in it. Export then import keeps every node, trigger, parameter
// and variable, and the comments (the editor layout is left out, and every expression and comment
// is shown on its layer's top level).

#include <memory>
#include <string>
#include <vector>

namespace redoubt::ai {
class Brain;
}

namespace redoubt::app {

/// The compact form of `brain`.
std::string ExportCompact(const ai::Brain& brain);
/// The brain written in compact form in `text`; null with `errors` (each naming `file` and the place).
std::shared_ptr<ai::Brain> ImportCompact(const std::string& text, const std::string& file, std::vector<std::string>& errors);

}  // namespace redoubt::app
