// Prints every component type the game registers, one name a line in name order; a type that
// cannot be created on its own (a base other components derive from) is marked "base".
// tools/component_map.py reads it to say where content/ names each one.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"

int main() {
  std::vector<std::string> lines;
  redoubt::TypeRegistry::ForEach([&](const redoubt::TypeInfo& type) {
    if (!type.isComponent || !type.registered) return;
    lines.push_back(type.name + (type.create ? "" : "\tbase"));
  });
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) std::cout << line << '\n';
  return 0;
}
