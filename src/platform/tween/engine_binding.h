#pragma once
// Tweens on engine objects: the loop steps the tween engine once per frame (after Update, before
// LateUpdate), `World::Reset()` clears it, and the shortcuts below animate transforms, tied to
// their object so that destroying it stops the tween without touching it.
//
// `TweenAnimations` is the component that carries an object's authored tween animations and plays
// them when the object starts, or on demand by index or id.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/tween.h"

namespace redoubt {

namespace Tweens {
/// Ties a tween to an engine object: it stops, untouched, when the object is destroyed; KillTarget
/// and CompleteTarget find it by the object.
template <class Handle>
Handle& LinkTo(Handle& h, const Object* object) {
  Ref<Object> ref(const_cast<Object*>(object));
  h.SetTarget(object).SetLink([ref] { return static_cast<bool>(ref); });
  return h;
}

/// World position to `end` (metres) over `seconds`.
TweenHandle Move(Transform* t, Vector3 end, float seconds);
TweenHandle LocalMove(Transform* t, Vector3 end, float seconds);
/// World / local rotation to the Euler angles `end` (degrees), the shortest way.
TweenHandle Rotate(Transform* t, Vector3 endEuler, float seconds);
TweenHandle LocalRotate(Transform* t, Vector3 endEuler, float seconds);
TweenHandle Scale(Transform* t, Vector3 end, float seconds);
inline TweenHandle Scale(Transform* t, float end, float seconds) { return Scale(t, Vector3(end, end, end), seconds); }
/// Punches the local scale by `punch` and comes back exactly to the start. A punch already running
/// on the transform is completed first, so that the new one starts from the rest scale.
TweenHandle PunchScale(Transform* t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchPosition(Transform* t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1.0f);
}  // namespace Tweens

/// The authored tween animations of an object ("tween animation component").
class TweenAnimations : public Component {
 public:
  std::vector<TweenAnimation> animations;

  /// Plays the first animation, or every animation with this id (see TweenAnimationPlayer).
  bool Play() { return EnsurePlayer().Play(); }
  bool Play(std::size_t index) { return EnsurePlayer().Play(index); }
  int PlayById(std::string_view id) { return EnsurePlayer().PlayById(id); }
  void Pause() { EnsurePlayer().Pause(); }
  void Kill(bool complete = false) { EnsurePlayer().Kill(complete); }
  TweenAnimationPlayer& player() { return EnsurePlayer(); }

  /// Engine facilities with animatable values (images, texts, opacity groups, UI rectangles) add
  /// the accessors of the objects that have them.
  using ChannelProvider = std::function<void(GameObject*, TweenChannels&)>;
  static void AddChannelProvider(ChannelProvider provider);

  void Start() override;
  void OnDestroy() override;

 private:
  TweenAnimationPlayer& EnsurePlayer();
  std::unique_ptr<TweenAnimationPlayer> player_;
  bool started_ = false;
};

}  // namespace redoubt
