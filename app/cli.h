#pragma once
// The command line of the `redoubt` executable:
//   redoubt play [--data DIR] [--content DIR] [--seed N] [--seconds S] [--fps F] [--trace FILE] [--verbose]
//                [--strict] [--no-autopilot | --autopilot] [--autopilot-skill F] [--levels N] [VIEW]
//   redoubt run SCENARIO.json [--data DIR] [--content DIR] [--trace FILE] [--verbose] [VIEW]
//   redoubt render SCENE --at SECONDS --out FILE.png [--data DIR] [--content DIR] [--seed N] [--fps F]
//                  [--follow NAME] [--scale PX]
//   redoubt brain catalogue|check|draw|import|export ...   (the brain tools: app/brain_command.h)
// VIEW: [--record DIR] [--record-every N] [--window] [--screenshot FILE.png] [--mute] [--follow NAME]
//       [--scale PX]
// `redoubt --help` and `redoubt COMMAND --help` list every option.
//
// Exit codes: 0 done (and --help); 1 a start-up failure (unreadable content folder, trace file that
// cannot be written, a data folder in use, ...), a failed scenario step, a play that stopped at
// a scene the build lacks, or content that failed to load (always for `run`, with --strict for
// `play`); 2 a usage error (an unknown command included) or a malformed scenario; 130 and 143 a
// run ended by SIGINT or SIGTERM (the normal way: summary, trace, preferences). Every number
// option refuses values that are not finite.

#include <iosfwd>

namespace redoubt::app {

/// Parses the arguments and runs the command; never throws for bad input.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
/// Only parses, as Main does, and runs nothing: Main's exit code for a usage error or --help,
/// 0 where Main would run the command (the command-line fuzz target).
int ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace redoubt::app
