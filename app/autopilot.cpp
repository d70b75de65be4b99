#include "app/autopilot.h"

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
namespace {

// What the autopilot looks for on the screen, by the paths the scenes give them.
constexpr std::string_view kMenuPlay = "Canvas/MainMenu/PlayButton";
constexpr std::string_view kMapPlay = "Canvas/LevelSelection/PlayButton";
constexpr std::string_view kGamePlay = "Canvas/GamePlayPanel";
constexpr std::string_view kFireArea = "Canvas/GamePlayPanel/FireArea";
constexpr std::string_view kTrackPad = "Canvas/GamePlayPanel/TrackPad";
constexpr std::string_view kReload = "Canvas/GamePlayPanel/ReloadButton";
constexpr std::string_view kFailPanel = "Canvas/LevelFailedPanel";
constexpr std::string_view kRevive = "Canvas/LevelFailedPanel/ReviveButton";
constexpr std::string_view kRestart = "Canvas/LevelFailedPanel/RestartButton";
constexpr std::string_view kWinPanel = "Canvas/LevelCompletePanel";
constexpr std::string_view kNext = "Canvas/LevelCompletePanel/NextButton";
constexpr std::string_view kClaim = "Canvas/LevelCompletePanel/ClaimButton";

// Seconds of held fire after which a magazine has about gone (30 rounds at 8 a second).
constexpr double kMagazineSeconds = 3.5;
// Chance per burst, times the skill, that the hand moves the aim from the body to the head.
constexpr float kHeadAimChance = 0.5f;
// Share of its full size from which a button popping in counts as shown.
constexpr float kShownScale = 0.9f;
// Revives tried in one level before the fail panel's restart is pressed instead.
constexpr int kRevivesPerLevel = 1;
// Seconds a revive gets to close the fail panel before the restart is pressed.
constexpr double kReviveWait = 1.5;
// Seconds without a target before the fire finger lifts.
constexpr double kTargetLostLift = 0.25;
// Seconds with no enemy in view, while some are alive, before the view is swept to find them.
constexpr double kSweepAfter = 5.0;
// Seconds an enemy gone from view is looked for where it was last seen.
constexpr double kRemember = 5.0;
// Pixels from the crosshair within which the thumb stops dragging.
constexpr float kNearEnough = 12.0f;
// Degrees short of a view limit at which a sweep turns back.
constexpr float kSweepEdge = 2.0f;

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
    LiftPad();
    completionPending_ = false;
    levelLive_ = false;
    failReported_ = false;
    failSeenAt_ = -1;
    reviveTried_ = false;
    revivesThisLevel_ = 0;
    winSeen_ = false;
    level_ = nullptr;
    waiting_ = false;
    targetSince_ = noTargetSince_ = -1;
    seen_ = ObjectId{};
    seenSince_ = unseenSince_ = -1;
    lastSeen_ = nullptr;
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
  Report();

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

void Autopilot::Fight(double now) {
  auto* cameraObject = GameObject::FindWithTag("MainCamera");
  auto* camera = cameraObject ? cameraObject->GetComponent<kit::ThirdPersonCamera>() : nullptr;
  const bool target = camera && camera->AimAssistTarget();
  // The assistance steers only while no finger is on the pad: the thumb lifts as it takes over.
  if (target || fire_ == Finger::Down) LiftPad();
  if (fire_ == Finger::Up) {
    if (heldSinceReload_ >= kMagazineSeconds && !target) {
      if (TapWhenShown(kReload)) heldSinceReload_ = 0;
      return;
    }
    if (!target && camera) Look(now, *camera);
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
    if (headAim_) {
      if (camera) NudgeTowardHead(*camera);
      return;
    }
    flickAt_ = flickAt_ + flickVelocity_;
    if (now >= flickEnd_ || !OnScreen(flickAt_))
      LiftFlick();
    else
      InputFeed::TouchMove(flickFinger_, flickAt_);
  } else if (now >= nextFlick_) {
    if (headAim_)
      StartHeadAim(now);
    else
      Flick(now);
  }
}

void Autopilot::StartHeadAim(double now) {
  RectTransform* pad = ShownRect(kTrackPad);
  nextFlick_ = burstEnd_;
  if (!pad) return;
  // Low on the pad: the stroke goes up, toward the head.
  const Rect r = pad->screenRect();
  flickAt_ = {r.x + r.width * 0.5f, r.y + r.height * 0.1f};
  if (!OnScreen(flickAt_)) return;
  flickFinger_ = InputFeed::FreeFingerId();
  InputFeed::TouchDown(flickFinger_, flickAt_);
  flickEnd_ = burstEnd_;
  (void)now;
}

void Autopilot::NudgeTowardHead(const kit::ThirdPersonCamera& camera) {
  // The thumb rests on the pad once the crosshair is on the head: the aim stays there, where the
  // assistance alone would bring it back to the body.
  GameObject* target = camera.AimAssistTarget();
  Transform* head = target ? target->transform()->Find("Head") : nullptr;
  if (!head) return;
  const float distance = Vector3::Distance(camera.AimOrigin(), head->position());
  const Vector3 at = camera.WorldToScreenPoint(head->position());
  const Vector3 cross = camera.WorldToScreenPoint(camera.AimOrigin() + camera.CrosshairDirection() * distance);
  const Vector2 offset{at.x - cross.x, at.y - cross.y};
  if (at.z <= 0.1f || offset.magnitude() < 2.0f) return;
  // The aim turns slowly while zoomed: long strokes for a few pixels on the screen.
  const float gain = 4.0f + 4.0f * settings_.skill;
  const Vector2 next = flickAt_ + Vector2{std::clamp(offset.x * gain, -40.0f, 40.0f), std::clamp(offset.y * gain, -40.0f, 40.0f)};
  if (!OnScreen(next)) return;
  flickAt_ = next;
  InputFeed::TouchMove(flickFinger_, flickAt_);
}

void Autopilot::PressFire(double now) {
  RectTransform* area = ShownRect(kFireArea);
  if (!area) return;
  const Rect r = area->screenRect();
  // Somewhere on the right of the screen, where a right thumb rests.
  Vector2 at{r.x + r.width * Uniform(0.35f, 0.8f), r.y + r.height * Uniform(0.25f, 0.6f)};
  if (!OnScreen(at) || padFinger_ >= 0 || InputFeed::IsFingerInUse(0) || Input::touchCount() > 0) return;
  fireFinger_ = InputFeed::FreeFingerId();
  InputFeed::TouchDown(fireFinger_, at);
  fire_ = Finger::Down;
  fireDownAt_ = now;
  burstEnd_ = now + Uniform(1.2f, 2.5f + 2.0f * settings_.skill);
  nextFlick_ = now + Uniform(0.4f, 1.0f + 4.0f * settings_.skill);
  // A steady hand sometimes goes for the head: a second finger on the pad, a moment into the burst.
  headAim_ = Uniform(0.0f, 1.0f) < kHeadAimChance * settings_.skill;
  if (headAim_) nextFlick_ = now + ReactionTime() * 0.5f;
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

bool Autopilot::SeenEnemy(const kit::ThirdPersonCamera& camera, Vector2& offset) {
  const Vector3 eye = camera.transform()->position();
  const Vector3 cross = camera.WorldToScreenPoint(camera.AimOrigin() + camera.CrosshairDirection() * 20.0f);
  const kit::CharacterMotor* motor = camera.Target.get();
  const GameObject* self = motor ? motor->gameObject() : nullptr;
  const kit::AimAssist& assist = camera.Assist();
  const float range = camera.AimAssistRange;
  float best = 0;
  ObjectId bestId;
  World::ForEachGameObject(
      [&](GameObject* go) {
        const Enemy* enemy = go->GetComponent<Enemy>();
        // Live enemies are the ones the camera assists onto; the dead are dropped from it.
        if (!enemy || !assist.IsRegistered(go)) return;
        const Transform* aim = enemy->aimPoint.get() ? enemy->aimPoint.get() : go->transform();
        const Vector3 at = aim->position();
        if ((at - eye).magnitude() > range) return;
        const Vector3 screen = camera.WorldToScreenPoint(at);
        if (screen.z <= 0.1f || !OnScreen({screen.x, screen.y})) return;
        if (kit::IsObstructed(kit::PhysicsStaticWorld::Instance(), eye, at, assist.SightTolerance, self)) return;
        const Vector2 off{screen.x - cross.x, screen.y - cross.y};
        // The enemy already turned toward keeps the eye unless another is much nearer the crosshair.
        const float score = off.magnitude() * (go->id() == seen_ ? 0.6f : 1.0f);
        if (bestId == ObjectId{} || score < best) {
          best = score;
          bestId = go->id();
          offset = off;
          lastSeenPoint_ = at;
          lastSeen_ = go;
        }
      },
      false);
  seen_ = bestId;
  return bestId != ObjectId{};
}

void Autopilot::Look(double now, const kit::ThirdPersonCamera& camera) {
  Vector2 offset;
  const ObjectId before = seen_;
  if (!SeenEnemy(camera, offset)) {
    seenSince_ = -1;
    if (unseenSince_ < 0) unseenSince_ = now;
    const double unseen = now - unseenSince_;
    // An enemy that ducked behind cover comes up again where it went down: the eye stays there.
    const Vector3 last = camera.WorldToScreenPoint(lastSeenPoint_);
    const Vector3 cross = camera.WorldToScreenPoint(camera.AimOrigin() + camera.CrosshairDirection() * 20.0f);
    if (unseen < kRemember && camera.Assist().IsRegistered(lastSeen_.get()) && last.z > 0.1f) {
      DragToward(now, {last.x - cross.x, last.y - cross.y});
      return;
    }
    // None in view for a while, some alive: turn slowly to find them.
    if (camera.Assist().Count() > 0 && unseen > kSweepAfter) {
      // As far as the view turns one way, then back the other way.
      const float angle = camera.IsTransformLocked ? camera.HorizontalCross : camera.Horizontal;
      if (angle >= camera.MaxHorizontal - kSweepEdge) sweepDirection_ = -1.0f;
      if (angle <= camera.MinHorizontal + kSweepEdge) sweepDirection_ = 1.0f;
      DragPad(now, {sweepDirection_ * (6.0f + 6.0f * settings_.skill), 0.0f});
    } else {
      LiftPad();
    }
    return;
  }
  if (unseenSince_ >= 0) sweepDirection_ = Uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
  unseenSince_ = -1;
  if (seenSince_ < 0 || !(seen_ == before)) {
    // A new enemy in view: the eye takes a moment before the thumb moves.
    seenSince_ = now;
    padDownAfter_ = std::max(padDownAfter_, now + ReactionTime() * 0.6);
  }
  DragToward(now, offset);
}

void Autopilot::DragToward(double now, Vector2 offset) {
  // Near enough: the thumb rests off the pad, so the assistance can take over.
  if (offset.magnitude() < kNearEnough) {
    LiftPad();
    return;
  }
  // A few pixels a frame in proportion to the offset, up to a thumb's quick swipe; the less skilled
  // hand drifts and trembles around it.
  const float gain = 0.12f + 0.13f * settings_.skill;
  const float most = 10.0f + 20.0f * settings_.skill;
  const float shake = (1.0f - settings_.skill) * 3.0f;
  wobble_ = wobble_ * 0.9f + Vector2{Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)} * shake * 0.3f;
  Vector2 delta{std::clamp(offset.x * gain, -most, most), std::clamp(offset.y * gain, -most, most)};
  delta = delta + wobble_ + Vector2{Uniform(-shake, shake), Uniform(-shake, shake)};
  DragPad(now, delta);
}

void Autopilot::DragPad(double now, Vector2 delta) {
  if (now < padDownAfter_) return;
  GameObject* padObject = ShownObject(kTrackPad);
  auto* pad = padObject ? padObject->GetComponent<RectTransform>() : nullptr;
  if (!pad) {
    LiftPad();
    return;
  }
  const Rect r = pad->screenRect();
  if (padFinger_ < 0) {
    // The thumb comes down on the side of the pad the drag leaves room from.
    const float u = delta.x >= 0 ? Uniform(0.15f, 0.45f) : Uniform(0.55f, 0.85f);
    const float v = delta.y >= 0 ? Uniform(0.2f, 0.5f) : Uniform(0.5f, 0.8f);
    const Vector2 at{r.x + r.width * u, r.y + r.height * v};
    if (!OnScreen(at) || !IsSelfOrBelow(UI::TopmostAt(at), padObject) || fire_ == Finger::Down ||
        flickFinger_ >= 0)
      return;
    padFinger_ = InputFeed::FreeFingerId();
    padAt_ = at;
    padStroke_ = 0;
    padStrokeLength_ = Uniform(120.0f, 320.0f);
    InputFeed::TouchDown(padFinger_, padAt_);
    return;
  }
  const Vector2 next = padAt_ + delta;
  const bool inside = next.x >= r.x && next.x < r.x + r.width && next.y >= r.y && next.y < r.y + r.height;
  if (padStroke_ >= padStrokeLength_ || !inside || !OnScreen(next)) {
    // End of a stroke: lift and come down again a moment later.
    LiftPad();
    padDownAfter_ = now + Uniform(0.05f, 0.15f) * (1.5f - settings_.skill);
    return;
  }
  padAt_ = next;
  padStroke_ += delta.magnitude();
  InputFeed::TouchMove(padFinger_, padAt_);
}

void Autopilot::LiftPad() {
  if (padFinger_ < 0) return;
  InputFeed::TouchUp(padFinger_, padAt_);
  padFinger_ = -1;
}

void Autopilot::Report() {
  GameManager* gm = GameManager::instance.get();
  LevelManager* level = gm ? gm->StoredLevel() : nullptr;
  if (level && level->gameObject()->activeInHierarchy())
    level_ = level;
  else
    level = level_.get();
  if (!gm || !level) return;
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
    // A wave ends only when its last enemy is down: the deaths of the frame that ended it.
    if (lastWave_ >= 0 && lastAlive_ > 0) {
      kills_ += lastAlive_;
      print_("match", std::string(lastAlive_ > 1 ? std::to_string(lastAlive_) + " kills" : "kill") + ", 0 left in the wave");
    }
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
  if (!winSeen_ && Shown(kWinPanel)) {
    // The figures as the win screen shows them, or as the level holds them without one.
    int xp = level->XpPoints, win = level->WinReward, killCash = level->KillReward * level->TotalKills;
    int kills = level->TotalKills, gold = gm->headshotcount * GameManager::kHeadshotGold, heads = gm->headshotcount;
    if (const WinScreenRewards* screen = gm->winscreen.get()) {
      xp = screen->earnedXP, win = screen->winReward, killCash = screen->killReward;
      kills = screen->killCount, gold = screen->headshotReward, heads = screen->headshotCount;
    }
    print_("match", "completed: " + std::to_string(xp) + " XP, " + std::to_string(win) + " win cash, " +
                        std::to_string(killCash) + " kill cash (" + std::to_string(kills) + " kills), " +
                        std::to_string(gold) + " headshot gold (" + std::to_string(heads) + ")");
  }
}

std::vector<std::string> Autopilot::SummaryLines() const {
  return {"autopilot: skill " + std::to_string(settings_.skill).substr(0, 4) + ", " + std::to_string(completed_) +
          " levels completed, " + std::to_string(kills_) + " kills, " + std::to_string(headshots_) +
          " headshots, " + std::to_string(failures_) + " failures, " + std::to_string(revives_) + " revives, " +
          std::to_string(restarts_) + " restarts"};
}

}  // namespace redoubt::app
