/*
 * Gathers the box colliders of the loaded scenes into one navigation mesh and moves the enabled
 * agents over it. The mesh, the agent simulation and the list of enabled components sit in one
 * shared state, which the static hooks, the scene functions and the component methods reach
 * through `state()`. A scene build leads to `Rebuild`, which sorts boxes into floors and
 * obstacles, builds the mesh and gives each listed component a new simulated agent. After Update,
 * `Step` pushes settings into the simulation, advances it once and copies the results to the
 * transforms. Components hold an id, not a pointer, because a rebuild replaces the whole
 * simulation.
 */
#include "platform/engine/navigation/nav_mesh_agent.h"

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/engine/ordered_registry.h"

namespace redoubt {
namespace {

constexpr int kGeometryLayer = 0;
constexpr int kCoverLayer = 8;

// Member order matters: `agents` is constructed from `mesh`, so `mesh` must be declared first.
struct NavState {
  NavMesh mesh;
  std::unique_ptr<NavAgentSystem> agents = std::make_unique<NavAgentSystem>(mesh);
  OrderedRegistry<NavMeshAgent> live;  // enabled agents, in the order they were enabled
};

NavState& state() {
  static NavState& s = *new NavState;  // never destroyed, like the engine's other tables
  return s;
}

// Climbs from the object to its root; one inactive ancestor is enough to fail. A null object
// counts as active, which is also how the climb ends.
bool ActiveInDocument(const GameObject* go) {
  for (; go; go = go->parent())
    if (!go->activeSelf()) return false;
  return true;
}

// Walks the tree depth first. An inactive object cuts off its whole subtree, while an object on
// another layer only has its own boxes left out: its children are still visited.
void Gather(GameObject* go, float floorThickness, NavMeshGeometry& geometry) {
  if (!go->activeSelf()) return;
  int layer = go->layer();
  if (layer == kGeometryLayer || layer == kCoverLayer) {
    std::vector<BoxCollider*> boxes;
    go->GetComponents<BoxCollider>(boxes);
    for (BoxCollider* b : boxes) {
      if (!b->enabled() || b->isTrigger) continue;
      Transform* t = go->transform();
      NavMeshBox box;
      box.center = t->TransformPoint(b->center);
      box.halfExtents = Vector3::Scale(b->size * 0.5f, t->lossyScale());
      // A mirrored scale gives negative extents, which the mesh build rejects. Size (4, 0.2, 4)
      // under scale (2, 1, -1) gives (4, 0.1, -2) above and (4, 0.1, 2) here.
      box.halfExtents = {std::fabs(box.halfExtents.x), std::fabs(box.halfExtents.y), std::fabs(box.halfExtents.z)};
      box.rotation = t->rotation();
      // Thickness is measured along the box's own y axis, so a tilted ramp can still be a floor.
      // With the 0.5 limit, a half extent of 0.1 gives 0.2, a floor; 0.3 gives 0.6, an obstacle.
      // Cover boxes are obstacles however thin they are.
      bool floor = layer == kGeometryLayer && box.halfExtents.y * 2.0f <= floorThickness;
      (floor ? geometry.floors : geometry.obstacles).push_back(box);
    }
  }
  for (auto& child : go->children()) Gather(child.get(), floorThickness, geometry);
}

// Replaces the simulation, then gives each listed component a new agent in the order they were
// enabled.
void RecreateAgents() {
  auto& s = state();
  s.agents = std::make_unique<NavAgentSystem>(s.mesh);
  s.live.Compact();
  for (size_t i = 0; i < s.live.slotCount(); ++i)
    if (NavMeshAgent* a = s.live.Slot(i)) a->Recreate();
}

// Runs three passes, so that every listed agent's settings are in place before the one shared step
// and no transform is written until it is over. `slotCount()` is read again on each turn, so the
// bound follows agents enabled by a callback.
void Step(float dt) {
  auto& s = state();
  // By slot: an agent's callbacks may disable agents (a hole, skipped) or enable new ones.
  s.live.Compact();
  for (size_t i = 0; i < s.live.slotCount(); ++i)
    if (NavMeshAgent* a = s.live.Slot(i)) a->BeforeStep();
  s.agents->Step(dt);
  for (size_t i = 0; i < s.live.slotCount(); ++i)
    if (NavMeshAgent* a = s.live.Slot(i)) a->AfterStep();
}

// Constructing the one static instance registers the hooks, so nothing has to call into this code
// to start it.
struct Binding {
  Binding() {
    SceneManager::sceneBuilt().Add([](Scene*) {
      NavMeshBuildResult r = SceneNavMesh::Rebuild();
      // Having no floors is an ordinary result for a scene, so it is not logged as an error.
      if (!r.ok() && r.status != NavMeshBuildStatus::NoWalkableGeometry)
        EngineLog::Error("navigation mesh: " + r.message);
    });
    World::AddSystem(SystemPhase::AfterUpdate, [](float) { Step(Time::deltaTime()); });
    World::AddResetListener([] {
      auto& s = state();
      // The list is emptied directly, without calling `OnDisable` on the components. The mesh
      // object is cleared in place and stays the one the new agent system is built on.
      s.live.Clear();
      s.mesh.Clear();
      s.agents = std::make_unique<NavAgentSystem>(s.mesh);
    });
  }
};
const Binding kBinding;

const TypeRegistration<NavMeshAgent> kAgent = Reflect<NavMeshAgent>("NavMeshAgent")
                                                   .Field("speed", &NavMeshAgent::speed)
                                                   .Field("angularSpeed", &NavMeshAgent::angularSpeed)
                                                   .Field("acceleration", &NavMeshAgent::acceleration)
                                                   .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
                                                   .Field("autoBraking", &NavMeshAgent::autoBraking)
                                                   .Field("updatePosition", &NavMeshAgent::updatePosition)
                                                   .Field("updateRotation", &NavMeshAgent::updateRotation)
                                                   .Field("radius", &NavMeshAgent::radius)
                                                   .Field("height", &NavMeshAgent::height)
                                                   .Method("SetDestination", &NavMeshAgent::SetDestination)
                                                   .Method("ResetPath", &NavMeshAgent::ResetPath)
                                                   .Method("Stop", &NavMeshAgent::Stop)
                                                   .Method("Resume", &NavMeshAgent::Resume)
                                                   .Method("Warp", &NavMeshAgent::Warp);
}  // namespace

// The scene mesh ---------------------------------------------------------------------------------------

namespace SceneNavMesh {

const NavMesh& mesh() { return state().mesh; }

// Starts from the defaults and overwrites only the keys present. The floor thickness comes back
// separately because it sorts boxes and is not one of the mesh settings.
NavMeshSettings SettingsOf(const Scene& scene, float* floorThickness) {
  NavMeshSettings settings;
  float thickness = 0.5f;
  if (const Variant* nav = scene.section("navigation")) {
    const FieldContext ctx(scene.name(), "navigation");
    if (auto rec = nav->as<VariantRecord>()) {
      for (auto& [key, value] : *rec) {
        // Picks the float a key writes to. For cellSize 0.2, floorThickness 0.3 and enabled true,
        // the first goes to `settings`, the second to `thickness`, and the third finds no target
        // but raises no error, since `Rebuild` reads it.
        float* target = key == "agentRadius" ? &settings.agentRadius
                        : key == "agentHeight" ? &settings.agentHeight
                        : key == "maxClimb" ? &settings.maxClimb
                        : key == "maxSlope" ? &settings.maxSlope
                        : key == "cellSize" ? &settings.cellSize
                        : key == "cellHeight" ? &settings.cellHeight
                        : key == "floorThickness" ? &thickness
                                                  : nullptr;
        if (target)
          Codec<float>::Read(value, *target, ctx.Member(key));
        else if (key != "enabled")
          ctx.Member(key).Error("unknown navigation setting");
      }
    } else {
      ctx.Error("expects a record of navigation settings");
    }
  }
  if (floorThickness) *floorThickness = thickness;
  return settings;
}

NavMeshBuildResult Rebuild() {
  auto& s = state();
  NavMeshGeometry geometry;
  NavMeshSettings settings;
  bool any = false;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) {
    Scene* scene = SceneManager::GetSceneAt(i);
    // A disabled scene adds no boxes and does not count as the first scene for the settings below.
    // A section without the key leaves the scene in.
    if (const Variant* nav = scene->section("navigation"))
      if (const Variant* enabled = nav->find("enabled"); enabled && !enabled->toBool(true)) continue;
    float thickness = 0.5f;
    NavMeshSettings own = SceneNavMesh::SettingsOf(*scene, &thickness);
    // Thickness still applies per scene. If the first asks for radius 0.4 and thickness 0.5, and
    // the second for 0.6 and 0.2, the mesh uses 0.4 while the second scene's boxes are sorted at
    // 0.2.
    if (!any) settings = own;  // the first scene's agent decides; levels share one character size
    any = true;
    for (auto& root : scene->roots())
      if (ActiveInDocument(root.get())) Gather(root.get(), thickness, geometry);
  }
  NavMeshBuildResult result;
  if (geometry.floors.empty()) {
    // Drops the previous mesh, so that queries do not keep answering for floors that are gone.
    s.mesh.Clear();
    result.status = NavMeshBuildStatus::NoWalkableGeometry;
    result.message = "no floors in the loaded scenes";
  } else {
    result = s.mesh.Build(geometry, settings);
  }
  // Runs whatever the result, because the existing agents were created on the mesh as it was
  // before.
  RecreateAgents();
  return result;
}

bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) { return state().mesh.CalculatePath(from, to, path); }
bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
  return state().mesh.SamplePosition(point, maxDistance, hit);
}
bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) { return state().mesh.Raycast(from, to, hit); }

}  // namespace SceneNavMesh

// NavMeshAgent -------------------------------------------------------------------------------------------

NavAgentParams NavMeshAgent::Params() const {
  // These are the values at creation; `BeforeStep` sends the same settings again each step. A
  // setting added here needs a line there too, or later changes to the field will not reach the
  // agent.
  NavAgentParams p;
  p.speed = speed;
  p.acceleration = acceleration;
  p.angularSpeed = angularSpeed;
  p.stoppingDistance = stoppingDistance;
  p.autoBraking = autoBraking;
  p.updatePosition = updatePosition;
  p.updateRotation = updateRotation;
  return p;
}

// Looked up on each call. Do not keep the pointer across a rebuild or `Recreate`, which destroy
// the agent behind it.
NavAgentCore* NavMeshAgent::core() const { return state().agents->Find(agent_); }

void NavMeshAgent::OnEnable() {
  state().live.Add(this);
  // Also sends a remembered destination, so an agent that was disabled on its way sets off again
  // when enabled.
  Recreate();
}

void NavMeshAgent::OnDisable() {
  auto& s = state();
  s.agents->DestroyAgent(agent_);
  agent_ = {};
  s.live.Remove(this);
}

// Carries over the transform's pose, the settings and the wanted destination; whatever else the
// old agent held is dropped.
void NavMeshAgent::Recreate() {
  auto& s = state();
  s.agents->DestroyAgent(agent_);
  agent_ = s.agents->CreateAgent(transform()->position(), Params());
  if (NavAgentCore* c = core()) {
    c->SetRotation(transform()->rotation());
    if (wantsDestination_) c->SetDestination(wanted_);
  }
}

void NavMeshAgent::BeforeStep() {
  NavAgentCore* c = core();
  if (!c) return;
  // Scene-set fields may change at any time; hand them over before the step.
  c->SetSpeed(speed);
  c->SetAcceleration(acceleration);
  c->SetAngularSpeed(angularSpeed);
  c->SetStoppingDistance(stoppingDistance);
  c->SetAutoBraking(autoBraking);
  c->SetUpdatePosition(updatePosition);
  c->SetUpdateRotation(updateRotation);
}

void NavMeshAgent::AfterStep() {
  NavAgentCore* c = core();
  // Writing an earlier agent's transform may run code that disables this one, so its state is
  // checked again here.
  if (!c || !isActiveAndEnabled()) return;
  if (updatePosition) transform()->SetPosition(c->nextPosition());
  if (updateRotation) transform()->SetRotation(c->rotation());
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  // Remembered before the request and even if it fails, so that the next `Recreate` asks again,
  // for instance once a mesh exists.
  wantsDestination_ = true;
  wanted_ = target;
  NavAgentCore* c = core();
  return c && c->SetDestination(target);
}

Vector3 NavMeshAgent::destination() const {
  NavAgentCore* c = core();
  return c ? c->destination() : transform()->position();
}

void NavMeshAgent::ResetPath() {
  // Without this, the next rebuild would send the agent back to the old target.
  wantsDestination_ = false;
  if (NavAgentCore* c = core()) c->ResetPath();
}

bool NavMeshAgent::isStopped() const {
  NavAgentCore* c = core();
  return c && c->isStopped();
}
void NavMeshAgent::SetIsStopped(bool stopped) {
  // Unlike the destination, the flag is not stored in the component: with no simulated agent the
  // call has no effect.
  if (NavAgentCore* c = core()) c->SetStopped(stopped);
}
bool NavMeshAgent::pathPending() const {
  NavAgentCore* c = core();
  return c && c->pathPending();
}
bool NavMeshAgent::hasPath() const {
  NavAgentCore* c = core();
  return c && c->hasPath();
}
NavMeshPathStatus NavMeshAgent::pathStatus() const {
  NavAgentCore* c = core();
  return c ? c->pathStatus() : NavMeshPathStatus::PathInvalid;
}
float NavMeshAgent::remainingDistance() const {
  NavAgentCore* c = core();
  // Zero also stands for having no simulated agent, so it does not prove arrival by itself.
  return c ? c->remainingDistance() : 0.0f;
}
Vector3 NavMeshAgent::steeringTarget() const {
  NavAgentCore* c = core();
  return c ? c->steeringTarget() : transform()->position();
}
Vector3 NavMeshAgent::velocity() const {
  NavAgentCore* c = core();
  return c ? c->velocity() : Vector3{};
}
Vector3 NavMeshAgent::desiredVelocity() const {
  NavAgentCore* c = core();
  return c ? c->desiredVelocity() : Vector3{};
}
Vector3 NavMeshAgent::nextPosition() const {
  NavAgentCore* c = core();
  return c ? c->nextPosition() : transform()->position();
}
void NavMeshAgent::SetNextPosition(Vector3 p) {
  if (NavAgentCore* c = core()) c->SetNextPosition(p);
}
bool NavMeshAgent::isOnNavMesh() const {
  NavAgentCore* c = core();
  return c && c->isOnNavMesh();
}
void NavMeshAgent::GetPathCorners(std::vector<Vector3>& out) const {
  // Cleared first, so a caller's old corners do not survive when there is no agent.
  out.clear();
  NavAgentCore* c = core();
  if (!c) return;
  NavMeshPath path;
  c->CopyPath(path);
  out.assign(path.corners().begin(), path.corners().end());
}
bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
  // Starts from the simulated position, which can differ from the transform while `updatePosition`
  // is off.
  return state().mesh.CalculatePath(nextPosition(), target, path);
}
bool NavMeshAgent::Warp(Vector3 position) {
  wantsDestination_ = false;
  NavAgentCore* c = core();
  if (!c) return false;
  bool ok = c->Warp(position);
  // Takes the position back from the agent, since it may have been moved onto the mesh, and writes
  // it even when `updatePosition` is off.
  transform()->SetPosition(c->nextPosition());
  return ok;
}

}  // namespace redoubt
