// The command line from arbitrary bytes (arguments separated by NUL): parsed, refused with a usage
// error, or help — never an exception, and nothing run.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"redoubt"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (auto& w : words) argv.push_back(w.c_str());
  std::ostringstream out, err;
  const int code = redoubt::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  if (code != 0 && code != 2) __builtin_trap();                   // a usage error is exit code 2
  if (code == 2 && err.str().empty()) __builtin_trap();           // ...and says why
  return 0;
}
