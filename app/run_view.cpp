#include "app/run_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/render/frame_recorder.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/game_window.h"
#include "platform/sound/sound_output.h"

namespace redoubt::app {
namespace {

constexpr float kLongestWindowFrame = 0.1f;
// The last stretch before a frame is due is waited out by yielding: a sleep can overshoot by more.
constexpr double kSpinSeconds = 0.002;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Defined here, where the render types held by unique_ptr are complete; the header only declares
// them.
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
      lastPresent_ = SteadySeconds();
      if (presented_++ == 0) firstPresent_ = lastPresent_;
      if (sound_) sound_->Sync();
      // A person's run can be followed in its trace as it happens.
      if (const double now = SteadySeconds(); now >= nextTraceFlush_) {
        Trace::Flush();
        nextTraceFlush_ = now + 0.5;
      }
    });
    if (!settings.mute) {
      sound_ = std::make_unique<sound::SoundOutput>();
      if (!sound_->Open(&soundWarning_)) sound_.reset();
    }
  }
  return true;
}

float RunView::BeforeFrame(float fixedSeconds) {
  if (!window_) return fixedSeconds;
  window_->PumpEvents();
  double now = SteadySeconds();
  if (lastFrameStart_ < 0) {
    targetFps_ = static_cast<int>(std::lround(1.0 / fixedSeconds));
    vsync_ = window_->vsync();
    lastFrameStart_ = nextFrameDue_ = now;
    nextFrameDue_ += fixedSeconds;
    return fixedSeconds;
  }
  // Never faster than the runner's frame rate: a small scene would otherwise spin a core.
  if (now < nextFrameDue_ - kSpinSeconds)
    std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameDue_ - kSpinSeconds - now));
  while ((now = SteadySeconds()) < nextFrameDue_) std::this_thread::yield();
  // On schedule from the due time, not from now, so that late wake-ups do not add up; a frame late
  // by more than a period (a stall, a slow scene) starts the schedule afresh.
  nextFrameDue_ = now - nextFrameDue_ > fixedSeconds ? now + fixedSeconds : nextFrameDue_ + fixedSeconds;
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
  sound_.reset();
  window_.reset();
  if (recorder_) recorder_->Stop();
  return ok;
}

std::string RunView::WindowLine() const {
  if (!window_) return {};
  const double span = lastPresent_ - firstPresent_;
  char text[160];
  std::snprintf(text, sizeof text, "window: %lld frames presented, %.1f a second (target %d), %s", presented_,
                span > 0 ? static_cast<double>(presented_ - 1) / span : 0.0, targetFps_,
                vsync_ ? "with vsync" : "without vsync (software renderer)");
  return text;
}

int RunView::framesRecorded() const { return recorder_ ? recorder_->written() : 0; }

}  // namespace redoubt::app
