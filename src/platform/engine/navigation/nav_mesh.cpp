// NavMesh: build through the cache, and the path, sample and ray queries on Detour.

#include "platform/engine/navigation/nav_mesh.h"

#include <cfloat>

#include "platform/engine/navigation/detail/nav_mesh_data.h"

namespace redoubt {
namespace {

// Longest polygon corridor a path query keeps. A 100 m level with a few hundred obstacles needs a
// few hundred at most; a longer search ends as a partial path.
constexpr int kMaxPathPolys = 2048;
// A* node pool of the mesh's own query: enough to search every polygon of a large level once.
constexpr int kMeshQueryNodes = 8192;
// Capacity of the ray's polygon list; Raycast reads surface heights from the last polygon recorded
// in it.
constexpr int kMaxRayPolys = 256;

// Distance on the xz plane with y ignored: (0, 5, 0) to (3, 0, 4) gives 5.
float Horizontal(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

float NavMeshPath::length() const {
  float sum = 0.0f;
  for (size_t i = 1; i < corners_.size(); ++i) sum += Vector3::Distance(corners_[i - 1], corners_[i]);
  return sum;
}

// Can be called again: the old query is freed before the new data is taken. Null data leaves the
// object without a query and returns false, which is how NavMesh::Clear empties it.
bool NavQuery::Init(std::shared_ptr<const NavMeshData> data, int maxNodes) {
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  // The Detour query keeps only a raw pointer to the mesh, so this shared reference must live as
  // long as the query does.
  data_ = std::move(data);
  if (!data_ || !data_->mesh) return false;
  query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(data_->mesh, maxNodes))) {
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    return false;
  }
  filter_.setIncludeFlags(kNavPolyWalkable);
  filter_.setExcludeFlags(0);
  return true;
}

// Moves `p` to the nearest walkable polygon touching the box around it. On failure `ref` is 0 and
// `onMesh` is left as it was.
bool NavQuery::Map(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& onMesh) const {
  ref = 0;
  if (!query_ || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  float c[3], e[3], pt[3];
  ToDt(p, c);
  ToDt(halfExtents, e);
  // Detour reports success with a zero ref when the box holds no polygon, so both are tested.
  if (dtStatusFailed(query_->findNearestPoly(c, e, &filter_, &ref, pt)) || ref == 0) {
    ref = 0;
    return false;
  }
  onMesh = FromDt(pt);
  return true;
}

// Falls back to the point's own height when the polygon gives none, so callers need no error path.
float NavQuery::HeightOn(dtPolyRef ref, Vector3 p) const {
  float c[3], h = p.y;
  ToDt(p, c);
  if (!query_ || ref == 0 || dtStatusFailed(query_->getPolyHeight(ref, c, &h))) return p.y;
  return h;
}

// Fills the caller's `polys` with the polygons from start to goal and `out` with their count, the
// end point and whether the goal was missed. `startRef` must be the polygon `start` was mapped to.
bool PlanCorridor(const NavQuery& q, dtPolyRef startRef, Vector3 start, Vector3 target, dtPolyRef* polys,
                  int maxPolys, CorridorPlan& out) {
  out = {};
  const NavMeshData* data = q.data();
  if (!q.valid() || startRef == 0) return false;
  Vector3 ext = data->mapExtents();
  dtPolyRef endRef = 0;
  Vector3 end;
  bool wide = false;
  if (!q.Map(target, ext, endRef, end)) {
    // A destination off the mesh (inside a box, beyond a ledge) still gives a way toward it.
    if (!q.Map(target, Vector3{kNavWideSearch, 2.0f * ext.y, kNavWideSearch}, endRef, end)) return false;
    wide = true;
  }
  float s[3], e[3];
  ToDt(start, s);
  ToDt(end, e);
  int n = 0;
  dtStatus st = q.query()->findPath(startRef, endRef, s, e, q.filter(), polys, &n, maxPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  out.count = n;
  // A goal found only by the wide search counts as partial even when the corridor reaches its
  // polygon, because the requested point itself is not on the mesh.
  out.partial = wide || dtStatusDetail(st, DT_PARTIAL_RESULT) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL) ||
                polys[n - 1] != endRef;
  if (out.partial && polys[n - 1] != endRef) {
    // The search stopped short: end on the polygon it reached, at the point nearest the goal.
    float closest[3];
    if (dtStatusSucceed(q.query()->closestPointOnPoly(polys[n - 1], e, closest, nullptr))) end = FromDt(closest);
  }
  out.end = end;
  return true;
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

NavMeshBuildResult NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                  NavMeshCacheUse cache) {
  // Emptying first means every failure return below leaves no mesh behind.
  Clear();
  NavMeshBuildResult result;
  std::shared_ptr<const NavMeshData> data;
  std::vector<uint8_t> key;
  if (cache == NavMeshCacheUse::Use) {
    key = NavMeshCacheKey(geometry, settings);
    data = NavMeshCacheFind(key);
  }
  if (data) {
    result.status = NavMeshBuildStatus::Success;
    result.fromCache = true;
    result.tileCount = data->tileCount;
    result.polygonCount = data->polygonCount;
  } else {
    data = BuildNavMeshData(geometry, settings, result);
    // A failed build is never cached; `result` already carries the builder's status.
    if (!data) return result;
    if (cache == NavMeshCacheUse::Use) NavMeshCacheStore(std::move(key), data);
  }
  if (!impl_) impl_ = std::make_unique<Impl>();
  // `data` is copied here because it is moved into impl_ only once the query works; until then
  // isBuilt() stays false.
  if (!impl_->query.Init(data, kMeshQueryNodes)) {
    result = {};
    result.status = NavMeshBuildStatus::Failed;
    result.message = "out of memory for the navigation query";
    return result;
  }
  impl_->data = std::move(data);
  // Scratch buffers are sized once here so the const queries can write to them without allocating.
  // Corners take three floats each, so 256 corners need 768.
  impl_->polys.resize(kMaxPathPolys);
  impl_->straight.resize(kMaxPathCorners * 3);
  impl_->rayPolys.resize(kMaxRayPolys);
  return result;
}

void NavMesh::Clear() {
  // A moved-from NavMesh has no impl_; it gets a fresh one and becomes usable again.
  if (!impl_) {
    impl_ = std::make_unique<Impl>();
    return;
  }
  impl_->query.Init(nullptr, 0);
  impl_->data.reset();
}

bool NavMesh::isBuilt() const { return impl_ && impl_->data; }

const NavMeshSettings& NavMesh::settings() const {
  static const NavMeshSettings defaults;
  return isBuilt() ? impl_->data->settings : defaults;
}

Bounds NavMesh::bounds() const { return isBuilt() ? impl_->data->bounds : Bounds{}; }
int NavMesh::polygonCount() const { return isBuilt() ? impl_->data->polygonCount : 0; }
int NavMesh::tileCount() const { return isBuilt() ? impl_->data->tileCount : 0; }

Vector3 NavMesh::mapExtents() const {
  if (isBuilt()) return impl_->data->mapExtents();
  NavMeshData none;
  return none.mapExtents();
}

// The path is cleared first and its status set last, so each early return hands back an invalid,
// empty path.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
  path.Clear();
  if (!isBuilt()) return false;
  const NavQuery& q = impl_->query;
  dtPolyRef startRef = 0;
  Vector3 start;
  if (!q.Map(from, impl_->data->mapExtents(), startRef, start)) return false;
  CorridorPlan plan;
  if (!PlanCorridor(q, startRef, start, to, impl_->polys.data(), kMaxPathPolys, plan)) return false;

  float s[3], e[3];
  ToDt(start, s);
  ToDt(plan.end, e);
  int count = 0;
  // Turns the polygon corridor into corner points. A path with too many corners still succeeds,
  // cut to the buffer's size.
  dtStatus st = q.query()->findStraightPath(s, e, impl_->polys.data(), plan.count, impl_->straight.data(), nullptr,
                                            nullptr, &count, kMaxPathCorners);
  if (dtStatusFailed(st) || count == 0) return false;
  std::vector<Vector3>& corners = NavPathAccess::corners(path);
  corners.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) corners[static_cast<size_t>(i)] = FromDt(&impl_->straight[static_cast<size_t>(i) * 3]);
  NavPathAccess::SetStatus(path, plan.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete);
  return true;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
  hit = {};
  hit.position = point;
  // Written as a negated comparison so that NaN is rejected too.
  if (!isBuilt() || !(maxDistance > 0.0f)) return false;
  dtPolyRef ref = 0;
  Vector3 found;
  if (!impl_->query.Map(point, Vector3{maxDistance, maxDistance, maxDistance}, ref, found)) return false;
  float d = Vector3::Distance(found, point);
  // The search box reaches farther than the radius at its corners: with maxDistance 1, a point
  // offset by (0.8, 0, 0.8) is about 1.13 away and is refused.
  if (d > maxDistance) return false;
  hit.position = found;
  hit.normal = Vector3::up();
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
  hit = {};
  hit.position = from;
  // Blocked at `from` with distance 0 is the starting answer, so the early exits only return true.
  hit.hit = true;
  if (!isBuilt()) return true;
  const NavQuery& q = impl_->query;
  dtPolyRef startRef = 0;
  Vector3 start;
  if (!q.Map(from, impl_->data->mapExtents(), startRef, start) || !std::isfinite(to.x) || !std::isfinite(to.y) ||
      !std::isfinite(to.z))
    return true;

  float s[3], e[3];
  ToDt(start, s);
  ToDt(to, e);
  dtRaycastHit rh{};
  rh.path = impl_->rayPolys.data();
  rh.maxPath = kMaxRayPolys;
  dtStatus st = q.query()->raycast(startRef, s, e, q.filter(), 0, &rh);
  if (dtStatusFailed(st)) {
    hit.position = start;
    return true;
  }
  const dtPolyRef last = rh.pathCount > 0 ? rh.path[rh.pathCount - 1] : startRef;
  // `t` is the fraction of the segment travelled; Detour sets it to a huge value when no edge was
  // hit.
  if (rh.t >= 1.0f) {
    // Reached the end: report it on the surface of the polygon it lies on.
    hit.hit = false;
    hit.position = Vector3{to.x, q.HeightOn(last, to), to.z};
    hit.distance = Horizontal(start, to);
    return false;
  }
  // From x = 0 to x = 10 with t = 0.25 the stop is at x = 2.5. Its y lies on the straight line
  // between the ends, so it is replaced by the surface height.
  Vector3 stop = start + (to - start) * rh.t;
  stop.y = q.HeightOn(last, stop);
  hit.position = stop;
  hit.normal = Vector3{rh.hitNormal[0], 0.0f, rh.hitNormal[2]}.normalized();
  hit.distance = Horizontal(start, stop);
  return true;
}

}  // namespace redoubt
