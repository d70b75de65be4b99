#pragma once
// Graph assets: brains stored as JSON in content/brains/NAME.json, loaded once on first use and
// shared read-only by every character that runs them.
//
// Document (every key optional unless said; unknown keys and keys given twice are errors):
//   { <the 32 behaviour settings by name>: bool or number,
//     "Layers": [ LAYER... ],
//     "Actions" | "Variables" | "Expressions" | "Extensions" | "Comments" | "Triggers" |
//     "NodeTriggers": { "keys": [id...], "values": [RECORD...] },    (parallel lists, ids > 0)
//     "_id": last id given out (at least every key), "_temp": [id...] }
// LAYER: { "Name", "IsFreezingLayersAbove", "Actions", "Expressions", "GlobalSaves", "Comments"
//          (id lists), "Entry": ENTRY, "Any": NODE }
// NODE (every layer node): "Parent", "EditorPosition" [x, y], "EditorWidth", "EditorHeight",
//   "HasEditorTopConnection"..., "LabelWidth", "PropertyWidth", and the behaviour object field by
//   field: "_type" (class name), "_fieldNames", "_serializedValues", "_serializedVariableReferences"
//   ([{"ID"}]), "_serializedTriggerReferences" ([{"ID"}]), "_serializedEvents" (numbers),
//   "_serializedValueArray"; a triggered node adds "Triggers", an entry "Init", an extension node
//   "Owner", a comment "Text", an action node "Name", "HasLimitedTime", "TimeLimit" (VALUE),
//   "TimeOutTrigger", "SuccessTrigger", "FailureTrigger", "Extensions", "Entry", "Any", "Exit",
//   "Fail", "EditorDebugValue".
// VALUE: { "Type": 0-13, "ID", "Vector": [x, y, z], "Object": null or a sound clip's name,
//          "Text", "Array": [VALUE...] or null, "SubType": 0-13, "LocalEditorRect": [x, y, w, h] }
// Variables: "Name", "Value", "Class" (0-2), editor rectangles, "OwningNode", "HasConnection".
// Node triggers: "Name", "Target", "Owner", "Type" (0-3), "ID", "Event" (0-24), "Expression",
//   "ExpressionValue", "Values", "Saves", "LocalEditorRect", "EditorDebugValue".
// Custom triggers: "Name", "Values": [{"Name", "Type"}].
//
// Each stored record (layer, node, trigger, variable...) has one description of its members in
// brain_asset.cpp that the reader, the writer and the key check all follow, so a brain stored and
// read back is the same graph.
//
// Loading sets each class field from the first stored name equal to it; fields a stored graph
// does not name keep their defaults, stored names the class no longer has are ignored. The graph
// is then checked (brain_check.h): an unknown class, a parameter of a kind its class does not
// accept, a trigger to a missing node and the like refuse the brain, naming the file and the node.
// Result triggers are then fitted to the classes as they are now; when that changed anything (a
// class gives other result values than when the brain was stored) the graph is checked again, so
// a node still reading a value its class no longer gives refuses the brain too.
// Errors name the file and the place ("content/brains/guard.json: Actions.values[2].TimeLimit.Type:
// expects a value kind 0 to 13, got 40"); a bad asset loads as nothing and never crashes. References
// that lead nowhere (trigger targets, layer lists, parents), parent and expression reference
// cycles, duplicate keys and ids beyond `_id` are errors.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graph_ai/brain.h"
#include "platform/engine/reflect.h"

namespace redoubt::ai {

/// The handle AI controllers hold and scenes set by asset name ("brain": "guard").
using BrainAsset = std::shared_ptr<const Brain>;

namespace Brains {
/// How deeply values may nest in arrays of values: real graphs nest a level or two. A deeper
/// value is refused rather than read by unbounded recursion.
inline constexpr int kMaxValueDepth = 16;
/// The brain content/brains/NAME.json, loaded on first use and shared. Null when the name is not a
/// plain file name or the file is missing or malformed; the errors are logged once per name.
BrainAsset Load(std::string_view name);
/// Reads a brain from JSON text; `file` names it in errors. Null when malformed; the errors go to
/// `errors` and the warnings to `warnings` when given (nothing is logged then), else to the log.
std::shared_ptr<Brain> Parse(std::string_view name, std::string_view text, std::string_view file,
                             std::vector<std::string>* errors = nullptr, std::vector<std::string>* warnings = nullptr);
/// The stored form of a brain (what Parse reads back to the same graph).
std::string Store(const Brain& brain);
/// One behaviour setting of a brain by its stored name: a flag or a number (the other is null).
struct Setting {
  const char* name;
  bool Brain::*flag;
  float Brain::*number;
};
/// Every behaviour setting, in stored order.
const std::vector<Setting>& Settings();
/// Forgets every loaded asset (a world reset does it).
void Clear();
}  // namespace Brains

}  // namespace redoubt::ai

namespace redoubt {
/// Scene fields holding a brain are read from the asset name, or null for none.
template <>
struct Codec<ai::BrainAsset> {
  static bool Read(const Variant& v, ai::BrainAsset& out, const FieldContext& ctx);
  static Variant Write(const ai::BrainAsset& brain);
};
}  // namespace redoubt
