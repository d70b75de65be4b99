#include "app/run_view.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/world.h"
#include "platform/render/frame_recorder.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/game_window.h"

namespace redoubt::app {
namespace {

constexpr float kLongestWindowFrame = 0.1f;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RunView::RunView() = default;

RunView::~RunView() {
  std::string ignored;
  Stop(&ignored);
}

bool RunView::Start(const ViewSettings& settings, std::string* error) {
  settings_ = settings;
  render::RenderSettings look;
  look.follow = settings.follow;
  look.pixelsPerMetre = settings.pixelsPerMetre;
  look.debugOverlay = settings.debugOverlay;
  renderer_ = std::make_shared<render::FrameRenderer>(look);
  if (!settings.recordDir.empty()) {
    recorder_ = std::make_unique<render::FrameRecorder>(renderer_, settings.recordDir, settings.recordEvery);
    if (!recorder_->Start(error)) return false;
  }
  if (settings.window) {
    window_ = std::make_unique<render::GameWindow>();
    if (!window_->Open(renderer_->width(), renderer_->height(), "Redoubt", error)) return false;
    // Presented from the Draw phase, like the recorder's pictures, so both show the same state.
    presentSystem_ = World::AddSystem(SystemPhase::Draw, [this](float) {
      renderer_->DrawOnce();
      window_->Present(*renderer_);
    });
  }
  return true;
}

float RunView::BeforeFrame(float fixedSeconds) {
  if (!window_) return fixedSeconds;
  window_->PumpEvents();
  double now = SteadySeconds();
  if (lastFrameStart_ < 0) {
    lastFrameStart_ = now;
    return fixedSeconds;
  }
  // Never faster than the runner's frame rate: a small scene would otherwise spin a core.
  const double due = lastFrameStart_ + fixedSeconds;
  if (now < due) {
    std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    now = SteadySeconds();
  }
  const float seconds = static_cast<float>(std::min<double>(now - lastFrameStart_, kLongestWindowFrame));
  lastFrameStart_ = now;
  return seconds;
}

bool RunView::Stop(std::string* error) {
  bool ok = true;
  if (window_ && window_->isOpen() && !settings_.screenshotPath.empty()) {
    ok = window_->SaveScreenshot(settings_.screenshotPath, error);
    settings_.screenshotPath.clear();
  }
  if (presentSystem_) World::RemoveSystem(presentSystem_);
  presentSystem_ = 0;
  window_.reset();
  if (recorder_) recorder_->Stop();
  return ok;
}

int RunView::framesRecorded() const { return recorder_ ? recorder_->written() : 0; }

}  // namespace redoubt::app
