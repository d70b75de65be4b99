#pragma once
// `redoubt brain ...`: the tools of the people who author brains.
//   redoubt brain catalogue [--format md|json]           every registered class, from the registry
//   redoubt brain check BRAIN.json...                      every problem, naming the file and the node
//   redoubt brain draw BRAIN.json --out FILE.png [--layer NAME]   a picture of the graph
//   redoubt brain import SHORT.json [--out BRAIN.json]     the compact authoring form to the stored form
//   redoubt brain export BRAIN.json [--out SHORT.json]     the stored form to the compact form
// Exit codes: 0 done; 1 a brain with problems or a file that cannot be read or written; 2 usage.

#include <iosfwd>
#include <memory>

namespace CLI {
class App;
}

namespace redoubt::app {

class BrainCommands {
 public:
  /// Adds "brain" and its subcommands to the program's parser.
  explicit BrainCommands(CLI::App& app);
  ~BrainCommands();
  /// Whether "brain" was given on the command line.
  bool Parsed() const;
  /// Runs the parsed subcommand.
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  struct Options;
  std::unique_ptr<Options> options_;
};

}  // namespace redoubt::app
