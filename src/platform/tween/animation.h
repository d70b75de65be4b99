#pragma once
// Authored tween animations: tween descriptions stored with an object in its scene (move, rotate,
// scale, fade, colour, fill, anchored position, punches) and the player that turns them into
// tweens on that object's accessors. The engine's animation component owns one player per object
// and fills in the accessors; game code plays the animations by index or by id (a gate that opens
// when `PlayById("open")` is called).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/engine.h"
#include "platform/tween/handle.h"

namespace redoubt {

/// What an authored animation drives, and which field of `TweenAnimation` holds its end value.
enum class TweenAnimationType : std::uint8_t {
  Move,            ///< world position to `endValue` (metres)
  LocalMove,       ///< local position to `endValue` (metres)
  Rotate,          ///< world rotation to the Euler angles `endValue` (degrees), shortest way
  LocalRotate,     ///< local rotation to the Euler angles `endValue` (degrees), shortest way
  Scale,           ///< local scale to `endValue`
  Color,           ///< colour of the image or text to `endColor`
  Fade,            ///< alpha of the image, text or opacity group to `endFloat` in [0, 1]
  Fill,            ///< fill amount of the image to `endFloat` in [0, 1]
  AnchorPos,       ///< anchored position of the UI element to (`endValue.x`, `endValue.y`) (pixels)
  PunchPosition,   ///< punch of the local position by `endValue` (metres)
  PunchRotation,   ///< punch of the local Euler angles by `endValue` (degrees)
  PunchScale,      ///< punch of the local scale by `endValue`
};

/// One authored animation, as stored in a scene. Defaults are those of a new animation.
struct TweenAnimation {
  TweenAnimationType type = TweenAnimationType::Move;
  std::string id;          ///< for `PlayById`; may be empty
  Vector3 endValue{};      ///< moves, rotations, scale, anchored position, punch strength
  float endFloat = 0.0f;   ///< fade and fill
  Color endColor{};        ///< colour
  float duration = 1.0f;   ///< seconds per loop
  float delay = 0.0f;      ///< seconds before the first loop
  Ease ease = Ease::OutQuad;
  int loops = 1;           ///< -1: endless
  LoopType loopType = LoopType::Restart;
  bool isRelative = false; ///< end value is an offset from the start value
  bool isFrom = false;     ///< play from the end value to the current one
  bool autoPlay = true;    ///< play when the player starts; otherwise wait for `Play`
  bool autoKill = true;    ///< forget the tween when it completes
  bool realTime = false;   ///< unscaled time
  int vibrato = 10;        ///< punches: swings over the punch
  float elasticity = 1.0f; ///< punches: [0, 1]
};

std::string_view TweenAnimationTypeName(TweenAnimationType type);
/// Parses a type name as written in the enum ("LocalMove"), ignoring ASCII case.
std::optional<TweenAnimationType> TweenAnimationTypeFromName(std::string_view name);
std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> LoopTypeFromName(std::string_view name);

/// Accessors of the animated object. The engine component fills those its object has (a
/// transform always; images, texts, opacity groups and UI rectangles when present); an animation
/// whose accessor is missing does nothing.
struct TweenChannels {
  std::function<Vector3()> getPosition;
  std::function<void(Vector3)> setPosition;
  std::function<Vector3()> getLocalPosition;
  std::function<void(Vector3)> setLocalPosition;
  std::function<Quaternion()> getRotation;
  std::function<void(Quaternion)> setRotation;
  std::function<Quaternion()> getLocalRotation;
  std::function<void(Quaternion)> setLocalRotation;
  std::function<Vector3()> getLocalEulerAngles;  ///< degrees; for punch rotation
  std::function<void(Vector3)> setLocalEulerAngles;
  std::function<Vector3()> getLocalScale;
  std::function<void(Vector3)> setLocalScale;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;
  std::function<float()> getAlpha;
  std::function<void(float)> setAlpha;
  std::function<float()> getFill;
  std::function<void(float)> setFill;
  std::function<Vector2()> getAnchoredPosition;
  std::function<void(Vector2)> setAnchoredPosition;
};

/// Plays the authored animations of one object. Tweens it creates carry the object's id for
/// `TweenEngine::KillTarget`, its link and the animation's id.
class TweenAnimationPlayer {
 public:
  explicit TweenAnimationPlayer(TweenEngine& engine = TweenEngine::Default());
  ~TweenAnimationPlayer();
  TweenAnimationPlayer(const TweenAnimationPlayer&) = delete;
  TweenAnimationPlayer& operator=(const TweenAnimationPlayer&) = delete;

  void SetChannels(TweenChannels channels) { channels_ = std::move(channels); }
  /// Liveness of the object: once false, its tweens stop without touching it.
  void SetLink(std::function<bool()> alive) { link_ = std::move(alive); }
  /// The object, for `KillTarget`; only compared.
  void SetTarget(const void* target) { target_ = target; }
  /// Adds an animation after the others (the authored order).
  void Add(TweenAnimation animation);
  const std::vector<TweenAnimation>& animations() const { return animations_; }

  /// When the object starts: creates the tween of every animation, playing those marked
  /// `autoPlay` and holding the others paused until `Play`. Start values are read when each
  /// tween starts moving, after its delay.
  void Start();
  /// Plays the animation at `index`: resumes its tween when it is paused, or creates it afresh when
  /// it has none or it has finished, so that playing a gate's animation again after it completed
  /// runs it again from where the object now stands. False for an index out of range or an
  /// animation whose accessors the object lacks.
  bool Play(std::size_t index);
  /// Plays the first animation (the object's main one).
  bool Play() { return Play(0); }
  /// Plays every animation whose id equals `id` (exact, case-sensitive); returns how many.
  int PlayById(std::string_view id);
  /// Pauses every animation's tween.
  void Pause();
  /// Kills every animation's tween (optionally jumping to its end first).
  void Kill(bool complete = false);
  /// The running tween of the animation at `index` (null handle when none).
  TweenHandle tween(std::size_t index) const;

 private:
  TweenHandle Create(const TweenAnimation& animation) const;

  TweenEngine& engine_;
  std::vector<TweenAnimation> animations_;
  std::vector<TweenHandle> tweens_;
  TweenChannels channels_;
  std::function<bool()> link_;
  const void* target_ = nullptr;
};

}  // namespace redoubt
