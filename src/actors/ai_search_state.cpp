/*
 * Runs one character's search: copies the level's points and blocks, ranks pending points, tests
 * which ones the character has seen well enough, and moves and aims it through Actor's inputs.
 * startSearch fills _blocks. takeBlock then copies one of them into the working block _block,
 * findBestPoint picks an entry there, and setPoint makes a point current for the moving and aiming
 * methods to read. Blocks are raw pointers out of _blockCache, so a block dropped from one list
 * has to go to another list or back to the cache.
 */
#include "actors/ai_search_state.h"

#include <algorithm>
#include <cmath>

#include "actors/actor.h"
#include "platform/kit/geometry.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/sight.h"
#include "platform/kit/zones.h"

namespace redoubt {
namespace {

const kit::StaticWorld& StaticGeometry() { return kit::PhysicsStaticWorld::Instance(); }

}  // namespace

// The working block is taken once and afterwards refilled or cleared in place. That is why the
// methods here use _block without a null check.
AISearchState::AISearchState() { _block = _blockCache.Take(); }

void AISearchState::Awake() { _actor = Ref<Actor>(gameObject()->GetComponent<Actor>()); }

void AISearchState::OnDestroy() {
  // The blocks belong to the cache, which goes with the component.
  _blocks.clear();
  _investigatedBlocks.clear();
}

void AISearchState::Start() {
  // The actor may have come after this component.
  if (!_actor) _actor = Ref<Actor>(gameObject()->GetComponent<Actor>());
}

// Without an actor the object's own transform answers, and without a transform the origin.
Vector3 AISearchState::characterPosition() const {
  if (const Actor* a = _actor.get()) return a->Position();
  const Transform* t = transform();
  return t ? t->position() : Vector3{};
}

// The list is emptied along with the return, so it keeps no pointer to a block the cache may hand
// out again.
void AISearchState::giveBack(std::vector<kit::SearchBlock*>& blocks) {
  for (kit::SearchBlock* b : blocks) _blockCache.Give(b);
  blocks.clear();
}

// Starting and resetting -------------------------------------------------------------------------

void AISearchState::startSearch() {
  _isSearching = true;
  _hasPoint = false;
  // Returning the old blocks has to come before the Take calls below, so that those calls can
  // reuse them.
  ClearSearchHistory();
  giveBack(_investigatedBlocks);
  // The previous index refers to the old point list. If it survived the copy below, findBestPoint
  // would read the neighbours of an unrelated point.
  _hasPreviousPoint = false;
  const kit::SearchCache& cache = kit::SearchCache::Global();
  _points.CopyFrom(cache.Points());
  for (const kit::SearchBlock& generated : cache.Blocks()) {
    // Each search works on its own copies, so marking points investigated leaves the global cache
    // as it was for other characters.
    kit::SearchBlock* block = _blockCache.Take();
    generated.CopyTo(*block);
    _blocks.push_back(block);
  }
  // Room for the whole search up front: from here on its lists only fill (a block's points move
  // from pending to investigated, the history gains a point at a time, the searched block is a
  // copy of one of these), so a search that goes further than the earlier ones allocates nothing.
  constexpr int kRoom = 8;
  int largest = 0;
  for (kit::SearchBlock* block : _blocks) {
    // A block with 5 pending and 2 investigated points gets room for 5 + 2 + 8 = 15.
    const int points = block->Count() + block->InvestigatedCount() + kRoom;
    block->Reserve(points);
    largest = std::max(largest, points);
  }
  // takeBlock can copy any of the blocks into the working block, so it needs room for the largest.
  _block->Reserve(largest);
  _points.Reserve(_points.Count() + kRoom);
  // With 20 points this reserves 2 * 20 + 8 = 48 entries.
  _investigated.reserve(2 * static_cast<std::size_t>(_points.Count()) + kRoom);
  _investigatedBlocks.reserve(_blocks.size() + kRoom);
  _blocks.reserve(_blocks.size() + kRoom);
}

// Forgets the pending blocks and the history but leaves _points and _investigatedBlocks alone. The
// time noted here is the one considerPoint holds reports against.
void AISearchState::ClearSearchHistory() {
  _timeOfReset = Time::time();
  _investigated.clear();
  // The blocks still to search go back to the cache rather than being dropped: a later search
  // takes them again instead of making new ones.
  giveBack(_blocks);
  _block->Clear();
}

// Counting down keeps the indices still to be visited valid when Investigate takes an entry out of
// the pending points. A point exactly at the radius stays pending, and no history entry is
// written.
void AISearchState::MarkInvestigatedInRegion(Vector3 position, float radius) {
  for (kit::SearchBlock* block : _blocks)
    for (int i = block->Count() - 1; i >= 0; --i)
      if (Vector3::Distance(block->PositionOf(i), position) < radius) block->Investigate(i);
}

// Adds a point in the middle of a search. It joins the working block if that is close and not
// empty, otherwise the first close block in list order, otherwise a new block of its own.
std::int32_t AISearchState::addPoint(kit::SearchPoint point) {
  // Visibility has to be filled in before the point is stored, because the sight tests later read
  // it from the list.
  point.Visibility = kit::ViewDistance(VerifyDistance, false,
                                       kit::ViewZonesAt(point.Position + Vector3(0, kit::kSearchZoneSampleHeight, 0), true));
  const std::int32_t index = _points.Add(point);
  if (!_block->IsEmpty() && _block->IsClose(point, BlockThreshold)) {
    _block->Add(index, point.Position);
    return index;
  }
  for (kit::SearchBlock* block : _blocks) {
    if (block->IsClose(point, BlockThreshold)) {
      block->Add(index, point.Position);
      return index;
    }
  }
  kit::SearchBlock* block = _blockCache.Take();
  block->Add(index, point.Position);
  _blocks.push_back(block);
  return index;
}

// The current point ------------------------------------------------------------------------------

void AISearchState::setPoint(std::int32_t index, float /*walkDistance*/) {
  _point = _points.Get(index);
  _pointIndex = index;
  // The index is noted as previous right away and outlives the current point, so the next
  // findBestPoint can favour this point's neighbours.
  _previousPointIndex = index;
  _hasPoint = true;
  _hasPreviousPoint = true;
  _searchPosition = _point.Position;
  const Vector3 toPoint = _point.Position - characterPosition();
  // A character standing on the point gives no usable direction. The zero vector makes each dot
  // product 0, so points other than the neighbours weigh an even 1.5.
  _searchDirection = toPoint.magnitude() < 0.00001f ? Vector3{} : toPoint.normalized();
  _hasSearchDirection = true;
  // When no detour is needed the approach counts as done from the start, and moveTo heads straight
  // for the point.
  _hasApproached = !shouldApproach(_point);
}

void AISearchState::finishInvestigatingThePoint() {
  _hasPoint = false;
  markInvestigated(_point.Position);
}

void AISearchState::markInvestigated(Vector3 position) { _investigated.push_back({position, Time::time()}); }

// Investigates at most one pending point, the first within 0.5 m in block order, and tells whether
// there was one.
bool AISearchState::investigateNear(kit::SearchBlock& block, Vector3 position) {
  for (int i = 0; i < block.Count(); ++i) {
    if (Vector3::Distance(block.PositionOf(i), position) <= 0.5f) {
      block.Investigate(i);
      return true;
    }
  }
  return false;
}

// Looks for the reported place in the current point, then the working block, then the waiting
// blocks, and stops at the first match. False means the report was too old or matched nothing.
bool AISearchState::considerPoint(const ai::InvestigatedPoint& point) {
  if (point.Time < _timeOfReset) return false;
  if (_hasPoint && Vector3::Distance(_point.Position, point.Position) <= 0.5f) {
    _hasPoint = false;
    markInvestigated(point.Position);
    return true;
  }
  if (investigateNear(*_block, point.Position)) {
    markInvestigated(point.Position);
    return true;
  }
  for (std::size_t i = 0; i < _blocks.size(); ++i) {
    kit::SearchBlock* block = _blocks[i];
    if (!investigateNear(*block, point.Position)) continue;
    // A block with nothing left to search must not be offered again, so it moves to the
    // investigated list. The return below ends the loop, so the shifted indices are not used after
    // the erase.
    if (block->IsEmpty()) {
      _blocks.erase(_blocks.begin() + static_cast<std::ptrdiff_t>(i));
      _investigatedBlocks.push_back(block);
    }
    markInvestigated(point.Position);
    return true;
  }
  return false;
}

// Copies the chosen block into the working block and retires the original, which waits in
// _investigatedBlocks until the next startSearch gives it back. An index out of range changes
// nothing.
bool AISearchState::takeBlock(int i) {
  if (i < 0 || i >= static_cast<int>(_blocks.size())) return false;
  kit::SearchBlock* block = _blocks[static_cast<std::size_t>(i)];
  block->CopyTo(*_block);
  _blocks.erase(_blocks.begin() + i);
  _investigatedBlocks.push_back(block);
  return true;
}

// Retires a block as takeBlock does, but leaves the working block untouched.
bool AISearchState::retireBlock(int i) {
  if (i < 0 || i >= static_cast<int>(_blocks.size())) return false;
  kit::SearchBlock* block = _blocks[static_cast<std::size_t>(i)];
  _blocks.erase(_blocks.begin() + i);
  _investigatedBlocks.push_back(block);
  return true;
}

// Choosing and testing points --------------------------------------------------------------------

bool AISearchState::findBestPoint(const kit::SearchBlock& block, int& pointIndex, float& pointValue) const {
  // -1 stands for no neighbour; the index >= 0 test below keeps it from matching an entry.
  std::int32_t left = -1, right = -1;
  if (_hasPreviousPoint) {
    const kit::SearchPoint& previous = _points.Get(_previousPointIndex);
    left = previous.Left;
    right = previous.Right;
  }
  // Before any point has been set, the way the head faces stands in for the search direction.
  const Vector3 direction = _hasSearchDirection ? _searchDirection : (_actor ? _actor->HeadDirection() : Vector3{});
  bool found = false;
  for (int i = 0; i < block.Count(); ++i) {
    const std::int32_t index = block.Get(i);
    const Vector3 p = block.PositionOf(i);
    const float l = Vector3::Distance(_searchPosition, p);
    float weight;
    if (index >= 0 && (index == left || index == right)) {
      // A negative weight puts neighbours in a class of their own. Neighbours 6 m and 4 m away
      // score -6 and -4; -4 wins, even over a point 1 m ahead that scores 1.
      weight = -1.0f;
    } else {
      // u runs from the point back to the search position: a point ahead in the direction already
      // searched in has u against that direction. Ahead weighs 1, behind 2, so the search carries
      // on the way it was going instead of turning back.
      const Vector3 u = (_searchPosition - p).normalized();
      // A point 4 m straight ahead scores 4 * 1 = 4 and beats one 3 m straight behind, which
      // scores 3 * 2 = 6. One directly to the side weighs 1.5.
      weight = 1.5f + 0.5f * Vector3::Dot(u, direction);
    }
    const float value = l * weight;
    // Values of 0 count as positive: a point at the search position itself is simply the nearest.
    bool replace = !found;
    if (found) {
      const bool current = pointValue >= 0.0f;
      const bool candidate = value >= 0.0f;
      // Both comparisons are strict, so on a tie the earlier entry stays.
      replace = (candidate && current && value < pointValue) || (!candidate && current) ||
                (!candidate && !current && value > pointValue);
    }
    if (replace) {
      found = true;
      pointIndex = i;
      pointValue = value;
    }
  }
  // On false, as for an empty block, pointIndex and pointValue were not written.
  return found;
}

// The reach is the smaller of visibility and VerifyDistance, but at least 1.5 m from the front and
// 0.5 m from behind. With VerifyDistance 10, a visibility of 3 gives 3, and one of 0.2 seen from
// the front gives 1.5.
float AISearchState::investigationDistance(const kit::SearchPoint& point) const {
  const bool inFront = !point.HasNormal || Vector3::Dot(characterPosition() - point.Position, point.Normal) > 0.0f;
  const float b = inFront ? 1.5f : 0.5f;
  return std::max(b, std::min(point.Visibility, VerifyDistance));
}

bool AISearchState::canBeInvestigated(const kit::SearchPoint& point, float verifyDistance, float verifyHeight,
                                      float fieldOfView) const {
  const Actor* actor = _actor.get();
  if (!actor) return false;
  const Vector3 position = actor->Position();
  const float a = Vector3::Distance(position, point.Position);
  const bool inFront = !point.HasNormal || Vector3::Dot(position - point.Position, point.Normal) > 0.0f;
  const float b = inFront ? 1.5f : 0.5f;
  // Nearer than this the sight test is skipped: at 1.2 m in front of a point the character need
  // not face it.
  if (a >= b) {
    const kit::SightObserver observer{actor->TopPosition(), actor->HeadDirection(), actor->gameObject()};
    const float reach = std::max(b, std::min(point.Visibility, verifyDistance));
    if (!kit::IsInSight(StaticGeometry(), observer, point.Position + Vector3(0, verifyHeight, 0), reach, fieldOfView, 1.0f))
      return false;
  }
  // Applies after a passed sight test too, so a clear view from 3 m does not settle a point that
  // must be reached.
  return !point.RequiresReaching || a < 0.5f;
}

void AISearchState::glimpse(kit::SearchBlock& block, float verifyDistance, float verifyHeight, float fieldOfView) {
  for (int i = block.Count() - 1; i >= 0; --i) {
    const std::int32_t index = block.Get(i);
    const Vector3 p = block.PositionOf(i);
    // The current point is left out, since finishInvestigatingThePoint or a report closes it.
    if (_hasPoint && Vector3::Distance(p, _point.Position) < 0.5f) continue;
    if (!canBeInvestigated(_points.Get(index), verifyDistance, verifyHeight, fieldOfView)) continue;
    markInvestigated(p);
    block.Investigate(i);
  }
}

bool AISearchState::shouldAim(float aimDistance) const {
  return Vector3::Distance(characterPosition(), _point.Position) < aimDistance;
}

bool AISearchState::shouldMove(float distance, float verifyHeight) const {
  const Vector3 position = characterPosition();
  if (Vector3::Distance(position, _point.Position) > distance) return true;
  // Guards against a point on another level: one 2 m overhead may be within the distance and still
  // needs a walk.
  if (std::fabs(position.y - _point.Position.y) > 1.5f) return true;
  const Actor* actor = _actor.get();
  // The standing top is used, so crouching behind something low does not by itself count as a
  // blocked view.
  const Vector3 eye = actor ? actor->StandingTopPosition() : position;
  return kit::IsObstructed(StaticGeometry(), eye, _point.Position + Vector3(0, verifyHeight, 0), 0.4f,
                           actor ? actor->gameObject() : nullptr);
}

bool AISearchState::shouldRun(float walkDistance) const {
  const Actor* actor = _actor.get();
  // Measures the path still to walk, not the straight line, so a near point with a long way round
  // can still call for running.
  return actor && actor->MovePathLength() > walkDistance;
}

// True when the character is on the side the normal points away from and more than 0.3 m from the
// approach position. With normal (0, 0, 1), a point at z = 0 and the character at z = -2, the dot
// product is 2, so it goes round first.
bool AISearchState::shouldApproach(const kit::SearchPoint& point) const {
  const Vector3 position = characterPosition();
  return Vector3::Dot(point.Normal, point.Position - position) > 0.0f &&
         Vector3::Distance(position, point.ApproachPosition) > 0.3f;
}

void AISearchState::moveTo(float speed) {
  if (Actor* actor = _actor.get()) actor->InputMoveTo(_hasApproached ? _point.Position : _point.ApproachPosition, speed);
}

void AISearchState::walk() { moveTo(0.5f); }
void AISearchState::run() { moveTo(1.0f); }

// Returns true when the aim is on the point itself, false when the point is hidden or there is no
// actor.
bool AISearchState::aim(float verifyHeight) {
  Actor* actor = _actor.get();
  if (!actor) return false;
  const Vector3 position = actor->Position();
  const Vector3 target = _point.Position + Vector3(0, verifyHeight, 0);
  // Within 1 m the obstruction test is skipped and the aim goes straight to the point.
  if (Vector3::Distance(position, _point.Position) <= 1.0f) {
    actor->InputAim(target);
    return true;
  }
  if (kit::IsObstructed(StaticGeometry(), actor->StandingTopPosition(), target, 0.2f, actor->gameObject())) {
    // The point is hidden: aim the same distance ahead along the way, at the point's height.
    Vector3 ahead = actor->MoveDirection();
    // Height is removed from both vectors so that slopes do not change the distance. A point 3 m
    // east and 4 m north gives an aim 5 m along the way.
    ahead.y = 0.0f;
    ahead = ahead.normalized();
    Vector3 flat = _point.Position - position;
    flat.y = 0.0f;
    Vector3 aimAt = position + ahead * flat.magnitude();
    aimAt.y = target.y;
    actor->InputAim(aimAt);
    return false;
  }
  actor->InputAim(target);
  return true;
}

void AISearchState::lookForward(float verifyHeight) {
  Actor* actor = _actor.get();
  if (!actor) return;
  // The target lies 100 units out along the movement, so the look direction hardly depends on the
  // height offset.
  actor->InputLook(actor->Position() + Vector3(0, verifyHeight, 0) + actor->MoveDirection() * 100.0f);
}

static const TypeRegistration<AISearchState> kAISearchStateType = Reflect<AISearchState>("AISearchState");

}  // namespace redoubt
