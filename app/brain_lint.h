#pragma once
// The checks `redoubt brain check` adds to the brain checker's (graph_ai/brain_check.h): action
// nodes no trigger can reach, comparisons fed an array, and variables some node reads that nothing
// ever sets.

#include <string_view>
#include <vector>

#include "graph_ai/brain_check.h"

namespace redoubt::ai {
class Brain;
}

namespace redoubt::app {

/// Unreachable action nodes (errors: they can never run), comparisons given an array (always
/// false), and variables read but never set
/// (errors: they always read their default, which a named constant does better as a constant; a
/// variable filled by a trigger's parameters or written by an action or save expression is set).
std::vector<ai::Diagnostic> LintBrain(const ai::Brain& brain, std::string_view file);

}  // namespace redoubt::app
