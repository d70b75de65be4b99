#pragma once
// The navigation mesh of a scene: built once from its static boxes when the scene loads, then asked
// for paths, the nearest walkable point and rays along the walkable surface. Detour does the work
// behind a pimpl, so nothing here pulls in its headers.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace redoubt {

/// The agent the mesh is built for and the voxel size of the build. The defaults fit a
/// human-sized character.
struct NavMeshSettings {
  /// Horizontal clearance kept from walls and obstacle boxes, metres, [0, 5].
  float agentRadius = 0.4f;
  /// Free height needed above the floor, metres, [0.1, 10].
  float agentHeight = 1.8f;
  /// Highest step the agent walks up or down, metres, [0, agentHeight).
  float maxClimb = 0.4f;
  /// Steepest walkable floor, degrees, [0, 89].
  float maxSlope = 45.0f;
  /// Horizontal voxel size, metres, [0.02, 1]. Smaller is more exact and slower to build;
  /// 0.1 to 0.2 suits characters of radius 0.3 to 0.5.
  float cellSize = 0.2f;
  /// Vertical voxel size, metres, [0.01, 1].
  float cellHeight = 0.1f;
};

/// A box of static scene geometry: its centre and half extents in metres, turned by `rotation`
/// about its centre (usually a turn about y only).
struct NavMeshBox {
  Vector3 center;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  Quaternion rotation = Quaternion::identity();

  /// A box turned by `yawDegrees` about the vertical axis.
  static NavMeshBox Yawed(Vector3 center, Vector3 halfExtents, float yawDegrees) {
    return {center, halfExtents, Quaternion::Euler(0.0f, yawDegrees, 0.0f)};
  }
};

/// What a scene gives the builder. Floors are walked on wherever their surface is flat enough
/// (their tops, and ramps made of tilted boxes) and has the agent's height free above it; floors
/// whose tops lie within `maxClimb` of each other join. Obstacles (colliders of the Geometry and
/// Cover layers) are never walked on and cut the floor around them, widened by the agent radius,
/// however low they are. Boxes count as solid: nothing is walkable inside one. The mesh surface lies
/// within half a cell height of the floor under it (exactly on it when the floor's top is a whole
/// number of cells above the lowest box). Order matters only for the cache key: the same scene
/// lists its boxes the same way.
struct NavMeshGeometry {
  std::vector<NavMeshBox> floors;
  std::vector<NavMeshBox> obstacles;
};

enum class NavMeshBuildStatus {
  Success,
  InvalidSettings,     ///< a setting is outside its range; the message names it
  InvalidGeometry,     ///< a box has a non-finite value or a negative extent; the message names it
  NoWalkableGeometry,  ///< no floors, or nothing left walkable for this agent
  TooLarge,            ///< the floors span more tiles than one mesh can address
  Failed,              ///< Recast or Detour gave up (out of memory, too many vertices in a tile)
};

struct NavMeshBuildResult {
  NavMeshBuildStatus status = NavMeshBuildStatus::Failed;
  std::string message;     ///< empty on success
  bool fromCache = false;  ///< the mesh came from the process-wide cache, nothing was rebuilt
  int tileCount = 0;
  int polygonCount = 0;
  bool ok() const { return status == NavMeshBuildStatus::Success; }
};

/// Whether `NavMesh::Build` may reuse a mesh built earlier from the same content.
enum class NavMeshCacheUse { Use, Bypass };

enum class NavMeshPathStatus {
  PathComplete,  ///< the path reaches the destination (or the walkable point nearest to it)
  PathPartial,   ///< the destination cannot be reached; the path ends as close to it as it can
  PathInvalid,   ///< no path: the start is off the mesh or the mesh is empty
};

/// A path result the caller keeps and hands back for every query, so a warm path allocates nothing.
class NavMeshPath {
 public:
  NavMeshPathStatus status() const { return status_; }
  /// The straight path: the start (on the mesh), every corner where it bends, then the end.
  /// Empty for an invalid path. At most `NavMesh::kMaxPathCorners` points.
  std::span<const Vector3> corners() const { return corners_; }
  int cornerCount() const { return static_cast<int>(corners_.size()); }
  /// Length along the corners, metres; 0 for an invalid path.
  float length() const;
  /// Keeps room for `corners` points, so that later paths up to that length allocate nothing.
  void Reserve(int corners) { corners_.reserve(static_cast<std::size_t>(corners > 0 ? corners : 0)); }
  /// Invalid and empty; keeps the storage.
  void Clear() {
    status_ = NavMeshPathStatus::PathInvalid;
    corners_.clear();
  }

 private:
  friend struct NavPathAccess;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners_;
};

/// A query result on the mesh.
struct NavMeshHit {
  Vector3 position;  ///< the point found (the sample) or where the ray stopped (ray cast)
  Vector3 normal;    ///< ray cast: horizontal unit normal of the edge hit; sample: up; else zero
  float distance = 0.0f;  ///< metres from the query point (sample, 3D) or along the ray (horizontal)
  bool hit = false;       ///< sample: a point was found; ray cast: the ray stopped at an edge
};

/// One scene's navigation mesh and its queries. Queries are for the main thread: they share the
/// mesh's scratch buffers, and none of them allocates once the caller's path has grown.
class NavMesh {
 public:
  /// Most corners a path reports; longer straight paths end at the last corner that fits.
  static constexpr int kMaxPathCorners = 256;
  /// Most meshes the process-wide cache keeps; the least recently used one goes first.
  static constexpr int kCacheCapacity = 8;

  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;

  /// Builds the mesh for `geometry` and `settings`, replacing any mesh held before (a failed build
  /// leaves the mesh empty, so no stale mesh of another scene survives). With `NavMeshCacheUse::Use`
  /// a mesh built earlier in this process from the same boxes and settings is shared instead of
  /// rebuilt: the cache compares the full content, not just its hash, so a hash collision can never
  /// hand out the wrong mesh. Built meshes are immutable and may be shared by any number of `NavMesh`
  /// objects and agent systems. The tiles of a level are built on up to two threads; the mesh is
  /// the same whatever their timing.
  NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings = {},
                           NavMeshCacheUse cache = NavMeshCacheUse::Use);
  /// Drops the mesh; every query then fails.
  void Clear();

  bool isBuilt() const;
  /// The settings of the last successful build (defaults when none).
  const NavMeshSettings& settings() const;
  /// Horizontal extent of the floors and the height range of all boxes; empty when not built.
  Bounds bounds() const;
  int polygonCount() const;
  int tileCount() const;

  /// Path from `from` to `to`. Both points are first moved onto the mesh: the start within
  /// `mapExtents()`, the destination within `mapExtents()` or, failing that, within 20 m (then the
  /// path is at best partial). Returns true for a complete or partial path; false (and an invalid,
  /// empty path) when the start is off the mesh or the mesh is empty.
  bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

  /// The point of the mesh nearest to `point` no farther than `maxDistance` metres (> 0). Returns
  /// false, with `hit.hit` false and `hit.position` = `point`, when there is none.
  bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;

  /// Walks a straight line over the mesh surface from `from` (moved onto the mesh within
  /// `mapExtents()`) toward `to`, judged on the horizontal plane. Returns true when an edge of the
  /// mesh (a wall, an obstacle's clearance, a drop) stops it before `to`: `hit.position` is the stop
  /// point, `hit.normal` the edge's normal facing back along the ray, `hit.distance` the distance
  /// run. Returns false when the line reaches `to` (`hit.position` = `to` on the mesh surface). A
  /// start off the mesh counts as blocked at once: true, distance 0, position `from`.
  bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;

  /// Half size of the box in which a query point is moved onto the mesh, metres: horizontally
  /// max(1, 2 × agent radius), vertically the agent height.
  Vector3 mapExtents() const;

  /// Forgets every cached mesh. Meshes still held by `NavMesh` objects stay valid.
  static void ClearCache();
  static int cachedMeshCount();

 private:
  friend class NavAgentSystem;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace redoubt
