#pragma once
// Misuse: a caller breaking a rule of an engine call (a value it must not pass, a call at the
// wrong time). Not outside input — that gets an error naming the file — but a fault in the code.
//
// `ReportMisuse` aborts in debug and sanitizer builds, so that tests and fuzzers stop at the fault,
// and logs an engine error in release builds, where the call is refused and the game goes on.

#include <string>
#include <string_view>
#include <vector>

namespace redoubt {

/// Reports a misuse: aborts (debug, sanitizers) or logs an error (release). Either way the call
/// that reports it must leave things as they were.
void ReportMisuse(std::string_view text);

/// True when ReportMisuse aborts in this build.
bool MisuseAborts();

/// Collects misuse reports instead of aborting or logging while it lives (tests of the refusal).
class MisuseCapture {
 public:
  MisuseCapture();
  ~MisuseCapture();
  MisuseCapture(const MisuseCapture&) = delete;
  MisuseCapture& operator=(const MisuseCapture&) = delete;
  const std::vector<std::string>& reports() const { return reports_; }

 private:
  friend void ReportMisuse(std::string_view);
  std::vector<std::string> reports_;
  MisuseCapture* previous_;
};

}  // namespace redoubt
