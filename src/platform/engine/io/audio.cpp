/*
 * Tracks what each sound source is doing by comparing stored start, pause and end times with the
 * unscaled clock, so no per-frame update is needed. The play, stop and pause calls change that
 * state first, then trace it where a record is made, and last raise the shared event for an audio
 * output. Queries such as isPlaying derive their answer from the same times on demand.
 */
#include "platform/engine/io/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

double Now() { return Time::clock().unscaledTime; }

void Record(const AudioSource& source, const char* event, const AudioClip* clip) {
  if (!Trace::IsListening()) return;  // pooled effects sound every frame: no record built for nothing
  VariantRecord r{{"event", event}, {"object", source.gameObject()->path()}};
  if (clip) r.emplace_back("clip", clip->name);
  Trace::Write("audio", std::move(r));
}

// A new world starts with every sound on.
struct ListenerReset {
  ListenerReset() {
    World::AddResetListener([] {
      AudioListener::pause = false;
      AudioListener::volume = 1.0f;
    });
  }
};
const ListenerReset kListenerReset;

}  // namespace

// The function-local static is built on first use and shared by all sources, so subscribers tell
// them apart by the event's first argument.
Event<AudioSource&, AudioSourceEvent, const AudioClip*, float>& AudioSource::Events() {
  static Event<AudioSource&, AudioSourceEvent, const AudioClip*, float> events;
  return events;
}

float AudioSource::Elapsed() const {
  switch (state_) {
    case State::Playing: return static_cast<float>(Now() - startedAt_);
    case State::Paused: return static_cast<float>(pausedAt_ - startedAt_);
    case State::Stopped: break;
  }
  return 0.0f;
}

// Also restarts a clip that is playing or paused, without raising Stop first; one-shots already
// sounding are left alone.
void AudioSource::Play() {
  if (!clip) return;
  state_ = State::Playing;
  startedAt_ = Now();
  Record(*this, "play", clip);
  if (!Events().empty()) Events().Raise(*this, AudioSourceEvent::Play, clip, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    EngineLog::Warning("AudioSource on " + gameObject()->path() + ": PlayOneShot without a clip");
    return;
  }
  const double now = Now();
  // Dropping finished one-shots before adding the new one keeps the list to those still sounding.
  std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
  oneShotEnds_.push_back(now + oneShot->length);
  Record(*this, "oneShot", oneShot);
  if (!Events().empty()) Events().Raise(*this, AudioSourceEvent::OneShot, oneShot, volumeScale);
}

void AudioSource::Stop() {
  // Must be read before the state and one-shot list are cleared, since isPlaying depends on both.
  // A clip that has already run out, with no one-shot left, therefore stops silently.
  bool sounding = isPlaying() || state_ == State::Paused;
  state_ = State::Stopped;
  oneShotEnds_.clear();
  if (sounding) Record(*this, "stop", clip);
  if (sounding && !Events().empty()) Events().Raise(*this, AudioSourceEvent::Stop, clip, 1.0f);
}

// Only the clip's clock is held; one-shots keep their end times, so isPlaying can stay true while
// paused.
void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  pausedAt_ = Now();
  Record(*this, "pause", clip);
  if (!Events().empty()) Events().Raise(*this, AudioSourceEvent::Pause, clip, 1.0f);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 20
  // gives a start of 18, so Elapsed continues from 2.
  startedAt_ += Now() - pausedAt_;
  if (!Events().empty()) Events().Raise(*this, AudioSourceEvent::UnPause, clip, 1.0f);
}

// state_ stays Playing after a clip runs out, so the elapsed time has to be checked as well.
bool AudioSource::isPlaying() const {
  if (state_ == State::Playing && clip && (loop || Elapsed() < clip->length)) return true;
  const double now = Now();
  return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return end > now; });
}

float AudioSource::time() const {
  if (!clip || state_ == State::Stopped) return 0.0f;
  float t = Elapsed();
  // Wraps into the current pass: 10 seconds into a looping 4-second clip reads 2. The length check
  // keeps fmod from a zero divisor, which would give NaN.
  if (loop && clip->length > 0) return std::fmod(t, clip->length);
  return std::min(t, clip->length);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// A friend of AudioSource, so it can register the private one-argument PlayOneShotOf; a pointer to
// PlayOneShot would not carry its default volume scale.
struct AudioSourceRegistration {
  static Reflect<AudioSource> Make() {
    return Reflect<AudioSource>("AudioSource")
                         .Field("clip", &AudioSource::clip)
                         .Field("volume", &AudioSource::volume)
                         .Field("loop", &AudioSource::loop)
                         .Field("mute", &AudioSource::mute)
                         .Field("playOnAwake", &AudioSource::playOnAwake)
                         .Field("spatialBlend", &AudioSource::spatialBlend)
                         .Method("Play", &AudioSource::Play)
                         .Method("Stop", &AudioSource::Stop)
                         .Method("Pause", &AudioSource::Pause)
                         .Method("UnPause", &AudioSource::UnPause)
                         .Method("PlayOneShot", &AudioSource::PlayOneShotOf)
                         .Method("isPlaying", &AudioSource::isPlaying);
  }
};

static const TypeRegistration<AudioSource> reg = AudioSourceRegistration::Make();

}  // namespace redoubt
