// Autopilot: the screens it goes through (the menu, the win screen, the fail panel) and its set-up.

#include "app/autopilot.h"
#include "app/autopilot_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/event_system.h"
#include "platform/engine/io/input.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/engine/world.h"
#include "platform/kit/character_health.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/sight.h"
#include "platform/kit/third_person_camera.h"
#include "session/enemy.h"
#include "session/game_manager.h"
#include "session/level_manager.h"

namespace redoubt::app {

using namespace screen;

namespace {

// Share of its full size from which a button popping in counts as shown.
constexpr float kShownScale = 0.9f;
// Revives tried in one level before the fail panel's restart is pressed instead.
constexpr int kRevivesPerLevel = 1;
// Seconds a revive gets to close the fail panel before the restart is pressed.
constexpr double kReviveWait = 1.5;

}  // namespace

Autopilot::Autopilot(AutopilotSettings settings, PrintFn print)
    : settings_(settings), print_(std::move(print)), report_(print_), rng_(settings.seed) {
  settings_.skill = std::clamp(settings_.skill, 0.0f, 1.0f);
  sceneListener_ = SceneManager::sceneLoaded().Add([this](Scene*, LoadSceneMode mode) {
    if (mode != LoadSceneMode::Single) return;
    // A new scene: whatever the fingers were doing belongs to the old one.
    if (completionPending_) ++completed_;
    LiftPad();
    completionPending_ = false;
    failSeenAt_ = -1;
    reviveTried_ = false;
    revivesThisLevel_ = 0;
    winSeen_ = false;
    waiting_ = false;
    targetSince_ = noTargetSince_ = -1;
    seen_ = ObjectId{};
    seenSince_ = unseenSince_ = -1;
    lastSeen_ = nullptr;
    reactAt_ = -1;
    rateStar_ = -1;
    popupAnswered_ = false;
    boxTapped_ = false;
    if (shop_ != Shop::Done) shop_ = Shop::NotYet;
  });
}

Autopilot::~Autopilot() {
  if (sceneListener_) SceneManager::sceneLoaded().Remove(sceneListener_);
}

double Autopilot::Now() const { return Time::clock().unscaledTime; }

float Autopilot::Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

float Autopilot::ReactionTime() {
  const float base = 0.9f - 0.7f * settings_.skill;
  return base * Uniform(0.7f, 1.4f);
}

bool Autopilot::Shown(std::string_view path) const { return ShownObject(path) != nullptr; }

bool Autopilot::TapWhenShown(std::string_view path) {
  GameObject* go = ShownObject(path);
  auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  if (!rt || !EventSystem::current()) return false;
  // A button still popping in is not pressed yet: a person waits until it has its size.
  const Vector3 scale = rt->transform()->lossyScale();
  if (std::abs(scale.x) < kShownScale || std::abs(scale.y) < kShownScale) return false;
  const Vector2 at = rt->screenRect().center();
  // Only what a person can see: a button under a loading screen is not there to press.
  if (!OnScreen(at) || !IsSelfOrBelow(UI::TopmostAt(at), go)) return false;
  const int finger = InputFeed::FreeFingerId();
  InputFeed::TouchDown(finger, at);
  InputFeed::TouchUp(finger, at);
  return true;
}

void Autopilot::Step() {
  const double now = Now();
  report_.Update();
  if (Shell(now)) return;

  // Panels first: a finger left down would aim into the panel's pause.
  const bool fail = Shown(kFailPanel), win = Shown(kWinPanel);
  if (fail || win) {
    LiftPad();
    LiftFlick();
    if (flickFinger_ < 0) LiftFire();
  }
  if (fail) {
    if (failSeenAt_ < 0) {
      failSeenAt_ = now;
      waitUntil_ = now + ReactionTime();
    }
    if (now < waitUntil_) return;
    // One revive a level, as a player watches one ad and not ten; after that the level starts over.
    if (!reviveTried_ && revivesThisLevel_ < kRevivesPerLevel) {
      if (TapWhenShown(kRevive)) {
        reviveTried_ = true;
        ++revivesThisLevel_;
        waitUntil_ = now + kReviveWait;
      }
    } else if (TapWhenShown(kRestart)) {
      ++restarts_;
      print_("match", "restart pressed");
      waitUntil_ = now + 2.0;  // the loading takes a moment
    }
    return;
  }
  failSeenAt_ = -1;
  reviveTried_ = false;
  if (win) {
    if (!winSeen_) {
      winSeen_ = true;
      waitUntil_ = now + ReactionTime() + 0.5;  // a look at the figures
    }
    // The win screen's claim takes the way on; a plain panel has a next button. One press: the next
    // scene takes a moment to come.
    if (!completionPending_ && now >= waitUntil_ && (TapWhenShown(kClaim) || TapWhenShown(kNext))) {
      completionPending_ = true;
      waitUntil_ = now + 2.0;
    }
    return;
  }
  // The menu: the main screen's play opens the map, whose play starts the chosen level.
  const std::string_view play = Shown(kMapPlay) ? kMapPlay : kMenuPlay;
  if (Shown(play)) {
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = now + ReactionTime();
    }
    if (now >= waitUntil_ && TapWhenShown(play)) waiting_ = false;
    return;
  }
  if (Shown(kGamePlay) && Shown(kFireArea))
    Fight(now);
  else
    LiftPad();
}

std::vector<std::string> Autopilot::SummaryLines() const {
  return {"autopilot: skill " + std::to_string(settings_.skill).substr(0, 4) + ", " + std::to_string(completed_) +
          " levels completed, " + std::to_string(report_.kills()) + " kills, " + std::to_string(report_.headshots()) +
          " headshots, " + std::to_string(report_.failures()) + " failures, " + std::to_string(report_.revives()) +
          " revives, " + std::to_string(restarts_) + " restarts, " + std::to_string(purchases_) + " shop purchases, " +
          std::to_string(ratings_) + " ratings, " + std::to_string(boxes_) + " special boxes"};
}

}  // namespace redoubt::app
