// The AI controller: what it feeds the graph (spawns, deaths, hits, alerts) and to whom, the
// registry of controllers, a brain swapped at run time, the aim error; and the reach and hostility
// of alerts.

#include "actor_fixture.h"

#include <algorithm>

#include "actors/ai_controller.h"
#include "actors/alerts.h"
#include "graph_ai/brain.h"
#include "platform/kit/character_health.h"
#include "platform/kit/gun.h"

namespace redoubt::testing {
namespace {

// Watches the controllers through the trace: each line with an AI event is collected in events_,
// and Told counts the matching ones. The soldiers share one brain with a single layer and nothing
// added to it, so the tests see what the controllers feed in, not decisions of a graph.
class Controllers : public ActorYard {
 protected:
  void SetUp() override {
    ActorYard::SetUp();
    brain_ = std::make_shared<ai::Brain>();
    brain_->AddLayer("Main");
    // The observer gets its state through the user pointer, because a lambda that captures could
    // not be passed as a plain function. Here that pointer is the address of events_.
    Trace::SetObserver(
        [](std::string_view line, void* user) {
          if (line.find("\"ai_event\"") != std::string_view::npos)
            static_cast<std::vector<std::string>*>(user)->emplace_back(line);
        },
        &events_);
  }
  void TearDown() override {
    // Must come off before the fixture goes, since the observer holds a pointer to events_. Doing
    // it before the base's teardown also keeps out lines written while the world is taken down.
    Trace::SetObserver(nullptr, nullptr);
    ActorYard::TearDown();
  }
  // Hides the yard's function of the same name and returns the controller instead of the actor.
  // The brain is set before the first frame runs.
  AIController* Soldier(const char* name, Vector3 feet, int side = 1) {
    auto* c = ActorYard::Soldier<AIController>(name, feet, side)->gameObject()->GetComponent<AIController>();
    c->Brain = brain_;
    return c;
  }
  // How many "ai_event" records tell `character` of `event` about `about`.
  int Told(const std::string& character, const std::string& event, const std::string& about) const {
    // The closing quote is part of each pattern, so "A" does not match "Arm". An empty `about`
    // looks for a record that names nobody.
    const std::string a = "\"character\":\"" + character + "\"", e = "\"event\":\"" + event + "\"",
                      b = "\"about\":\"" + about + "\"";
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const std::string& line) {
      return line.find(a) != std::string::npos && line.find(e) != std::string::npos &&
             line.find(b) != std::string::npos;
    }));
  }
  std::shared_ptr<ai::Brain> brain_;
  std::vector<std::string> events_;
};

// Two listeners times two spawns makes four records. A controller hears of its own spawn as well
// as the other's, and the further 0.2 s shows that no more events follow.
TEST_F(Controllers, TwoControllersEnabledInOneFrameEachAnnounceTheirSpawnToBoth) {
  AIController* a = Soldier("A", {0, 0, 0});
  AIController* b = Soldier("B", {3, 0, 0});
  World::Frame(kDt);
  EXPECT_EQ(Told("A", "Spawned", "A"), 1);
  EXPECT_EQ(Told("A", "Spawned", "B"), 1);
  EXPECT_EQ(Told("B", "Spawned", "A"), 1);
  EXPECT_EQ(Told("B", "Spawned", "B"), 1);
  EXPECT_TRUE(a->HasSpawned() && b->HasSpawned());
  Run(0.2f);
  EXPECT_EQ(events_.size(), 4u) << "a spawn is announced once";
}

// No frame runs in this test: a controller is listed as soon as it is added and is gone as soon as
// it is disabled, both from the registry and from the lookup of its state.
TEST_F(Controllers, TheRegistryHoldsEnabledControllers) {
  AIController* a = Soldier("A", {0, 0, 0});
  AIController* b = Soldier("B", {3, 0, 0});
  EXPECT_EQ(AIController::Get(a->gameObject()), a);
  EXPECT_EQ(AIController::All().size(), 2u);
  EXPECT_EQ(ai::AIAgents::StateOf(b->gameObject()), &b->State);
  b->SetEnabled(false);
  EXPECT_EQ(AIController::Get(b->gameObject()), nullptr);
  EXPECT_EQ(AIController::All().size(), 1u);
  EXPECT_EQ(ai::AIAgents::StateOf(b->gameObject()), nullptr);
  EXPECT_EQ(AIController::Get(nullptr), nullptr);
}

// Tells two things apart: "Dead", fed to each controller whatever the distance, and "Death", an
// alert with a range. From B at x = 3, A is 3 m away and Far is 15 m away.
TEST_F(Controllers, ADeathIsFedToEveryControllerAndRaisedForTheRoster) {
  AIController* a = Soldier("A", {0, 0, 0});
  AIController* b = Soldier("B", {3, 0, 0});
  AIController* far = Soldier("Far", {18, 0, 0});
  auto* health = b->gameObject()->AddComponent<kit::CharacterHealth>();
  int deaths = 0;
  GameObject* died = nullptr;
  const ListenerId roster = AIController::AnyDied().Add([&](AIController& c) {
    ++deaths;
    died = c.gameObject();
  });
  World::Frame(kDt);
  events_.clear();
  // The records and the listener's count are checked with no frame in between, so all of this
  // happens inside the call.
  health->Deal(1000, false);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(died, b->gameObject());
  for (const char* who : {"A", "B", "Far"}) EXPECT_EQ(Told(who, "Dead", "B"), 1) << who;
  // The death's alert carries 10 m: A, beside B, hears it; Far does not.
  EXPECT_GE(Told("A", "Death", "B"), 1);
  EXPECT_EQ(Told("Far", "Death", "B"), 0);
  EXPECT_FALSE(b->GetActor()->IsAlive());
  // The listener refers to local variables of this test, so it has to be removed before they go
  // out of scope.
  AIController::AnyDied().Remove(roster);
  (void)a;
  (void)far;
}

TEST_F(Controllers, AnAlertIsHeardOncePerCharacterWithinItsRangeAndARangeOfZeroReachesNobody) {
  AIController* a = Soldier("A", {0, 0, 0});
  // A second body collider on the Character layer.
  GameObject* arm = GameObject::Create("Arm");
  // Gives A two colliders within the alert's reach. If the alert counted colliders instead of
  // characters, the first case would be heard twice.
  arm->SetLayer(kit::LayerIndex::Character);
  arm->transform()->SetParent(a->transform(), false);
  arm->transform()->SetLocalPosition({0.4f, 1.2f, 0});
  arm->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
  // Brings the physics world up to date with the arm's new place before anything searches it.
  Physics::SyncTransforms();
  World::Frame(kDt);
  events_.clear();
  struct Case {
    Vector3 at;
    float range;
    int heard;
  };
  // A stands at the origin: 2 m is inside a range of 5 and 12 m is outside. The ranges 0 and -3
  // are tried from 2 m, where the first case is heard, so the range alone makes the difference.
  for (const Case& c : {Case{{2, 0, 0}, 5, 1}, Case{{2, 0, 0}, 0, 0}, Case{{2, 0, 0}, -3, 0}, Case{{12, 0, 0}, 5, 0}}) {
    events_.clear();
    // The cast picks the overload for a null character; with nobody behind the alert, the records
    // carry an empty name.
    Alerts::Broadcast(c.at, c.range, AlertType::GunFire, static_cast<kit::KitActor*>(nullptr), false);
    EXPECT_EQ(Told("A", "GunFire", ""), c.heard) << c.at.x << " range " << c.range;
  }
  EXPECT_TRUE(Alerts::IsHostile(AlertType::GunFire));
  EXPECT_TRUE(GeneratedAlert({}, 5, AlertType::Death, nullptr, nullptr, false).IsHostile);
  EXPECT_FALSE(Alerts::IsHostile(AlertType::Chat));
  EXPECT_FALSE(GeneratedAlert({}, 5, AlertType::Chat, nullptr, nullptr, false).IsHostile);
}

// The hit arrives as a message to the character's object, as any component there would get it, and
// the record names the attacker's object.
TEST_F(Controllers, HitsAreFedWithTheirAttacker) {
  AIController* a = Soldier("A", {0, 0, 0});
  AIController* shooter = Soldier("Shooter", {0, 0, 8}, 2);
  World::Frame(kDt);
  kit::Hit hit;
  hit.Position = {0, 1, 0};
  hit.Attacker = shooter->gameObject();
  a->gameObject()->SendMessage("OnHit", hit);
  EXPECT_EQ(Told("A", "GetHit", "Shooter"), 1);
}

// Assigning the field is enough; the next frame notices the new brain and builds its state again.
// The old brain has one layer and the new one two, so the count shows that the layers were rebuilt
// too.
TEST_F(Controllers, ABrainSwappedAtRunTimeIsSetUpNextFrame) {
  AIController* a = Soldier("A", {0, 0, 0});
  World::Frame(kDt);
  EXPECT_EQ(a->State.brain(), brain_.get());
  auto other = std::make_shared<ai::Brain>();
  other->AddLayer("One");
  other->AddLayer("Two");
  a->Brain = other;
  World::Frame(kDt);
  EXPECT_EQ(a->State.brain(), other.get());
  EXPECT_EQ(a->State.Layers.size(), 2u);
}

TEST_F(Controllers, TheAimErrorIsAddedToTheGunEveryFrame) {
  AIController* a = Soldier("A", {0, 0, 0});
  GameObject* rifle = GameObject::Create("Rifle");
  auto* gun = rifle->AddComponent<kit::Gun>();
  auto* motor = a->gameObject()->GetComponent<kit::CharacterMotor>();
  // Put straight into the motor's hands, so no time for equipping has to pass.
  motor->Weapon.Gun = Ref<kit::Gun>(gun);
  a->AimError = 3;
  // Called directly because the added error is gone again by the end of a whole frame, as the last
  // check shows. Here the gun still has its own error plus 3.
  a->Update();
  EXPECT_FLOAT_EQ(gun->CurrentError(), gun->Error + 3);
  World::Frame(kDt);
  EXPECT_FLOAT_EQ(gun->CurrentError(), gun->Error) << "for one frame only";
}

}  // namespace
}  // namespace redoubt::testing
