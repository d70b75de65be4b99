/*
 * Plays one named clip at a time by keeping an index and a clock. ClipAt joins the clip list and
 * the controller's first layer into one numbering, which lookup, counting and stepping share. Play
 * sets the index and restarts the clock, Step moves the clock and applies the wrap mode at the
 * end, and an index of -1 means that nothing plays.
 */
#include "platform/engine/animation/legacy_animation.h"

#include "platform/engine/animation/animation_pass.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

namespace redoubt {

Animation::~Animation() {
  if (passSlot_ >= 0) AnimationPass::Unregister(this, &passSlot_);
}

void Animation::OnEnable() {
  AnimationPass::Register(this, &passSlot_);
  // OnDisable leaves the index and clock alone, so a clip that was playing resumes where it was
  // instead of restarting.
  if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::OnDisable() { AnimationPass::Unregister(this, &passSlot_); }

bool Animation::ClipAt(int index, Clip& out) const {
  if (index < 0) return false;
  if (index < static_cast<int>(clips.size())) {
    const AnimationClipDef& c = clips[index];
    out = {c.name, c.length, c.wrapMode};
    return true;
  }
  // Past the field list the index counts states: with 2 clips, index 3 is state 1.
  index -= static_cast<int>(clips.size());
  if (!controller || controller->layers.empty()) return false;
  const auto& states = controller->layers[0].states;
  if (index >= static_cast<int>(states.size())) return false;
  const AnimatorStateDef& s = states[index];
  out = {s.name, s.length, s.loop ? WrapMode::Loop : WrapMode::ClampForever};
  return true;
}

int Animation::FindClip(std::string_view name) const {
  Clip c;
  // The first match wins, so a clip in the field list hides a controller state of the same name.
  for (int i = 0; ClipAt(i, c); ++i)
    if (c.name == name) return i;
  return -1;
}

int Animation::GetClipCount() const {
  int n = 0;
  Clip c;
  while (ClipAt(n, c)) ++n;
  return n;
}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(std::string_view name) {
  const int i = FindClip(name);
  // An unknown name leaves the current clip playing.
  if (i < 0) {
    bool first = true;
    for (auto& w : warned_)
      if (w == name) first = false;
    if (first) {
      warned_.emplace_back(name);
      EngineLog::Warning("Animation on " + this->name() + ": no clip \"" + std::string(name) + "\" to play");
    }
    return false;
  }
  // Asking every frame for the clip that plays (as props do) must not restart it.
  if (i == playing_) return true;
  playing_ = i;
  time_ = 0;
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  time_ = 0;
}

void Animation::Stop(std::string_view name) {
  if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const { return isPlaying() && playingClip() == name; }

std::string_view Animation::playingClip() const {
  Clip c;
  return ClipAt(playing_, c) ? c.name : std::string_view();
}

void Animation::Step(float deltaSeconds) {
  Clip c;
  if (!ClipAt(playing_, c)) {
    playing_ = -1;  // the clip list changed under it
    return;
  }
  if (deltaSeconds > 0) time_ += deltaSeconds;
  const double length = c.length > 0 ? c.length : 0;
  if (time_ < length) return;
  switch (c.wrapMode) {
    case WrapMode::Once: Stop(); break;
    // Whole passes are taken off and the rest kept: at 5 s in a 2 s clip, 5 - 2 * 2 leaves 1. A
    // clip of no length stays at 0, which also avoids dividing by zero.
    case WrapMode::Loop: time_ = length > 0 ? time_ - length * static_cast<long long>(time_ / length) : 0; break;
    // The clip still counts as playing here, so Play with its name does not restart it; Stop must
    // come first.
    case WrapMode::ClampForever: time_ = length; break;
  }
}

// Play and Stop are overloaded, so the private single-signature wrappers are bound instead; the
// header befriends this struct for that.
struct AnimationReflection {
  static Reflect<Animation> Make() {
    return Reflect<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("controller", &Animation::controller)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", &Animation::PlayByName)
        .Method("Stop", &Animation::StopAll);
  }
};

namespace {
// Objects in one file are initialised from top to bottom, which puts the enum and the clip type
// ahead of the types whose fields use them.
const ReflectEnum<WrapMode> kWrapMode("WrapMode", {{"Once", WrapMode::Once},
                                                    {"Loop", WrapMode::Loop},
                                                    {"ClampForever", WrapMode::ClampForever}});
const TypeRegistration<AnimationClipDef> kClip = Reflect<AnimationClipDef>("AnimationClip")
                                                     .Field("name", &AnimationClipDef::name)
                                                     .Field("length", &AnimationClipDef::length)
                                                     .Field("wrapMode", &AnimationClipDef::wrapMode);
const TypeRegistration<Animation> kAnimation = AnimationReflection::Make();
}  // namespace

}  // namespace redoubt
