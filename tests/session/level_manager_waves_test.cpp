// The waves and the enemy roster: wave counts, releases, ends (at once or delayed), the level's
// completion, the set-up of created enemies, and target dummies.

#include <algorithm>

#include "session/enemy.h"
#include "session/enemy_health_link.h"
#include "session/enemy_set_up.h"
#include "session/level_session_fixture.h"

namespace redoubt::testing {
namespace {

// The enemy health as the session meets it. This binary does not link the enemy subsystem, so its
// stand-in is registered here under the real type name, which exercises the by-name way in.
class NamedEnemyHealth : public Component {
 public:
  int32_t Health = 100;
  SceneEvent onDieEvent;
  // Damage is taken off as a float and the result cut to a whole number, never below 0: 100 - 1000
  // gives 0. A dead enemy returns at once and the listeners are dropped after the event, so a
  // death is heard once however often damage follows.
  void DealDamage(float amount) {
    if (Health <= 0) return;
    Health = std::max(0, static_cast<int32_t>(static_cast<float>(Health) - amount));
    if (Health > 0) return;
    onDieEvent.Invoke();
    onDieEvent.RemoveAllListeners();
  }
};
// Templates name their components as text, so this registration is what makes "Character_Health"
// in kGrunt create this class. Kill and the session reach the health through the names listed
// here, without knowing the C++ type.
static const TypeRegistration<NamedEnemyHealth> kNamed = Reflect<NamedEnemyHealth>("Character_Health")
                                                             .Field("Health", &NamedEnemyHealth::Health)
                                                             .Field("onDieEvent", &NamedEnemyHealth::onDieEvent)
                                                             .Method("DealDamage", &NamedEnemyHealth::DealDamage);

// The same health through the session's interface.
class LinkedEnemyHealth : public Component, public EnemyHealthLink {
 public:
  int32_t Health = 100;
  SceneEvent onDieEvent;
  int LinkedHealth() const override { return Health; }
  void DealUnattributed(float amount) override {
    if (Health <= 0) return;
    Health = std::max(0, static_cast<int32_t>(static_cast<float>(Health) - amount));
    if (Health > 0) return;
    onDieEvent.Invoke();
    onDieEvent.RemoveAllListeners();
  }
  SceneEvent& DieEvent() override { return onDieEvent; }
};
static const TypeRegistration<LinkedEnemyHealth> kLinked =
    Reflect<LinkedEnemyHealth>("Test_LinkedEnemyHealth").Field("Health", &LinkedEnemyHealth::Health);

// Waypoint-AI stand-ins with the fields the roster writes by name.
// Stands in for the waypoint AI's locomotion controller: keeps the set-up the roster hands over.
class FakeMovementController : public Component, public EnemySetUpTarget {
 public:
  void ApplySetUp(const EnemySetUp& setUp) override {
    taken = setUp;
    ++setUps;
  }
  EnemySetUp taken;
  int setUps = 0;
};
static const TypeRegistration<FakeMovementController> kMovement =
    Reflect<FakeMovementController>("PlayerMovementController");

// The template is saved inactive, so a released copy that is active shows that the release
// switched it on.
constexpr const char* kGrunt = R"({"name": "Grunt", "active": false, "components": [
    {"type": "Enemy", "fields": {"IsAlive": true}}, {"type": "Character_Health"},
    {"type": "PlayerMovementController"}]})";
constexpr const char* kLinkedGrunt = R"({"name": "LinkedGrunt", "components": [
    {"type": "Enemy", "fields": {"IsAlive": true}}, {"type": "Test_LinkedEnemyHealth"}]})";

class LevelManagerWavesTest : public LevelSessionTest {
 protected:
  /// A template wave of `n` enemies of `templateName`.
  static LevelManager::Wave TemplateWave(const char* templateName, int n, float releaseWait) {
    // The wave's size is the number of classification entries: n equal ones, each with the
    // template as its single prefab, make n enemies.
    LevelManager::Wave wave;
    wave.releaseWait = releaseWait;
    LevelManager::EnemyClassification c;
    c.enemyPrefab.push_back(Templates::Get(templateName));
    wave.enemyClassificationObjects.assign(n, c);
    return wave;
  }
  /// Every created copy of a template, in creation order.
  static std::vector<GameObject*> Clones(const std::string& name) {
    std::vector<GameObject*> out;
    World::ForEachGameObject([&](GameObject* go) {
      if (go->name() == name + "(Clone)") out.push_back(go);
    });
    return out;
  }
  // 1000 is far above the starting 100, so one call kills. It works by component name and fits
  // Grunt copies; LinkedGrunt has no Character_Health.
  static void Kill(GameObject* enemy) { CallMethod(enemy->GetComponent("Character_Health"), "DealDamage", 1000.0f); }

  void SetUp() override {
    LevelSessionTest::SetUp();
    ASSERT_NE(Templates::LoadFromText("Grunt", kGrunt), nullptr);
    ASSERT_NE(Templates::LoadFromText("LinkedGrunt", kLinkedGrunt), nullptr);
  }
  /// The session with level 0 holding `waves`; the level starts in the first frame.
  LevelManager* StartLevel(std::vector<LevelManager::Wave> waves) {
    // The waves must be in place before the first frame, since the level counts its first wave as
    // it starts.
    gm = MakeSession();
    levels[0]->waves = std::move(waves);
    Frames(1);
    return levels[0];
  }
  GameManager* gm = nullptr;
};

TEST_F(LevelManagerWavesTest, ATemplateWaveIsCountedAtItsStartAndReleasedAfterItsWait) {
  LevelManager* level = StartLevel({TemplateWave("Grunt", 3, 1.5f), TemplateWave("Grunt", 2, 0)});
  // Set by hand so that the release has a pause to lift.
  gm->isPause = true;
  EXPECT_EQ(level->currentWaveIndex, 0);
  EXPECT_EQ(level->aliveEnemyCount, 3);
  // TotalKills goes up when a wave starts, by the wave's whole size, not as enemies die; kills so
  // far are TotalKills minus aliveEnemyCount, here 3 - 3 = 0.
  EXPECT_EQ(level->TotalKills, 3);
  RunFor(1.4f);
  EXPECT_TRUE(Clones("Grunt").empty());
  EXPECT_TRUE(gm->isPause);
  RunFor(0.2f);
  auto grunts = Clones("Grunt");
  ASSERT_EQ(grunts.size(), 3u);
  for (GameObject* g : grunts) {
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(g->GetComponent<Enemy>()->levelManager.get(), level);
  }
  EXPECT_FALSE(gm->isPause) << "the player may fire again";
}

TEST_F(LevelManagerWavesTest, TheLastDeathOfAWaveEndsItAtOnceOrAfterItsDelay) {
  struct Case {
    const char* what;
    bool delay;
    float delaytime;
  };
  const Case cases[] = {{"at once", false, 0.0f}, {"delayed", true, 4.0f}};
  for (const Case& c : cases) {
    World::Reset();
    PlayerPrefs::DeleteAll();
    levels.clear();
    // googletest runs SetUp once per test, not once per row, so after the reset the fixture and
    // both templates are prepared again by hand.
    SetUp();
    LevelManager::Wave first = TemplateWave("Grunt", 3, 0.0f);
    first.Delay = c.delay;
    first.delaytime = c.delaytime;
    int ends = 0;
    first.OnWaveEnd.AddListener([&] { ++ends; });
    LevelManager* level = StartLevel({first, TemplateWave("Grunt", 2, 1.0f)});
    // StartLevel ran the frame that starts the wave; the copies of a wave with no wait are there
    // after one more.
    Frames(1);
    auto grunts = Clones("Grunt");
    ASSERT_EQ(grunts.size(), 3u) << c.what;
    Kill(grunts[0]);
    Kill(grunts[1]);
    EXPECT_EQ(level->aliveEnemyCount, 1) << c.what;
    Kill(grunts[2]);
    EXPECT_TRUE(gm->isPause) << c.what << ": firing held from the moment the wave is cleared";
    if (c.delay) {
      EXPECT_EQ(level->currentWaveIndex, 0) << c.what;
      RunFor(3.9f);
      EXPECT_EQ(ends, 0) << c.what;
      RunFor(0.2f);
    }
    EXPECT_EQ(ends, 1) << c.what;
    EXPECT_EQ(level->currentWaveIndex, 1) << c.what;
    EXPECT_EQ(level->aliveEnemyCount, 2) << c.what;
    // 3 from the first wave and 2 from the second, added as it starts, though three enemies have
    // died.
    EXPECT_EQ(level->TotalKills, 5) << c.what;
    EXPECT_TRUE(gm->isPause) << c.what << ": until the next template wave releases";
    RunFor(1.1f);
    EXPECT_FALSE(gm->isPause) << c.what;
  }
}

TEST_F(LevelManagerWavesTest, TheFinalWavesLastDeathCompletesTheLevelTwoSecondsLaterAndOnlyOnce) {
  LevelManager::Wave only = TemplateWave("LinkedGrunt", 2, 0.0f);
  only.isFinalWave = true;
  LevelManager* level = StartLevel({only});
  Frames(1);
  auto grunts = Clones("LinkedGrunt");
  ASSERT_EQ(grunts.size(), 2u);
  for (GameObject* g : grunts) g->GetComponent<LinkedEnemyHealth>()->DealUnattributed(500.0f);
  EXPECT_EQ(level->aliveEnemyCount, 0);
  LogCapture log;
  // Both deaths have been counted, so the count is 0. The extra report must neither take it to -1
  // nor complete the level again; the last run of 3 s leaves time for such a completion to land.
  level->EnemyDied();  // a stray second report of the same death
  EXPECT_TRUE(log.Contains("ignored", LogLevel::Warning));
  EXPECT_EQ(level->aliveEnemyCount, 0);
  RunFor(1.95f);
  EXPECT_FALSE(gm->Iscomplete);
  RunFor(0.1f);
  EXPECT_TRUE(gm->Iscomplete);
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 1);
  RunFor(3.0f);
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 1) << "the stray report completed nothing";
}

TEST_F(LevelManagerWavesTest, RosterWarningsForMissingWavesAndMissingEnemyScripts) {
  // Even without waves, the level's start has already moved the index to 0, and the call below
  // moves it to 1. The log capture begins after the start, so the warning it finds comes from that
  // call.
  LevelManager* level = StartLevel({});
  LogCapture log;
  level->StartNextWave();
  EXPECT_TRUE(log.Contains("No more waves to start.", LogLevel::Warning));
  EXPECT_EQ(level->currentWaveIndex, 1) << "the index stays incremented";
  GameObject* bare = GameObject::Create("NoScript");
  level->RegisterEnemy(bare);
  EXPECT_TRUE(log.Contains("Enemy object missing Enemy script.", LogLevel::Warning));
}

TEST_F(LevelManagerWavesTest, ACreatedEnemyIsSetUpFromItsClassification) {
  GameObject* spot = GameObject::Create("Spot");
  GameObject* manager = GameObject::Create("Spots");
  GameObject* route = GameObject::Create("Route");
  LevelManager::Wave wave = TemplateWave("Grunt", 1, 0.0f);
  wave.thisWayPointManger = manager;
  // c refers into the local wave. The level gets a copy of that wave, so c stays valid for the
  // comparison of toShiftStates after the frames have run.
  LevelManager::EnemyClassification& c = wave.enemyClassificationObjects[0];
  c.initialPoint = spot;
  c.onReachState = LevelManager::playerMoveState::Crouched;
  c.toShiftStates = {LevelManager::playerMoveState::Idle, LevelManager::playerMoveState::LowCover};
  c.WeapontType = LevelManager::WeaponType::ShotGun;
  c.minBurstSequences = 4;
  c.isaimoffset = true;
  c.aimmultiplier = 1.5f;
  c.StandAloneOnStart = true;
  c.DefaultWanderState = LevelManager::state::Wandering;
  c.wanderWayPointGroup = route;
  // StartLevel would run the first frame before the player could be assigned, and the set-up
  // carries the level's player. So the session is built here step by step, and the two frames that
  // follow cover the wave's start and its release.
  gm = MakeSession();
  GameObject* player = GameObject::Create("Player");
  levels[0]->player = player->transform();
  levels[0]->waves = {wave};
  Frames(2);
  auto grunts = Clones("Grunt");
  ASSERT_EQ(grunts.size(), 1u);
  auto* move = grunts[0]->GetComponent<FakeMovementController>();
  ASSERT_EQ(move->setUps, 1);
  const EnemySetUp& taken = move->taken;
  EXPECT_EQ(taken.waypointManager, manager);
  EXPECT_EQ(taken.initialPoint, spot);
  EXPECT_EQ(taken.onReachState, LevelManager::playerMoveState::Crouched);
  EXPECT_EQ(taken.toShiftStates, c.toShiftStates);
  EXPECT_EQ(taken.weaponType, LevelManager::WeaponType::ShotGun);
  EXPECT_TRUE(taken.standAlone);
  EXPECT_EQ(taken.wanderState, LevelManager::state::Wandering);
  EXPECT_EQ(taken.wanderWayPointGroup, route);
  EXPECT_EQ(taken.burstSequences, 4);
  EXPECT_EQ(taken.player, player->transform());
  EXPECT_EQ(grunts[0]->GetComponent<Enemy>()->aimmultiplier, 1.5f);
}

TEST_F(LevelManagerWavesTest, AWandererWithoutARouteIdles) {
  LevelManager::Wave wave = TemplateWave("Grunt", 1, 0.0f);
  wave.enemyClassificationObjects[0].StandAloneOnStart = true;
  // No wanderWayPointGroup is given, so the roster must turn Wandering into Idle; the enemy still
  // stands alone.
  wave.enemyClassificationObjects[0].DefaultWanderState = LevelManager::state::Wandering;
  StartLevel({wave});
  Frames(1);
  auto grunts = Clones("Grunt");
  ASSERT_EQ(grunts.size(), 1u);
  const EnemySetUp& taken = grunts[0]->GetComponent<FakeMovementController>()->taken;
  EXPECT_TRUE(taken.standAlone);
  EXPECT_EQ(taken.wanderState, LevelManager::state::Idle);
  EXPECT_EQ(taken.wanderWayPointGroup, nullptr);
}

TEST_F(LevelManagerWavesTest, ADummyKilledByAHitTiltsOverAndIsReportedOnce) {
  GameObject* dummy = GameObject::Create("Dummy");
  dummy->SetActive(false);
  auto* health = dummy->AddComponent<LinkedEnemyHealth>();
  health->Health = 30;
  GameObject* tilt = GameObject::Create("Body", dummy->transform());
  auto* enemy = dummy->AddComponent<Enemy>();
  enemy->IsAlive = true;
  enemy->health = EnemyHealthHandle(health);
  enemy->hitobj = tilt->transform();
  LevelManager::Wave wave;
  wave.spawnFromPrefab = false;
  // enemyCount decides the count, not the list of one dummy. With 2 counted, the dummy's death
  // leaves 1: the wave stays open and a second report would show as 0.
  wave.enemyCount = 2;
  wave.enemiesToEnable = {dummy};
  LevelManager* level = StartLevel({wave});
  Frames(1);
  ASSERT_TRUE(dummy->activeSelf());
  EXPECT_EQ(level->aliveEnemyCount, 2) << "counted beyond the list";

  kit::Hit hit;
  // 30 - 10 = 20 leaves the dummy alive, and the next hit of 20 brings it to 0; that hit is the
  // one marked as a head hit, which the enemy keeps.
  hit.Damage = 10;
  dummy->SendMessage("OnHit", hit);
  EXPECT_EQ(health->Health, 20);
  EXPECT_TRUE(enemy->IsAlive);
  hit.Damage = 20;
  hit.isHead = true;
  dummy->SendMessage("OnHit", hit);
  EXPECT_EQ(health->Health, 0);
  EXPECT_FALSE(enemy->IsAlive);
  EXPECT_TRUE(enemy->isHead);
  EXPECT_EQ(level->aliveEnemyCount, 1);
  // Three further ways to die, a direct call of either method and another hit, must all find the
  // enemy dead already and leave the count alone.
  enemy->TuorialDie();
  enemy->Die();
  dummy->SendMessage("OnHit", hit);
  EXPECT_EQ(level->aliveEnemyCount, 1) << "reported once";
  RunFor(0.4f);
  // Euler angles read back in 0 to 360, so -85 appears as 360 - 85 = 275. The tilt is on the child
  // assigned to hitobj, and 0.4 s is enough for it to finish.
  EXPECT_NEAR(tilt->transform()->localEulerAngles().x, 275.0f, 0.5f) << "tilted to -85 degrees";
}

}  // namespace
}  // namespace redoubt::testing
