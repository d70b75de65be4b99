#pragma once
// The seam between the graph's cover actions and the cover evaluation.
//
// The evaluation decides where exactly a character would stand at a cover as seen from an
// observer, whether that spot is free of the cover's other users, and whether a cover protects
// against an enemy or from an enemy. The actors subsystem implements it (`AICoverUtil`) and
// installs it when the program starts; until something is installed, the neutral evaluation
// finds no usable cover.
//
//   Vector3 spot;
//   const AICoverEvaluation& covers = AICoverEvaluation::Get();
//   if (covers.Consider(*cover, spot, observer, maxDistance, takenThreshold, &actor) &&
//       covers.IsValidCoverAgainst(*cover, spot, enemy)) ...
//
// Positions are world points at ground level (feet); distances metres, angles degrees.

#include "platform/engine/math.h"

namespace redoubt::kit {
class Cover;
}

namespace redoubt::ai {

class AIActor;

class AICoverEvaluation {
 public:
  /// The installed evaluation (the neutral one when none is).
  static const AICoverEvaluation& Get();
  /// Installs `evaluation` (null restores the neutral one). The evaluation must outlive its use.
  static void Install(const AICoverEvaluation* evaluation);

  /// The spot at `cover` where `newcomer` would stand as seen from `observer`: a free corner of a
  /// tall cover (the nearer one when both sides are open), or the nearest free spot along a low
  /// cover. False when there is none within `maxDistance` of the observer; spots within
  /// `takenThreshold` of another user (of this cover or its neighbours) are taken.
  virtual bool Consider(const kit::Cover& cover, Vector3& position, Vector3 observer, float maxDistance,
                        float takenThreshold, const AIActor* newcomer) const = 0;
  /// Whether standing at `ground` behind `cover` protects against an enemy at `enemyGround` while
  /// letting the character fire at him (over a low cover, around a corner of a tall one).
  virtual bool IsValidCoverAgainst(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround) const = 0;
  /// Whether `cover` faces an enemy at `enemyGround` seen from `ground` (within 60 degrees).
  virtual bool IsValidCoverFrom(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround) const = 0;
  /// Whether no user of `cover` or of its neighbours other than `newcomer` stands within
  /// `threshold` of `position`.
  virtual bool IsCoverPositionFree(const kit::Cover& cover, Vector3 position, float threshold,
                                   const AIActor* newcomer) const = 0;

 protected:
  ~AICoverEvaluation() = default;
};

}  // namespace redoubt::ai
