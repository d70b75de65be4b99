#pragma once
// Scenarios: scripted runs for `redoubt run SCENARIO.json`. A scenario names the scene to start
// from, preset preferences, a duration and timed steps that call methods, read fields and set
// fields by name. docs/scenarios.md describes the format with examples.
//
//   { "scene": "Main Menu Night",          (optional; scene 0 of the build list when omitted)
//     "prefs": { "ints": {"coins": 10}, "floats": {"volume": 0.5}, "strings": {"name": "Ana"} },
//                                          (optional; set after the data folder's preferences are
//                                           read and before the scene loads)
//     "seconds": 5,                        (required; real seconds to run, >= 0)
//     "fps": 60,                           (optional; headless frames per second, 1..1000)
//     "seed": 1,                           (optional; the random generator's seed, >= 0)
//     "steps": [                           (optional)
//       {"at": 1.0, "call": {"object": "Root/Child", "component": "Type", "method": "Name", "arg": VALUE}},
//       {"at": 2,   "read": {"object": "Root/Child", "component": "Type", "field": "name"}},
//       {"at": 2,   "set":  {"object": "Root/Child", "component": "Type", "field": "name", "value": VALUE}},
//       {"at": 3,   "press": {"object": "Canvas/Panel/PlayButton"}} ] }
// Input steps ("touch", "drag", "button", "axis", "key", "mouse", "press", "app") feed the touch screen,
// buttons and application state as a person would; their records are listed in
// src/platform/engine/io/input_steps.h.
//
// `at` is real (unscaled) seconds since start, never decreasing from one step to the next and at
// most `seconds`. A step runs after the first frame whose real time reaches `at`, so it sees that
// frame's effects; steps due in the same frame run in file order. "arg" is optional; "value" is
// required (null sets a reference to none). VALUE is any JSON value: numbers, texts, booleans,
// [x, y, z] vectors, lists, records. Object paths are found like GameObject::Find: a name, or a
// path from the scene root.
//
// Parsing never throws. A malformed scenario gives one error naming the file and the place:
// "FILE:LINE:COLUMN: ..." for a syntax error, "FILE: steps[3].call.method: ..." for structure.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/variant.h"

namespace redoubt::app {

enum class StepKind { Call, Read, Set, Input };

/// "call", "read", "set" or "input".
const char* StepKindName(StepKind kind);

struct ScenarioStep {
  double at = 0;  ///< real seconds since start
  StepKind kind = StepKind::Call;
  std::string object;     ///< name or path from the scene root
  std::string component;  ///< registered component type name
  std::string member;     ///< method (call), field (read, set) or the input kind ("touch", "press", ...)
  bool hasValue = false;  ///< a call's "arg" was given (always true for set)
  Variant value;          ///< the call's argument, the value to set or the input step's record
};

struct Scenario {
  std::string file;
  std::string scene;  ///< empty: scene 0 of the build list
  std::vector<std::pair<std::string, int>> prefInts;
  std::vector<std::pair<std::string, float>> prefFloats;
  std::vector<std::pair<std::string, std::string>> prefStrings;
  double seconds = 0;
  int fps = 60;
  uint64_t seed = 1;
  std::vector<ScenarioStep> steps;
};

/// Parses scenario text; `file` names it in errors. False with `error` set when it is malformed
/// (`out` is then unspecified).
bool ParseScenario(std::string_view text, const std::string& file, Scenario& out, std::string& error);
/// Reads and parses a scenario file; an unreadable file is an error naming it.
bool LoadScenario(const std::string& path, Scenario& out, std::string& error);

}  // namespace redoubt::app
