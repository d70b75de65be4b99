#include "enemy/ai_waypoints_manager.h"

#include <algorithm>
#include <unordered_set>

#include "enemy/target_spot.h"

namespace redoubt {

namespace {
bool Listed(const std::vector<Ref<TargetSpot>>& list, const TargetSpot* spot) {
  return std::any_of(list.begin(), list.end(), [spot](const Ref<TargetSpot>& s) { return s.get() == spot; });
}
// Erases every match, so duplicates already present in a list go too.
void Unlist(std::vector<Ref<TargetSpot>>& list, const TargetSpot* spot) {
  std::erase_if(list, [spot](const Ref<TargetSpot>& s) { return s.get() == spot; });
}
}  // namespace

void AIWaypointsManager::Awake() {
  instance = this;
  // UnReserveSpot for every spot of the area, in one pass over each list rather than one per spot:
  // an area of many spots loads in linear time.
  std::unordered_set<ObjectId> targets;
  targets.reserve(targetPoints.size());
  for (const Ref<TargetSpot>& spot : targetPoints)
    if (spot) targets.insert(spot.id());
  std::erase_if(reservedSpots, [&](const Ref<TargetSpot>& s) { return s && targets.count(s.id()); });
  std::unordered_set<ObjectId> listed;
  listed.reserve(availableSpots.size() + targets.size());
  for (const Ref<TargetSpot>& s : availableSpots)
    if (s) listed.insert(s.id());
  for (const Ref<TargetSpot>& spot : targetPoints) {
    TargetSpot* at = spot.get();
    if (!at) continue;
    if (listed.insert(spot.id()).second) availableSpots.emplace_back(at);
    at->SetSpotReserved(false);
  }
}

void AIWaypointsManager::ReserveSpot(TargetSpot* spot) {
  if (!spot) return;
  // A spot listed twice would be handed to two enemies; keep each list a set.
  if (!Listed(reservedSpots, spot)) reservedSpots.emplace_back(spot);
  Unlist(availableSpots, spot);
  spot->SetSpotReserved(true);
}

void AIWaypointsManager::UnReserveSpot(TargetSpot* spot) {
  if (!spot) return;
  Unlist(reservedSpots, spot);
  if (!Listed(availableSpots, spot)) availableSpots.emplace_back(spot);
  spot->SetSpotReserved(false);
}

TargetSpot* AIWaypointsManager::GetAvailableSpot() {
  // Spots destroyed with their objects read as none; they are dropped rather than handed out.
  std::erase_if(availableSpots, [](const Ref<TargetSpot>& s) { return !s; });
  if (availableSpots.empty()) return nullptr;
  // The upper bound is exclusive: three spots give index 0, 1 or 2. An empty list must return
  // earlier, since index 0 would not exist.
  return availableSpots[static_cast<size_t>(Random::Range(0, static_cast<int>(availableSpots.size())))].get();
}

static const TypeRegistration<AIWaypointsManager> kAIWaypointsManager =
    Reflect<AIWaypointsManager>("AIWaypointsManager")
        .Field("targetPoints", &AIWaypointsManager::targetPoints)
        .Field("availableSpots", &AIWaypointsManager::availableSpots)
        .Field("reservedSpots", &AIWaypointsManager::reservedSpots);

}  // namespace redoubt
