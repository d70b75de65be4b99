/*
 * Builds search points from covers and search zones, links neighbours by index and groups nearby
 * points into blocks, spreading the work over repeated Update calls. Snapshot fixes the list of
 * covers and zones, then the stages run in order: cover points, zone points, links between
 * adjacent covers, blocks. The order matters because linking reads the first and last index that
 * each cover slot stored, and grouping walks the finished point list. cursor_ is shared by the
 * stages and goes back to zero before each one that walks a list.
 */
#include "platform/kit/search_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/zones.h"

namespace redoubt::kit {

// Point store ------------------------------------------------------------------------------------

std::int32_t SearchPointData::Add(const SearchPoint& point) {
  points_.push_back(point);
  return static_cast<std::int32_t>(points_.size()) - 1;
}

const SearchPoint& SearchPointData::Get(std::int32_t index) const {
  // An index out of range, such as the -1 of a missing neighbour, gives a shared default point.
  static const SearchPoint kNone;
  return index >= 0 && index < Count() ? points_[static_cast<size_t>(index)] : kNone;
}

SearchPoint* SearchPointData::At(std::int32_t index) {
  // The pointer is good only until the next Add, which may move the vector's storage.
  return index >= 0 && index < Count() ? &points_[static_cast<size_t>(index)] : nullptr;
}

void SearchPointData::CopyFrom(const SearchPointData& other) {
  if (&other != this) points_.assign(other.points_.begin(), other.points_.end());
}

// Blocks -----------------------------------------------------------------------------------------

std::int32_t SearchBlock::Get(int i) const {
  return i >= 0 && i < Count() ? pending_[static_cast<size_t>(i)].index : -1;
}

Vector3 SearchBlock::PositionOf(int i) const {
  return i >= 0 && i < Count() ? pending_[static_cast<size_t>(i)].position : Vector3();
}

std::int32_t SearchBlock::GetInvestigated(int i) const {
  return i >= 0 && i < InvestigatedCount() ? investigated_[static_cast<size_t>(i)].index : -1;
}

bool SearchBlock::Investigate(int i) {
  if (i < 0 || i >= Count()) return false;
  // The entry is copied before the erase destroys it. Later pending entries then move down by one,
  // while sum_ and total_ stay, since they count both lists.
  investigated_.push_back(pending_[static_cast<size_t>(i)]);
  pending_.erase(pending_.begin() + i);
  return true;
}

bool SearchBlock::IsClose(Vector3 position, float threshold) const {
  // Written as a negation so that NaN is refused too; squaring would otherwise turn a negative
  // threshold into a valid limit.
  if (!(threshold >= 0.0f)) return false;
  float limit = threshold * threshold;
  for (const Entry& e : pending_)
    if ((e.position - position).sqrMagnitude() <= limit) return true;
  for (const Entry& e : investigated_)
    if ((e.position - position).sqrMagnitude() <= limit) return true;
  return false;
}

void SearchBlock::Add(std::int32_t index, Vector3 position) {
  pending_.push_back({index, position});
  sum_ += position;
  ++total_;
}

void SearchBlock::Clear() {
  pending_.clear();
  investigated_.clear();
  sum_ = Vector3();
  total_ = 0;
  index_ = -1;
}

void SearchBlock::Reserve(int points) {
  // A negative count becomes zero here, as the cast would make it huge. Both lists get the full
  // size because every point may end up investigated.
  const auto n = static_cast<std::size_t>(std::max(points, 0));
  pending_.reserve(n);
  investigated_.reserve(n);
}

void SearchBlock::CopyTo(SearchBlock& block) const {
  if (&block == this) return;
  block.pending_.assign(pending_.begin(), pending_.end());
  block.investigated_.assign(investigated_.begin(), investigated_.end());
  block.sum_ = sum_;
  block.total_ = total_;
  block.index_ = index_;
}

SearchBlock* SearchBlockCache::Take() {
  if (!free_.empty()) {
    SearchBlock* block = free_.back();
    free_.pop_back();
    block->Clear();
    return block;
  }
  owned_.push_back(std::make_unique<SearchBlock>());
  return owned_.back().get();
}

void SearchBlockCache::Give(SearchBlock* block) {
  // Taking back a foreign block or one twice would hand it out twice later: two searches sharing
  // one block, or a block freed by someone else.
  if (!block) return;
  bool ours = std::any_of(owned_.begin(), owned_.end(), [block](const auto& b) { return b.get() == block; });
  if (!ours || std::find(free_.begin(), free_.end(), block) != free_.end()) return;
  free_.push_back(block);
}

// The cache --------------------------------------------------------------------------------------

SearchCache& SearchCache::Global() {
  static SearchCache cache;
  // The static initialiser registers the listener once, on the first call, however often Global is
  // asked.
  static const int listener = World::AddResetListener([] { cache.Restart(); });
  (void)listener;
  return cache;
}

void SearchCache::Restart() {
  stage_ = Stage::Start;
  covers_.clear();
  zones_.clear();
  cursor_ = 0;
  cell_ = 0;
  rowPrevious_ = -1;
  points_.Clear();
  // The blocks themselves are kept for reuse; Group clears each one before filling it again.
  blockCount_ = 0;
}

void SearchCache::Snapshot() {
  covers_.clear();
  for (Cover* c : Cover::All()) covers_.push_back({Ref<Cover>(c), -1, -1});
  zones_.clear();
  for (Zone* z : SearchZone::All()) zones_.push_back(Ref<SearchZone>(static_cast<SearchZone*>(z)));
}

std::int32_t SearchCache::AddPoint(SearchPoint point) {
  Vector3 sample = point.Position + Vector3::up() * kSearchZoneSampleHeight;
  point.Visibility = ViewDistance(kSearchVerifyDistance, false, ViewZonesAt(sample, true));
  return points_.Add(point);
}

int SearchCache::AddCoverPoints(CoverSlot& slot) {
  Cover* cover = slot.cover.get();
  // A skipped cover still costs one unit, and its slot keeps -1 for both indices, which LinkCover
  // takes as having no points.
  if (!cover || !cover->isActiveAndEnabled()) return 1;
  CoverShape shape = cover->Shape();
  // Left to right along the cover, so that consecutive points are neighbours.
  Vector3 spots[3];
  int count = 0;
  if (cover->OpenLeft) spots[count++] = shape.LeftCorner(0.0f, kSearchCoverOffset);
  if (!shape.IsTall()) spots[count++] = shape.ClosestPointTo(shape.center, 0.0f, 0.0f);
  if (cover->OpenRight) spots[count++] = shape.RightCorner(0.0f, kSearchCoverOffset);

  // Three spots stored as points 10, 11 and 12 get Left values -1, 10 and 11; the Right of 10
  // becomes 11 and that of 11 becomes 12. The slot then holds first 10 and last 12.
  std::int32_t previous = -1;
  for (int i = 0; i < count; ++i) {
    SearchPoint p;
    p.Position = spots[i];
    p.Normal = shape.forward;
    p.HasNormal = true;
    p.ApproachPosition = spots[i] - shape.forward * kSearchApproachOffset;
    p.Left = previous;
    std::int32_t index = AddPoint(p);
    if (SearchPoint* left = points_.At(previous)) left->Right = index;
    if (slot.first < 0) slot.first = index;
    slot.last = index;
    previous = index;
  }
  return std::max(count, 1);
}

bool SearchCache::AddZonePoint() {
  while (cursor_ < zones_.size()) {
    SearchZone* zone = zones_[cursor_].get();
    BoxCollider* box = zone && zone->isActiveAndEnabled() ? zone->Collider() : nullptr;
    // The small subtraction absorbs float error: a width measured as 2.00001 spacings gives 2
    // columns, not 3. Without a box both counts are zero, so the test below passes over the zone
    // at once.
    int columns = box ? std::max(1, static_cast<int>(std::ceil(zone->Width() / kSearchZoneSpacing - 1e-4f))) : 0;
    int rows = box ? std::max(1, static_cast<int>(std::ceil(zone->Depth() / kSearchZoneSpacing - 1e-4f))) : 0;
    if (cell_ >= columns * rows) {
      ++cursor_;
      cell_ = 0;
      rowPrevious_ = -1;
      continue;
    }
    // Cells run row by row. With 4 columns, cell 6 is column 2 of row 1, centred (2.5 / 4 - 0.5) =
    // 0.125 of the box's width from its centre.
    int column = cell_ % columns, row = cell_ / columns;
    ++cell_;
    // Cell centres in the box's local space, then into the world: turned and scaled zones work.
    Vector3 local = box->center + Vector3(((column + 0.5f) / columns - 0.5f) * box->size.x, 0.0f,
                                          ((row + 0.5f) / rows - 0.5f) * box->size.z);
    Vector3 world = zone->transform()->TransformPoint(local);
    world.y = zone->Bottom();

    SearchPoint p;
    p.Position = world;
    p.ApproachPosition = world;
    p.RequiresReaching = zone->RequiresReaching;
    // Links stay within a row, so the first column is not joined to the end of the row before.
    p.Left = column > 0 ? rowPrevious_ : -1;
    std::int32_t index = AddPoint(p);
    if (SearchPoint* left = points_.At(p.Left)) left->Right = index;
    rowPrevious_ = index;
    return true;
  }
  return false;
}

int SearchCache::LinkCover(const CoverSlot& slot) {
  Cover* cover = slot.cover.get();
  Cover* right = cover ? cover->RightAdjacent.get() : nullptr;
  if (!right || slot.last < 0) return 1;
  // The neighbour's slot: a scan, so its cost counts toward the budget.
  auto it = std::find_if(covers_.begin(), covers_.end(), [right](const CoverSlot& s) { return s.cover.get() == right; });
  // With 100 covers a scan costs 1 + 3 = 4 units.
  int cost = 1 + static_cast<int>(covers_.size() / 32);
  if (it == covers_.end() || it->first < 0 || it->first == slot.last) return cost;
  SearchPoint* a = points_.At(slot.last);
  SearchPoint* b = points_.At(it->first);
  // Both ends must be free, so a link made earlier is not overwritten and the two sides stay
  // matched.
  if (a && b && a->Right < 0 && b->Left < 0) {
    a->Right = it->first;
    b->Left = slot.last;
  }
  return cost;
}

void SearchCache::Group(std::int32_t pointIndex) {
  Vector3 position = points_.Get(pointIndex).Position;
  float limit = kSearchBlockThreshold * kSearchBlockThreshold;
  // The first close block in index order takes the point, not the nearest; blocks that a new point
  // would bridge are not merged.
  for (int b = 0; b < blockCount_; ++b) {
    // The box around a block's points is a cheap first test: nothing in a block whose box is
    // farther than the threshold can be close.
    Vector3 nearest = blockBounds_[static_cast<size_t>(b)].ClosestPoint(position);
    if ((nearest - position).sqrMagnitude() > limit) continue;
    if (blocks_[static_cast<size_t>(b)].IsClose(position)) {
      blocks_[static_cast<size_t>(b)].Add(pointIndex, position);
      blockBounds_[static_cast<size_t>(b)].Encapsulate(position);
      return;
    }
  }
  if (blockCount_ == static_cast<int>(blocks_.size())) {
    blocks_.emplace_back();
    blockBounds_.emplace_back();
  }
  SearchBlock& block = blocks_[static_cast<size_t>(blockCount_)];
  // Clear sets the index to -1, so it has to run before SetIndex. The block may hold entries from
  // before a Restart.
  block.Clear();
  block.SetIndex(blockCount_);
  block.Add(pointIndex, position);
  blockBounds_[static_cast<size_t>(blockCount_)] = Bounds{position, Vector3()};
  ++blockCount_;
}

bool SearchCache::Update() {
  // The budget is checked between steps, so a call can overshoot by the cost of its last step.
  // Changing stage adds no work.
  int work = 0;
  while (work < kWorkPerUpdate && stage_ != Stage::Done) {
    switch (stage_) {
      case Stage::Start:
        Snapshot();
        cursor_ = 0;
        stage_ = Stage::Covers;
        break;
      case Stage::Covers:
        if (cursor_ < covers_.size()) {
          work += AddCoverPoints(covers_[cursor_++]);
        } else {
          cursor_ = 0;
          cell_ = 0;
          rowPrevious_ = -1;
          stage_ = Stage::Zones;
        }
        break;
      case Stage::Zones:
        if (AddZonePoint()) {
          ++work;
        } else {
          cursor_ = 0;
          stage_ = Stage::Links;
        }
        break;
      case Stage::Links:
        if (cursor_ < covers_.size()) {
          work += LinkCover(covers_[cursor_++]);
        } else {
          cursor_ = 0;
          stage_ = Stage::Blocks;
        }
        break;
      case Stage::Blocks:
        if (cursor_ < static_cast<size_t>(points_.Count())) {
          Group(static_cast<std::int32_t>(cursor_++));
          ++work;
        } else {
          stage_ = Stage::Done;
        }
        break;
      case Stage::Done:
        break;
    }
  }
  return IsDone();
}

}  // namespace redoubt::kit
