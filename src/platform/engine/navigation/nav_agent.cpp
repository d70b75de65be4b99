// Agent simulation on Detour path corridors.
//
// Per step an agent that moves costs one corridor move (Detour's move along the surface, which
// keeps it on the mesh and trims the polygons it has left). The corners ahead are searched again
// only when they can have changed: on entering another polygon, near the corner, and every few
// steps in case the agent was pushed off its line; in between only the first leg of the remaining
// distance changes. The search looks only a few corners ahead, which keeps it cheap on long paths;
// the rest of the remaining distance comes from the full straight path, computed when the path is
// planned and again only when the corners ahead stop matching it.
// Detour's crowd was not used: it brings local avoidance and its own velocity model, where agents
// here must steer and report like engine agents and leave avoidance to the characters.

#include "platform/engine/navigation/nav_agent.h"

#include <DetourPathCorridor.h>

#include <cmath>

#include "platform/engine/navigation/detail/nav_mesh_data.h"

namespace redoubt {
namespace {

// Polygons one agent's corridor holds; a longer path is followed as a partial one.
constexpr int kCorridorPolys = 512;
// Corners searched every step: the next one, and one more to know whether the next is the last.
constexpr int kSteerCorners = 3;
// Corners of the full straight path kept per agent for the remaining distance.
constexpr int kFullCorners = 128;
constexpr int kAgentQueryNodes = 8192;
// Beyond this the owner's fed-back position is taken as a jump, not a walk.
constexpr float kResyncDistance = 0.5f;
// Two corners closer than this are the same polygon vertex.
constexpr float kSameCorner = 1e-3f;
// Between corner searches the corner ahead stays valid; it is searched again when the agent enters
// another polygon, comes near the corner, or at the latest after this many moving steps.
constexpr int kCornerRefreshSteps = 8;
constexpr float kNearCorner = 0.3f;

float Sane(float v, float fallback) { return std::isfinite(v) ? std::fmax(0.0f, v) : fallback; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Horizontal(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// What every agent of a system shares: the query and scratch buffers sized once.
struct NavAgentWorld {
  NavQuery query;
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kCorridorPolys);
  std::vector<float> cornerVerts = std::vector<float>(NavMesh::kMaxPathCorners * 3);
  std::vector<unsigned char> cornerFlags = std::vector<unsigned char>(NavMesh::kMaxPathCorners);
  std::vector<dtPolyRef> cornerPolys = std::vector<dtPolyRef>(NavMesh::kMaxPathCorners);
};

// The Detour side of one agent.
struct NavAgentRuntime {
  dtPathCorridor corridor;
  float steer[kSteerCorners * 3] = {};
  unsigned char steerFlags[kSteerCorners] = {};
  dtPolyRef steerPolys[kSteerCorners] = {};
  // The full straight path and, per corner, the distance from it to the end along the path.
  std::vector<Vector3> full;
  std::vector<float> tail;
  int hint = 0;
  // State of the last corner search.
  dtPolyRef searchedFrom = 0;  // the corridor's first polygon then
  float beyondSteer = 0.0f;    // path length from the steering target to the end
  int refreshIn = 0;           // moving steps left before the next search is due
};

NavAgentCore::NavAgentCore(NavAgentWorld* world, const NavAgentParams& params)
    : world_(world), rt_(std::make_unique<NavAgentRuntime>()) {
  rt_->corridor.init(kCorridorPolys);
  rt_->full.reserve(kFullCorners);
  rt_->tail.reserve(kFullCorners);
  params_ = params;
  SetSpeed(params.speed);
  SetAcceleration(params.acceleration);
  SetAngularSpeed(params.angularSpeed);
  SetStoppingDistance(params.stoppingDistance);
}

NavAgentCore::~NavAgentCore() = default;

void NavAgentCore::SetSpeed(float v) { params_.speed = Sane(v, params_.speed); }
void NavAgentCore::SetAcceleration(float v) { params_.acceleration = Sane(v, params_.acceleration); }
void NavAgentCore::SetAngularSpeed(float v) { params_.angularSpeed = Sane(v, params_.angularSpeed); }
void NavAgentCore::SetStoppingDistance(float v) { params_.stoppingDistance = Sane(v, params_.stoppingDistance); }

void NavAgentCore::Place(Vector3 position) {
  nextPosition_ = position;
  steeringTarget_ = position;
  onMesh_ = false;
  dtPolyRef ref = 0;
  Vector3 onMesh;
  if (!world_->query.valid() || !world_->query.Map(position, world_->query.data()->mapExtents(), ref, onMesh)) return;
  float p[3];
  ToDt(onMesh, p);
  rt_->corridor.reset(ref, p);
  nextPosition_ = onMesh;
  steeringTarget_ = onMesh;
  onMesh_ = true;
}

bool NavAgentCore::SetDestination(Vector3 target) {
  if (!onMesh_ || !Finite(target)) return false;
  // Callers often repeat their destination every frame; that must not restart the path.
  if (hasDestination_ && (pending_ || planned_) && (target - requested_).sqrMagnitude() < 1e-8f) return true;
  requested_ = target;
  hasDestination_ = true;
  planned_ = false;
  pending_ = true;
  return true;
}

Vector3 NavAgentCore::destination() const {
  if (hasPath_) return FromDt(rt_->corridor.getTarget());
  return hasDestination_ ? requested_ : nextPosition_;
}

void NavAgentCore::ResetPath() {
  hasDestination_ = false;
  planned_ = false;
  pending_ = false;
  hasPath_ = false;
  status_ = NavMeshPathStatus::PathInvalid;
  remaining_ = 0.0f;
  steeringTarget_ = nextPosition_;
  steeringAtEnd_ = false;
  rt_->full.clear();
  rt_->tail.clear();
  if (onMesh_) {
    float p[3];
    ToDt(nextPosition_, p);
    rt_->corridor.reset(rt_->corridor.getFirstPoly(), p);
  }
}

bool NavAgentCore::Warp(Vector3 position) {
  dtPolyRef ref = 0;
  Vector3 onMesh;
  if (!world_->query.valid() || !world_->query.Map(position, world_->query.data()->mapExtents(), ref, onMesh))
    return false;
  float p[3];
  ToDt(onMesh, p);
  rt_->corridor.reset(ref, p);
  nextPosition_ = onMesh;
  onMesh_ = true;
  velocity_ = desiredVelocity_ = Vector3{};
  ResetPath();
  return true;
}

void NavAgentCore::SetNextPosition(Vector3 owner) {
  if (!Finite(owner)) return;
  if (!onMesh_) {
    // The owner may have walked onto the mesh by its own means; pick it up there.
    Place(owner);
    if (onMesh_ && hasDestination_) pending_ = true;
    return;
  }
  float p[3];
  ToDt(owner, p);
  rt_->corridor.movePosition(p, world_->query.query(), world_->query.filter());
  Vector3 slid = FromDt(rt_->corridor.getPos());
  if (Horizontal(slid, owner) > kResyncDistance) {
    dtPolyRef ref = 0;
    Vector3 mapped;
    if (world_->query.Map(owner, world_->query.data()->mapExtents(), ref, mapped) &&
        Horizontal(mapped, owner) < Horizontal(slid, owner)) {
      ToDt(mapped, p);
      rt_->corridor.reset(ref, p);
      slid = mapped;
      if (hasDestination_) {
        hasPath_ = false;
        pending_ = true;
      }
    }
  }
  nextPosition_ = slid;
  if (hasPath_) RefreshCorners();
}

void NavAgentCore::SetRotation(Quaternion q) {
  Vector3 f = q * Vector3::forward();
  if (f.x * f.x + f.z * f.z > 1e-12f) yaw_ = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

void NavAgentCore::Plan() {
  pending_ = false;
  planned_ = true;
  NavAgentRuntime& rt = *rt_;
  const dtPolyRef startRef = rt.corridor.getFirstPoly();
  float p[3];
  ToDt(nextPosition_, p);
  CorridorPlan plan;
  // One polygon short of the corridor's capacity: Detour's corridor wants room to spare.
  if (!PlanCorridor(world_->query, startRef, nextPosition_, requested_, world_->polys.data(), kCorridorPolys - 1,
                    plan)) {
    rt.corridor.reset(startRef, p);
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    remaining_ = 0.0f;
    steeringTarget_ = nextPosition_;
    steeringAtEnd_ = false;
    rt.full.clear();
    rt.tail.clear();
    return;
  }
  float end[3];
  ToDt(plan.end, end);
  rt.corridor.reset(startRef, p);
  rt.corridor.setCorridor(end, world_->polys.data(), plan.count);
  hasPath_ = true;
  status_ = plan.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  RebuildFullCorners();
  UpdateCorners();
}

void NavAgentCore::RebuildFullCorners() {
  NavAgentRuntime& rt = *rt_;
  NavAgentWorld& w = *world_;
  int n = rt.corridor.findCorners(w.cornerVerts.data(), w.cornerFlags.data(), w.cornerPolys.data(), kFullCorners,
                                  w.query.query(), w.query.filter());
  rt.full.resize(static_cast<size_t>(n));
  rt.tail.resize(static_cast<size_t>(n));
  rt.hint = 0;
  if (n == 0) return;
  for (int i = 0; i < n; ++i) rt.full[static_cast<size_t>(i)] = FromDt(&w.cornerVerts[static_cast<size_t>(i) * 3]);
  const Vector3 target = FromDt(rt.corridor.getTarget());
  // A path longer than the buffer: count the rest as a straight line, which the next rebuild
  // replaces by the real corners once the agent gets there.
  float sum = (w.cornerFlags[static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END) ? 0.0f
                                                                                 : Vector3::Distance(rt.full.back(), target);
  rt.tail[static_cast<size_t>(n - 1)] = sum;
  for (int i = n - 2; i >= 0; --i) {
    sum += Vector3::Distance(rt.full[static_cast<size_t>(i)], rt.full[static_cast<size_t>(i + 1)]);
    rt.tail[static_cast<size_t>(i)] = sum;
  }
}

float NavAgentCore::TailFrom(Vector3 corner) {
  NavAgentRuntime& rt = *rt_;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Corners are passed in order, so the match is at or just after the last one.
    for (size_t i = static_cast<size_t>(rt.hint); i < rt.full.size(); ++i) {
      if ((rt.full[i] - corner).sqrMagnitude() < kSameCorner * kSameCorner) {
        rt.hint = static_cast<int>(i);
        return rt.tail[i];
      }
    }
    if (attempt == 0) RebuildFullCorners();
  }
  return Vector3::Distance(corner, FromDt(rt.corridor.getTarget()));
}

void NavAgentCore::UpdateCorners() {
  NavAgentRuntime& rt = *rt_;
  int n = rt.corridor.findCorners(rt.steer, rt.steerFlags, rt.steerPolys, kSteerCorners, world_->query.query(),
                                  world_->query.filter());
  rt.searchedFrom = rt.corridor.getFirstPoly();
  rt.refreshIn = kCornerRefreshSteps;
  const Vector3 pos = nextPosition_;
  if (n == 0) {
    // Standing on the end of the path.
    steeringTarget_ = FromDt(rt.corridor.getTarget());
    steeringAtEnd_ = true;
    rt.beyondSteer = 0.0f;
    remaining_ = Vector3::Distance(pos, steeringTarget_);
    return;
  }
  steeringTarget_ = FromDt(rt.steer);
  steeringAtEnd_ = (rt.steerFlags[0] & DT_STRAIGHTPATH_END) != 0;
  float beyond = 0.0f;
  for (int i = 1; i < n; ++i) beyond += Vector3::Distance(FromDt(&rt.steer[(i - 1) * 3]), FromDt(&rt.steer[i * 3]));
  if (!(rt.steerFlags[n - 1] & DT_STRAIGHTPATH_END)) beyond += TailFrom(FromDt(&rt.steer[(n - 1) * 3]));
  rt.beyondSteer = beyond;
  remaining_ = Vector3::Distance(pos, steeringTarget_) + beyond;
}

void NavAgentCore::RefreshCorners() {
  NavAgentRuntime& rt = *rt_;
  const Vector3 pos = nextPosition_;
  if (rt.corridor.getFirstPoly() != rt.searchedFrom || --rt.refreshIn <= 0 ||
      Horizontal(pos, steeringTarget_) < kNearCorner) {
    UpdateCorners();
    return;
  }
  // Still heading for the same corner: only the first leg changed.
  remaining_ = Vector3::Distance(pos, steeringTarget_) + rt.beyondSteer;
}

void NavAgentCore::Step(float dt) {
  if (!onMesh_) return;
  if (pending_) Plan();
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;

  const Vector3 pos = nextPosition_;
  Vector3 desired;
  float endDistance = -1.0f;  // horizontal distance to the end when steering at it
  if (hasPath_) {
    Vector3 to{steeringTarget_.x - pos.x, 0.0f, steeringTarget_.z - pos.z};
    float d = to.magnitude();
    if (steeringAtEnd_) endDistance = d;
    // Arrived (within the stopping distance) or stopped: brake, but still never past the end.
    if (!stopped_ && remaining_ > params_.stoppingDistance && d > 1e-5f) {
      float s = params_.speed;
      // The speed from which the agent can still stop at its stopping distance with its
      // acceleration; braking for the end itself would carry it through the stopping circle.
      if (params_.autoBraking && steeringAtEnd_)
        s = std::fmin(s, std::sqrt(2.0f * params_.acceleration * (remaining_ - params_.stoppingDistance)));
      desired = to * (s / d);
    }
  }
  desiredVelocity_ = desired;

  Vector3 v{velocity_.x, 0.0f, velocity_.z};
  v = Vector3::MoveTowards(v, desired, params_.acceleration * dt);
  if (v.sqrMagnitude() < 1e-12f) {
    velocity_ = Vector3{};
    return;
  }
  Vector3 step = v * dt;
  // Never run past the end of the path in one step.
  if (endDistance >= 0.0f && step.magnitude() > endDistance) step = step * (endDistance / step.magnitude());
  float np[3];
  ToDt(pos + step, np);
  rt_->corridor.movePosition(np, world_->query.query(), world_->query.filter());
  nextPosition_ = FromDt(rt_->corridor.getPos());
  // The velocity is what the mesh let through, so an agent sliding along a wall does not keep
  // pushing into it.
  velocity_ = (nextPosition_ - pos) / dt;
  if (hasPath_) RefreshCorners();

  Vector3 face{velocity_.x, 0.0f, velocity_.z};
  if (face.sqrMagnitude() < 0.0025f) face = desired;
  if (face.sqrMagnitude() > 1e-8f) {
    float targetYaw = std::atan2(face.x, face.z) * Mathf::Rad2Deg;
    yaw_ = Mathf::MoveTowardsAngle(yaw_, targetYaw, params_.angularSpeed * dt);
  }
}

bool NavAgentCore::CopyPath(NavMeshPath& path) const {
  path.Clear();
  if (!hasPath_) return false;
  NavAgentWorld& w = *world_;
  int n = rt_->corridor.findCorners(w.cornerVerts.data(), w.cornerFlags.data(), w.cornerPolys.data(),
                                    NavMesh::kMaxPathCorners - 1, w.query.query(), w.query.filter());
  std::vector<Vector3>& corners = NavPathAccess::corners(path);
  corners.resize(static_cast<size_t>(n) + 1);
  corners[0] = nextPosition_;
  for (int i = 0; i < n; ++i) corners[static_cast<size_t>(i) + 1] = FromDt(&w.cornerVerts[static_cast<size_t>(i) * 3]);
  NavPathAccess::SetStatus(path, status_);
  return true;
}

NavAgentSystem::NavAgentSystem(const NavMesh& mesh) : world_(std::make_unique<NavAgentWorld>()) {
  if (mesh.impl_ && mesh.impl_->data) world_->query.Init(mesh.impl_->data, kAgentQueryNodes);
}

NavAgentSystem::~NavAgentSystem() = default;

bool NavAgentSystem::hasMesh() const { return world_->query.valid(); }

NavAgentId NavAgentSystem::CreateAgent(Vector3 position, const NavAgentParams& params) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    slots_.emplace_back();
    index = static_cast<uint32_t>(slots_.size());
  }
  Slot& slot = slots_[index - 1];
  slot.agent.reset(new NavAgentCore(world_.get(), params));
  slot.agent->Place(Finite(position) ? position : Vector3{});
  ++live_;
  return NavAgentId{index, slot.generation};
}

bool NavAgentSystem::DestroyAgent(NavAgentId id) {
  if (!Find(id)) return false;
  Slot& slot = slots_[id.index - 1];
  slot.agent.reset();
  ++slot.generation;
  free_.push_back(id.index);
  --live_;
  return true;
}

NavAgentCore* NavAgentSystem::Find(NavAgentId id) {
  if (id.index == 0 || id.index > slots_.size()) return nullptr;
  Slot& slot = slots_[id.index - 1];
  return slot.generation == id.generation ? slot.agent.get() : nullptr;
}

const NavAgentCore* NavAgentSystem::Find(NavAgentId id) const {
  return const_cast<NavAgentSystem*>(this)->Find(id);
}

void NavAgentSystem::Step(float deltaTime) {
  for (Slot& slot : slots_)
    if (slot.agent) slot.agent->Step(deltaTime);
}

}  // namespace redoubt
