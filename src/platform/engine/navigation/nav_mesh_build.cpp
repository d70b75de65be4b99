// Recast build of a scene's navigation mesh from boxes.
//
// The level is cut into square tiles, each voxelised and turned into polygons on its own, then
// stitched by Detour. Tiles keep memory per step small, bound the vertex count Detour can address
// per tile (65535), and only touch the boxes that overlap them. A single-tile ("solo") mesh was
// tried first: it is no faster for a 100 m level and fails outright on larger ones.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/navigation/detail/nav_mesh_data.h"

namespace redoubt {
namespace {

// Tile edge in cells. 256 cells of 0.2 m is a 51.2 m tile: a 100 m level is 4 tiles. Fewer tiles
// mean fewer polygons cut at tile edges, which shortens path searches.
constexpr int kTileCells = 256;
// Detour polygon references have 22 bits for tile and polygon indices; we keep at least 8 for
// polygons.
constexpr int kMaxTileBits = 14;
constexpr int kVertsPerPoly = 6;
// Threads building tiles at once. Two halve a level's load time and leave the other cores of a
// phone to the rest of the loading.
constexpr size_t kBuildThreads = 2;

// Keeps Recast's first error line so a failed build can say why.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string error;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && error.empty()) error.assign(msg, static_cast<size_t>(std::max(0, len)));
  }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Fmt(const char* format, const char* what, int index) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, what, index);
  return buf;
}

NavMeshBuildStatus CheckSettings(const NavMeshSettings& s, std::string& message) {
  struct Range {
    const char* name;
    float value, lo, hi;
  };
  const Range ranges[] = {
      {"agentRadius", s.agentRadius, 0.0f, 5.0f},   {"agentHeight", s.agentHeight, 0.1f, 10.0f},
      {"maxClimb", s.maxClimb, 0.0f, 10.0f},        {"maxSlope", s.maxSlope, 0.0f, 89.0f},
      {"cellSize", s.cellSize, 0.02f, 1.0f},        {"cellHeight", s.cellHeight, 0.01f, 1.0f},
  };
  for (const Range& r : ranges) {
    // Written so that NaN fails too.
    if (!(r.value >= r.lo && r.value <= r.hi)) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "navigation setting %s = %g is outside [%g, %g]", r.name, r.value, r.lo, r.hi);
      message = buf;
      return NavMeshBuildStatus::InvalidSettings;
    }
  }
  if (s.maxClimb >= s.agentHeight) {
    message = "navigation setting maxClimb must be lower than agentHeight";
    return NavMeshBuildStatus::InvalidSettings;
  }
  return NavMeshBuildStatus::Success;
}

NavMeshBuildStatus CheckBoxes(const std::vector<NavMeshBox>& boxes, const char* what, std::string& message) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    const NavMeshBox& b = boxes[i];
    const Quaternion& q = b.rotation;
    bool finiteRotation = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    if (!Finite(b.center) || !Finite(b.halfExtents) || !finiteRotation) {
      message = Fmt("%s box %d has a non-finite value", what, static_cast<int>(i));
      return NavMeshBuildStatus::InvalidGeometry;
    }
    if (b.halfExtents.x < 0 || b.halfExtents.y < 0 || b.halfExtents.z < 0) {
      message = Fmt("%s box %d has a negative half extent", what, static_cast<int>(i));
      return NavMeshBuildStatus::InvalidGeometry;
    }
    if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-6f) {
      message = Fmt("%s box %d has a zero rotation", what, static_cast<int>(i));
      return NavMeshBuildStatus::InvalidGeometry;
    }
  }
  return NavMeshBuildStatus::Success;
}

// One box as Recast input: 8 corners, 12 triangles wound so that their normals point out of the
// box (Recast's rules assume that), its frame for filling columns, and its world bounds for tile
// selection.
struct BoxMesh {
  float verts[8 * 3];
  int tris[12 * 3];
  unsigned char areas[12];
  Vector3 lo, hi;
  // For filling the inside: centre, half extents and the turn from world to box axes.
  Vector3 center, half;
  Quaternion toLocal;
};

BoxMesh MakeBoxMesh(const NavMeshBox& box) {
  BoxMesh m{};
  Quaternion q = box.rotation.normalized();
  m.center = box.center;
  m.half = box.halfExtents;
  m.toLocal = Quaternion::Inverse(q);
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    Vector3 local{(i & 1) ? box.halfExtents.x : -box.halfExtents.x, (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                  (i & 4) ? box.halfExtents.z : -box.halfExtents.z};
    corners[i] = box.center + q * local;
    ToDt(corners[i], &m.verts[i * 3]);
  }
  m.lo = m.hi = corners[0];
  for (const Vector3& c : corners) {
    m.lo = Vector3::Min(m.lo, c);
    m.hi = Vector3::Max(m.hi, c);
  }
  // Each face: the axis it faces along, its sign, and its four corners around the face.
  struct Face {
    Vector3 axis;
    int c[4];
  };
  static constexpr Face faces[6] = {
      {{-1, 0, 0}, {0, 2, 6, 4}}, {{1, 0, 0}, {1, 3, 7, 5}},  {{0, -1, 0}, {0, 1, 5, 4}},
      {{0, 1, 0}, {2, 3, 7, 6}},  {{0, 0, -1}, {0, 1, 3, 2}}, {{0, 0, 1}, {4, 5, 7, 6}},
  };
  int t = 0;
  for (const Face& f : faces) {
    Vector3 outward = q * f.axis;
    const int quad[2][3] = {{f.c[0], f.c[1], f.c[2]}, {f.c[0], f.c[2], f.c[3]}};
    for (const auto& tri : quad) {
      int a = tri[0], b = tri[1], c = tri[2];
      Vector3 n = Vector3::Cross(corners[b] - corners[a], corners[c] - corners[a]);
      if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
      m.tris[t * 3 + 0] = a;
      m.tris[t * 3 + 1] = b;
      m.tris[t * 3 + 2] = c;
      // Only obstacles are rasterised as triangles, and they are never walkable.
      m.areas[t] = RC_NULL_AREA;
      ++t;
    }
  }
  return m;
}

struct TileInput {
  const std::vector<BoxMesh>* floors;
  const std::vector<BoxMesh>* obstacles;
  rcConfig cfg;
  float walkableCos;
};

bool Overlaps(const BoxMesh& b, const float* bmin, const float* bmax) {
  return b.hi.x >= bmin[0] && b.lo.x <= bmax[0] && b.hi.z >= bmin[2] && b.lo.z <= bmax[2];
}

// Recast voxelises surfaces, not solids: a box taller than the agent would leave the floor inside
// it walkable (an agent could be "inside" a building). So every column whose centre lies under a
// box gets one span from the box's bottom to its top along that column. For floors this is the
// whole rasterisation: the column's top is walkable when the face it leaves the box through is flat
// enough. That is exact at the cell centre (Recast's triangle rasteriser takes the highest point
// in the cell, which lifts slopes) and several times cheaper than clipping the two big triangles of
// a level-wide floor against every cell.
bool FillColumns(BuildContext& ctx, rcHeightfield& hf, const BoxMesh& b, bool floor, float walkableCos,
                 int mergeThreshold) {
  const float cs = hf.cs, ch = hf.ch;
  const int x0 = std::max(0, static_cast<int>(std::floor((b.lo.x - hf.bmin[0]) / cs)));
  const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((b.hi.x - hf.bmin[0]) / cs)));
  const int z0 = std::max(0, static_cast<int>(std::floor((b.lo.z - hf.bmin[2]) / cs)));
  const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((b.hi.z - hf.bmin[2]) / cs)));
  const Vector3 d = b.toLocal * Vector3::up();
  // Box-axis position of the first cell centre and its change per cell along x and z; the slab
  // bounds along the column scale with 1/d per axis.
  const Vector3 first =
      b.toLocal * (Vector3{hf.bmin[0] + (x0 + 0.5f) * cs, 0.0f, hf.bmin[2] + (z0 + 0.5f) * cs} - b.center);
  const Vector3 stepX = b.toLocal * Vector3{cs, 0, 0}, stepZ = b.toLocal * Vector3{0, 0, cs};
  float inv[3];
  for (int k = 0; k < 3; ++k) inv[k] = std::fabs(d[k]) < 1e-6f ? 0.0f : 1.0f / d[k];
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      // The vertical line through the cell centre, in box axes, clipped by the three slabs.
      const Vector3 o = first + stepX * static_cast<float>(x - x0) + stepZ * static_cast<float>(z - z0);
      float t0 = -1e30f, t1 = 1e30f;
      float exitUp = 0.0f;  // upward component of the normal of the face the column leaves through
      bool inside = true;
      for (int k = 0; k < 3 && inside; ++k) {
        if (inv[k] == 0.0f) {
          inside = std::fabs(o[k]) <= b.half[k];
          continue;
        }
        float ta = (-b.half[k] - o[k]) * inv[k], tb = (b.half[k] - o[k]) * inv[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::fmax(t0, ta);
        if (tb < t1) {
          t1 = tb;
          // The exit face is the one facing along the column on this axis; d[k] is the world
          // height of box axis k, so |d[k]| is that face normal's upward component.
          exitUp = std::fabs(d[k]);
        }
        inside = t0 <= t1;
      }
      if (!inside) continue;
      const unsigned char area = (floor && exitUp >= walkableCos) ? RC_WALKABLE_AREA : RC_NULL_AREA;
      // The line is at world height 0 where t = 0, so t is the world height.
      const int lo = static_cast<int>(std::floor((t0 - hf.bmin[1]) / ch));
      const int hi = static_cast<int>(std::ceil((t1 - hf.bmin[1]) / ch));
      if (hi < 0 || lo > RC_SPAN_MAX_HEIGHT) continue;
      const int smin = std::clamp(lo, 0, RC_SPAN_MAX_HEIGHT - 1);
      const int smax = std::clamp(hi, smin + 1, RC_SPAN_MAX_HEIGHT);
      if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                     mergeThreshold))
        return false;
    }
  }
  return true;
}

// RAII holders for Recast's intermediate results.
struct RecastTemps {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastTemps() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Builds one tile's Detour data. Returns false on a Recast failure; an empty tile is success with
// `data` null.
bool BuildTile(BuildContext& ctx, const TileInput& in, int tx, int tz, unsigned char*& data, int& dataSize) {
  data = nullptr;
  dataSize = 0;
  const rcConfig& cfg = in.cfg;
  RecastTemps t;
  t.hf = rcAllocHeightfield();
  if (!t.hf || !rcCreateHeightfield(&ctx, *t.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;

  // Floors first, obstacles second: where a floor span and an obstacle span merge, the later one
  // decides the area of a top they share, and obstacles are rasterised with a zero merge threshold
  // so that even a low obstacle keeps its top unwalkable instead of taking the floor's area.
  // Obstacles also go through the triangle rasteriser, which marks every cell they touch, so that
  // a wall thinner than a cell still blocks.
  for (const BoxMesh& b : *in.floors) {
    if (!Overlaps(b, cfg.bmin, cfg.bmax)) continue;
    if (!FillColumns(ctx, *t.hf, b, true, in.walkableCos, cfg.walkableClimb)) return false;
  }
  for (const BoxMesh& b : *in.obstacles) {
    if (!Overlaps(b, cfg.bmin, cfg.bmax)) continue;
    if (!rcRasterizeTriangles(&ctx, b.verts, 8, b.tris, b.areas, 12, *t.hf, 0)) return false;
    if (!FillColumns(ctx, *t.hf, b, false, in.walkableCos, 0)) return false;
  }
  // No ledge filter: on box geometry a drop higher than the step is already a break in the compact
  // heightfield's connections, which the erosion below treats as an edge; the filter only cost
  // time and took one more cell off every edge.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.hf);

  t.chf = rcAllocCompactHeightfield();
  if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf, *t.chf)) return false;
  rcFreeHeightField(t.hf);
  t.hf = nullptr;
  if (t.chf->spanCount == 0) return true;
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return false;
  // Watershed regions give the fewest, best-shaped polygons, which keeps path searches short; the
  // faster monotone partition makes long slivers that slow every later query down.
  if (!rcBuildDistanceField(&ctx, *t.chf)) return false;
  if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  t.cset = rcAllocContourSet();
  if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return false;
  if (t.cset->nconts == 0) return true;
  t.pmesh = rcAllocPolyMesh();
  if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return false;
  if (t.pmesh->npolys == 0) return true;
  t.dmesh = rcAllocPolyMeshDetail();
  if (!t.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
    return false;
  for (int i = 0; i < t.pmesh->npolys; ++i) t.pmesh->flags[i] = t.pmesh->areas[i] == RC_WALKABLE_AREA ? kNavPolyWalkable : 0;
  // Span tops are rounded up to whole cells, and the heightfield starts half a cell below the
  // lowest box; lowering the output by half a cell puts the surface within half a cell of the
  // floors, exactly on those that lie a whole number of cells above the lowest box.
  const float halfCell = cfg.ch * 0.5f;
  for (int i = 0; i < t.dmesh->nverts; ++i) t.dmesh->verts[i * 3 + 1] -= halfCell;

  dtNavMeshCreateParams p{};
  p.verts = t.pmesh->verts;
  p.vertCount = t.pmesh->nverts;
  p.polys = t.pmesh->polys;
  p.polyAreas = t.pmesh->areas;
  p.polyFlags = t.pmesh->flags;
  p.polyCount = t.pmesh->npolys;
  p.nvp = t.pmesh->nvp;
  p.detailMeshes = t.dmesh->meshes;
  p.detailVerts = t.dmesh->verts;
  p.detailVertsCount = t.dmesh->nverts;
  p.detailTris = t.dmesh->tris;
  p.detailTriCount = t.dmesh->ntris;
  p.walkableHeight = cfg.walkableHeight * cfg.ch;
  p.walkableRadius = cfg.walkableRadius * cfg.cs;
  p.walkableClimb = cfg.walkableClimb * cfg.ch;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, t.pmesh->bmin);
  rcVcopy(p.bmax, t.pmesh->bmax);
  p.bmin[1] -= halfCell;
  p.bmax[1] -= halfCell;
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
    ctx.error = "a navigation tile has too many vertices or polygons";
    return false;
  }
  return true;
}

int CeilLog2(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

}  // namespace

std::shared_ptr<const NavMeshData> BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                                    NavMeshBuildResult& result) {
  result = {};
  result.status = CheckSettings(settings, result.message);
  if (result.status == NavMeshBuildStatus::Success) result.status = CheckBoxes(geometry.floors, "floor", result.message);
  if (result.status == NavMeshBuildStatus::Success)
    result.status = CheckBoxes(geometry.obstacles, "obstacle", result.message);
  if (result.status != NavMeshBuildStatus::Success) return nullptr;
  if (geometry.floors.empty()) {
    result.status = NavMeshBuildStatus::NoWalkableGeometry;
    result.message = "the scene has no walkable floor boxes";
    return nullptr;
  }

  const float walkableCos = std::cos(settings.maxSlope * Mathf::Deg2Rad);
  std::vector<BoxMesh> floors, obstacles;
  floors.reserve(geometry.floors.size());
  obstacles.reserve(geometry.obstacles.size());
  for (const NavMeshBox& b : geometry.floors) floors.push_back(MakeBoxMesh(b));
  for (const NavMeshBox& b : geometry.obstacles) obstacles.push_back(MakeBoxMesh(b));

  // The tile grid covers the floors; heights cover every box so that tall obstacles are seen whole.
  Vector3 lo = floors[0].lo, hi = floors[0].hi;
  for (const BoxMesh& b : floors) {
    lo = Vector3::Min(lo, b.lo);
    hi = Vector3::Max(hi, b.hi);
  }
  float yLo = lo.y, yHi = hi.y;
  for (const BoxMesh& b : obstacles) {
    if (b.hi.x < lo.x || b.lo.x > hi.x || b.hi.z < lo.z || b.lo.z > hi.z) continue;
    yLo = std::fmin(yLo, b.lo.y);
    yHi = std::fmax(yHi, b.hi.y);
  }
  // Room above the highest floor for the agent to stand in.
  yHi += settings.agentHeight;

  const float cs = settings.cellSize, ch = settings.cellHeight;
  const float tileWorld = kTileCells * cs;
  const double tilesX = std::ceil((hi.x - lo.x) / tileWorld), tilesZ = std::ceil((hi.z - lo.z) / tileWorld);
  const int maxTiles = 1 << kMaxTileBits;
  // Span heights are 13-bit cell counts in Recast.
  if (!(tilesX * tilesZ <= maxTiles) || !((yHi - yLo) / ch <= 8000.0f)) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "the boxes span %.0f x %.0f x %.0f m, more than one navigation mesh holds at this cell size",
                  hi.x - lo.x, yHi - yLo, hi.z - lo.z);
    result.status = NavMeshBuildStatus::TooLarge;
    result.message = buf;
    return nullptr;
  }
  const int tw = std::max(1, static_cast<int>(tilesX)), th = std::max(1, static_cast<int>(tilesZ));

  TileInput in{&floors, &obstacles, {}, walkableCos};
  rcConfig& cfg = in.cfg;
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = settings.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.tileSize = kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;

  const int tileBits = std::max(1, CeilLog2(static_cast<unsigned>(tw * th)));
  const int polyBits = 22 - tileBits;
  dtNavMeshParams params{};
  params.orig[0] = lo.x;
  params.orig[1] = yLo;
  params.orig[2] = lo.z;
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;

  auto data = std::make_shared<NavMeshData>();
  data->settings = settings;
  data->mesh = dtAllocNavMesh();
  if (!data->mesh || dtStatusFailed(data->mesh->init(&params))) {
    result.status = NavMeshBuildStatus::Failed;
    result.message = "out of memory for the navigation mesh";
    return nullptr;
  }

  // Tiles are independent, so they are built in parallel; they join the mesh afterwards in tile
  // order on this thread, which keeps the result the same whatever the thread timing.
  struct TileJob {
    int tx = 0, tz = 0;
    unsigned char* data = nullptr;
    int size = 0;
    bool ok = true;
    std::string error;
  };
  std::vector<TileJob> jobs(static_cast<size_t>(tw) * static_cast<size_t>(th));
  for (int tz = 0; tz < th; ++tz)
    for (int tx = 0; tx < tw; ++tx) {
      TileJob& job = jobs[static_cast<size_t>(tz) * static_cast<size_t>(tw) + static_cast<size_t>(tx)];
      job.tx = tx;
      job.tz = tz;
    }
  std::atomic<size_t> nextJob{0};
  auto work = [&] {
    BuildContext ctx;
    TileInput tileIn = in;
    rcConfig& c = tileIn.cfg;
    for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
      TileJob& job = jobs[i];
      c.bmin[0] = lo.x + job.tx * tileWorld - c.borderSize * cs;
      c.bmin[1] = yLo - ch * 0.5f;
      c.bmin[2] = lo.z + job.tz * tileWorld - c.borderSize * cs;
      c.bmax[0] = lo.x + (job.tx + 1) * tileWorld + c.borderSize * cs;
      c.bmax[1] = yHi;
      c.bmax[2] = lo.z + (job.tz + 1) * tileWorld + c.borderSize * cs;
      ctx.error.clear();
      job.ok = BuildTile(ctx, tileIn, job.tx, job.tz, job.data, job.size);
      if (!job.ok) job.error = ctx.error.empty() ? std::string("out of memory") : ctx.error;
    }
  };
  {
    const size_t helpers = std::min<size_t>(kBuildThreads, jobs.size()) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
  }

  std::string failure;
  for (TileJob& job : jobs) {
    if (!failure.empty() || !job.ok) {
      if (failure.empty()) failure = "navigation build failed: " + job.error;
      dtFree(job.data);
      continue;
    }
    if (!job.data) continue;
    // Detour does not check this itself: a tile with more polygons than the reference bits hold
    // would alias other tiles' polygons.
    const int tilePolys = reinterpret_cast<const dtMeshHeader*>(job.data)->polyCount;
    if (tilePolys > (1 << polyBits) ||
        dtStatusFailed(data->mesh->addTile(job.data, job.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(job.data);
      failure = "navigation build failed: a tile has more polygons than the mesh addresses";
      continue;
    }
    ++data->tileCount;
    data->polygonCount += tilePolys;
  }
  if (!failure.empty()) {
    result.status = NavMeshBuildStatus::Failed;
    result.message = failure;
    return nullptr;
  }
  if (data->polygonCount == 0) {
    result.status = NavMeshBuildStatus::NoWalkableGeometry;
    result.message = "no floor is large and free enough for the agent";
    return nullptr;
  }
  data->bounds.center = Vector3{(lo.x + hi.x) * 0.5f, (yLo + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  data->bounds.extents = Vector3{(hi.x - lo.x) * 0.5f, (hi.y - yLo) * 0.5f, (hi.z - lo.z) * 0.5f};
  result.status = NavMeshBuildStatus::Success;
  result.tileCount = data->tileCount;
  result.polygonCount = data->polygonCount;
  return data;
}

}  // namespace redoubt
