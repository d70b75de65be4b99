#pragma once
// AISearchState: one AI character's search memory and toolbox — its copy of the level's search
// points and blocks (from the kit's global search cache), the points it has investigated and when,
// the point it is investigating now, and the tests the graph's search action asks. Registered as
// "AISearchState"; the search action adds one to a character that has none.
//
// Rules (beyond the contract of `ai::AISearch`):
// - The next point is the nearest to the current search position, weighted by direction: a point
//   ahead, along the direction the character is already searching in, counts at its distance; one
//   behind at up to twice it. The two neighbours of the previous point come before all others,
//   nearest first.
// - A point that requires reaching counts as investigated only from within 0.5 m, however plainly
//   it is seen.
// - Reports of points investigated elsewhere (`considerPoint`) older than the last history reset
//   change nothing; a report within 0.5 m of a point (the bound included) investigates it.
// - Blocks come from the component's own block cache and go back to it when a search starts over:
//   after the first searches, a search allocates nothing new.

#include "graph_ai/ai_search.h"
#include "platform/engine.h"
#include "platform/kit/search_cache.h"

namespace redoubt {

class Actor;

class AISearchState : public Component, public ai::AISearch {
 public:
  AISearchState();

  Component* SearchComponent() override { return this; }

  void startSearch() override;
  void ClearSearchHistory() override;
  void MarkInvestigatedInRegion(Vector3 position, float radius) override;
  std::int32_t addPoint(kit::SearchPoint point) override;
  void setPoint(std::int32_t index, float walkDistance) override;
  void finishInvestigatingThePoint() override;
  void markInvestigated(Vector3 position) override;
  bool considerPoint(const ai::InvestigatedPoint& point) override;
  bool takeBlock(int i) override;
  bool retireBlock(int i) override;

  bool findBestPoint(const kit::SearchBlock& block, int& pointIndex, float& pointValue) const override;
  float investigationDistance(const kit::SearchPoint& point) const override;
  bool canBeInvestigated(const kit::SearchPoint& point, float verifyDistance, float verifyHeight,
                         float fieldOfView) const override;
  void glimpse(kit::SearchBlock& block, float verifyDistance, float verifyHeight, float fieldOfView) override;
  bool shouldAim(float aimDistance) const override;
  bool shouldMove(float distance, float verifyHeight) const override;
  bool shouldRun(float walkDistance) const override;
  bool shouldApproach(const kit::SearchPoint& point) const override;
  void walk() override;
  void run() override;
  bool aim(float verifyHeight) override;
  void lookForward(float verifyHeight) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// The block cache (tests).
  const kit::SearchBlockCache& BlockCache() const { return _blockCache; }

 private:
  Vector3 characterPosition() const;
  void giveBack(std::vector<kit::SearchBlock*>& blocks);
  bool investigateNear(kit::SearchBlock& block, Vector3 position);
  void moveTo(float speed);

  kit::SearchBlockCache _blockCache;
  Ref<Actor> _actor;
};

}  // namespace redoubt
