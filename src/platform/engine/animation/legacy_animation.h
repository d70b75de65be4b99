#pragma once
// The legacy clip player: a list of clips by name with lengths, one playing at a time. Props with a
// simple health use it ("Idle" while alive, "Death" after). Stepped in the animation pass with
// scaled time.
//
// Clips come from the `clips` field, or from the states of the first layer of the controller asset
// named in `controller` (a looping state becomes a Loop clip, another a ClampForever clip), the
// field list first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/component.h"

namespace redoubt {

/// What a clip does at its end: stop (Once), start again (Loop) or hold its last frame (ClampForever).
enum class WrapMode : uint8_t { Once, Loop, ClampForever };

struct AnimationClipDef {
  std::string name;
  float length = 1;  ///< seconds, > 0
  WrapMode wrapMode = WrapMode::Once;
};

class Animation : public Component {
 public:
  ~Animation() override;

  // Scene-set fields --------------------------------------------------------------------------
  std::vector<AnimationClipDef> clips;
  RuntimeAnimatorController controller;
  /// The clip Play() starts, and that starts by itself when the component is enabled.
  std::string clip;
  bool playAutomatically = true;

  /// Plays the default clip. False when there is none.
  bool Play();
  /// Plays clip `name` from its start, unless it is the one playing already (which goes on).
  /// An unknown name logs a warning once per name and returns false.
  bool Play(std::string_view name);
  void Stop();
  /// Stops clip `name` when it is the one playing.
  void Stop(std::string_view name);
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  /// The playing clip's name, or "".
  std::string_view playingClip() const;
  /// Seconds into the playing clip.
  float time() const { return static_cast<float>(time_); }
  int GetClipCount() const;

  /// Advances the playing clip by `deltaSeconds` (the animation pass calls it each frame).
  void Step(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Clip {
    std::string_view name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
  };
  // Clip by position: the field list first, then the controller's first layer.
  bool ClipAt(int index, Clip& out) const;
  int FindClip(std::string_view name) const;
  bool PlayByName(const std::string& name) { return Play(name); }
  void StopAll() { Stop(); }
  friend struct AnimationReflection;

  int playing_ = -1;
  double time_ = 0;
  int passSlot_ = -1;
  std::vector<std::string> warned_;
};

}  // namespace redoubt
