/*
 * Plays a Scenario against the engine and turns the outcome into an exit code. RunScenario picks a
 * data folder, opens a Runner, sets the preferences and loads the first scene, then alternates one
 * frame with the steps that have come due. StepRunner carries out each step, either by feeding
 * input or by finding a component and calling, reading or writing its member. A failed step is
 * counted and reported but does not stop the run; the counts feed the closing summary and the exit
 * code.
 */
#include "app/scenario_run.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "platform/engine.h"
#include "platform/engine/io/input_steps.h"

namespace redoubt::app {
namespace {

// The default data folder of a scenario run. Scenarios preset preferences and the game saves them
// at the end: pointed at the player's own folder, a run would overwrite the player's progress, and
// what it found there would make the run depend on the machine.
class TemporaryFolder {
 public:
  bool Create(std::string& error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "redoubt-run-XXXXXX").string();
    // mkdtemp creates the folder and writes the final name over the X's, so it needs a writable
    // buffer that it can change in place.
    if (!::mkdtemp(pattern.data())) {
      error = "cannot create a temporary data folder under " + base.string();
      return false;
    }
    // Set only on success, so the destructor has nothing to delete when no folder was made.
    path_ = pattern;
    return true;
  }
  ~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error_code overload reports a failed deletion without throwing, as an exception leaving
    // a destructor would end the process.
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class StepRunner {
 public:
  explicit StepRunner(Runner& runner) : runner_(runner) {}

  void Run(size_t index, const ScenarioStep& step) {
    // Counts steps attempted, failed ones included. Steps never reached are added to failed_ only,
    // so the two numbers can add up to more than the list.
    ++run_;
    // Handled before the lookup, since an input step names no object or component.
    if (step.kind == StepKind::Input) {
      std::string error;
      if (!ApplyInputStep(step.member, step.value, &error)) Fail(index, step, error);
      return;
    }
    Component* target = Target(index, step);
    // Target has already reported the reason, so failing again here would count the step twice.
    if (!target) return;
    switch (step.kind) {
      case StepKind::Call: Call(index, step, target); break;
      case StepKind::Read: Read(index, step, target); break;
      case StepKind::Set: Set(index, step, target); break;
      case StepKind::Input: break;
    }
  }

  /// A step the run ended before.
  void NotReached(size_t index, const ScenarioStep& step, double quitAt) {
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", quitAt);
    Fail(index, step, std::string("not run: the game quit at ") + when + " s");
  }

  int run() const { return run_; }
  int failed() const { return failed_; }

 private:
  // Names the step in messages: object "Root/Child", component "Type" and member "Name" give
  // "Root/Child Type.Name".
  static std::string Subject(const ScenarioStep& step) {
    if (step.kind == StepKind::Input) return step.member + " " + VariantToJson(step.value);
    return step.object + " " + step.component + "." + step.member;
  }

  // Sends the failure to both the trace and the error output. It returns void, which lets the void
  // callers write "return Fail(...)".
  void Fail(size_t index, const ScenarioStep& step, const std::string& why) {
    ++failed_;
    std::string text = "steps[" + std::to_string(index) + "] " + StepKindName(step.kind) + " " + Subject(step) + ": " + why;
    Trace::Write("error", {{"step", static_cast<int64_t>(index)}, {"text", text}});
    runner_.PrintError("error", text);
  }

  Component* Target(size_t index, const ScenarioStep& step) {
    GameObject* go = GameObject::Find(step.object);
    if (!go) {
      Fail(index, step, "unknown object \"" + step.object + "\" (no active object of that name or path)");
      return nullptr;
    }
    // Looking up the type before the component separates a misspelt type from a valid one that
    // this object lacks.
    const TypeInfo* type = TypeRegistry::Find(step.component);
    if (!type || !type->isComponent) {
      Fail(index, step, "unknown component type \"" + step.component + "\"");
      return nullptr;
    }
    Component* c = go->GetComponent(step.component);
    if (!c) Fail(index, step, "object \"" + go->path() + "\" has no " + step.component + " component");
    return c;
  }

  VariantRecord Record(size_t index, const ScenarioStep& step, const char* memberKey) {
    return {{"step", static_cast<int64_t>(index)},
            {"object", step.object},
            {"component", step.component},
            {memberKey, step.member}};
  }

  void Call(size_t index, const ScenarioStep& step, Component* target) {
    Variant result;
    std::string error;
    // The target may destroy itself in the call; nothing of it is used afterwards.
    const bool ok = CallMethod(target, step.member, step.value, &result, &error);
    // Written before ok is tested, so a failed call leaves its own record as well as the error
    // record.
    VariantRecord rec = Record(index, step, "method");
    rec.emplace_back("arg", step.value);
    rec.emplace_back("ok", ok);
    if (ok && !result.isNull()) rec.emplace_back("result", result);
    Trace::Write("call", std::move(rec));
    if (!ok) return Fail(index, step, error);
    // hasValue decides what stands in the brackets: an argument left out prints "()", while an
    // explicit null is printed as a value.
    std::string text = Subject(step) + "(" + (step.hasValue ? VariantToJson(step.value) : "") + ")";
    if (!result.isNull()) text += " -> " + VariantToJson(result);
    runner_.Print("call", text);
  }

  void Read(size_t index, const ScenarioStep& step, Component* target) {
    std::string error;
    Variant value = ReadField(target, step.member, &error);
    // A field that holds none reads as null without an error: only the error text tells them apart.
    if (!error.empty()) return Fail(index, step, error);
    // Reached only on success: a failed read has no value to record and leaves just the error
    // record.
    VariantRecord rec = Record(index, step, "field");
    rec.emplace_back("value", value);
    Trace::Write("read", std::move(rec));
    runner_.Print("read", Subject(step) + " = " + VariantToJson(value));
  }

  void Set(size_t index, const ScenarioStep& step, Component* target) {
    std::string error;
    const bool ok = WriteField(target, step.member, step.value, &error);
    VariantRecord rec = Record(index, step, "field");
    // Records the value asked for; the field is not read back after the write.
    rec.emplace_back("value", step.value);
    rec.emplace_back("ok", ok);
    Trace::Write("set", std::move(rec));
    if (!ok) return Fail(index, step, error);
    runner_.Print("set", Subject(step) + " = " + VariantToJson(step.value));
  }

  Runner& runner_;
  int run_ = 0;
  int failed_ = 0;
};

}  // namespace

int RunScenarioFile(const std::string& path, const RunOptions& options, std::ostream& out, std::ostream& err) {
  Scenario scenario;
  std::string error;
  // A scenario that cannot be read or parsed ends here, before any folder or runner exists.
  if (!LoadScenario(path, scenario, error)) {
    err << "redoubt: " << error << "\n";
    return kRunMalformed;
  }
  return RunScenario(scenario, options, out, err);
}

int RunScenario(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err) {
  // Declared before the runner, so that the folder outlives the final save.
  TemporaryFolder temporary;
  RunnerSettings settings;
  settings.dataDir = options.dataDir;
  settings.contentDir = options.contentDir;
  settings.servicesFile = options.servicesFile;
  settings.tracePath = options.tracePath;
  settings.seed = scenario.seed;
  settings.fps = scenario.fps;
  settings.verbose = options.verbose;
  settings.view = options.view;
  // With a folder given by the caller, the temporary object stays empty and deletes nothing.
  if (settings.dataDir.empty()) {
    std::string error;
    if (!temporary.Create(error)) {
      err << "redoubt: " << error << "\n";
      return kRunFailed;
    }
    settings.dataDir = temporary.path();
  }

  Runner runner(out, err);
  if (!runner.Open(settings)) return kRunFailed;
  // Set after Open, a preset replaces a stored preference of the same key, and set before the load
  // it is there for the first scene.
  for (auto& [key, value] : scenario.prefInts) PlayerPrefs::SetInt(key, value);
  for (auto& [key, value] : scenario.prefFloats) PlayerPrefs::SetFloat(key, value);
  for (auto& [key, value] : scenario.prefStrings) PlayerPrefs::SetString(key, value);
  if (!runner.LoadFirstScene(scenario.scene)) return kRunFailed;

  StepRunner steps(runner);
  size_t next = 0;
  const auto& list = scenario.steps;
  // Every step lies within `seconds`, so a step still waiting once the time is up can only be one
  // at 0 s of a 0 s run: it gets its one frame.
  while (!runner.QuitRequested() && !runner.Interrupted() && (runner.realTime() + 1e-6 < scenario.seconds || next < list.size())) {
    // The frame comes first, so even a step at 0 s runs after one frame and sees its effects.
    runner.Frame();
    // The tolerance absorbs rounding in the summed frame times: at 0.9999999 s a step at 1.0 is
    // due now, not a frame later. Quitting is not tested in here, so a step that ends the game
    // does not hold back others due in the same frame.
    while (next < list.size() && list[next].at <= runner.realTime() + 1e-6) {
      steps.Run(next, list[next]);
      ++next;
    }
  }
  // Steps are left over only when the game quit or was interrupted. This must precede the summary,
  // which counts them: 5 steps with 3 run, one of them failing, give "3 of 5 run, 3 failed".
  for (; next < list.size(); ++next) steps.NotReached(next, list[next], runner.realTime());

  const RunSummary summary =
      runner.Finish({"steps: " + std::to_string(steps.run()) + " of " + std::to_string(list.size()) + " run, " +
                     std::to_string(steps.failed()) + " failed"});
  // Follows the shell convention for a process ended by a signal, so SIGINT (2) gives 130. It
  // takes precedence over failed steps.
  if (summary.interruptedBy) return 128 + summary.interruptedBy;
  return steps.failed() > 0 ? kRunFailed : kRunOk;
}

}  // namespace redoubt::app
