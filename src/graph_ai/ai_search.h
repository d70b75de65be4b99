#pragma once
// The seam between the graph's search action and a character's search memory.
//
// `AISearch` is the memory and toolbox of one character's search: the search points and blocks it
// copied from the kit's search cache, the points it has investigated and when, the point it is
// investigating now, and the tests the search action asks (aim? move? run? seen?). The actors
// subsystem implements it as the `AISearchState` component; the action reaches it through
// `AIActor::GetSearchState(addWhenMissing)` and keeps it in `ActionState::SearchState` as a
// component (`AISearch::Of` finds the interface again).
//
//   AISearch* search = actor.GetSearchState(true);
//   search->ClearSearchHistory();
//   search->startSearch();
//   std::int32_t index = search->addPoint(point);
//   search->setPoint(index, walkDistance);
//
// Rules:
// - The fields below are the search's state, read and written by the search action as its
//   algorithm says; the operations keep them consistent (`setPoint` sets `_point`, `_pointIndex`,
//   `_searchPosition`, `_searchDirection`, `_hasApproached`...).
// - Blocks are owned by the component's block cache: `_block` always points at a live block (the
//   one being searched), `_blocks` and `_investigatedBlocks` hold blocks taken from that cache.
//   Move a block between the two lists with `takeBlock` / `retireBlock`, never by hand.
// - The character is always the one carrying the component.
// - Times are scaled seconds of the game clock (`Time::time()`), which restarts with the world.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/kit/search_cache.h"

namespace redoubt {
class Component;
}

namespace redoubt::ai {

/// A flag that changes at most once per `threshold` seconds.
struct SustainedBool {
  bool Value = false;
  float Timer = 0.0f;  ///< seconds accumulated toward the next change

  /// Adds `dt` to `Timer`; once it reaches `threshold`, `Timer` keeps the remainder (modulo
  /// `threshold`) and `Value` takes `value`. A threshold of 0 or less takes `value` at once.
  void Set(bool value, float dt, float threshold);
};

/// A place marked investigated, and when.
struct InvestigatedPoint {
  Vector3 Position;
  float Time = 0.0f;  ///< `Time::time()` when it was marked
};

class AISearch {
 public:
  /// Shared settings, metres.
  static constexpr float CoverOffset = 2.0f;
  static constexpr float BlockThreshold = 3.0f;
  static constexpr float BlockCenterThreshold = 6.0f;
  static constexpr float VerifyDistance = 16.0f;
  static constexpr float MaxDistance = 10000.0f;

  /// The interface behind a search component (as kept in `ActionState::SearchState`), or null.
  static AISearch* Of(Component* component);
  /// The component implementing this search.
  virtual Component* SearchComponent() = 0;

  // Search state --------------------------------------------------------------------------------
  SustainedBool _shouldAim, _shouldMove, _shouldRun;
  bool _hasSearchDirection = false;
  Vector3 _searchDirection;  ///< unit, from the character to the current point when it was chosen
  bool _hasPreviousBlockPosition = false;
  Vector3 _previousBlockPosition;
  Vector3 _searchPosition;  ///< position of the current point
  bool _hasPoint = false;
  std::int32_t _pointIndex = -1;
  kit::SearchPoint _point;
  float _lookAtPointTimer = 0.0f;
  bool _hasSeenThePoint = false;
  bool _hasPreviousPoint = false;
  std::int32_t _previousPointIndex = -1;
  bool _isSearching = false;
  bool _hasApproached = false;
  float _checkWait = 0.0f;
  float _timeOfReset = 0.0f;
  kit::SearchPointData _points;                    ///< this character's copy of the points
  kit::SearchBlock* _block = nullptr;              ///< the block being searched (never null once made)
  std::vector<kit::SearchBlock*> _blocks;          ///< blocks still to search
  std::vector<kit::SearchBlock*> _investigatedBlocks;
  std::vector<InvestigatedPoint> _investigated;    ///< every point marked investigated, with its time

  // Operations ------------------------------------------------------------------------------------
  /// Starts a search over the level's generated points and blocks (copied from the kit's global
  /// search cache) with an empty history.
  virtual void startSearch() = 0;
  /// Forgets what was investigated; reports older than now are ignored from here on.
  virtual void ClearSearchHistory() = 0;
  /// Investigates, in every block still to search, each point closer than `radius` to `position`.
  virtual void MarkInvestigatedInRegion(Vector3 position, float radius) = 0;
  /// Stores `point` (its visibility computed here) and files it in a block; returns its index.
  virtual std::int32_t addPoint(kit::SearchPoint point) = 0;
  /// Makes the stored point `index` the current (and previous) point. `walkDistance` is unused.
  virtual void setPoint(std::int32_t index, float walkDistance) = 0;
  /// Ends the current point, marking its position investigated now.
  virtual void finishInvestigatingThePoint() = 0;
  virtual void markInvestigated(Vector3 position) = 0;
  /// A report of a point investigated elsewhere at `point.Time`; whether it changed anything.
  virtual bool considerPoint(const InvestigatedPoint& point) = 0;
  /// Makes block `_blocks[i]` the one being searched (copied into `_block`) and moves it to the
  /// investigated blocks; false outside the list.
  virtual bool takeBlock(int i) = 0;
  /// Moves `_blocks[i]` to the investigated blocks (a block found empty); false outside the list.
  virtual bool retireBlock(int i) = 0;

  /// The best point of `block` to investigate next (nearest first, neighbours of the previous point
  /// before all others, the direction already searched in preferred): its index within the block
  /// and its value. False for an empty block.
  virtual bool findBestPoint(const kit::SearchBlock& block, int& pointIndex, float& pointValue) const = 0;
  /// Distance from which `point` counts as investigated, metres.
  virtual float investigationDistance(const kit::SearchPoint& point) const = 0;
  /// Whether the character investigates `point` from where it stands now.
  virtual bool canBeInvestigated(const kit::SearchPoint& point, float verifyDistance, float verifyHeight,
                                 float fieldOfView) const = 0;
  /// Investigates every point of `block` the character sees from here.
  virtual void glimpse(kit::SearchBlock& block, float verifyDistance, float verifyHeight, float fieldOfView) = 0;
  virtual bool shouldAim(float aimDistance) const = 0;
  virtual bool shouldMove(float distance, float verifyHeight) const = 0;
  virtual bool shouldRun(float walkDistance) const = 0;
  virtual bool shouldApproach(const kit::SearchPoint& point) const = 0;
  /// Moves toward the current point (its approach position until approached) at walking / running
  /// magnitude. Repeat every frame.
  virtual void walk() = 0;
  virtual void run() = 0;
  /// Aims at the current point raised by `verifyHeight`; false when it had to aim ahead instead.
  virtual bool aim(float verifyHeight) = 0;
  /// Looks 100 m ahead along the movement direction.
  virtual void lookForward(float verifyHeight) = 0;

 protected:
  ~AISearch() = default;
};

}  // namespace redoubt::ai
