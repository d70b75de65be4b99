/*
 * Puts the brain subcommand and its five tools on a CLI11 parser and runs the one that was chosen.
 * The constructor binds the arguments to fields of a heap-held options struct; parsing fills those
 * fields, and Run, which must come after the parse, reads them to pick its branch. Brains arrive
 * through ReadBrain or the compact importer, results go to the output stream or a named file, and
 * problems go to the error stream. Run's return value is the exit code: 0 for success, 1 for a
 * failed read, write or check.
 */
#include "app/brain_command.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "app/brain_compact.h"
#include "app/brain_draw.h"
#include "app/brain_files.h"
#include "app/brain_lint.h"
#include "graph_ai/brain.h"
#include "graph_ai/brain_asset.h"
#include "graph_ai/brain_check.h"
#include "graph_ai/catalogue.h"

namespace redoubt::app {

// CLI11 keeps references to these strings and writes to them during the parse, so the struct must
// stay at one address until then. Draw, import and export share file and out, which works because
// a single subcommand runs per call.
struct BrainCommands::Options {
  CLI::App* brain = nullptr;
  CLI::App *catalogue = nullptr, *check = nullptr, *draw = nullptr, *import = nullptr, *exportCommand = nullptr;
  std::string format = "md";
  std::vector<std::string> files;
  std::string file, out, layer;
};

BrainCommands::BrainCommands(CLI::App& app) : options_(std::make_unique<Options>()) {
  Options& o = *options_;
  o.brain = app.add_subcommand("brain", "Tools for brains (content/brains/): the class catalogue, a checker, a "
                                        "picture, and the compact authoring form");
  // Exactly one tool must follow "brain"; Run relies on this when it treats export as the
  // remaining case.
  o.brain->require_subcommand(1);
  o.catalogue = o.brain->add_subcommand("catalogue", "Print every action, expression and extension class with its "
                                                     "folder, parameters, results and permissions");
  o.catalogue->add_option("--format", o.format, "md (Markdown) or json")
      ->check(CLI::IsMember({"md", "json"}))
      ->capture_default_str();
  o.check = o.brain->add_subcommand("check", "Load each brain and report every problem with its file and node");
  o.check->add_option("brains", o.files, "The brains to check")->type_name("BRAIN.json")->required();
  o.draw = o.brain->add_subcommand("draw", "Write a picture of a brain: layers side by side, nodes and triggers");
  o.draw->add_option("brain", o.file, "The brain")->type_name("BRAIN.json")->required();
  o.draw->add_option("--out", o.out, "The picture to write")->type_name("FILE.png")->required();
  o.draw->add_option("--layer", o.layer, "Only the layer of this name")->type_name("NAME");
  o.import = o.brain->add_subcommand("import", "Turn a brain in the compact authoring form into the stored form");
  o.import->add_option("short", o.file, "The compact form")->type_name("SHORT.json")->required();
  o.import->add_option("--out", o.out, "Write the stored form here (default: print it)")->type_name("BRAIN.json");
  o.exportCommand = o.brain->add_subcommand("export", "Print a stored brain in the compact authoring form");
  o.exportCommand->add_option("brain", o.file, "The brain")->type_name("BRAIN.json")->required();
  o.exportCommand->add_option("--out", o.out, "Write the compact form here (default: print it)")->type_name("SHORT.json");
}

// Defined here because Options is incomplete in the header, and unique_ptr needs the full type to
// delete it.
BrainCommands::~BrainCommands() = default;

bool BrainCommands::Parsed() const { return options_->brain->parsed(); }

namespace {

int Emit(const std::string& text, const std::string& out, std::ostream& stdOut, std::ostream& err) {
  if (out.empty()) {
    stdOut << text;
    return 0;
  }
  std::string error;
  if (WriteTextFile(out, text, error)) return 0;
  err << error << "\n";
  return 1;
}

std::shared_ptr<ai::Brain> Load(const std::string& path, std::ostream& err) {
  std::vector<std::string> errors;
  std::shared_ptr<ai::Brain> brain = ReadBrain(path, errors);
  for (const std::string& e : errors) err << e << "\n";
  return brain;
}

}  // namespace

int BrainCommands::Run(std::ostream& out, std::ostream& err) const {
  const Options& o = *options_;
  if (o.catalogue->parsed()) {
    out << ai::Catalogue(o.format == "json" ? ai::CatalogueFormat::Json : ai::CatalogueFormat::Markdown);
    return 0;
  }
  if (o.check->parsed()) {
    int problems = 0;
    for (const std::string& path : o.files) {
      std::vector<std::string> errors;
      std::shared_ptr<ai::Brain> brain = ReadBrain(path, errors);
      for (const std::string& e : errors) err << e << "\n";
      // A load that fails without a message still counts as one problem, so a null brain cannot
      // end in exit code 0.
      problems += static_cast<int>(errors.size()) + (brain || !errors.empty() ? 0 : 1);
      if (!brain) continue;
      std::vector<ai::Diagnostic> found = ai::CheckBrain(*brain, path);
      for (ai::Diagnostic& d : LintBrain(*brain, path)) found.push_back(std::move(d));
      for (const ai::Diagnostic& d : found) {
        const bool error = d.severity == ai::Diagnostic::Severity::Error;
        err << d.Text() << (d.node ? " (node " + std::to_string(d.node) + ")" : "") << (error ? "" : " [warning]")
            << "\n";
        // Warnings are printed but not counted: three brains with two warnings between them still
        // end with "3 brains checked: no problems" and 0.
        problems += error;
      }
    }
    if (problems == 0) out << o.files.size() << (o.files.size() == 1 ? " brain" : " brains") << " checked: no problems\n";
    return problems == 0 ? 0 : 1;
  }
  if (o.draw->parsed()) {
    std::shared_ptr<ai::Brain> brain = Load(o.file, err);
    if (!brain) return 1;
    std::string error;
    if (DrawBrain(*brain, o.layer, o.out, error)) return 0;
    err << error << "\n";
    return 1;
  }
  if (o.import->parsed()) {
    std::string error;
    const std::optional<std::string> text = ReadTextFile(o.file, error);
    if (!text) {
      err << error << "\n";
      return 1;
    }
    std::vector<std::string> errors;
    std::shared_ptr<ai::Brain> brain = ImportCompact(*text, o.file, errors);
    for (const std::string& e : errors) err << e << "\n";
    if (!brain) return 1;
    return Emit(ai::Brains::Store(*brain), o.out, out, err);
  }
  // Export has no test of its own. A new subcommand needs its branch above this point, or it would
  // run as an export.
  std::shared_ptr<ai::Brain> brain = Load(o.file, err);
  if (!brain) return 1;
  return Emit(ExportCompact(*brain), o.out, out, err);
}

}  // namespace redoubt::app
