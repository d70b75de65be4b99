#include "app/console_log.h"

#include <cstdio>

namespace redoubt::app {

std::string ConsoleLine(double seconds, std::string_view tag, std::string_view text) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "[%7.2fs] ", seconds);
  std::string line = prefix;
  line += tag;
  // Pad the tag so that texts line up; a longer tag still gets one space.
  line.append(tag.size() < 6 ? 7 - tag.size() : 1, ' ');
  line += text;
  return line;
}

}  // namespace redoubt::app
