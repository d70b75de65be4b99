// The enemy side's lists of scene objects: the health bars under their root, and the spots of a
// wave area as the area starts.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "enemy/ai_waypoints_manager.h"
#include "enemy/healthbar_root.h"
#include "enemy/target_spot.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {
namespace {

class EnemyListsTest : public EngineTest {};

std::string Names(const std::vector<Ref<GameObject>>& list) {
  std::string out;
  for (const Ref<GameObject>& r : list)
    if (r) out += r->name();
  return out;
}

TEST_F(EnemyListsTest, HealthBarsStayListedOnceInTheOrderTheyCame) {
  struct Case {
    const char* script;  // +a adds bar a, -a removes it, xa destroys it
    const char* bars;
  };
  const Case cases[] = {
      {"+a +b +c", "abc"},
      {"+a +b +a", "ab"},
      {"+a +b +c -b", "ac"},
      {"+a +b -a +a", "ba"},
      {"+a -b -a -a", ""},
      {"+a +b +c +d -a -b -c", "d"},        // tidied on the way: what is left keeps its order
      {"+a +b +c +d -a -b -c +a +b", "dab"},
      {"+a +b +c xb -a", "c"},              // a destroyed bar never reads as one
      {"+a +b +c +d +e -a -b -c -d -e +c", "c"},
  };
  for (const Case& c : cases) {
    World::Reset();
    auto* root = GameObject::Create("HealthbarRoot")->AddComponent<HealthbarRoot>();
    std::map<char, GameObject*> bars;
    for (char n = 'a'; n <= 'e'; ++n) bars[n] = GameObject::Create(std::string(1, n));
    std::istringstream ops(c.script);
    for (std::string op; ops >> op;) {
      GameObject* bar = bars.at(op[1]);
      if (op[0] == '+') root->AddHealthItem(bar);
      if (op[0] == '-') root->RemoveHelthItem(bar);
      if (op[0] == 'x') Object::DestroyImmediate(bar);
    }
    EXPECT_EQ(Names(root->healthBars), c.bars) << c.script;
  }
}

TEST_F(EnemyListsTest, AHealthBarRootListsItsChildrenAtItsStartBesideOnesItHolds) {
  GameObject* object = GameObject::Create("HealthbarRoot");
  GameObject* a = GameObject::Create("a", object->transform());
  GameObject* b = GameObject::Create("b", object->transform());
  auto* root = object->AddComponent<HealthbarRoot>();
  root->healthBars.emplace_back(b);  // set before the start, as a scene would
  Frames(1);
  EXPECT_EQ(Names(root->healthBars), "ba");
  root->RemoveHelthItem(b);
  root->AddHealthItem(a);
  EXPECT_EQ(Names(root->healthBars), "a");
}

// An area that starts makes every spot of its scene list available once, takes them off the
// reserved list and clears their flags; whatever else the lists hold stays.
TEST_F(EnemyListsTest, AnAreaStartsWithEachOfItsSpotsAvailableOnce) {
  std::map<char, TargetSpot*> spot;
  for (char n : std::string("abcx")) {
    spot[n] = GameObject::Create(std::string(1, n))->AddComponent<TargetSpot>();
    spot[n]->SetSpotReserved(true);
  }
  GameObject* area = GameObject::Create("Spots");
  area->SetActive(false);
  auto* manager = area->AddComponent<AIWaypointsManager>();
  manager->targetPoints = {Ref<TargetSpot>(spot['a']), Ref<TargetSpot>(spot['b']), Ref<TargetSpot>(spot['c']),
                           Ref<TargetSpot>(spot['a']), Ref<TargetSpot>()};
  manager->availableSpots = {Ref<TargetSpot>(spot['c'])};
  manager->reservedSpots = {Ref<TargetSpot>(spot['b']), Ref<TargetSpot>(spot['x'])};
  area->SetActive(true);

  auto names = [](const std::vector<Ref<TargetSpot>>& list) {
    std::string out;
    for (const Ref<TargetSpot>& s : list) out += s ? s->gameObject()->name() : "-";
    return out;
  };
  EXPECT_EQ(names(manager->availableSpots), "cab");
  EXPECT_EQ(names(manager->reservedSpots), "x");
  for (char n : std::string("abc")) EXPECT_FALSE(spot[n]->isSpotReserved) << n;
  EXPECT_TRUE(spot['x']->isSpotReserved);
  EXPECT_EQ(AIWaypointsManager::instance.get(), manager);
}

}  // namespace
}  // namespace redoubt::testing
