#pragma once
// Internal to the navigation layer: the built mesh that NavMesh objects and agent systems share,
// the mapping of points onto it, and the cache. It includes Detour, so only navigation sources
// include it.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt {

// Every polygon of our meshes carries this flag; the query filter asks for it.
inline constexpr unsigned short kNavPolyWalkable = 1;
// Destinations that do not map onto the mesh within the normal box are looked for this far away
// (horizontally) before a path request gives up.
inline constexpr float kNavWideSearch = 20.0f;

inline void ToDt(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

/// An immutable built mesh. Detour's mesh is only read after the build, so any number of queries
/// may share it.
struct NavMeshData {
  dtNavMesh* mesh = nullptr;
  NavMeshSettings settings;
  Bounds bounds;
  int tileCount = 0;
  int polygonCount = 0;

  NavMeshData() = default;
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;
  ~NavMeshData() { dtFreeNavMesh(mesh); }

  /// Half extents of the box in which query points are moved onto the mesh.
  Vector3 mapExtents() const {
    return {std::fmax(1.0f, 2.0f * settings.agentRadius), settings.agentHeight,
            std::fmax(1.0f, 2.0f * settings.agentRadius)};
  }
};

/// Builds a mesh with Recast (no cache). On failure returns null and fills `result`.
std::shared_ptr<const NavMeshData> BuildNavMeshData(const NavMeshGeometry& geometry,
                                                    const NavMeshSettings& settings,
                                                    NavMeshBuildResult& result);

/// The bytes the cache compares: settings and every box, with -0 written as 0.
std::vector<uint8_t> NavMeshCacheKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
std::shared_ptr<const NavMeshData> NavMeshCacheFind(const std::vector<uint8_t>& key);
void NavMeshCacheStore(std::vector<uint8_t> key, std::shared_ptr<const NavMeshData> data);

/// A Detour query on a shared mesh with its own node pool.
class NavQuery {
 public:
  NavQuery() = default;
  NavQuery(const NavQuery&) = delete;
  NavQuery& operator=(const NavQuery&) = delete;
  ~NavQuery() { dtFreeNavMeshQuery(query_); }

  /// False (and an unusable query) when `data` is null or Detour runs out of memory.
  bool Init(std::shared_ptr<const NavMeshData> data, int maxNodes);
  bool valid() const { return query_ != nullptr; }
  const NavMeshData* data() const { return data_.get(); }
  dtNavMeshQuery* query() const { return query_; }
  const dtQueryFilter* filter() const { return &filter_; }

  /// Moves `p` onto the nearest polygon within `halfExtents`. False when there is none.
  bool Map(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& onMesh) const;
  /// Surface height under `p` on polygon `ref`, or `p.y` when Detour cannot tell.
  float HeightOn(dtPolyRef ref, Vector3 p) const;

 private:
  std::shared_ptr<const NavMeshData> data_;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
};

/// The polygon corridor toward a destination.
struct CorridorPlan {
  int count = 0;         ///< polygons written
  Vector3 end;           ///< where the corridor ends: the destination on the mesh, or the nearest reachable point
  bool partial = false;  ///< the corridor does not reach the destination
};

/// Maps `target` onto the mesh (the normal box, then a wide one that makes the result partial) and
/// searches the corridor from `start` on `startRef` into `polys`. False when the destination is
/// nowhere near the mesh or the search fails.
bool PlanCorridor(const NavQuery& q, dtPolyRef startRef, Vector3 start, Vector3 target, dtPolyRef* polys, int maxPolys,
                  CorridorPlan& out);

struct NavMesh::Impl {
  std::shared_ptr<const NavMeshData> data;
  NavQuery query;
  // Scratch of the path queries, sized once.
  std::vector<dtPolyRef> polys;
  std::vector<float> straight;
  std::vector<dtPolyRef> rayPolys;
};

/// The navigation layer's write access to a NavMeshPath.
struct NavPathAccess {
  static std::vector<Vector3>& corners(NavMeshPath& p) { return p.corners_; }
  static void SetStatus(NavMeshPath& p, NavMeshPathStatus s) { p.status_ = s; }
};

}  // namespace redoubt
