#pragma once
// The runner's console lines: short, one event a line, prefixed by the run's real (unscaled) time
// so that a paused game still shows time passing:
//   [   3.00s] scene  Main Menu Night (single)
//   [  12.50s] warn   preferences could not be saved: ...

#include <string>
#include <string_view>

namespace redoubt::app {

/// One console line without its newline: "[%7.2fs] TAG    TEXT" (the tag padded to six characters).
/// `seconds` is real seconds since the start of the run.
std::string ConsoleLine(double seconds, std::string_view tag, std::string_view text);

}  // namespace redoubt::app
