#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/event_system.h"
#include "platform/engine/io/input.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/kit/character_health.h"
#include "platform/kit/third_person_camera.h"
#include "session/game_manager.h"
#include "session/level_manager.h"

namespace redoubt::app {
namespace {

// What the autopilot looks for on the screen, by the paths the scenes give them.
constexpr std::string_view kMenuPlay = "Canvas/MainMenu/PlayButton";
constexpr std::string_view kGamePlay = "Canvas/GamePlayPanel";
constexpr std::string_view kFireArea = "Canvas/GamePlayPanel/FireArea";
constexpr std::string_view kTrackPad = "Canvas/GamePlayPanel/TrackPad";
constexpr std::string_view kReload = "Canvas/GamePlayPanel/ReloadButton";
constexpr std::string_view kFailPanel = "Canvas/LevelFailedPanel";
constexpr std::string_view kRevive = "Canvas/LevelFailedPanel/ReviveButton";
constexpr std::string_view kRestart = "Canvas/LevelFailedPanel/RestartButton";
constexpr std::string_view kWinPanel = "Canvas/LevelCompletePanel";
constexpr std::string_view kNext = "Canvas/LevelCompletePanel/NextButton";

// Seconds of held fire after which a magazine has about gone (30 rounds at 8 a second).
constexpr double kMagazineSeconds = 3.5;
// Seconds a revive gets to close the fail panel before the restart is pressed.
constexpr double kReviveWait = 1.5;
// Seconds without a target before the fire finger lifts.
constexpr double kTargetLostLift = 0.25;

GameObject* ShownObject(std::string_view path) {
  GameObject* go = GameObject::Find(path);
  return go && go->activeInHierarchy() ? go : nullptr;
}

RectTransform* ShownRect(std::string_view path) {
  GameObject* go = ShownObject(path);
  return go ? go->GetComponent<RectTransform>() : nullptr;
}

bool IsSelfOrBelow(const GameObject* hit, const GameObject* object) {
  for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == object) return true;
  return false;
}

bool OnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
         p.y < static_cast<float>(Screen::height());
}

std::string Int(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

}  // namespace

Autopilot::Autopilot(AutopilotSettings settings, PrintFn print)
    : settings_(settings), print_(std::move(print)), rng_(settings.seed) {
  settings_.skill = std::clamp(settings_.skill, 0.0f, 1.0f);
  sceneListener_ = SceneManager::sceneLoaded().Add([this](Scene*, LoadSceneMode mode) {
    if (mode != LoadSceneMode::Single) return;
    // A new scene: whatever the fingers were doing belongs to the old one.
    if (completionPending_) ++completed_;
    completionPending_ = false;
    levelLive_ = false;
    failReported_ = false;
    failSeenAt_ = -1;
    reviveTried_ = false;
    winSeen_ = false;
    waiting_ = false;
    targetSince_ = noTargetSince_ = -1;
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
  Report();

  // Panels first: a finger left down would aim into the panel's pause.
  const bool fail = Shown(kFailPanel), win = Shown(kWinPanel);
  if (fail || win) {
    LiftFlick();
    if (flickFinger_ < 0) LiftFire();
  }
  if (fail) {
    if (failSeenAt_ < 0) {
      failSeenAt_ = now;
      waitUntil_ = now + ReactionTime();
    }
    if (now < waitUntil_) return;
    if (!reviveTried_) {
      if (TapWhenShown(kRevive)) {
        reviveTried_ = true;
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
    if (now >= waitUntil_ && TapWhenShown(kNext)) {
      completionPending_ = true;
      waitUntil_ = now + 2.0;
    }
    return;
  }
  if (Shown(kMenuPlay)) {
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = now + ReactionTime();
    }
    if (now >= waitUntil_ && TapWhenShown(kMenuPlay)) waiting_ = false;
    return;
  }
  if (Shown(kGamePlay) && Shown(kFireArea)) Fight(now);
}

void Autopilot::Fight(double now) {
  auto* cameraObject = GameObject::FindWithTag("MainCamera");
  auto* camera = cameraObject ? cameraObject->GetComponent<kit::ThirdPersonCamera>() : nullptr;
  const bool target = camera && camera->AimAssistTarget();
  if (target) {
    noTargetSince_ = -1;
    if (targetSince_ < 0) {
      targetSince_ = now;
      waitUntil_ = std::max(waitUntil_, now + ReactionTime());
    }
  } else {
    targetSince_ = -1;
    if (noTargetSince_ < 0) noTargetSince_ = now;
  }

  if (fire_ == Finger::Up) {
    if (heldSinceReload_ >= kMagazineSeconds && !target) {
      if (TapWhenShown(kReload)) heldSinceReload_ = 0;
      return;
    }
    if (target) {
      LiftFlick();
      if (now >= waitUntil_ && flickFinger_ < 0) PressFire(now);
    }
    return;
  }

  const bool lost = !target && noTargetSince_ >= 0 && now - noTargetSince_ > kTargetLostLift;
  if (lost || now >= burstEnd_) {
    LiftFlick();
    if (flickFinger_ >= 0) return;
    LiftFire();
    // A breath between bursts; a magazine gone is reloaded by hand in the pause.
    waitUntil_ = now + Uniform(0.15f, 0.6f) * (1.5f - settings_.skill);
    if (heldSinceReload_ >= kMagazineSeconds && TapWhenShown(kReload)) heldSinceReload_ = 0;
    return;
  }

  if (flickFinger_ >= 0) {
    flickAt_ = flickAt_ + flickVelocity_;
    if (now >= flickEnd_ || !OnScreen(flickAt_))
      LiftFlick();
    else
      InputFeed::TouchMove(flickFinger_, flickAt_);
  } else if (now >= nextFlick_) {
    Flick(now);
  }
}

void Autopilot::PressFire(double now) {
  RectTransform* area = ShownRect(kFireArea);
  if (!area) return;
  const Rect r = area->screenRect();
  // Somewhere on the right of the screen, where a right thumb rests.
  Vector2 at{r.x + r.width * Uniform(0.35f, 0.8f), r.y + r.height * Uniform(0.25f, 0.6f)};
  if (!OnScreen(at) || InputFeed::IsFingerInUse(0) || Input::touchCount() > 0) return;
  fireFinger_ = InputFeed::FreeFingerId();
  InputFeed::TouchDown(fireFinger_, at);
  fire_ = Finger::Down;
  fireDownAt_ = now;
  burstEnd_ = now + Uniform(1.2f, 2.5f + 2.0f * settings_.skill);
  nextFlick_ = now + Uniform(0.4f, 1.0f + 4.0f * settings_.skill);
}

void Autopilot::LiftFire() {
  if (fire_ != Finger::Down) return;
  InputFeed::TouchUp(fireFinger_, Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2{});
  heldSinceReload_ += Now() - fireDownAt_;
  fire_ = Finger::Up;
  fireFinger_ = -1;
}

void Autopilot::Flick(double now) {
  RectTransform* pad = ShownRect(kTrackPad);
  nextFlick_ = now + Uniform(0.5f, 1.0f + 4.0f * settings_.skill);
  if (!pad) return;
  const Rect r = pad->screenRect();
  flickAt_ = {r.x + r.width * Uniform(0.3f, 0.7f), r.y + r.height * Uniform(0.3f, 0.7f)};
  // An unsteady hand: a few pixels a frame, more the less skilled.
  const float speed = (1.0f - settings_.skill) * Uniform(2.0f, 12.0f);
  const float angle = Uniform(0.0f, 6.2831853f);
  flickVelocity_ = {std::cos(angle) * speed, std::sin(angle) * speed * 0.5f};
  if (!OnScreen(flickAt_) || speed < 0.5f) return;
  flickFinger_ = InputFeed::FreeFingerId();
  InputFeed::TouchDown(flickFinger_, flickAt_);
  flickEnd_ = now + Uniform(0.1f, 0.3f);
}

void Autopilot::LiftFlick() {
  if (flickFinger_ < 0) return;
  InputFeed::TouchUp(flickFinger_, flickAt_);
  flickFinger_ = -1;
}

void Autopilot::Report() {
  GameManager* gm = GameManager::instance.get();
  LevelManager* level = gm ? gm->StoredLevel() : nullptr;
  if (!gm || !level || !level->gameObject()->activeInHierarchy()) return;
  auto* health = gm->thirdPersonInput.get() ? gm->thirdPersonInput->GetComponent<kit::CharacterHealth>() : nullptr;

  if (!levelLive_) {
    levelLive_ = true;
    lastWave_ = -1;
    lastAlive_ = 0;
    lastHeadshots_ = gm->headshotcount;
    healthQuarter_ = 4;
    print_("match", SceneManager::GetActiveScene()->name() + " started: " + level->gameObject()->name() + ", " +
                        std::to_string(level->waves.size()) + " waves" +
                        (health ? ", player health " + Int(health->Health) : ""));
  }
  if (level->currentWaveIndex != lastWave_ && level->currentWaveIndex >= 0) {
    lastWave_ = level->currentWaveIndex;
    lastAlive_ = level->aliveEnemyCount;
    print_("match", "wave " + std::to_string(lastWave_ + 1) + " of " + std::to_string(level->waves.size()) + ": " +
                        std::to_string(lastAlive_) + " enemies");
  } else if (level->aliveEnemyCount < lastAlive_) {
    const int down = lastAlive_ - level->aliveEnemyCount;
    kills_ += down;
    lastAlive_ = level->aliveEnemyCount;
    print_("match", std::string(down > 1 ? std::to_string(down) + " kills" : "kill") + ", " +
                        std::to_string(lastAlive_) + " left in the wave");
  }
  if (gm->headshotcount > lastHeadshots_) {
    headshots_ += gm->headshotcount - lastHeadshots_;
    lastHeadshots_ = gm->headshotcount;
    print_("match", "headshot (" + std::to_string(lastHeadshots_) + " in this level)");
  }
  if (health && health->MaxHealth > 0) {
    const int quarter = static_cast<int>(std::ceil(health->Health / health->MaxHealth * 4.0f - 1e-4f));
    if (quarter < healthQuarter_ && health->Health > 0)
      print_("match", "player health " + Int(health->Health) + " of " + Int(health->MaxHealth));
    healthQuarter_ = quarter;
  }
  if (gm->isFail && !failReported_) {
    failReported_ = true;
    ++failures_;
    print_("match", "failed in wave " + std::to_string(lastWave_ + 1) + " after " + std::to_string(kills_) +
                        " kills so far");
  } else if (!gm->isFail && failReported_) {
    failReported_ = false;
    ++revives_;
    print_("match", "revived" + (health ? " at health " + Int(health->Health) : std::string()));
  }
  if (gm->Iscomplete && !winSeen_ && Shown(kWinPanel)) {
    const int headshotGold = gm->headshotcount * GameManager::kHeadshotGold;
    print_("match", "completed: " + std::to_string(level->XpPoints) + " XP, " + std::to_string(level->WinReward) +
                        " win cash, " + std::to_string(level->KillReward * level->TotalKills) + " kill cash (" +
                        std::to_string(level->TotalKills) + " kills), " + std::to_string(headshotGold) +
                        " headshot gold (" + std::to_string(gm->headshotcount) + ")");
  }
}

std::vector<std::string> Autopilot::SummaryLines() const {
  return {"autopilot: skill " + std::to_string(settings_.skill).substr(0, 4) + ", " + std::to_string(completed_) +
          " levels completed, " + std::to_string(kills_) + " kills, " + std::to_string(headshots_) +
          " headshots, " + std::to_string(failures_) + " failures, " + std::to_string(revives_) + " revives, " +
          std::to_string(restarts_) + " restarts"};
}

}  // namespace redoubt::app
