#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/console_log.h"
#include "app/interrupt.h"
#include "platform/engine.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/ui.h"

namespace redoubt::app {
namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

std::string JoinNames(const std::vector<std::string>& names) {
  if (names.empty()) return "(none)";
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) joined += (i ? ", " : "") + names[i];
  return joined;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The notice over the game when it asks for a scene the build lacks: a person at the window sees
// why nothing happens, and the pictures of a recording show it too.
void ShowMissingSceneNotice(const std::string& name) {
  GameObject* root = GameObject::Create("MissingSceneNotice");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 2000;  // over every panel of the game and the crosshair
  GameObject* backdrop = GameObject::Create("Backdrop", root->transform());
  auto* backdropRect = backdrop->AddComponent<RectTransform>();
  backdropRect->SetAnchorMin(Vector2{0, 0});
  backdropRect->SetAnchorMax(Vector2{1, 1});
  backdropRect->SetSizeDelta(Vector2{0, 0});
  backdrop->AddComponent<Image>()->color = Color{0, 0, 0, 0.8f};
  GameObject* message = GameObject::Create("Message", root->transform());
  auto* messageRect = message->AddComponent<RectTransform>();
  messageRect->SetSizeDelta(Vector2{900, 240});
  auto* text = message->AddComponent<Text>();
  text->text = "This level cannot be played: its scene \"" + name +
               "\" is missing from this build.\nClose the window to leave.";
  text->fontSize = 34;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
}

}  // namespace

Runner::Runner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

Runner::~Runner() {
  view_.reset();
  if (missingListener_) SceneManager::sceneMissing().Remove(missingListener_);
  if (opened_) TearDown();
  if (sinkInstalled_) LogSinks::SetConsole(std::move(previousSink_));
  if (loadedListener_) SceneManager::sceneLoaded().Remove(loadedListener_);
  if (unloadedListener_) SceneManager::sceneUnloaded().Remove(unloadedListener_);
  if (traceOpened_) Trace::Close();
}

void Runner::TearDown() {
  // Every object goes now, while the engine's tables are alive: objects left in the scenes until
  // the process exits would be destroyed by the scene store's static destructor after the object
  // table's, which writes into freed memory. OnDisable and OnDestroy run as on a phone's shutdown.
  // Reset also rewinds the clock; the final records keep the run's frame and times.
  const Clock clock = Time::clock();
  World::Reset();
  Time::clock() = clock;
  opened_ = false;
}

void Runner::Fail(std::string_view message) { err_ << "redoubt: " << message << "\n"; }

void Runner::OnSceneMissing(const std::string& name) {
  if (!missingScene_.empty()) return;  // the game asks again and again; once is news
  missingScene_ = name;
  PrintError("error", "the game asked for the scene \"" + name + "\", which this build does not have" +
                          " (a level of the catalogue without its scene in " + Content::Path("scenes") + ")");
  if (view_) ShowMissingSceneNotice(name);
}

bool Runner::Open(const RunnerSettings& settings) {
  opened_ = true;
  wallStart_ = WallSeconds();
  verbose_ = settings.verbose;
  recordDir_ = settings.view.recordDir;
  frameSeconds_ = 1.0f / static_cast<float>(settings.fps > 0 ? settings.fps : 60);

  // Each run starts from a clean world, so that a second run in the same process (the tests) sees
  // nothing of the first. Reset re-seeds the generator to 0: the run's seed goes in after it.
  World::Reset();
  LogSinks::ResetCounts();
  Random::InitState(settings.seed);
  scenesLoaded_.clear();

  if (!settings.contentDir.empty()) Content::SetRoot(settings.contentDir);
  std::error_code ec;
  const std::string& root = Content::Root();
  if (!std::filesystem::is_directory(root, ec)) {
    Fail("the content folder " + root + " is not a readable folder");
    return false;
  }
  std::filesystem::directory_iterator probe(root, ec);
  if (ec) {
    Fail("the content folder " + root + " cannot be read: " + ec.message());
    return false;
  }
  // The phone this run pretends to be: a given file must be good; the default one may be absent.
  if (std::string error; !(settings.servicesFile.empty() ? LoadDefaultServices(&error)
                                                          : LoadServices(settings.servicesFile, &error))) {
    Fail(error);
    return false;
  }

  if (!settings.tracePath.empty()) {
    std::string error;
    if (!Trace::Open(settings.tracePath, &error)) {
      Fail(error);
      return false;
    }
    traceOpened_ = true;
  }

  previousSink_ = LogSinks::SetConsole([this](LogLevel level, std::string_view text, bool) {
    if (level == LogLevel::Info && !verbose_) return;
    Print(level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warn" : "error", text);
  });
  sinkInstalled_ = true;
  loadedListener_ = SceneManager::sceneLoaded().Add([this](Scene* scene, LoadSceneMode mode) {
    scenesLoaded_.push_back(scene->name());
    Print("scene", scene->name() + (mode == LoadSceneMode::Single ? " (single)" : " (additive)"));
  });
  unloadedListener_ = SceneManager::sceneUnloaded().Add([this](Scene* scene) { Print("scene", scene->name() + " (unloaded)"); });
  missingListener_ = SceneManager::sceneMissing().Add([this](const std::string& name) { OnSceneMissing(name); });

  const std::string& data = settings.dataDir;
  if (data.empty()) {
    Fail("no data folder given");
    return false;
  }
  if (std::filesystem::exists(data, ec) && !std::filesystem::is_directory(data, ec)) {
    Fail("the data folder " + data + " is not a folder");
    return false;
  }
  std::filesystem::create_directories(data, ec);
  if (ec) {
    Fail("the data folder " + data + " cannot be created: " + ec.message());
    return false;
  }
  // Before anything is read from it: a second run on the folder would save over this one's progress.
  if (std::string error; !lock_.Acquire(data, &error)) {
    Fail(error);
    return false;
  }
  Application::SetPersistentDataPath(data);
  PlayerPrefs::Load(data);
  interrupts_ = std::make_unique<InterruptWatch>();

  if (settings.view.any()) {
    view_ = std::make_unique<RunView>();
    std::string error;
    if (!view_->Start(settings.view, &error)) {
      Fail(error);
      return false;
    }
    if (!view_->soundWarning().empty()) Print("warn", view_->soundWarning() + " (the window plays silently)");
  }
  return true;
}

bool Runner::LoadFirstScene(const std::string& name) {
  std::string scene = name;
  if (scene.empty()) {
    scene = SceneManager::SceneNameAt(0);
    if (scene.empty()) {
      Fail("the build list " + Content::Path("scenes/build.json") + " names no scene to start from");
      return false;
    }
  }
  // LoadSceneImmediate is false both when nothing loaded and when the scene loaded with field
  // errors; only the first stops the run.
  const size_t loadsBefore = scenesLoaded_.size();
  SceneManager::LoadSceneImmediate(scene);
  if (scenesLoaded_.size() == loadsBefore) {
    Fail("the first scene \"" + scene + "\" could not be loaded (see the log above)");
    return false;
  }
  return true;
}

void Runner::Frame() { World::Frame(view_ ? view_->BeforeFrame(frameSeconds_) : frameSeconds_); }

double Runner::realTime() const { return Time::clock().unscaledTime; }

bool Runner::QuitRequested() const { return World::QuitRequested(); }

int Runner::Interrupted() const { return interrupts_ ? InterruptWatch::Received() : 0; }

RunSummary Runner::Finish(const std::vector<std::string>& extraLines) {
  RunSummary s;
  s.quitRequested = World::QuitRequested();
  s.frames = Time::frameCount();
  s.realSeconds = Time::clock().unscaledTime;
  s.scaledSeconds = Time::clock().time;
  s.interruptedBy = Interrupted();
  s.missingScene = missingScene_;

  std::vector<std::string> lines;
  if (view_) {
    if (view_->hasWindow()) lines.push_back(view_->WindowLine());
    std::string error;
    if (!view_->Stop(&error)) PrintError("error", error);
    if (!recordDir_.empty())
      lines.push_back("frames recorded: " + std::to_string(view_->framesRecorded()) + " in " + recordDir_);
    view_.reset();
  }
  lines.insert(lines.end(), extraLines.begin(), extraLines.end());

  World::SendApplicationQuit();
  TearDown();
  // After the teardown, so that what components store as they are disabled and destroyed is saved.
  PlayerPrefs::Save();
  Trace::Flush();
  if (traceOpened_) Trace::Close();
  traceOpened_ = false;

  s.scenesLoaded = scenesLoaded_;
  s.warnings = LogSinks::WarningCount();
  s.errors = LogSinks::ErrorCount();
  s.wallSeconds = WallSeconds() - wallStart_;
  lock_.Release();
  interrupts_.reset();

  // "simulated": the run's own clock, which headless runs far ahead of the wall's.
  std::string ending;
  if (s.interruptedBy) ending = std::string(", ended by ") + InterruptWatch::Name(s.interruptedBy);
  else if (!s.missingScene.empty()) ending = ", stopped: the scene \"" + s.missingScene + "\" is missing";
  else if (s.quitRequested) ending = ", ended by the game's quit";
  out_ << "summary: " << s.frames << " frames, " << Seconds(s.realSeconds) << " simulated, "
       << Seconds(s.scaledSeconds) << " game time" << ending << "\n";
  out_ << "  wall time: " << Seconds(s.wallSeconds);
  if (s.wallSeconds > 0 && s.realSeconds > 1.5 * s.wallSeconds) {
    char speed[48];
    std::snprintf(speed, sizeof speed, ", %.0f times faster than real time", s.realSeconds / s.wallSeconds);
    out_ << speed;
  }
  out_ << "\n";
  out_ << "  scenes loaded: " << JoinNames(s.scenesLoaded) << "\n";
  out_ << "  warnings: " << s.warnings << ", errors: " << s.errors << "\n";
  for (auto& line : lines) out_ << "  " << line << "\n";
  out_.flush();
  return s;
}

void Runner::Print(std::string_view tag, std::string_view text) {
  out_ << ConsoleLine(realTime(), tag, text) << "\n";
}

void Runner::PrintError(std::string_view tag, std::string_view text) {
  err_ << ConsoleLine(realTime(), tag, text) << "\n";
}

}  // namespace redoubt::app
