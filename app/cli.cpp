#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/brain_command.h"
#include "app/level_check.h"
#include "app/play.h"
#include "app/render_command.h"
#include "app/scenario_run.h"
#include "platform/engine/content.h"

namespace redoubt::app {

namespace {

// The conversion to an unsigned seed accepts "-1" and wraps it; a seed is a whole number >= 0.
std::string NoMinus(const std::string& text) {
  return text.find('-') == std::string::npos ? std::string() : "must be a whole number, 0 or more, got " + text;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// What a person typed, as an error repeats it: a long run of digits is cut short.
std::string AsTyped(const std::string& text) {
  return text.size() <= 24 ? text : text.substr(0, 20) + "... (" + std::to_string(text.size()) + " characters)";
}

// A number within limits, with the limits said as a person writes them ("must be 0 or more", "must
// be 1 to 1000"); no limit above is HUGE_VAL. `most` is the largest value the option's type holds:
// past it the range is said with that bound, instead of the converter's own message. The help
// shows only the option's type name.
CLI::Validator Within(double lo, double hi = HUGE_VAL, double most = HUGE_VAL) {
  const std::string range = hi == HUGE_VAL ? Number(lo) + " or more" : Number(lo) + " to " + Number(hi);
  return CLI::Validator(
      [lo, hi, most, range](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size())
          return "must be a number, " + range + ", got " + AsTyped(text);
        if (!std::isfinite(v) || v < lo || v > hi) return "must be " + range + ", got " + AsTyped(text);
        if (v > most) {
          char bound[32];
          std::snprintf(bound, sizeof bound, "%.0f", most);
          return "must be " + range + ", at most " + bound + ", got " + AsTyped(text);
        }
        return {};
      },
      "");
}

// The same for a whole-number option of type T.
template <class T>
CLI::Validator WithinWhole(double lo, double hi = HUGE_VAL) {
  return Within(lo, hi, static_cast<double>(std::numeric_limits<T>::max()));
}

// Help laid out in two clean columns: the option and its type name, then its description wrapped
// beneath itself, with the default at its end.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(kColumn); }
  std::string make_description(const CLI::App* app) const override {
    const std::string& text = app->get_description();
    return text.empty() ? std::string() : Wrap(text, kWidth - 4) + "\n";
  }
  std::string make_option_name(const CLI::Option* opt, bool positional) const override {
    std::string name = CLI::Formatter::make_option_name(opt, positional);
    // A negated flag's "{false}" tells nothing a person needs.
    for (size_t open; (open = name.find('{')) != std::string::npos;) {
      const size_t close = name.find('}', open);
      name.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    return name;
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_type_size() != 0 && !opt->get_type_name().empty() ? " " + opt->get_type_name() : std::string();
  }
  std::string make_option_desc(const CLI::Option* opt) const override {
    std::string text = opt->get_description();
    if (opt->get_type_size() != 0 && !opt->get_default_str().empty() && opt->get_default_str() != "\"\"")
      text += " (default: " + opt->get_default_str() + ")";
    return Wrap(text, kWidth - kColumn);
  }

 private:
  static constexpr size_t kColumn = 26, kWidth = 100;
  static std::string Wrap(const std::string& text, size_t width) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
      size_t space = text.find(' ', at);
      if (space == std::string::npos) space = text.size();
      const std::string word = text.substr(at, space - at);
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        out += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      at = space + 1;
    }
    return out + line;
  }
};


// The options that choose what a run shows: the same on every command that draws.
void AddLookOptions(CLI::App* command, ViewSettings& view) {
  command->add_option("--follow", view.follow, "Object (name or path) the top-down view keeps in the picture, framing "
                                               "the fight around it (default: the one tagged \"Player\", else the "
                                               "middle of the scene)")
      ->type_name("NAME");
  command->add_option("--scale", view.pixelsPerMetre, "Closest zoom of the top-down view, pixels per metre (it zooms "
                                                      "out to fit the fight)")
      ->type_name("PX")
      ->check(Within(1, 400))
      ->capture_default_str();
  command->add_flag("--debug-overlay", view.debugOverlay,
                    "Also draw what developers need: characters' state words, the ad placements shown");
}

void AddViewOptions(CLI::App* command, ViewSettings& view) {
  command->add_option("--record", view.recordDir, "Write PNG frames (frame_000123.png, the frame number) to DIR")
      ->type_name("DIR");
  command->add_option("--record-every", view.recordEvery, "With --record: one frame in N")
      ->type_name("N")
      ->check(Within(1, 100000))
      ->capture_default_str();
  CLI::Option* window = command->add_flag(
      "--window", view.window, "Show the game in a window at the wall clock; the mouse is a finger (see README)");
  command->add_option("--screenshot", view.screenshotPath, "With --window: save what the window shows at the end")
      ->type_name("FILE.png")
      ->needs(window);
  command->add_flag("--mute", view.mute, "With --window: no sound (headless runs are always silent)")->needs(window);
  AddLookOptions(command, view);
}

// The command line and what it fills in. Built once per Main; the parse-only entry (the fuzz
// target) keeps one and parses again and again, as building it costs more than a parse.
struct Commands {
  CLI::App app{"Redoubt, a third-person cover shooter: headless deterministic, fast and scriptable; in a window "
               "for a person to play.",
               "redoubt"};
  PlayOptions play;
  std::string scenarioPath;
  RunOptions run;
  RenderOptions render;
  CLI::App* playCommand = nullptr;
  CLI::App* runCommand = nullptr;
  CLI::App* renderCommand = nullptr;
  LevelCheckOptions levelCheck;
  CLI::App* levelCommand = nullptr;
  CLI::App* levelCheckCommand = nullptr;
  std::unique_ptr<BrainCommands> brain;
  Commands();
  int Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool runIt);
  /// Back to the state of construction: no parse result and no value of the last command line.
  void Forget();

 private:
  /// The help of the command the line chose, written once for each: it never changes in a run.
  const std::string& Help();
  std::unordered_map<const CLI::App*, std::string> help_;
  bool noAutopilot_ = false;
};

Commands::Commands() {
  app.formatter(std::make_shared<HelpFormatter>());
  app.require_subcommand(1);

  const std::string dataHelp = "Data folder for preferences and stored state, created when missing (default: "
                               "$XDG_DATA_HOME/redoubt, else ~/.local/share/redoubt; here " +
                               Application::DefaultDataPath() + ")";
  const std::string contentHelp = "Content folder with scenes/ and templates/ (default: $REDOUBT_CONTENT, else " +
                                  Content::Root() + ")";
  const std::string servicesHelp =
      "Device and service facts of the phone to pretend to be (default: content/services.json when it exists)";

  playCommand =
      app.add_subcommand("play", "Start from the first scene of the build list, as the app does on a phone, and play "
                                 "until the time is up or the game quits: headless the autopilot plays, in a window "
                                 "(--window) you do; print the match report and a summary");
  playCommand->add_option("--data", play.runner.dataDir, dataHelp)->type_name("DIR");
  playCommand->add_option("--content", play.runner.contentDir, contentHelp)->type_name("DIR");
  playCommand->add_option("--services", play.runner.servicesFile, servicesHelp)->type_name("FILE");
  playCommand->add_option("--seed", play.runner.seed, "Seed of the random generator; the same seed repeats a run")
      ->type_name("N")
      ->check(NoMinus)
      ->capture_default_str();
  playCommand->add_option("--seconds", play.seconds, "Real (unscaled) seconds to run; a paused game still ends")
      ->type_name("S")
      ->check(Within(0))
      ->capture_default_str();
  playCommand->add_option("--fps", play.runner.fps, "Frames per second; headless each frame lasts 1/F real seconds, "
                                                     "a window holds this rate")
      ->type_name("F")
      ->check(Within(1, 1000))
      ->capture_default_str();
  playCommand->add_option("--trace", play.runner.tracePath, "Write the trace (JSON lines) to FILE")->type_name("FILE");
  playCommand->add_flag("-v,--verbose", play.runner.verbose, "Print info lines of the log too");
  playCommand->add_flag("--strict", play.strict,
                        "Exit 1 when a scene, template or content file fails to load, as `run` does");
  // A flag of its own rather than a negated one: the library's negated flags throw past their
  // parse on a value like --no-autopilot=99999999999999999999, where a plain flag reads its sign.
  CLI::Option* noAutopilot = playCommand->add_flag(
      "--no-autopilot", noAutopilot_, "Headless, play nothing: no autopilot touches the screen");
  playCommand
      ->add_flag("--autopilot", play.autopilotInWindow,
                 "With --window: the autopilot plays and you watch, at the wall clock (headless it always plays)")
      ->excludes(noAutopilot);
  playCommand->add_option("--autopilot-skill", play.autopilotSkill, "The autopilot's skill, 0 (slow, shaky) to 1")
      ->type_name("F")
      ->check(Within(0, 1))
      ->capture_default_str();
  playCommand
      ->add_option("--levels", play.levels,
                   "Stop after N completed levels; 0 runs for the time. The campaign holds 15: ten in the "
                   "Desert (Desert_1 to Desert_5), five in the Snow (Snow_1 to Snow_5)")
      ->type_name("N")
      ->check(WithinWhole<int>(0))
      ->capture_default_str();
  AddViewOptions(playCommand, play.runner.view);

  runCommand = app.add_subcommand(
      "run", "Run a scenario: a scene, preset preferences, a duration and timed calls, reads and sets by name "
             "(see docs/scenarios.md)");
  runCommand->add_option("scenario", scenarioPath, "The scenario file")->type_name("SCENARIO.json")->required();
  runCommand
      ->add_option("--data", run.dataDir,
                   "Data folder for preferences, created when missing (default: a fresh temporary folder, removed "
                   "at the end, so that a scenario never touches the player's own data)")
      ->type_name("DIR");
  runCommand->add_option("--content", run.contentDir, contentHelp)->type_name("DIR");
  runCommand->add_option("--services", run.servicesFile, servicesHelp)->type_name("FILE");
  runCommand->add_option("--trace", run.tracePath, "Write the trace (JSON lines) to FILE")->type_name("FILE");
  runCommand->add_flag("-v,--verbose", run.verbose, "Print info lines of the log too");
  AddViewOptions(runCommand, run.view);

  renderCommand = app.add_subcommand(
      "render", "Load a scene, run it headless for a while and write one picture of it (the top-down view and the "
                "UI) as a PNG");
  renderCommand->add_option("scene", render.scene, "The scene (a name of content/scenes/)")->type_name("SCENE")->required();
  renderCommand->add_option("--at", render.at, "Real seconds to run before the picture")
      ->type_name("SECONDS")
      ->check(Within(0))
      ->capture_default_str();
  renderCommand->add_option("--out", render.outPath, "The picture to write")->type_name("FILE.png")->required();
  renderCommand->add_option("--level", render.level,
                            "With a level scene: the level object to play (default: the stored level, else the "
                            "scene's first)")
      ->type_name("NAME");
  renderCommand
      ->add_option("--data", render.runner.dataDir,
                   "Data folder for preferences (default: a fresh temporary folder, removed at the end)")
      ->type_name("DIR");
  renderCommand->add_option("--content", render.runner.contentDir, contentHelp)->type_name("DIR");
  renderCommand->add_option("--seed", render.runner.seed, "Seed of the random generator")
      ->type_name("N")
      ->check(NoMinus)
      ->capture_default_str();
  renderCommand->add_option("--fps", render.runner.fps, "Headless frames per second")
      ->type_name("F")
      ->check(Within(1, 1000))
      ->capture_default_str();
  renderCommand->add_flag("-v,--verbose", render.runner.verbose, "Print info lines of the log too");
  AddLookOptions(renderCommand, render.runner.view);

  levelCommand = app.add_subcommand("level", "Tools for level scenes");
  levelCommand->require_subcommand(1);
  levelCheckCommand = levelCommand->add_subcommand(
      "check", "Report what makes level scenes unplayable or wrong (exit 1 on any problem)");
  levelCheckCommand->add_option("scenes", levelCheck.scenes, "Scene names of content/scenes/, or scene files")
      ->type_name("SCENE...")
      ->required();
  levelCheckCommand->add_option("--content", levelCheck.contentDir, contentHelp)->type_name("DIR");

  brain = std::make_unique<BrainCommands>(app);
}

int Commands::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool runIt) {
  // A word where a command belongs is named, with the commands there are.

  const auto named = [&](const CLI::App* command) { return command->get_name() == argv[1]; };
  if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty()) {
    err << "redoubt: unknown command \"" << argv[1] << "\"; the commands are play, run, render, level and brain "
        << "(redoubt --help lists them)\n";
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // `redoubt --help` shows every command with its options; `redoubt COMMAND --help` just that one.
    out << Help();
    return 0;
  } catch (const CLI::Error& e) {
    // Help exits 0 through here too; every other parse failure is a usage error.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }

  if (!runIt) return 0;
  if (playCommand->parsed()) {
    play.autopilot = !noAutopilot_;
    return Play(play, out, err);
  }
  if (renderCommand->parsed()) return Render(render, out, err);
  if (levelCheckCommand->parsed()) return LevelCheck(levelCheck, out, err);
  if (brain->Parsed()) return brain->Run(out, err);
  return RunScenarioFile(scenarioPath, run, out, err);
}

const std::string& Commands::Help() {
  // The help of the innermost command chosen; CLI11's help() follows the same chain.
  const CLI::App* chosen = &app;
  while (!chosen->get_subcommands().empty()) chosen = chosen->get_subcommands().front();
  auto [it, isNew] = help_.try_emplace(chosen);
  if (isNew) it->second = chosen == &app ? app.help("", CLI::AppFormatMode::All) : app.help();
  return it->second;
}

void Commands::Forget() {
  app.clear();
  play = {};
  scenarioPath = {};
  run = {};
  render = {};
  levelCheck = {};
  noAutopilot_ = false;
}

}  // namespace

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // The last line of defence: no input may end the process in std::terminate. Every loader
  // reports its own errors; reaching this is a fault to mend, reported as one.
  try {
    return Commands().Parse(argc, argv, out, err, true);
  } catch (const std::exception& e) {
    err << "redoubt: internal error: " << e.what() << "\n";
    return 1;
  }
}

int ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  static Commands commands;
  const int code = commands.Parse(argc, argv, out, err, false);
  // No call sees the values of the one before, and what a call allocates it frees.
  commands.Forget();
  return code;
}

}  // namespace redoubt::app
