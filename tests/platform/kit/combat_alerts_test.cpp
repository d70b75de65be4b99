// Alerts and hearing: who hears a broadcast, the hearing factor, hostility, and the alerts that
// guns raise. Also the physics static world behind sight: the field-of-view edge and an obstacle.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "combat_fixture.h"

namespace redoubt::kit::testing {
namespace {

// The tests share one pattern: build hearers with colliders, call Physics::SyncTransforms so that
// physics knows where they stand, then broadcast and read what each has recorded. Without the sync
// a broadcast would search at outdated places.
class CombatAlerts : public CombatTest {};

// Keeps each alert it is told of, whatever the distance within the range, in contrast to
// CharacterHearing with its factor. It registers while enabled and leaves when disabled, so
// switching the component or its object off takes it out of the hearers.
struct Listener : Component, AlertListener {
  std::vector<GeneratedAlert> heard;
  void Hear(const GeneratedAlert& a) override { heard.push_back(a); }
  void OnEnable() override { Alerts::AddListener(this, gameObject()); }
  void OnDisable() override { Alerts::RemoveListener(this); }
};

// Plain pointers into the world, which owns the objects; one is dangling once its component is
// destroyed or the world is reset.
struct Ear {
  GameObject* root;
  Listener* listener;
  CharacterHearing* hearing;
  CombatLog* log;
};

// The factor is the share of an alert's range within which the hearing reacts: 0.5 on a range of
// 20 gives 10 m.
Ear MakeEar(Vector3 at, float factor) {
  Ear e;
  e.root = GameObject::Create("Ear");
  e.root->SetLayer(LayerIndex::Character);
  e.root->transform()->SetPosition(at);
  // Several body colliders on the one object.
  for (float y : {0.3f, 0.9f, 1.5f}) {
    // Three spheres stacked from the ground up to 1.8 m, so that a search by collider finds this
    // object three times and a hearer told once per collider would show up. The shape is refreshed
    // after the radius and centre are written.
    auto* s = e.root->AddComponent<SphereCollider>();
    s->radius = 0.3f;
    s->center = {0, y, 0};
    s->RefreshShape();
  }
  e.listener = e.root->AddComponent<Listener>();
  e.hearing = e.root->AddComponent<CharacterHearing>();
  e.hearing->Factor = factor;
  e.log = e.root->AddComponent<CombatLog>();
  return e;
}

TEST_F(CombatAlerts, HostilityByType) {
  // Walks the values 0 to 8, of which 3 to 7 are hostile; 2 and 8 check both ends of that span.
  for (int t = 0; t <= 8; ++t)
    EXPECT_EQ(IsHostile(static_cast<AlertType>(t)), t >= 3 && t <= 7) << t;
  GeneratedAlert chat({}, 5, AlertType::Chat, nullptr, nullptr, false);
  EXPECT_FALSE(chat.IsHostile);
  // The overload with a flag after the type takes hostility from the caller, so even a chat can be
  // hostile.
  GeneratedAlert loudChat({}, 5, AlertType::Chat, true, nullptr, nullptr, false);
  EXPECT_TRUE(loudChat.IsHostile);
}

TEST_F(CombatAlerts, BroadcastReachesListenersInRangeAndHearingWithinItsFactor) {
  Ear close = MakeEar({0, 0, 8}, 0.5f);
  Ear distant = MakeEar({0, 0, 15}, 0.5f);
  Ear beyond = MakeEar({0, 0, 30}, 1.0f);
  Physics::SyncTransforms();
  int raised = 0;
  // Counts broadcasts, not hearers. The callback holds a reference to a local, so it has to be
  // removed before the test ends.
  ListenerId id = Alerts::Broadcasted().Add([&](const GeneratedAlert&) { ++raised; });

  Alerts::Broadcast({0, 0, 0}, 20, AlertType::GunFire, nullptr, false);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(close.listener->heard.size(), 1u) << "once, though three colliders are in range";
  EXPECT_EQ(distant.listener->heard.size(), 1u) << "the controller hears the whole range";
  EXPECT_TRUE(beyond.listener->heard.empty());
  EXPECT_EQ(close.hearing->HeardCount(), 1) << "8 m is within 0.5 x 20";
  EXPECT_EQ(distant.hearing->HeardCount(), 0) << "15 m is not";
  EXPECT_EQ(close.log->alerted, 1);
  EXPECT_TRUE(close.listener->heard[0].IsHostile);

  Alerts::Broadcast({0, 0, 0}, 20, AlertType::Chat, nullptr, false);
  EXPECT_EQ(close.hearing->HeardCount(), 2);
  EXPECT_EQ(close.log->alerted, 1) << "chat alarms nobody";

  close.hearing->SetEnabled(false);
  // Only the hearing is off; the listener on the same object still records this alert, which is
  // why it stands at three further down.
  Alerts::Broadcast({0, 0, 0}, 20, AlertType::Death, nullptr, false);
  EXPECT_EQ(close.hearing->HeardCount(), 2) << "an inactive hearing hears nothing";

  beyond.root->SetActive(false);
  // Three ears bring a listener and a hearing each, six in all. One hearing is disabled and the
  // inactive ear takes both of its own along: 6 - 1 - 2 = 3.
  EXPECT_EQ(Alerts::HearerCount(), 3) << "the disabled hearing and the inactive ear are gone";

  Alerts::Broadcast({0, 0, 0}, 0, AlertType::Explosion, nullptr, false);
  // NaN fails every ordered comparison, so a check for a range of zero or less would let it
  // through. The count of raised events stays at three as well, so such a broadcast ends before
  // anyone is notified.
  Alerts::Broadcast({0, 0, 0}, std::nanf(""), AlertType::Explosion, nullptr, false);
  EXPECT_EQ(close.listener->heard.size(), 3u) << "range 0 or NaN reaches nobody";
  EXPECT_EQ(raised, 3);
  Alerts::Broadcasted().Remove(id);
}

TEST_F(CombatAlerts, AHostileAlertAlarmsTheComponentsTheObjectHasNow) {
  // The hearing finds the receivers of "OnAlerted" once; components added or removed later are
  // found or forgotten at the next alert.
  Ear ear = MakeEar({0, 0, 2}, 1.0f);
  Physics::SyncTransforms();
  auto shot = [] { Alerts::Broadcast({0, 0, 0}, 20, AlertType::GunFire, nullptr, false); };
  shot();
  EXPECT_EQ(ear.log->alerted, 1);
  auto* second = ear.root->AddComponent<CombatLog>();
  shot();
  EXPECT_EQ(ear.log->alerted, 2);
  EXPECT_EQ(second->alerted, 1) << "a receiver added after the first alert";
  // From here on the pointer in the ear is dangling, so only the second log is read.
  Object::DestroyImmediate(ear.log);
  shot();
  EXPECT_EQ(second->alerted, 2) << "the one left after a receiver went";
}

// Hearers are told in the order their objects registered. One that leaves and comes back between
// broadcasts goes last; while a broadcast is on, one that leaves is skipped and one that comes back
// keeps its place, then and afterwards.
TEST_F(CombatAlerts, HearersAreToldInTheOrderTheyRegistered) {
  struct Case {
    const char* before;  // "-b" disables b's listener, "+b" enables it
    const char* during;  // "a:-b" = when a hears, it disables b's listener
    const char* first;   // told in the first broadcast
    const char* second;  // told in the next one
  };
  // In "-a -b -c +b" only d keeps its place and b joins behind it: "db". In "a:-b a:+b" b leaves
  // and returns within one broadcast and stays second. With "-b" beforehand its place is already
  // lost, so "a:+b" puts it last, yet still in time for the running broadcast: "acdb". In the last
  // row a and b have been told before c acts; a is back in its place for the next round and b is
  // missing.
  const Case cases[] = {
      {"", "", "abcd", "abcd"},
      {"-b", "", "acd", "acd"},
      {"-a +a", "", "bcda", "bcda"},
      {"-a -b -c +b", "", "db", "db"},
      {"", "a:-b", "acd", "acd"},
      {"", "b:-a", "abcd", "bcd"},
      {"", "a:-b a:+b", "abcd", "abcd"},
      {"-d", "a:+d", "abcd", "abcd"},
      {"-b", "a:+b", "acdb", "acdb"},
      {"", "c:-a c:-b c:+a", "abcd", "acd"},
  };
  // Adds its name to the shared text and then switches other tellers on or off, so the list of
  // hearers changes in the middle of a broadcast.
  struct Teller : Component, AlertListener {
    std::string* told = nullptr;
    std::vector<std::string> actions;
    std::map<char, Teller*>* all = nullptr;
    void Hear(const GeneratedAlert&) override {
      *told += gameObject()->name();
      // An action such as "-b" is a sign and a name: the second character picks the teller, and
      // the first enables it on a plus and disables it otherwise.
      for (const std::string& a : actions) all->at(a[1])->SetEnabled(a[0] == '+');
    }
    void OnEnable() override { Alerts::AddListener(this, gameObject()); }
    void OnDisable() override { Alerts::RemoveListener(this); }
  };
  for (const Case& c : cases) {
    // Each row needs a fresh order of registration. The reset also removes the tellers of the row
    // before, whose pointers lead to locals that are gone by now.
    World::Reset();
    std::string told;
    std::map<char, Teller*> tellers;
    for (char n : std::string("abcd")) {
      GameObject* go = GameObject::Create(std::string(1, n));
      go->SetLayer(LayerIndex::Character);
      // The distance grows from a to d while all stay well within 20 m. A result like "bcda" can
      // therefore come only from the order of registration, not from sorting by distance.
      go->transform()->SetPosition({static_cast<float>(n - 'a'), 0, 5});
      auto* body = go->AddComponent<SphereCollider>();
      body->radius = 0.3f;
      body->RefreshShape();
      Teller* t = go->AddComponent<Teller>();
      t->told = &told;
      t->all = &tellers;
      tellers[n] = t;
    }
    Physics::SyncTransforms();
    std::istringstream before(c.before);
    for (std::string op; before >> op;) tellers.at(op[1])->SetEnabled(op[0] == '+');
    std::istringstream during(c.during);
    // "a:-b" is split by position: the first character is the teller that acts, and from the third
    // on comes the action itself.
    for (std::string op; during >> op;) tellers.at(op[0])->actions.push_back(op.substr(2));

    Alerts::Broadcast({0, 0, 0}, 20, AlertType::Chat, nullptr, false);
    EXPECT_EQ(told, c.first) << c.before << " / " << c.during;
    // With the actions gone, the second broadcast shows just the order that the first one left
    // behind.
    for (auto& [name, t] : tellers) t->actions.clear();
    told.clear();
    Alerts::Broadcast({0, 0, 0}, 20, AlertType::Chat, nullptr, false);
    EXPECT_EQ(told, c.second) << c.before << " / " << c.during;
  }
}

TEST_F(CombatAlerts, GunsRaiseGunfireAndHandlingAlertsWithTheShootersActor) {
  Shooter s = MakeShooter();
  // Added before the shot, since the alert is expected to carry the actor found on the shooter.
  auto* actor = s.root->AddComponent<RangeActor>();
  Ear ear = MakeEar({3, 0, 3}, 1.0f);
  Physics::SyncTransforms();
  ASSERT_TRUE(s.gun->Fire({0, 1.5f, 50}));
  ASSERT_EQ(ear.listener->heard.size(), 1u);
  // Valid only until the next alert: Hear appends to the same vector, which may then move its
  // elements. The checks on it therefore come before the reload.
  const GeneratedAlert& a = ear.listener->heard[0];
  EXPECT_EQ(a.Type, AlertType::GunFire);
  EXPECT_FLOAT_EQ(a.Range, kGunFireAlertRange);
  EXPECT_EQ(a.Actor, actor);
  EXPECT_EQ(a.Object, s.root);
  ASSERT_TRUE(s.gun->StartReload());
  ASSERT_EQ(ear.listener->heard.size(), 2u);
  EXPECT_EQ(ear.listener->heard[1].Type, AlertType::GunHandling);
}

TEST_F(CombatAlerts, SightOverPhysicsAtTheFieldOfViewEdgeAndBehindAnObstacle) {
  GameObject* self = GameObject::Create("Watcher");
  self->SetLayer(LayerIndex::Cover);
  self->transform()->SetPosition({0, 1, 0});
  Box(self, {0.6f, 2, 0.6f});  // the observer's own box: never hides its view
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({-5, 1, 10});
  // The box is given by its full size, so the wall covers x from -7 to -3 and y from 0 to 2. The
  // line to the point behind it crosses z = 10 at about x = -3.6 and y = 1.34, inside the wall;
  // the one to the point beside it crosses at about x = -1.4 and stays clear.
  Box(wall, {4, 2, 0.5f});
  GameObject* trigger = GameObject::Create("Zone");
  trigger->transform()->SetPosition({5, 1, 5});
  Box(trigger, {2, 4, 2})->isTrigger = true;
  Physics::SyncTransforms();
  const PhysicsStaticWorld& world = PhysicsStaticWorld::Instance();
  SightObserver eye{{0, 1.7f, 0}, {0, 0, 1}, self};

  // Places a point at eye height, so that only the horizontal angle decides. A field of 90 degrees
  // reaches 45 to each side, hence 44.5 and 45.5.
  auto at = [](float angle, float distance) {
    Vector3 d = HorizontalDirection(angle) * distance;
    return Vector3(d.x, 1.7f, d.z);
  };
  struct Case {
    const char* name;
    Vector3 point;
    bool seen;
  } cases[] = {
      {"inside the edge of a 90 degree field", at(44.5f, 12), true},
      {"outside the edge", at(45.5f, 12), false},
      {"through a trigger volume", Vector3(8, 1.7f, 8), true},
      {"behind the wall", Vector3(-5, 1.2f, 14), false},
      {"beside the wall", Vector3(-2, 1.2f, 14), true},
      {"beyond the distance", at(0, 31), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInSight(world, eye, c.point, 30, 90, 0.2f), c.seen) << c.name;

  ObstacleHit hit;
  ASSERT_TRUE(world.Linecast({0, 1, -3}, {0, 1, 3}, nullptr, hit));
  // The watcher's box is 0.6 deep and centred on z = 0, so its near face lies at -0.3, which is
  // 2.7 from the start at -3.
  EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);
  EXPECT_FALSE(world.Linecast({0, 1, -3}, {0, 1, 3}, self, hit)) << "the ignored object's colliders are skipped";
}

}  // namespace
}  // namespace redoubt::kit::testing
