#pragma once
// The text form shared by the expressions over an operand list with an infix word ("a > b"): no
// operands, the class name and "()"; one, that operand's text; two, both joined by the infix;
// more, the class name and "(...)".

#include <string>
#include <string_view>
#include <vector>

#include "graph_ai/value.h"

namespace redoubt::ai {

std::string InfixText(std::string_view className, std::string_view infix, const std::vector<Value>& operands,
                      const Brain& brain);

}  // namespace redoubt::ai
