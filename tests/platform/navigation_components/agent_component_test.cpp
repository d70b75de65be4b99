// The scene mesh built from a scene's boxes, and agents walking it as components.

#include "platform/engine/engine_fixture.h"
#include "platform/engine/navigation/nav_mesh_agent.h"

namespace redoubt::testing {
namespace {

// A 20 m square floor, a wall across the middle with a gap at x > 6, a low cover in the open.
const char* kYard = R"({"navigation": {"agentRadius": 0.4, "cellSize": 0.2},
 "objects": [
  {"name": "Floor", "layer": 0, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20]}}]},
  {"name": "Wall", "layer": 0, "position": [-2, 1.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [16, 3, 0.5]}}]},
  {"name": "Cover", "layer": 8, "position": [0, 0.5, -5], "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 0.5]}}]},
  {"name": "Walker", "position": [-5, 0, -8], "components": [{"type": "NavMeshAgent", "fields": {"speed": 4, "stoppingDistance": 0.3}}]}
 ]})";

using NavigationComponents = EngineTest;

// Loads the yard as scene content and queries the shared scene mesh that the load leaves behind.
// The wall is 16 m long and centred at x = -2, so it covers x from -10 to 6 and the only way
// across is the gap at the right. The straight line between the two points is 16 m, so a path that
// really goes round must be longer.
TEST_F(NavigationComponents, ASceneLoadBuildsTheMeshFromItsBoxes) {
  WriteContent("scenes/Yard.json", kYard);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Yard"));
  ASSERT_TRUE(SceneNavMesh::mesh().isBuilt());
  NavMeshPath path;
  ASSERT_TRUE(SceneNavMesh::CalculatePath({-5, 0, -8}, {-5, 0, 8}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  EXPECT_GT(path.cornerCount(), 2) << "the path bends round the wall's end";
  EXPECT_GT(path.length(), 16.0f);
  NavMeshHit hit;
  EXPECT_TRUE(SceneNavMesh::Raycast({-5, 0, -3}, {-5, 0, 3}, hit)) << "the wall stops a mesh ray";
  // The wall's near face is at z = -0.25, and the agent radius moves the edge of the mesh out to
  // -0.65.
  EXPECT_NEAR(hit.position.z, -0.25f - 0.4f, 0.25f);
  EXPECT_FALSE(SceneNavMesh::SamplePosition({0, 0.5f, -5}, 0.1f, hit)) << "the cover carves the floor";
}

TEST_F(NavigationComponents, AnAgentWalksToItsDestinationAndMovesItsTransform) {
  WriteContent("scenes/Yard.json", kYard);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Yard"));
  GameObject* walker = GameObject::Find("Walker");
  auto* agent = walker->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
  // SetDestination only files the request. The path is found during the next frame, so `hasPath`
  // and `remainingDistance` are read after Frames(1).
  EXPECT_TRUE(agent->pathPending());
  Frames(1);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  float start = agent->remainingDistance();
  EXPECT_GT(start, 16.0f);
  // The way through the gap is about 28 m, roughly 7 s at speed 4. These 720 frames make 12 s at
  // 60 a second, which leaves time to slow down and stop.
  Frames(60 * 12);
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 0.05f);
  EXPECT_LT(Vector3::Distance(walker->transform()->position(), {-5, 0, 8}), 0.5f);

  // With updatePosition off the character moves by its own code and the agent follows it.
  agent->updatePosition = false;
  // The agent gets a new goal 10 m away so that its simulated position has somewhere to go while
  // the transform must stay put.
  agent->SetDestination({5, 0, 8});
  Frames(30);
  EXPECT_LT(Vector3::Distance(walker->transform()->position(), {-5, 0, 8}), 0.5f) << "the transform stays";
  EXPECT_GT(Vector3::Distance(agent->nextPosition(), {-5, 0, 8}), 0.5f) << "the simulation moves on";
}

TEST_F(NavigationComponents, AnAgentOnAnInactiveObjectLeavesTheSimulationAndComesBack) {
  WriteContent("scenes/Yard.json", kYard);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Yard"));
  GameObject* walker = GameObject::Find("Walker");
  auto* agent = walker->GetComponent<NavMeshAgent>();
  walker->SetActive(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  walker->SetActive(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  // The target is across the wall from where the walker stands, and no frame runs before the
  // check. Warp therefore has to place the transform at once, without walking there.
  EXPECT_TRUE(agent->Warp({3, 0, 3}));
  EXPECT_LT(Vector3::Distance(walker->transform()->position(), {3, 0, 3}), 0.1f);
}

TEST_F(NavigationComponents, BadNavigationSettingsArePointedOut) {
  // Must exist before the scene is loaded, since the messages are logged during the load.
  LogCapture log;
  WriteContent("scenes/Bad.json", R"({"navigation": {"agentRadius": "wide", "speed": 3},
    "objects": [{"layer": 0, "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.2, 10]}}]}]})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Bad"));
  // The message gives the setting's full dotted name. A value of the wrong type and an unknown key
  // are each reported, and neither stops the scene from loading.
  EXPECT_TRUE(log.Contains("navigation.agentRadius: expects a number", LogLevel::Error));
  EXPECT_TRUE(log.Contains("navigation.speed: unknown navigation setting", LogLevel::Error));
  EXPECT_TRUE(SceneNavMesh::mesh().isBuilt()) << "defaults stand in for the bad values";
}

}  // namespace
}  // namespace redoubt::testing
