/*
 * Fills numbered placeholders in one left-to-right pass; inserted argument text is never scanned
 * again, so braces inside an argument stay literal.
 */
#include "monetisation/text_format.h"

namespace redoubt {

std::string FormatIndexed(std::string_view format, std::span<const std::string> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // "{digits}" only; anything else is copied as it stands.
    size_t j = i + 1;
    size_t index = 0;
    bool digits = false, tooLarge = false;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
      index = index * 10 + static_cast<size_t>(format[j] - '0');
      // Latches once the index passes the argument count, so a long digit run that wraps size_t
      // cannot land on a valid index.
      tooLarge = tooLarge || index > args.size();
      digits = true;
      ++j;
    }
    if (digits && j < format.size() && format[j] == '}' && !tooLarge && index < args.size()) {
      out += args[index];
      i = j + 1;
    } else {
      // Only the brace is copied; the characters after it are scanned as ordinary text.
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace redoubt
