#pragma once
// Opening an address in the system's browser. Headless and windowed runs have no browser to hand
// the address to: the request is written to the log and the trace (kind "link"), which is all a test
// or a person watching the run needs to see that the game asked for it.

#include <string_view>

namespace redoubt::Application {

/// Asks the system to open `url`. An empty address is refused with a warning.
void OpenURL(std::string_view url);

}  // namespace redoubt::Application
