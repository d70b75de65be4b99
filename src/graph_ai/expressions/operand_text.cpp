/*
 * Builds a short label from an operand list. The infix is joined without added spaces, so callers
 * must include them: " > " gives "a > b".
 */
#include "graph_ai/expressions/operand_text.h"

namespace redoubt::ai {

std::string InfixText(std::string_view className, std::string_view infix, const std::vector<Value>& operands,
                      const Brain& brain) {
  switch (operands.size()) {
    case 0:
      return std::string(className) + "()";
    case 1:
      return operands[0].GetText(&brain);
    case 2:
      return operands[0].GetText(&brain) + std::string(infix) + operands[1].GetText(&brain);
    default:
      return std::string(className) + "(...)";
  }
}

}  // namespace redoubt::ai
