#pragma once
// Search points and blocks: the places of a level where a lost enemy may hide, and the cache that
// generates them once per level for every searcher to copy.
//
// Points come from covers and from search zones:
// - each open end of a cover gives a point `kSearchCoverOffset` metres out from the corner along
//   the cover (on the line of its user-side face, at its bottom), with the cover's forward as its
//   normal and its approach position `kSearchApproachOffset` metres toward the users' side;
// - a low cover also gives one point in the middle of its user-side face, likewise;
// - a search zone gives a grid of points over its box, no farther than `kSearchZoneSpacing` apart
//   along its width and depth, at its bottom, without a normal (the approach position is the
//   point itself).
// Points of one cover are neighbours left to right (`Left`/`Right` indices); the outermost points
// of adjacent covers too, and consecutive points of a zone's grid row. Each point's `Visibility` is
// the view-distance rule (geometry.h) applied to `kSearchVerifyDistance` with the zones at the point
// (light, darkness and grass: somebody hiding there crouches).
//
// Points are then grouped into blocks: each point, in generation order, joins the first block
// that has a point within `kSearchBlockThreshold` metres of it, or starts a new one. The same rule
// serves searchers adding points of their own (`SearchBlock::IsClose`).
//
// The global cache does this a bounded amount per `Update()` (the actors call it every frame), in
// the order covers and zones were enabled: deterministic, and allocation-free once its storage
// has grown to the level's size. `Restart()` (on every scene load) starts over.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine.h"

namespace redoubt::kit {

class Cover;
class SearchZone;

/// Distance of an open end's point from the cover's corner, metres.
inline constexpr float kSearchCoverOffset = 2.0f;
/// A point joins a block when it lies within this distance (metres, 3D, boundary included) of one
/// of the block's points.
inline constexpr float kSearchBlockThreshold = 3.0f;
/// Longest distance from which a point counts as visible, metres (before the zones' factors).
inline constexpr float kSearchVerifyDistance = 16.0f;
/// Longest distance between neighbouring grid points of a search zone, metres.
inline constexpr float kSearchZoneSpacing = 4.0f;
/// Distance of a cover point's approach position from the point, toward the users' side, metres.
inline constexpr float kSearchApproachOffset = 1.0f;
/// Height above a point at which the zones around it are sampled, metres.
inline constexpr float kSearchZoneSampleHeight = 0.5f;

/// A place to search.
struct SearchPoint {
  Vector3 Position;          ///< world, at ground level
  Vector3 Normal;            ///< unit, horizontal; meaningful only when `HasNormal`
  Vector3 ApproachPosition;  ///< where to go first when coming from behind the normal
  bool HasNormal = false;
  float Visibility = 0.0f;   ///< distance from which the point can be seen, metres, >= 0
  bool RequiresReaching = false;  ///< only reaching it (not seeing it) counts as investigating it
  std::int32_t Left = -1;    ///< index of the neighbour to the left in the same store, or -1
  std::int32_t Right = -1;   ///< index of the neighbour to the right, or -1
};

/// A store of points addressed by index (the cache's, or a searcher's copy of it).
class SearchPointData {
 public:
  /// Appends `point`; returns its index (0, 1, 2 ... in order of addition).
  std::int32_t Add(const SearchPoint& point);
  /// The point at `index`; a default point (no normal, visibility 0, no neighbours) outside
  /// [0, Count()).
  const SearchPoint& Get(std::int32_t index) const;
  /// Writable access for the generator and searchers; null outside [0, Count()).
  SearchPoint* At(std::int32_t index);
  std::int32_t Count() const { return static_cast<std::int32_t>(points_.size()); }
  std::span<const SearchPoint> All() const { return points_; }
  /// Forgets every point, keeping the storage.
  void Clear() { points_.clear(); }
  /// Becomes a copy of `other`, reusing this store's storage.
  void CopyFrom(const SearchPointData& other);
  /// Makes room for `count` points.
  void Reserve(int count) { points_.reserve(static_cast<std::size_t>(std::max(count, 0))); }

 private:
  std::vector<SearchPoint> points_;
};

/// A group of nearby points, by index into a point store: the points still to investigate (in
/// order of addition) and those investigated. The block keeps each point's position as well, so
/// that closeness needs no store.
class SearchBlock {
 public:
  /// Points still to investigate.
  int Count() const { return static_cast<int>(pending_.size()); }
  /// Store index of the pending point `i` (0 <= i < Count()), or -1.
  std::int32_t Get(int i) const;
  /// Position of the pending point `i`, or zero.
  Vector3 PositionOf(int i) const;
  /// Moves the pending point `i` to the investigated list (the others keep their order); false
  /// and nothing changes outside [0, Count()).
  bool Investigate(int i);
  int InvestigatedCount() const { return static_cast<int>(investigated_.size()); }
  /// Store index of the investigated point `i`, or -1.
  std::int32_t GetInvestigated(int i) const;
  /// No point left to investigate.
  bool IsEmpty() const { return pending_.empty(); }

  /// Whether `position` lies within `threshold` metres (3D, boundary included) of one of the
  /// block's points, pending or investigated. False for a block without points.
  bool IsClose(Vector3 position, float threshold = kSearchBlockThreshold) const;
  bool IsClose(const SearchPoint& point, float threshold = kSearchBlockThreshold) const {
    return IsClose(point.Position, threshold);
  }
  /// Adds the point `index` of the store, lying at `position`, to the pending list.
  void Add(std::int32_t index, Vector3 position);
  /// Empties both lists; the index becomes -1.
  void Clear();
  /// Makes `block` a copy of this one (lists, centre, index), reusing its storage.
  void CopyTo(SearchBlock& block) const;
  /// Makes room for `points` points in each list, so that filling either up to that allocates
  /// nothing.
  void Reserve(int points);

  /// Mean position of every point added since the last `Clear()`; zero for none.
  Vector3 Center() const { return total_ > 0 ? sum_ / static_cast<float>(total_) : Vector3(); }
  /// The block's number in the list it was generated in (colours its debug drawing), or -1.
  std::int32_t Index() const { return index_; }
  void SetIndex(std::int32_t index) { index_ = index; }

 private:
  struct Entry {
    std::int32_t index;
    Vector3 position;
  };
  std::vector<Entry> pending_;
  std::vector<Entry> investigated_;
  Vector3 sum_;
  int total_ = 0;
  std::int32_t index_ = -1;
};

/// Hands out blocks and takes them back, so that a searcher's blocks are reused search after
/// search. The cache owns every block it made; they live as long as the cache.
class SearchBlockCache {
 public:
  /// A cleared block: one given back earlier (most recent first), or a new one.
  SearchBlock* Take();
  /// Takes `block` back for a later `Take()`. Null, a block this cache did not make and a block
  /// already given back are ignored.
  void Give(SearchBlock* block);
  /// Blocks made so far, and blocks waiting to be taken.
  int Made() const { return static_cast<int>(owned_.size()); }
  int Available() const { return static_cast<int>(free_.size()); }

 private:
  std::vector<std::unique_ptr<SearchBlock>> owned_;
  std::vector<SearchBlock*> free_;
};

/// Generates the level's points and blocks, a little per `Update()`.
class SearchCache {
 public:
  /// Work units per `Update()`: each point placed, each point grouped into a block and each
  /// cover's neighbour link costs one.
  static constexpr int kWorkPerUpdate = 64;

  /// The cache the actors advance and searchers copy from. A world reset restarts it.
  static SearchCache& Global();

  /// Advances the generation by up to `kWorkPerUpdate` units; true once it is done (then nothing
  /// more happens until `Restart()`). The covers and search zones enabled at the first call after
  /// a restart are the ones used; one disabled meanwhile is skipped.
  bool Update();
  /// Forgets the points and blocks and starts over at the next `Update()` (scene loads).
  void Restart();
  /// Whether the generation has finished since the last restart.
  bool IsDone() const { return stage_ == Stage::Done; }

  /// The points generated so far (all of them once done).
  const SearchPointData& Points() const { return points_; }
  /// The blocks of the points grouped so far; empty until the grouping starts, complete once done.
  std::span<const SearchBlock> Blocks() const { return {blocks_.data(), static_cast<size_t>(blockCount_)}; }

 private:
  enum class Stage { Start, Covers, Zones, Links, Blocks, Done };
  struct CoverSlot {
    Ref<Cover> cover;
    std::int32_t first = -1;  // its leftmost and rightmost points, or -1
    std::int32_t last = -1;
  };

  void Snapshot();
  int AddCoverPoints(CoverSlot& slot);
  bool AddZonePoint();  // false once every zone is done
  int LinkCover(const CoverSlot& slot);
  void Group(std::int32_t pointIndex);
  std::int32_t AddPoint(SearchPoint point);

  Stage stage_ = Stage::Start;
  std::vector<CoverSlot> covers_;
  std::vector<Ref<SearchZone>> zones_;
  std::size_t cursor_ = 0;  // cover, zone or point being worked on
  int cell_ = 0;            // grid cell of the zone being worked on
  std::int32_t rowPrevious_ = -1;  // point of the previous cell of the current grid row
  SearchPointData points_;
  std::vector<SearchBlock> blocks_;  // the first `blockCount_` are live; the rest keep storage
  std::vector<Bounds> blockBounds_;  // box around each live block's points, to skip far blocks
  int blockCount_ = 0;
};

}  // namespace redoubt::kit
