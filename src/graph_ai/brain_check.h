#pragma once
// The brain checker: everything a graph must satisfy for the interpreter to find its way and for
// each node to get what its class declares. It is driven by the class declarations
// (node_class.h): every reference leads somewhere, every parameter holds a kind its class
// accepts (constants by their kind, references by the kind of what they name), operand lists
// have their minimum counts, constants lie within their ranges, every extension is one its
// action permits, and each node trigger sits in one place and each parameter variable belongs to
// one trigger.
//
// The asset loader refuses a brain with any error through it; `redoubt brain check` prints its
// diagnostics. Warnings name things that run but are probably not meant (a parameter left unset
// that must be a reference, an expression trigger that tests nothing).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace redoubt::ai {

class Brain;

struct Diagnostic {
  enum class Severity { Error, Warning };
  Severity severity = Severity::Error;
  std::string file;       ///< the asset's file, as given to the checker
  std::string place;      ///< where in the document: "Actions[12].Position", "Layers[0].Entry.Init"
  std::int32_t node = 0;  ///< the id of the node, trigger or variable concerned; 0 for the brain itself
  std::string message;    ///< "accepts Vector3 or Object, got Text"

  /// "file: place: message", the form logs and the command line show.
  std::string Text() const;
};

/// How far the checker looks.
enum class CheckDepth {
  Load,  ///< what the loader asks: everything that would run wrongly
  Lint,  ///< also what runs but is probably not meant: nodes nothing leads to, variables read that
         ///< nothing sets (for `redoubt brain check`)
};

/// Every problem of `brain`, in document order (layers, then actions, expressions, extensions,
/// node triggers, then the lint warnings). `file` only labels the diagnostics.
std::vector<Diagnostic> CheckBrain(const Brain& brain, std::string_view file, CheckDepth depth = CheckDepth::Load);

/// Whether any diagnostic is an error.
bool HasErrors(const std::vector<Diagnostic>& diagnostics);

}  // namespace redoubt::ai
