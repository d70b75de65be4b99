#pragma once
// Coloured log lines, written the way the shell's other lines are: "<color=Green><b>text</b></color>".

#include <string>
#include <string_view>

namespace redoubt::analytics_detail {

inline std::string Colorize(std::string_view text, std::string_view color, bool bold) {
  std::string out = "<color=" + std::string(color) + ">";
  if (bold) out += "<b>";
  out += text;
  if (bold) out += "</b>";
  return out + "</color>";
}

}  // namespace redoubt::analytics_detail
