/*
 * Tracks the playback of particle systems as timestamps and a three-way state, with no particles
 * simulated. Play, Stop, Clear and Pause walk the object tree and act on each system found; the
 * queries then work out their answer from the clock when asked, so nothing here runs per frame.
 * startedAt_ is the common reference: a pause shifts it, a delay puts it in the future. After a
 * stop, aliveUntil_ alone tells whether particles remain.
 */
#include "platform/engine/io/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace {

void Record(const ParticleSystem& ps, const char* event) {
  // The object's path is built only for a listening trace: effects play on every shot.
  if (!Trace::IsListening()) return;
  Trace::Write("particles", {{"event", event}, {"object", ps.gameObject()->path()}});
}

// Calls `fn` on this object's systems and, with children, on those of active objects below.
template <class F>
void ForSystems(GameObject* go, bool withChildren, F&& fn) {
  // The active check below covers children only: the starting object is handled even when
  // inactive, while an inactive child cuts off its whole subtree.
  for (size_t i = 0; i < go->components().size(); ++i)
    if (auto* ps = dynamic_cast<ParticleSystem*>(go->components()[i].get())) fn(*ps);
  if (!withChildren) return;
  for (size_t i = 0; i < go->children().size(); ++i) {
    GameObject* child = go->children()[i].get();
    if (child->activeInHierarchy()) ForSystems(child, true, fn);
  }
}

}  // namespace

// Every stored timestamp comes from this clock, so changing useUnscaledTime during playback would
// compare times of two different clocks.
double ParticleSystem::Now() const {
  return useUnscaledTime ? Time::clock().unscaledTime : Time::clock().time;
}

void ParticleSystem::PlayOne() {
  if (state_ == State::Playing) return;
  if (state_ == State::Paused) {
    // Shifting the start by the length of the pause keeps the elapsed time: started at 10, paused
    // at 12 and resumed at 20 gives a start of 18, so time() is still 2.
    startedAt_ += Now() - pausedAt_;
  } else {
    startedAt_ = Now() + startDelay;
    aliveUntil_ = -1;
  }
  state_ = State::Playing;
  Record(*this, "play");
}

void ParticleSystem::StopOne() {
  if (state_ == State::Stopped) return;
  // Read before state_ changes, since isPlaying() depends on it.
  bool wasPlaying = isPlaying();
  double now = Now();
  // Particles already out live their lifetime; a system past its emission has none left to add.
  double emittedUntil = loop ? now : std::min(now, startedAt_ + duration);
  // With duration 5 and startLifetime 5, a one-shot started at 0 and stopped at 3 stays alive
  // until 8; stopped at 7, until 10.
  aliveUntil_ = std::max(now, emittedUntil + startLifetime);
  if (!wasPlaying) aliveUntil_ = -1;
  state_ = State::Stopped;
  if (wasPlaying) Record(*this, "stop");
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(gameObject(), withChildren, [](ParticleSystem& ps) { ps.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSystems(gameObject(), withChildren, [](ParticleSystem& ps) { ps.StopOne(); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(gameObject(), withChildren, [](ParticleSystem& ps) { ps.aliveUntil_ = -1; });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSystems(gameObject(), withChildren, [](ParticleSystem& ps) {
    if (ps.state_ != State::Playing) return;
    ps.state_ = State::Paused;
    ps.pausedAt_ = ps.Now();
  });
}

bool ParticleSystem::isPlaying() const {
  if (state_ != State::Playing) return false;
  // The start lies in the future during a delay, so a delayed system already counts as playing,
  // though not as emitting.
  return loop || Now() < startedAt_ + duration + startLifetime;
}

bool ParticleSystem::isEmitting() const {
  if (state_ != State::Playing) return false;
  double now = Now();
  return now >= startedAt_ && (loop || now < startedAt_ + duration);
}

bool ParticleSystem::isPaused() const { return state_ == State::Paused; }
bool ParticleSystem::isStopped() const { return !isPlaying() && !isPaused() && !IsAlive(); }
bool ParticleSystem::IsAlive() const { return isPlaying() || isPaused() || Now() < aliveUntil_; }

float ParticleSystem::time() const {
  if (state_ == State::Stopped) return 0.0f;
  double t = (state_ == State::Paused ? pausedAt_ : Now()) - startedAt_;
  if (t < 0) return 0.0f;
  // After 12 seconds with duration 5, a looping system reports 2 and a one-shot 5. The duration
  // check keeps fmod from dividing by zero.
  if (loop && duration > 0) return static_cast<float>(std::fmod(t, static_cast<double>(duration)));
  return static_cast<float>(std::min(t, static_cast<double>(duration)));
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlayOne();
}

// Default arguments are not part of a member pointer, so the argument-free forms are registered
// under the plain names.
static const TypeRegistration<ParticleSystem> reg =
    Reflect<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Method("Play", &ParticleSystem::PlayAll)
        .Method("Stop", &ParticleSystem::StopAll)
        .Method("Clear", &ParticleSystem::ClearAll)
        .Method("Pause", &ParticleSystem::PauseAll)
        .Method("isPlaying", &ParticleSystem::isPlaying);

}  // namespace redoubt
