#pragma once
// The tween facility: what game code includes to animate values over time.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.3f)
//       .SetEase(Ease::OutQuad)
//       .OnComplete([&] { panel.SetActive(false); });
//
//   SequenceHandle pop = Tweens::Sequence();
//   pop.Append(scaleUp).AppendInterval(0.5f).Append(fadeOut).Join(scaleOut)
//      .OnComplete([&] { Reset(); });
//
// Tweens are stepped by the engine loop once per frame (`Tweens::Engine().Update`), in scaled
// time unless `SetUpdate(true)` asks for real time. Keep `TweenHandle`s in fields freely: they
// are weak and read as inactive once the tween is over. Tie a tween to the object it animates with
// `SetLink` so that destroying the object stops the tween without touching it.
//
// Shortcuts for engine objects (transforms, images, texts, opacity groups, UI rectangles) build
// on `To` and `Punch` and live with those objects in the engine layer.

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/tween/animation.h"
#include "platform/tween/ease.h"
#include "platform/tween/engine.h"
#include "platform/tween/handle.h"

namespace redoubt::Tweens {

/// The engine the game loop steps.
inline TweenEngine& Engine() { return TweenEngine::Default(); }

/// See `TweenEngine::To`.
template <class Getter, class Setter>
TweenHandle To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end, float duration) {
  return Engine().To(std::move(getter), std::move(setter), end, duration);
}

/// See `TweenEngine::Punch`.
inline TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                         float duration, int vibrato = 10, float elasticity = 1.0f) {
  return Engine().Punch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity);
}

/// See `TweenEngine::Sequence`.
inline SequenceHandle Sequence() { return Engine().Sequence(); }

/// See `TweenEngine::DelayedCall`.
inline TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool realTime = false) {
  return Engine().DelayedCall(seconds, std::move(fn), realTime);
}

inline int Kill(TweenId id, bool complete = false) { return Engine().Kill(id, complete); }
inline int Complete(TweenId id) { return Engine().Complete(id); }
inline bool IsTweening(TweenId id) { return Engine().IsTweening(id); }
inline int KillTarget(const void* target, bool complete = false) { return Engine().KillTarget(target, complete); }
inline int CompleteTarget(const void* target) { return Engine().CompleteTarget(target); }
inline bool IsTweeningTarget(const void* target) { return Engine().IsTweeningTarget(target); }

}  // namespace redoubt::Tweens
