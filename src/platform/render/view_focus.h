#pragma once
// ViewFocus: what the world view keeps in the picture besides the object it follows — the fight.
//
// The view frames the followed object (the one tagged "Player" unless `--follow` names another)
// together with the focus points the game reports, zooming out and moving its centre until they all
// fit (view_framing.h). The engine cannot tell a live enemy from a dead one, so the choice is the
// game's: its systems register sources next to their drawers,
//
//   [[maybe_unused]] const int enemyFocus = render::ViewFocus::Add([](render::FocusList& fight) {
//     for (const Enemy* e : LiveEnemies()) fight.Add(e->transform()->position(), 1.0f);
//   });
//
// While no source is registered (a bare engine, the renderer's own tests) the focus is every
// enabled capsule of the Enemy layer, the foes the view draws by itself. Sources run only while
// pictures are drawn, like drawers; they read the world and must not change it.

#include <functional>
#include <vector>

#include "platform/engine/math.h"

namespace redoubt::render {

/// A point the picture should show, with room around it.
struct FocusPoint {
  Vector3 position;      ///< world point; its height is ignored
  float radius = 1.0f;   ///< metres kept around it, >= 0
};

/// The focus points of one picture, filled by the sources.
class FocusList {
 public:
  /// Adds a point; non-finite positions and radii are ignored, a negative radius counts as 0.
  void Add(Vector3 position, float radius = 1.0f);
  const std::vector<FocusPoint>& points() const { return points_; }
  bool empty() const { return points_.empty(); }
  /// Forgets the points, keeping the storage (one list serves every picture).
  void Clear() { points_.clear(); }

 private:
  std::vector<FocusPoint> points_;
};

namespace ViewFocus {
using Source = std::function<void(FocusList&)>;
/// Registers a source; returns its id (> 0) for Remove.
int Add(Source source);
/// Unregisters it; an unknown id does nothing.
void Remove(int id);
/// Number of registered sources.
int count();
/// Runs every source, in the order they were added, into `list` (cleared first). False when no
/// source is registered (the caller then falls back on what the engine knows).
bool Collect(FocusList& list);
}  // namespace ViewFocus

}  // namespace redoubt::render
